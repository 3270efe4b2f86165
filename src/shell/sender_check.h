#pragma once

#include <string>
#include <vector>

#include "common/downlink_list.h"
#include "common/globals.h"

namespace quoribbs {

/// A line of CHECK, and whether it tells of a problem.
struct SenderCheckLine {
  bool Problem = false;
  std::string Text;
};

/// What CHECK says of the senders of league files: whether the node takes
/// them only from their owners, what keeps the mailer from telling the
/// senders, and each waiting league file that a run would refuse, with the
/// reason. takes_hub_files is false for the coordinator of a league, whose
/// hub files are its own.
std::vector<SenderCheckLine> CheckSenders(Globals& g, const std::vector<DownlinkEntry>& downlinks,
                                          bool takes_hub_files);

/// True when a run sets the received file aside unread, as not proven to
/// come from its owner (which CheckSenders names).
bool RefusesSender(Globals& g, const std::string& received, const std::string& owner_address);

}  // namespace quoribbs
