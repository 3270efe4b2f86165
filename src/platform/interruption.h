#pragma once

namespace quoribbs {

/// While one lives, the signals that ask a run to stop (SIGTERM, SIGINT,
/// SIGHUP; Ctrl-C and Ctrl-Break on Windows) no longer end the process on
/// the spot: they are noted, and the run stops at its next file operation or
/// pause with the error trap (StopIfInterrupted), so that unwinding removes
/// the busy flags it holds and the log says why. A second such signal ends
/// the process as before, for a run that cannot get that far. A limit on the
/// size of files (ulimit -f) makes a write fail as on a full disk instead of
/// ending the process. What the signals did before comes back when it goes.
class InterruptionCatcher {
 public:
  InterruptionCatcher();
  ~InterruptionCatcher();
  InterruptionCatcher(const InterruptionCatcher&) = delete;
  InterruptionCatcher& operator=(const InterruptionCatcher&) = delete;
};

/// Raises the error trap, error::kInterrupted with the signal's name in its
/// detail, when a signal has been noted; once only, so that the clean-up on
/// the way out can use the file system.
void StopIfInterrupted();

/// Whether a signal has been noted that StopIfInterrupted has not yet acted
/// on: a pause ends early then.
bool InterruptionPending();

}  // namespace quoribbs
