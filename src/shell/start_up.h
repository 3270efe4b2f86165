#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/globals.h"
#include "platform/platform.h"
#include "shell/exit_status.h"

namespace quoribbs {

/// The whole run: sets up the process-wide values, dispatches the command
/// word and catches the error trap. Its return is the end of the program
/// (there is no other): main hands the status to the operating system.
ExitStatus StartUp(const Platform& host, const std::vector<std::string>& arguments);

/// Runs the command that the word names, loading the configuration first for
/// every word but SETUP and SETUPHUB.
ExitStatus DispatchCommand(Globals& g, const std::string& command_word);

/// The usage screen; above it, when one was given, the word that is no
/// command (also on standard error, for the event scheduler's mail).
void ShowUsage(Globals& g, std::string_view unknown_word = {});

/// The command tail (the arguments joined by blanks) with leading blanks
/// removed and a-z in upper case; trailing blanks are kept.
std::string ReadCommandWord(const std::vector<std::string>& arguments);

/// Sets CurrentMonth, CurrentDay and CurrentYear from a mm-dd-yyyy date.
void SplitDate(Globals& g, const std::string& date_text);

}  // namespace quoribbs
