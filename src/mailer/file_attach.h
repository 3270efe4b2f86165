#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/globals.h"

namespace quoribbs {

/// The one way out of the node: hands a file to the mailer for another node,
/// flavour "AHOLD" to be held for pickup, anything else crashed. `label`
/// names what travels ("Quorquest IBBS", ...). How the mailer is told is the
/// node's choice; callers never learn which way was taken.
void SendFileAttach(Globals& g, std::string_view label, const std::string& attached_path, std::int16_t dest_zone,
                    std::int16_t dest_net, std::int16_t dest_node, const std::string& flavour);

/// The directory the way out writes into (the netmail directory, or the
/// binkley-style outbound), which other nodes' runs on the machine may share.
std::string MailerDirectory(const Globals& g);

}  // namespace quoribbs
