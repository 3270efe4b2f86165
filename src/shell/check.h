#pragma once

#include <string>

#include "common/globals.h"
#include "shell/exit_status.h"

namespace quoribbs {

/// CHECK: tells the sysop what this node is and what is wrong with it,
/// changing no file: its role and addresses, every problem of its
/// configuration files (file, line, what), whether the mailer's directories
/// can be used, what waits in the inbound directory and what the next run
/// takes, what waits for the mailer, the run record and the end of the log.
/// kCheckFoundProblems when anything is wrong, kDone otherwise.
ExitStatus RunCheck(Globals& g);

}  // namespace quoribbs
