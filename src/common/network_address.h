#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quoribbs {

/// A FidoNet address zone:net/node; the league uses no points.
struct NetworkAddress {
  std::int16_t Zone = 0;
  std::int16_t Net = 0;
  std::int16_t Node = 0;
};

/// The address that the text names exactly: zone:net/node in decimal digits,
/// zone 1 or more, each number within 16 bits, optionally followed by point 0
/// (".0", the system itself). Nothing when the text is anything else: a
/// point other than 0 is another system, and a sign, a fraction or trailing
/// text would otherwise be read as some number and mail the wrong system.
std::optional<NetworkAddress> ParseNetworkAddress(std::string_view address);

/// ParseNetworkAddress for an address the loader has already checked; one
/// that is no address raises error 5, "Illegal function call".
NetworkAddress SplitNetworkAddress(std::string_view address);

/// What a network address must look like, for the messages that refuse one.
inline constexpr std::string_view kAddressForm = "zone:net/node, such as 1:2000/20";

}  // namespace quoribbs
