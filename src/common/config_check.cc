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

struct Field {
  std::string value;
  int line;
};

// Reads up to `count` fields; fewer when the text ends first.
std::vector<Field> ReadFields(FieldReader& reader, std::size_t count) {
  std::vector<Field> fields;
  while (fields.size() < count && !reader.AtEnd()) {
    const int line = reader.Line();
    fields.push_back({reader.ReadText(), line});
  }
  return fields;
}

void Add(std::vector<ConfigProblem>& problems, const std::string& file, int line, std::string_view subject,
         const std::string& what, std::int16_t number = error::kIllegalFunctionCall) {
  if (!what.empty()) problems.push_back({file, line, std::string(subject), what, number});
}

struct NodeConfigLine {
  std::string_view name;
  std::string (*problem)(std::string_view value);
};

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
    {"the netmail directory", DirectoryProblem},
    {"the inbound directory", DirectoryProblem},
    {"the location", AnyValue},
    {"the kill-file-sent answer, Y or N", KfsProblem},
};

constexpr std::size_t kGameConfigFieldsRead = 7;
constexpr std::size_t kDownlinkEntryFields = 4;

}  // namespace

std::string QuotedValue(std::string_view value) {
  return "\"" + ShownText(value.substr(0, kLongestQuotedValue)) + (value.size() > kLongestQuotedValue ? "...\"" : "\"");
}

std::string ProblemText(const ConfigProblem& problem) {
  return "Line " + IntToText(problem.Line) + (problem.Subject.empty() ? "" : ", " + problem.Subject) + ": " +
         problem.What;
}

std::string TextProblem(std::string_view value, std::size_t longest) {
  if (value.empty()) return "is empty";
  if (value.size() > longest) {
    return "is " + IntToText(static_cast<std::int32_t>(value.size())) + " characters long; at most " +
           IntToText(static_cast<std::int32_t>(longest)) + " are taken";
  }
  return "";
}

std::string DirectoryProblem(std::string_view value) { return TextProblem(value, kLongestDirectory); }

std::string GameIdProblem(std::string_view value) {
  if (std::string too_long = TextProblem(value, kLongestGameId); !too_long.empty()) return too_long;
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

std::string FlavourProblem(std::string_view value) {
  if (value == "AHOLD" || value == "ACRASH") return "";
  return QuotedValue(value) + " is neither AHOLD nor ACRASH";
}

std::vector<ConfigProblem> NodeConfigProblems(const std::string& file, const std::string& text) {
  FieldReader reader(text);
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
  if (fields.size() < kGameConfigFieldsRead) {
    Add(problems, file, fields.empty() ? 1 : fields.back().line, "",
        "the file ends after " + IntToText(static_cast<std::int32_t>(fields.size())) +
            " values; seven are read: the BBS name, four that only the game uses, and the two plays-per-day values",
        error::kInputPastEndOfFile);
  }
  return problems;
}

std::vector<ConfigProblem> DownlinkListProblems(const std::string& file, const std::string& text) {
  FieldReader reader(text);
  std::vector<ConfigProblem> problems;
  while (!reader.AtEnd()) {
    const std::vector<Field> entry = ReadFields(reader, kDownlinkEntryFields);
    const int line = entry.front().line;
    if (entry.size() < kDownlinkEntryFields) {
      Add(problems, file, line, "",
          "the entry ends after " + IntToText(static_cast<std::int32_t>(entry.size())) +
              " of its four values: node code, network address, BBS name, AHOLD or ACRASH",
          error::kInputPastEndOfFile);
      break;
    }
    Add(problems, file, line, "the node code", NodeCodeProblem(entry[0].value));
    Add(problems, file, entry[1].line, "the network address", AddressProblem(entry[1].value));
    Add(problems, file, entry[3].line, "the flavour", FlavourProblem(entry[3].value));
  }
  return problems;
}

std::vector<std::string> ConfigValues(const std::string& text, std::size_t count) {
  FieldReader reader(text);
  std::vector<std::string> values;
  for (Field& field : ReadFields(reader, count)) values.push_back(std::move(field.value));
  return values;
}

void RaiseConfigProblem(Globals& g, const ConfigProblem& problem) {
  g.FileAccessed = problem.File;
  TrapError failure(problem.ErrorNumber);
  failure.NameFile(problem.File);
  failure.Explain(ProblemText(problem));
  throw failure;
}

}  // namespace quoribbs
