#include "platform/interruption.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/trap_error.h"

namespace quoribbs {
namespace {

// Windows calls the handler on a thread of its own; the run looks at the note
// before each file operation and pause, as on POSIX. Closing the console,
// logging off and TerminateProcess end the process without a chance to clean
// up, as SIGKILL does: the next run judges the flags such a run left.
std::atomic<DWORD> noted_event{0};
std::atomic<bool> noted{false};
bool catching = false;
bool reported = false;

BOOL WINAPI NoteControlEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // A second one goes on to the default, which ends the process.
  if (noted.exchange(true)) return FALSE;
  noted_event = event;
  return TRUE;
}

}  // namespace

InterruptionCatcher::InterruptionCatcher() {
  noted = false;
  reported = false;
  SetConsoleCtrlHandler(NoteControlEvent, TRUE);
  catching = true;
}

InterruptionCatcher::~InterruptionCatcher() {
  catching = false;
  SetConsoleCtrlHandler(NoteControlEvent, FALSE);
}

bool InterruptionPending() { return catching && noted && !reported; }

void StopIfInterrupted() {
  if (!InterruptionPending()) return;
  reported = true;
  TrapError stop(error::kInterrupted);
  stop.Explain(std::string("Stopped by ") + (noted_event == CTRL_BREAK_EVENT ? "Ctrl-Break" : "Ctrl-C") +
               " before the run was done; run it again.");
  throw stop;
}

}  // namespace quoribbs
