#pragma once

namespace quoribbs {

/// What the program tells the event scheduler or batch file that ran it.
enum class ExitStatus : int {
  kDone = 0,           // the command ran (a declined SETUP and the once-a-day stop included)
  kErrorTrap = 1,      // the run ended in the error trap; quoribbs.log says why
  kCouldNotStart = 2,  // usage screen, or a configuration file is missing
  kCheckFoundProblems = 1,  // CHECK found something wrong (and changed nothing)
};

}  // namespace quoribbs
