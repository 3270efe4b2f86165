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

std::string MailerDirectory(const Globals& g) { return BinkleyOutboundDir(g.NetmailDir).value_or(g.NetmailDir); }

}  // namespace quoribbs
