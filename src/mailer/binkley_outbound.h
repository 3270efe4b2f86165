#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_check.h"
#include "common/globals.h"
#include "common/network_address.h"

namespace quoribbs {

/// The way for a binkp mailer (binkd, or the one built into a BBS package)
/// that sends straight from its binkley-style outbound: each file is listed
/// in the destination's attach list, where the mailer finds it, sends it and
/// deletes it. No tosser, no message, no limit on the path.
///
/// A node takes this way when its netmail-directory setting is the outbound
/// in the marked form (see BinkleyOutboundDir).

/// A destination as the outbound spells it; a point is a system of its own.
struct BinkleyAddress {
  std::int16_t Zone = 0, Net = 0, Node = 0, Point = 0;
};

/// The attach list for the destination: <outbound>/<nnnnNNNN>.?lo, net and
/// node in eight lower-case hex digits; another zone than own_zone in
/// <outbound>.<zzz>; a point in <nnnnNNNN>.pnt/0000pppp.?lo. The flavour
/// "AHOLD" (exactly) gives .hlo, anything else .clo, as for a message.
std::string AttachListPath(std::string_view outbound, std::int16_t own_zone, const BinkleyAddress& dest,
                           const std::string& flavour);

/// The destination's busy flag beside its attach lists: <nnnnNNNN>.bsy (a
/// point's 0000pppp.bsy). Whoever creates it first may change the lists;
/// the mailer holds it while it talks to that system.
std::string BusyFlagPath(std::string_view outbound, std::int16_t own_zone, const BinkleyAddress& dest);

/// How long a busy flag held by someone else is waited for, in clock ticks
/// (about two minutes, as long as a run waits for another run).
inline constexpr int kBusyFlagWaitTicks = 2184;

/// Lists the file, "^" and its absolute host path, in the destination's
/// attach list of the node's outbound (BinkleyOutboundDir of NetmailDir),
/// under the destination's busy flag, unless the list names it already. A
/// flag someone else holds longer than kBusyFlagWaitTicks ends the run with
/// error 24 and a log line that names the flag and says when it is stale;
/// the flag this run made is removed on every way out, a failure too. The
/// flag says whose it is (FlagOwnerMark); one that a run on this machine
/// left behind when it was killed is taken over, with a log line.
/// A path holding a line break cannot be listed: error 64.
void SendByBinkleyOutbound(Globals& g, const std::string& attached_path, std::int16_t dest_zone,
                           std::int16_t dest_net, std::int16_t dest_node, const std::string& flavour);

/// The files an attach list names to be sent, in its order, whoever wrote
/// it: lines end in LF or CR LF, and a line names its file after one prefix
/// character of "^#-@ " or none; "~" (sent) and "!" (a comment) name none.
std::vector<std::string> ListedFiles(std::string_view list);

/// What to append to an attach list so that it names the file (a host path
/// without line breaks) for sending and deleting: its line, after a line end
/// for a list whose last line lacks one; empty when the list names it already.
std::string ListAddition(std::string_view list, const std::string& file);

/// The outbounds of the other zones beside the outbound of the node's own,
/// <outbound>.<zzz>, as a directory name with wildcards.
std::string OtherZonesOutbounds(std::string_view outbound);

/// One file this node handed to the mailer that waits in the outbound.
struct WaitingAttach {
  std::string ListPath;        // the attach list's host path
  std::string AttachedPath;    // the file's host path as listed
  bool FileIsThere = false;    // the mailer deletes the file once sent
  std::int16_t ReadError = 0;  // the list could not be read: why (then nothing is listed)
};

/// What waits in the node's outbound for these systems (its hub, its
/// downlinks): every line of their attach lists, in any flavour, that names
/// a file in the program's directory and is not marked sent, and each list
/// that could not be read (another user's, one too large), which may hold
/// more. Changes no file; empty for a node that does not use the outbound.
std::vector<WaitingAttach> ListWaitingAttaches(Globals& g, const std::vector<NetworkAddress>& links);

}  // namespace quoribbs
