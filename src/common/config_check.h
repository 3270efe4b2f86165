#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/globals.h"
#include "platform/trap_error.h"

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

/// The problems of ibbs.cfg and qquor.cfg, given their contents; empty when
/// each value is one the program can use.
std::vector<ConfigProblem> NodeConfigProblems(const std::string& file, const std::string& text);
std::vector<ConfigProblem> GameConfigProblems(const std::string& file, const std::string& text);

/// Checks the downlink list as it comes, a piece of any size at a time, so
/// that a list of any length is checked in the memory of about its longest
/// line. Each problem goes to `found` as soon as it is seen, in file order;
/// when `found` returns false the check stops there.
class DownlinkListCheck {
 public:
  using Found = std::function<bool(const ConfigProblem& problem)>;
  DownlinkListCheck(std::string file, Found found);
  /// The next piece of the list; false once the check has stopped (at a
  /// Ctrl-Z, which ends the list, or when `found` said so).
  bool Take(std::string_view piece);
  /// After the last piece.
  void End();

 private:
  // One line, with its line end: fields never reach across one, so each
  // line can be read on its own.
  bool TakeLine(std::string_view line);
  bool Problem(int line, std::string_view subject, const std::string& what,
               std::int16_t number = error::kIllegalFunctionCall);

  std::string file_;
  Found found_;
  std::string partial_;  // the start of a line that the next piece ends
  int line_ = 0;         // lines taken
  bool stopped_ = false;
  struct Field {
    std::string value;
    int line;
  };
  std::vector<Field> entry_;  // the fields of the entry under way
};

/// The downlink list at `path` through DownlinkListCheck, read a piece at a
/// time.
void FindDownlinkListProblems(Globals& g, const std::string& path, const DownlinkListCheck::Found& found);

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
/// The netmail-directory setting: a directory, or the mailer's outbound in
/// the marked form, which must name one after the mark.
std::string NetmailSettingProblem(std::string_view value);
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

/// The netmail-directory setting names a binkley-style outbound instead of
/// a netmail directory in the marked form "BSO:" + directory, e.g.
/// "BSO:/var/spool/ftn/outbound" (the mark in any case): the outbound of the
/// node's own zone, as the mailer's configuration names it.
inline constexpr std::string_view kBinkleyOutboundMark = "BSO:";

/// The outbound directory a netmail-directory setting names in the marked
/// form, without a trailing separator; nothing for a *.msg netmail directory.
std::optional<std::string> BinkleyOutboundDir(std::string_view netmail_dir);

/// A value as messages quote it: in double quotes, cut after 40
/// characters, shown as ShownText shows it.
std::string QuotedValue(std::string_view value);

}  // namespace quoribbs
