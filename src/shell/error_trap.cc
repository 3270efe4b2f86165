#include "shell/error_trap.h"

#include "common/common_routines.h"
#include "common/screen.h"
#include "platform/trap_error.h"

namespace quoribbs {

void ErrorTrap(Globals& g, std::int16_t number) noexcept {
  try {
    ShowErrorBanner(g);
    UseHostPathOfFileAccessed(g);
    const std::string entry = ErrorEntry(g, number, g.Host.Time.DateText(), g.Host.Time.TimeText());
    const std::string log_path = ErrorLogPath(g);
    const std::string shown_log_path = g.Host.Files.HostPath(log_path);
    try {
      g.Host.Files.Append(log_path, entry);
      ShowLogPath(g, shown_log_path);
    } catch (const TrapError& log_failure) {
      // The log is the only place the failure is told; if it cannot take the
      // entry, standard error gets it instead.
      PrintLine(g, "The log " + shown_log_path + " cannot be written; what failed went to standard error.");
      g.Host.Screen.WriteError("quoribbs: cannot write the error log " + shown_log_path + " (" +
                               ErrorMessageText(log_failure.number()) + "); the entry follows.\n" + entry);
    }
    DelayTicks(g, 18);
  } catch (...) {
    // Out of memory while reporting: there is nothing left to report with,
    // and the exit status still tells the scheduler that the run failed.
  }
}

}  // namespace quoribbs
