#pragma once

#include <vector>

#include "common/downlink_list.h"
#include "common/globals.h"

namespace quoribbs {

/// SETUPHUB: the menu that shows, adds and removes the systems that hub from
/// this node, until the operator leaves it.
void RunHubSetup(Globals& g);

/// The three actions of the menu; each returns to it.
void ViewDownlinks(Globals& g);
void AddDownlink(Globals& g);
void RemoveDownlink(Globals& g);

/// The downlink list as the menu shows and edits it.
using DownlinkTable = std::vector<DownlinkEntry>;
DownlinkTable LoadDownlinkTable(Globals& g);
/// Clears the screen and lists node codes and BBS names two to a line.
void ShowDownlinkTable(Globals& g, const DownlinkTable& table);

}  // namespace quoribbs
