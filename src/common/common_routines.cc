/*
 * Supplies text casing, display cleaning, file and pause helpers, and the prompts that ask the
 * operator for one value. The prompts build on each other: PromptChecked loops over PromptLine,
 * which reads a line from the host screen, takes one field from it with ScanField and loops itself
 * until that field is clean. Both send a refused answer through ShowRedoFromStart before asking
 * again.
 */
#include "common/common_routines.h"

#include <cstdlib>

#include "common/field_reader.h"
#include "common/screen.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

// Compares ASCII ranges instead of calling the library's toupper, so the result does not hang on
// the locale, and bytes of 0x80 and above pass unchanged whether char is signed or not.
char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ProgramDirectory(const Globals& g) {
  const std::string& path = g.Host.ProgramPath;
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return "";
  return path.substr(0, separator + 1);
}

std::string ProperCase(std::string_view text) {
  std::string result(text);
  if (result.empty()) return result;
  for (char& c : result) c = ToLower(c);
  result[0] = ToUpper(result[0]);
  // The bound i + 1 < size keeps a separator in last place from reaching past the end. In "st.
  // louis" the full stop acts on the blank, which does not change, and the blank then raises the
  // l.
  for (std::size_t i = 0; i + 1 < result.size(); ++i) {
    if (std::string_view("' -.").find(result[i]) != std::string_view::npos) result[i + 1] = ToUpper(result[i + 1]);
  }
  return result;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToUpper(c);
  return result;
}

std::string ShownText(std::string_view text) {
  const auto is_control = [](unsigned code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); };
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The last byte has no partner; the 0 fails the continuation test below, so that byte is
    // judged alone.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    // What a two-byte UTF-8 sequence stands for, the too long forms that
    // lenient terminals still take included.
    if (byte >= 0xC0 && byte <= 0xC2 && (next & 0xC0) == 0x80 && is_control(((byte & 0x1Fu) << 6) | (next & 0x3Fu))) {
      // C2 9B decodes to 2 * 64 + 27 = 0x9B, a control; skipping its second byte gives one blank
      // for the pair.
      shown += ' ';
      ++i;
    } else {
      shown += byte < 0x20 || byte == 0x7F ? ' ' : text[i];
    }
  }
  return shown;
}

std::string IntToText(std::int32_t n) { return std::to_string(n); }

bool FileExists(Globals& g, std::string_view name) { return g.Host.Files.Exists(name); }

void DeleteIfExists(Globals& g, std::string_view name) {
  if (FileExists(g, name)) g.Host.Files.Delete(name);
}

void DelayTicks(Globals& g, std::int16_t ticks) { g.Host.Pauses.Pause(std::abs(static_cast<int>(ticks))); }

void ShowRedoFromStart(Globals& g, std::string_view reason) {
  PrintLine(g);
  if (!reason.empty()) PrintLine(g, reason);
  PrintLine(g, "Redo from start");
}

std::string PromptChecked(Globals& g, std::string_view prompt, std::string (*problem)(std::string_view answer)) {
  for (;;) {
    std::string answer = PromptLine(g, prompt);
    const std::string what = problem(answer);
    if (what.empty()) return answer;
    // The problems are written about a value ("is empty"); said of an answer
    // they need their subject.
    ShowRedoFromStart(g, (what.starts_with("is ") ? "The answer " + what : what) + ".");
  }
}

bool AnswerIs(std::string_view answer, char letter) {
  return answer.size() == 1 && (answer[0] == ToUpper(letter) || answer[0] == ToLower(letter));
}

std::string PromptLine(Globals& g, std::string_view prompt) {
  for (;;) {
    Print(g, prompt);
    const std::optional<std::string> line = g.Host.Screen.ReadLine();
    if (!line) RaiseError(error::kInputPastEndOfFile);
    // The answer's line end leaves the cursor at the left edge, so the tracked column is set to
    // match before anything more is printed.
    g.ScreenColumn = 1;
    std::size_t pos = 0;
    ScannedField answer = ScanField(*line, pos);
    if (answer.clean) return std::move(answer.value);
    ShowRedoFromStart(g);
  }
}

}  // namespace quoribbs
