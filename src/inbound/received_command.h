#pragma once

#include <string>
#include <vector>

#include "common/globals.h"

namespace quoribbs {

/// RECEIVED, which the mailer runs right after it stores a file:
/// "RECEIVED protected path address...", with protected 1 for a session
/// protected by a password and 0 otherwise, the path of the stored file and
/// every address the sender presented. It writes the file's record in the
/// sender register (see sender_register.h), which it creates when missing;
/// with no arguments it only creates the register. It reads the inbound
/// directory from ibbs.cfg and records only the file that lies there under
/// its name: the mailer runs it for files it stores elsewhere too (those of
/// sessions without a password, a link's own inbox), and such a file must
/// not replace the record of the inbound's file of that name. Of one it says
/// a line on standard error alone, as an outsider must not fill the log. It
/// takes no run lock and shows nothing on success; a failure is one line on
/// standard error and in quoribbs.log. False on a failure.
bool RecordReceivedFile(Globals& g, const std::vector<std::string>& arguments);

}  // namespace quoribbs
