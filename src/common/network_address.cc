#include "common/network_address.h"

#include "common/field_reader.h"
#include "platform/trap_error.h"

namespace quoribbs {

NetworkAddress SplitNetworkAddress(std::string_view address) {
  const std::size_t colon = address.find(':');
  const std::size_t slash = address.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) {
    RaiseError(error::kIllegalFunctionCall);
  }
  NetworkAddress split;
  split.Zone = TextToInt16(address.substr(0, colon));
  split.Net = TextToInt16(address.substr(colon + 1, slash - colon - 1));
  split.Node = TextToInt16(address.substr(slash + 1));
  return split;
}

}  // namespace quoribbs
