#pragma once

#include <string>

#include "support/command_test.h"

namespace quoribbs::testing {

/// A configured node whose mailer delivers into inbound/ of the temporary
/// directory: 002 by default, the coordinator 001 on request.
class InboundTest : public CommandTest {
 protected:
  void Configure(const std::string& game_id = "QUOR002", const std::string& bbs_name = "The Castle") {
    WriteHostFile("ibbs.cfg", CrLfLines({game_id, "1:2000/20", "QUOR001", "1:100/1", "AHOLD", HostPath("netmail"),
                                         HostPath("inbound"), "Baltimore MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"" + bbs_name + "\",1,2,3,4,\"10\",\"5\"\r\n");
    MakeHostDirectory("netmail");
    MakeHostDirectory("inbound");
    MakeHostDirectory("ibbs");
  }
};

}  // namespace quoribbs::testing
