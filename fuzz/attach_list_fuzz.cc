// An attach list in the mailer's outbound is written by anyone: the mailer,
// a tosser, a sysop's editor, other nodes' runs. The reader decides whether
// the file this node sends is listed already, and CHECK shows what it names.
// The input is the list; the file to list is one of this node's, or the first
// file the list names, so that "already listed" is tried both ways.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mailer/binkley_outbound.h"

namespace {

// The file listed, or the one before it when it is a node's own name.
void CheckAddingTo(std::string_view list, const std::string& file) {
  const std::vector<std::string> before = quoribbs::ListedFiles(list);
  const bool listed = std::ranges::find(before, file) != before.end();
  const std::string addition = quoribbs::ListAddition(list, file);
  if (listed != addition.empty()) __builtin_trap();  // listed again, or never

  const std::string after_text = std::string(list) + addition;
  std::vector<std::string> after = quoribbs::ListedFiles(after_text);
  // Adding never changes what the lines before name: the list ends in its
  // own files and then, when it was not there, the one added.
  if (!listed) {
    if (after.empty() || after.back() != file) __builtin_trap();
    after.pop_back();
  }
  if (after != before) __builtin_trap();
  if (!quoribbs::ListAddition(after_text, file).empty()) __builtin_trap();  // once listed, for good
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> files = quoribbs::ListedFiles(list);
  for (const std::string& file : files) {
    // A name never holds the line's end, nor what is cut from it.
    if (file.empty() || file.find('\n') != std::string::npos) __builtin_trap();
    const char last = file.back();
    if (last == '\r' || last == ' ' || last == '\t') __builtin_trap();
  }
  CheckAddingTo(list, "/bbs/quorquest/QUOR7.020");
  // Only names the program can list: one that holds a line break is refused
  // before it reaches the list.
  if (!files.empty() && files.front().find('\r') == std::string::npos) CheckAddingTo(list, files.front());
  return 0;
}
