#include "platform/interruption.h"

#include <signal.h>

#include <csignal>
#include <string>

#include "platform/trap_error.h"

namespace quoribbs {
namespace {

// The handler only notes the signal: nothing else it could do is safe at an
// arbitrary moment (the run may be inside malloc or half way through a
// list). Removing the busy flag by a precomputed path with unlink would be
// safe, but the flag is made and removed by the run itself, and a handler
// racing those steps could remove a flag another process made a moment after
// ours went. The run looks at the note before each file operation and pause,
// where throwing is as safe as any failure of that operation.
volatile std::sig_atomic_t noted_signal = 0;
bool catching = false;
bool reported = false;

extern "C" void NoteSignal(int number) { noted_signal = number; }

struct CaughtSignal {
  int number;
  const char* name;
};
constexpr CaughtSignal kStopSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
constexpr int kCaught = sizeof kStopSignals / sizeof kStopSignals[0];

struct sigaction previous[kCaught + 1];  // and SIGXFSZ's, last

}  // namespace

InterruptionCatcher::InterruptionCatcher() {
  noted_signal = 0;
  reported = false;
  struct sigaction note {};
  note.sa_handler = NoteSignal;
  sigemptyset(&note.sa_mask);
  // Without SA_RESTART a wait in a system call ends at the signal; with
  // SA_RESETHAND a second signal finds the default at work and ends the run.
  note.sa_flags = SA_RESETHAND;
  for (int i = 0; i < kCaught; ++i) ::sigaction(kStopSignals[i].number, &note, &previous[i]);
  // Ignored, SIGXFSZ lets the write fail with EFBIG, which the file
  // operations treat as a full disk: cut back, flags removed, logged.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &previous[kCaught]);
  catching = true;
}

InterruptionCatcher::~InterruptionCatcher() {
  catching = false;
  for (int i = 0; i < kCaught; ++i) ::sigaction(kStopSignals[i].number, &previous[i], nullptr);
  ::sigaction(SIGXFSZ, &previous[kCaught], nullptr);
}

bool InterruptionPending() { return catching && noted_signal != 0 && !reported; }

void StopIfInterrupted() {
  if (!InterruptionPending()) return;
  reported = true;
  std::string name = "signal " + std::to_string(noted_signal);
  for (const CaughtSignal& signal : kStopSignals) {
    if (signal.number == noted_signal) name = signal.name;
  }
  TrapError stop(error::kInterrupted);
  stop.Explain("Stopped by " + name + " before the run was done; run it again.");
  throw stop;
}

}  // namespace quoribbs
