#include <windows.h>

#include <cstdio>

#include "platform/clock.h"

namespace quoribbs {
namespace {

// Three fields of the local time, two digits each unless the format asks
// for more.
std::string LocalTimeText(const char* format, WORD SYSTEMTIME::*first, WORD SYSTEMTIME::*second,
                          WORD SYSTEMTIME::*third) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[16];
  std::snprintf(text, sizeof text, format, now.*first, now.*second, now.*third);
  return text;
}

}  // namespace

std::string SystemClock::DateText() {
  return LocalTimeText("%02u-%02u-%04u", &SYSTEMTIME::wMonth, &SYSTEMTIME::wDay, &SYSTEMTIME::wYear);
}

std::string SystemClock::TimeText() {
  return LocalTimeText("%02u:%02u:%02u", &SYSTEMTIME::wHour, &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond);
}

}  // namespace quoribbs
