#pragma once

#include <cstdint>
#include <string_view>

namespace quoribbs {

/// A FidoNet address zone:net/node; the league uses no points.
struct NetworkAddress {
  std::int16_t Zone = 0;
  std::int16_t Net = 0;
  std::int16_t Node = 0;
};

/// Splits "1:2000/20" at its first ":" and its first "/" and takes the
/// number of each part ("1:2000/20.0" gives 1, 2000, 20). An address without
/// ":" or "/", or with its "/" before its ":", cannot be split: error 5,
/// "Illegal function call". A part beyond 16 bits: error 6, "Overflow".
NetworkAddress SplitNetworkAddress(std::string_view address);

}  // namespace quoribbs
