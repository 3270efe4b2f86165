#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/globals.h"
#include "common/network_address.h"

namespace quoribbs {

/// The one way out of the node: hands a file to the mailer for another node,
/// flavour "AHOLD" to be held for pickup, anything else crashed. `label`
/// names what travels ("Quorquest IBBS", ...). How the mailer is told is the
/// node's choice; callers never learn which way was taken.
void SendFileAttach(Globals& g, std::string_view label, const std::string& attached_path, std::int16_t dest_zone,
                    std::int16_t dest_net, std::int16_t dest_node, const std::string& flavour);

/// Where the node hands its files to the mailer, as its netmail-directory
/// setting says: the netmail directory, or the binkley-style outbound (a
/// directory that other nodes' runs on the machine may share).
struct MailerWay {
  std::string Directory;  // the directory itself, without any mark
  std::string_view Name;  // "netmail" or "outbound", for what the sysop reads
};
MailerWay MailerWayOf(std::string_view netmail_setting);

/// Removes what killed runs left half made where the node hands its files
/// to the mailer: the netmail directory, or the outbound and those of the
/// other zones beside it. Files in the making of other nodes' runs that share
/// the directory stay.
void RemoveTemporariesLeftForMailer(Globals& g);

/// One file this node handed to the mailer that the mailer has not taken yet.
struct WaitingMail {
  std::string Entry;           // host path of what the mailer reads: the message file or the attach list
  std::string AttachedPath;    // host path of the file it sends
  std::string Destination;     // zone:net/node, when the entry says it
  std::string Flavour;         // "AHOLD" or "ACRASH", when the entry says it
  std::int16_t ReadError = 0;  // an attach list that could not be read: why (nothing else is known)
};

/// What this node has handed to its mailer for these systems (its hub, its
/// downlinks) and is still there, in the order the mailer would find it.
/// Changes nothing. A message that cannot be read is passed over (the
/// tosser may be busy with it); an attach list that cannot be read comes
/// with its ReadError, since the files it lists may be this node's.
std::vector<WaitingMail> ListWaitingMail(Globals& g, const std::vector<NetworkAddress>& links);

}  // namespace quoribbs
