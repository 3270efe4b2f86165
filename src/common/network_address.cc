/*
 * Parses a network address strictly from left to right, with one position that each helper moves
 * past what it accepted. The first part that does not fit ends the parse without a result, which
 * SplitNetworkAddress turns into an error.
 */
#include "common/network_address.h"

#include <charconv>

#include "platform/trap_error.h"

namespace quoribbs {
namespace {

// Decimal digits only, within 16 bits; moves pos past them.
std::optional<std::int16_t> TakeNumber(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  if (pos == start) return std::nullopt;
  std::int16_t value = 0;
  // The 16-bit target makes the conversion itself refuse large numbers: 32767 passes, 32768 does
  // not.
  const auto [end, ec] = std::from_chars(text.data() + start, text.data() + pos, value);
  if (ec != std::errc() || end != text.data() + pos) return std::nullopt;
  return value;
}

bool TakeChar(std::string_view text, std::size_t& pos, char wanted) {
  if (pos >= text.size() || text[pos] != wanted) return false;
  ++pos;
  return true;
}

}  // namespace

std::optional<NetworkAddress> ParseNetworkAddress(std::string_view address) {
  std::size_t pos = 0;
  const std::optional<std::int16_t> zone = TakeNumber(address, pos);
  if (!zone || *zone < 1 || !TakeChar(address, pos, ':')) return std::nullopt;
  const std::optional<std::int16_t> net = TakeNumber(address, pos);
  if (!net || !TakeChar(address, pos, '/')) return std::nullopt;
  const std::optional<std::int16_t> node = TakeNumber(address, pos);
  if (!node) return std::nullopt;
  // The point is checked but not returned, so "1:2000/20.0" and "1:2000/20" give equal results.
  if (TakeChar(address, pos, '.')) {
    const std::optional<std::int16_t> point = TakeNumber(address, pos);
    if (!point || *point != 0) return std::nullopt;
  }
  // Text left over, even a trailing blank, refuses the whole address.
  if (pos != address.size()) return std::nullopt;
  return NetworkAddress{*zone, *net, *node};
}

NetworkAddress SplitNetworkAddress(std::string_view address) {
  const std::optional<NetworkAddress> parsed = ParseNetworkAddress(address);
  if (!parsed) RaiseError(error::kIllegalFunctionCall);
  return *parsed;
}

}  // namespace quoribbs
