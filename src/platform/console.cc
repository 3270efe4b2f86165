#include "platform/console.h"

#include <string>

namespace quoribbs {
namespace {

// DOS numbers its colours blue-green-red, ANSI red-green-blue.
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string AnsiColourSequence(int foreground, int background) {
  foreground &= 15;
  background &= 15;
  // Bright colours use the 90-97 and 100-107 ranges rather than bold, so a
  // bright foreground never changes the weight of the font.
  const int fg = (foreground < 8 ? 30 : 90) + kAnsiOfDos[foreground & 7];
  const int bg = (background < 8 ? 40 : 100) + kAnsiOfDos[background & 7];
  return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

}  // namespace quoribbs
