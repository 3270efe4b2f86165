#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quoribbs {

/// The program keeps names and paths as UTF-8 bytes; the wide Windows calls
/// take UTF-16. Nothing when the bytes are no valid UTF-8 (or hold a NUL),
/// which no Windows name can be.
std::optional<std::wstring> WideText(std::string_view text);
/// UTF-16 from Windows back to UTF-8.
std::string Utf8Text(std::wstring_view text);

}  // namespace quoribbs
