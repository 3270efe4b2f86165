#include "mailer/file_attach.h"

#include "mailer/stored_message.h"

namespace quoribbs {

void SendFileAttach(Globals& g, std::string_view label, const std::string& attached_path, std::int16_t dest_zone,
                    std::int16_t dest_net, std::int16_t dest_node, const std::string& flavour) {
  SendByStoredMessage(g, label, attached_path, dest_zone, dest_net, dest_node, flavour);
}

std::vector<WaitingMail> ListWaitingMail(Globals& g) { return ListWaitingMessages(g); }

}  // namespace quoribbs
