/*
 * Formats the system time as local time with strftime; each call reads the clock anew, so a date
 * and a time fetched separately can fall on either side of midnight.
 */
#include "platform/clock.h"

#include <ctime>

namespace quoribbs {
namespace {

std::string FormatNow(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace

std::string SystemClock::DateText() { return FormatNow("%m-%d-%Y"); }
std::string SystemClock::TimeText() { return FormatNow("%H:%M:%S"); }

}  // namespace quoribbs
