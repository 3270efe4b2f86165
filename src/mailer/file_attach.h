#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/globals.h"

namespace quoribbs {

/// The one way out of the node: hands a file to the mailer for another node,
/// flavour "AHOLD" to be held for pickup, anything else crashed. `label`
/// names what travels ("Quorquest IBBS", ...). How the mailer is told is the
/// node's choice; callers never learn which way was taken.
void SendFileAttach(Globals& g, std::string_view label, const std::string& attached_path, std::int16_t dest_zone,
                    std::int16_t dest_net, std::int16_t dest_node, const std::string& flavour);

/// One file this node handed to the mailer that the mailer has not taken yet.
struct WaitingMail {
  std::string Entry;         // host path of what the mailer reads: the message file
  std::string AttachedPath;  // host path of the file it sends
  std::string Destination;   // zone:net/node
  std::string Flavour;       // "AHOLD" or "ACRASH"
};

/// What this node has handed to its mailer and is still there, in the order
/// the mailer would find it. Changes nothing; an entry that cannot be read is
/// passed over.
std::vector<WaitingMail> ListWaitingMail(Globals& g);

}  // namespace quoribbs
