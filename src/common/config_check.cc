/*
 * Checks the node, game and downlink configuration texts and turns what cannot work into
 * ConfigProblem records. NodeConfigProblems and GameConfigProblems split a whole text with
 * ReadFields and return a list; DownlinkListCheck takes its text in pieces, keeps the unfinished
 * line and entry between calls, and hands each problem to a callback. The one-value checks share a
 * convention: an empty string passes the value, anything else is the text to show.
 * RaiseConfigProblem turns a problem into the error that ends the run.
 */
#include "common/config_check.h"

#include <optional>

#include "common/common_routines.h"
#include "common/field_reader.h"
#include "common/network_address.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

constexpr std::size_t kLongestQuotedValue = 40;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A value with the line its reading began on; two neighbours with the same line show that a comma
// split them.
struct Field {
  std::string value;
  int line;
};

// Reads up to `count` fields; fewer when the text ends first.
std::vector<Field> ReadFields(FieldReader& reader, std::size_t count) {
  std::vector<Field> fields;
  while (fields.size() < count && !reader.AtEnd()) {
    // Asked before the read, because ReadText may carry the reader on to a later line.
    const int line = reader.Line();
    fields.push_back({reader.ReadText(), line});
  }
  return fields;
}

// An empty `what` adds nothing, so the result of a check can be passed in untested.
void Add(std::vector<ConfigProblem>& problems, const std::string& file, int line, std::string_view subject,
         const std::string& what, std::int16_t number = error::kIllegalFunctionCall) {
  if (!what.empty()) problems.push_back({file, line, std::string(subject), what, number});
}

// Pairs the subject shown in messages with the check for that value. A row's place in the table is
// the value's place in the file, so the rows cannot be reordered on their own.
struct NodeConfigLine {
  std::string_view name;
  std::string (*problem)(std::string_view value);
};

// Refuses nothing, but its row still counts towards the nine and names the line when it is
// missing.
std::string AnyValue(std::string_view) { return ""; }
std::string KfsProblem(std::string_view value) {
  return AnswerIs(value, 'Y') || AnswerIs(value, 'N') ? "" : QuotedValue(value) + " is neither Y nor N";
}

// The nine lines of ibbs.cfg, in order.
constexpr NodeConfigLine kNodeConfigLines[] = {
    {"the game identifier", GameIdProblem},
    {"the network address", AddressProblem},
    // Only SETUP asks it to end in a node code: no run uses it, so a run
    // is not stopped for it.
    {"the hub's game identifier", AnyValue},
    {"the hub's network address", AddressProblem},
    {"AHOLD or ACRASH", FlavourProblem},
    {"the netmail directory", NetmailSettingProblem},
    {"the inbound directory", DirectoryProblem},
    {"the location", AnyValue},
    {"the kill-file-sent answer, Y or N", KfsProblem},
};

constexpr std::size_t kGameConfigFieldsRead = 7;
constexpr std::size_t kDownlinkEntryFields = 4;

}  // namespace

std::string QuotedValue(std::string_view value) {
  // The cut comes before ShownText, so the limit counts bytes of the raw value: 40 bytes are shown
  // whole, 41 give the first 40 and three dots.
  return "\"" + ShownText(value.substr(0, kLongestQuotedValue)) + (value.size() > kLongestQuotedValue ? "...\"" : "\"");
}

std::string ProblemText(const ConfigProblem& problem) {
  return "Line " + IntToText(problem.Line) + (problem.Subject.empty() ? "" : ", " + problem.Subject) + ": " +
         problem.What;
}

// The texts start with "is" and name no subject, because callers put their own in front. A length
// equal to the limit passes: for a directory 255 is taken and 256 is refused.
std::string TextProblem(std::string_view value, std::size_t longest) {
  if (value.empty()) return "is empty";
  if (value.size() > longest) {
    return "is " + IntToText(static_cast<std::int32_t>(value.size())) + " characters long; at most " +
           IntToText(static_cast<std::int32_t>(longest)) + " are taken";
  }
  return "";
}

std::string DirectoryProblem(std::string_view value) { return TextProblem(value, kLongestDirectory); }

std::string NetmailSettingProblem(std::string_view value) {
  // Length is judged on the whole setting, so the four characters of the mark count towards the
  // limit.
  if (std::string text = DirectoryProblem(value); !text.empty()) return text;
  // The mark alone names no directory: the attach lists and busy flags
  // would go to the root, where no mailer looks.
  if (const std::optional<std::string> outbound = BinkleyOutboundDir(value); outbound && outbound->empty()) {
    return QuotedValue(value) + " names no outbound directory after the mark, as " +
           std::string(kBinkleyOutboundMark) + "/var/spool/ftn/outbound does";
  }
  return "";
}

