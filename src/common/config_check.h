#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/globals.h"

namespace quoribbs {

/// Something in a configuration file that can never work, found before any
/// command acts on it.
struct ConfigProblem {
  std::string File;  // the file's name as the program spells it
  int Line = 0;      // counted from 1
  std::string Subject;  // what the line holds ("the hub's network address"), or empty
  std::string What;     // what is wrong, for the sysop
  std::int16_t ErrorNumber = 5;  // 62 for a file that ends too soon, 5 for a value that cannot be used
};

/// "Line 2, the network address: ..." as the log and CHECK show it.
std::string ProblemText(const ConfigProblem& problem);

/// The problems of ibbs.cfg, qquor.cfg and the downlink list ibbshub.cfg,
/// given their contents; empty when each value is one the program can use.
std::vector<ConfigProblem> NodeConfigProblems(const std::string& file, const std::string& text);
std::vector<ConfigProblem> GameConfigProblems(const std::string& file, const std::string& text);
std::vector<ConfigProblem> DownlinkListProblems(const std::string& file, const std::string& text);

/// The first `count` values of a configuration file as the loader reads
/// them, fewer when the file ends first; never fails, for CHECK, which shows
/// what it can of a file that is wrong.
std::vector<std::string> ConfigValues(const std::string& text, std::size_t count);

/// Ends the run in the error trap with the problem's error number, the file
/// as FileAccessed and the problem's line in the log entry.
[[noreturn]] void RaiseConfigProblem(Globals& g, const ConfigProblem& problem);

/// What is wrong with one value, or empty when it can be used: the rules of
/// the files above, shared with the dialogs that ask for the values.
std::string GameIdProblem(std::string_view value);
std::string AddressProblem(std::string_view value);
std::string NodeCodeProblem(std::string_view value);
std::string FlavourProblem(std::string_view value);
std::string DirectoryProblem(std::string_view value);
/// An answer that must not be empty nor longer than `longest` characters.
std::string TextProblem(std::string_view value, std::size_t longest);

/// The longest answers the dialogs take; anything longer is a slip of the
/// keyboard or of a script, and would make bulletin rows and file names
/// that nothing reads back.
inline constexpr std::size_t kLongestGameId = 16;
inline constexpr std::size_t kLongestDirectory = 255;
inline constexpr std::size_t kLongestCity = 40;
inline constexpr std::size_t kLongestState = 10;
inline constexpr std::size_t kLongestBbsName = 60;

/// A value as messages quote it: in double quotes, cut after 40
/// characters, shown as ShownText shows it.
std::string QuotedValue(std::string_view value);

}  // namespace quoribbs
