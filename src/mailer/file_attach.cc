#include "mailer/file_attach.h"

#include "mailer/binkley_outbound.h"
#include "mailer/stored_message.h"

namespace quoribbs {

void SendFileAttach(Globals& g, std::string_view label, const std::string& attached_path, std::int16_t dest_zone,
                    std::int16_t dest_net, std::int16_t dest_node, const std::string& flavour) {
  // A netmail directory in the marked form "BSO:<outbound>" is a binkp
  // mailer's outbound: the file goes straight into its attach list, and the
  // label, which only a message carries, is not needed.
  if (BinkleyOutboundDir(g.NetmailDir)) {
    SendByBinkleyOutbound(g, attached_path, dest_zone, dest_net, dest_node, flavour);
  } else {
    SendByStoredMessage(g, label, attached_path, dest_zone, dest_net, dest_node, flavour);
  }
}

MailerWay MailerWayOf(std::string_view netmail_setting) {
  if (std::optional<std::string> outbound = BinkleyOutboundDir(netmail_setting)) {
    return {std::move(*outbound), "outbound"};
  }
  return {std::string(netmail_setting), "netmail"};
}

void RemoveTemporariesLeftForMailer(Globals& g) {
  const MailerWay way = MailerWayOf(g.NetmailDir);
  g.Host.Files.RemoveLeftTemporaries(way.Directory);
  // Files for another zone's systems go to that zone's outbound, flags and
  // lists made there the same way.
  if (BinkleyOutboundDir(g.NetmailDir)) g.Host.Files.RemoveLeftTemporaries(OtherZonesOutbounds(way.Directory));
}

std::vector<WaitingMail> ListWaitingMail(Globals& g, const std::vector<NetworkAddress>& links) {
  if (!BinkleyOutboundDir(g.NetmailDir)) return ListWaitingMessages(g);
  std::vector<WaitingMail> waiting;
  for (WaitingAttach& attach : ListWaitingAttaches(g, links)) {
    waiting.push_back({std::move(attach.ListPath), std::move(attach.AttachedPath), "", "", attach.ReadError});
  }
  return waiting;
}

}  // namespace quoribbs