// Nothing and an empty string mean different things here: nothing is an ordinary netmail
// directory, an empty string is the mark with no directory after it, which NetmailSettingProblem
// refuses.
std::optional<std::string> BinkleyOutboundDir(std::string_view netmail_dir) {
  if (netmail_dir.size() < kBinkleyOutboundMark.size() ||
      UpperCase(netmail_dir.substr(0, kBinkleyOutboundMark.size())) != kBinkleyOutboundMark) {
    return std::nullopt;
  }
  // Separators are stripped only while more than one character is left: BSO:/out// gives /out, but
  // BSO:/ keeps its single slash and still names the root.
  std::string dir(netmail_dir.substr(kBinkleyOutboundMark.size()));
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

std::string GameIdProblem(std::string_view value) {
  if (std::string too_long = TextProblem(value, kLongestGameId); !too_long.empty()) return too_long;
  // The size test has to come first: with fewer than three characters the subtractions would wrap
  // around and index outside the value. Nothing need stand before the digits, so 002 alone passes.
  if (value.size() < 3 || !IsDigit(value[value.size() - 1]) || !IsDigit(value[value.size() - 2]) ||
      !IsDigit(value[value.size() - 3])) {
    return QuotedValue(value) + " does not end in a three-digit node code, as QUOR002 does";
  }
  return "";
}

std::string AddressProblem(std::string_view value) {
  if (value.empty()) return "is empty";
  if (ParseNetworkAddress(value)) return "";
  return QuotedValue(value) + " is not a network address " + std::string(kAddressForm);
}

std::string NodeCodeProblem(std::string_view value) {
  if (value.size() == 3 && IsDigit(value[0]) && IsDigit(value[1]) && IsDigit(value[2])) return "";
  return QuotedValue(value) + " is not a three-digit node code, such as 005";
}

// The comparison is exact, so lower case is refused here, unlike the Y or N answer.
std::string FlavourProblem(std::string_view value) {
  if (value == "AHOLD" || value == "ACRASH") return "";
  return QuotedValue(value) + " is neither AHOLD nor ACRASH";
}

std::vector<ConfigProblem> NodeConfigProblems(const std::string& file, const std::string& text) {
  FieldReader reader(text);
  // Reading stops at nine values, so the index below never runs past the table, and whatever
  // follows the ninth is not looked at.
  const std::vector<Field> fields = ReadFields(reader, std::size(kNodeConfigLines));
  std::vector<ConfigProblem> problems;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const NodeConfigLine& line = kNodeConfigLines[i];
    if (i > 0 && fields[i].line == fields[i - 1].line) {
      Add(problems, file, fields[i].line, "",
          "holds a comma, which splits it into two values: each of the nine lines holds one value, without commas");
    }
    if (const std::string what = line.problem(fields[i].value); !what.empty()) {
      Add(problems, file, fields[i].line, line.name, what);
    }
  }
  if (fields.size() < std::size(kNodeConfigLines)) {
    const int line = fields.empty() ? 1 : fields.back().line + 1;
    Add(problems, file, line, kNodeConfigLines[fields.size()].name,
        "missing: the file has " + IntToText(static_cast<std::int32_t>(fields.size())) + " of its nine lines",
        error::kInputPastEndOfFile);
  }
  return problems;
}

std::vector<ConfigProblem> GameConfigProblems(const std::string& file, const std::string& text) {
  FieldReader reader(text);
  const std::vector<Field> fields = ReadFields(reader, kGameConfigFieldsRead);
  std::vector<ConfigProblem> problems;
  // Only a shortage is reported; the values themselves are not judged, so at most one problem
  // comes back.
  if (fields.size() < kGameConfigFieldsRead) {
    Add(problems, file, fields.empty() ? 1 : fields.back().line, "",
        "the file ends after " + IntToText(static_cast<std::int32_t>(fields.size())) +
            " values; seven are read: the BBS name, four that only the game uses, and the two plays-per-day values",
        error::kInputPastEndOfFile);
  }
  return problems;
}

DownlinkListCheck::DownlinkListCheck(std::string file, Found found)
    : file_(std::move(file)), found_(std::move(found)) {}

