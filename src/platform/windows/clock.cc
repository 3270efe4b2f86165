#include <windows.h>

#include <cstdio>

#include "platform/clock.h"

namespace quoribbs {

std::string SystemClock::DateText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%04u", now.wMonth, now.wDay, now.wYear);
  return text;
}

std::string SystemClock::TimeText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
  return text;
}

}  // namespace quoribbs
