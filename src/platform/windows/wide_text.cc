/*
 * Converts text between the program's UTF-8 and Windows' UTF-16, calling the system twice each
 * way: once to measure, once to fill a string of exactly that length.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace quoribbs {

std::optional<std::wstring> WideText(std::string_view text) {
  if (text.empty()) return std::wstring();
  // The conversion would accept a NUL, but a caller passing on c_str() would then name something
  // shorter.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8Text(std::wstring_view text) {
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  // Without a strict flag, an unpaired surrogate is replaced, not refused.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace quoribbs