// Splits the text at CR, LF or CR LF, wherever the pieces happen to be cut. A line lying wholly in
// one piece goes to TakeLine as a view; only a line cut by a boundary is gathered in partial_.
bool DownlinkListCheck::Take(std::string_view piece) {
  if (stopped_) return false;
  const std::size_t end_of_file = piece.find('\x1A');
  const bool ends = end_of_file != std::string_view::npos;
  if (ends) piece = piece.substr(0, end_of_file);
  std::size_t start = 0;
  // If one piece ends in AHOLD and a CR and the next starts with LF, that LF joins the old line.
  // Taken as a line of its own, it would push every later line number up by one. An empty piece
  // settles nothing, so the CR goes on waiting.
  if (!partial_.empty() && partial_.back() == '\r' && !piece.empty()) {
    // The last piece ended in a CR: its line ends there, or with this LF.
    if (piece[0] == '\n') partial_ += piece[start++];
    if (!TakeLine(partial_)) return false;
    partial_.clear();
  }
  for (;;) {
    std::size_t end = piece.find_first_of("\r\n", start);
    // A CR at the end of the piece may be half of a CR LF: the next piece says.
    if (end == std::string_view::npos || (piece[end] == '\r' && end + 1 == piece.size())) break;
    // The break above has ruled out a CR in last place, so end + 1 lies within the piece.
    if (piece[end] == '\r' && piece[end + 1] == '\n') ++end;
    const std::string_view line = piece.substr(start, end + 1 - start);
    start = end + 1;
    if (partial_.empty()) {
      if (!TakeLine(line)) return false;
    } else {
      partial_ += line;
      if (!TakeLine(partial_)) return false;
      partial_.clear();
    }
  }
  partial_ += piece.substr(start);
  if (ends) {
    // Has to run before stopped_ is set, since End returns at once on that flag and the last line
    // would go unchecked.
    End();
    stopped_ = true;
  }
  return !stopped_;
}

// A Ctrl-Z makes Take call this already; the first test keeps the caller's own End from reporting
// the same short entry again.
void DownlinkListCheck::End() {
  if (stopped_) return;
  // The last line may lack a line end. When `found` stops the check in that line, the short entry
  // below is not reported either.
  if (!partial_.empty() && !TakeLine(partial_)) return;
  partial_.clear();
  stopped_ = true;
  // Full entries are cleared as they are checked, so what is left holds one to three values and is
  // reported at the line where it began.
  if (!entry_.empty()) {
    Problem(entry_.front().line, "",
            "the entry ends after " + IntToText(static_cast<std::int32_t>(entry_.size())) +
                " of its four values: node code, network address, BBS name, AHOLD or ACRASH",
            error::kInputPastEndOfFile);
  }
}

// entry_ is not cleared at a line end, so an entry may spread over several lines, or several
// entries share one; each value keeps its own line number.
bool DownlinkListCheck::TakeLine(std::string_view line) {
  ++line_;
  for (std::size_t pos = 0; pos < line.size();) {
    // Copied, because the text of this line may be gone before the entry's fourth value arrives.
    entry_.push_back({std::string(ScanFieldView(line, pos).value), line_});
    if (entry_.size() < kDownlinkEntryFields) continue;
    // The && ends at the first problem for which `found` returns false, leaving the later values
    // unchecked. The third value, the BBS name, is accepted as it is.
    const bool go_on = Problem(entry_[0].line, "the node code", NodeCodeProblem(entry_[0].value)) &&
                       Problem(entry_[1].line, "the network address", AddressProblem(entry_[1].value)) &&
                       Problem(entry_[3].line, "the flavour", FlavourProblem(entry_[3].value));
    entry_.clear();
    if (!go_on) {
      stopped_ = true;
      return false;
    }
  }
  return true;
}

// True means go on, either because there is nothing to report or because `found` wants more.
bool DownlinkListCheck::Problem(int line, std::string_view subject, const std::string& what, std::int16_t number) {
  return what.empty() || found_(ConfigProblem{file_, line, std::string(subject), what, number});
}

void FindDownlinkListProblems(Globals& g, const std::string& path, const DownlinkListCheck::Found& found) {
  DownlinkListCheck check(path, found);
  g.Host.Files.ReadInPieces(path, [&](std::string_view piece) { return check.Take(piece); });
  // Needed after the last piece for a final line without a line end and for a short entry; it does
  // nothing if the check has stopped.
  check.End();
}

std::vector<std::string> ConfigValues(const std::string& text, std::size_t count) {
  FieldReader reader(text);
  std::vector<std::string> values;
  for (Field& field : ReadFields(reader, count)) values.push_back(std::move(field.value));
  return values;
}

void RaiseConfigProblem(Globals& g, const ConfigProblem& problem) {
  // Set before the throw, because ErrorEntry prints the file from here.
  g.FileAccessed = problem.File;
  TrapError failure(problem.ErrorNumber);
  failure.NameFile(problem.File);
  failure.Explain(ProblemText(problem));
  throw failure;
}

}  // namespace quoribbs
