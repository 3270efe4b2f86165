#pragma once

#include <string>
#include <vector>

#include "support/command_test.h"

namespace quoribbs::testing {

/// A configured ordinary node, 002 under hub 001, whose mailer's netmail and
/// inbound directories are in the temporary directory.
class OutboundTest : public CommandTest {
 protected:
  void Configure(const std::string& kfs = "Y", const std::string& flavour = "ACRASH") {
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", flavour, HostPath("netmail"),
                                         HostPath("inbound"), "Baltimore MD", kfs}));
    WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
    MakeHostDirectory("netmail");
    MakeHostDirectory("inbound");
  }
  /// A game score file: the two summaries, then the players' lines.
  void WriteGameScores(const std::string& month_best, const std::string& all_time,
                       const std::vector<std::string>& players) {
    std::string file = "\"Last Month\",0," + month_best + "\r\n\"All Time\",0," + all_time + "\r\n";
    for (const std::string& player : players) file += player + "\r\n";
    WriteHostFile("qqibbs.sco", file);
  }
};

}  // namespace quoribbs::testing
