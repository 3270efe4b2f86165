#pragma once

#include "common/globals.h"

namespace quoribbs {

/// Closes the game's month on the first run in a new calendar month: the
/// month's best goes to lasthigh.net, the game score file starts again from
/// its two summary records, and qqibbs.lst takes today's date.
void RollOverMonth(Globals& g);

/// Writes this run's outbound score file: the two play-setting lines of the
/// game configuration, then every player of the game score file with a
/// score above 0. No file is left without a player.
void BuildOutboundScoreFile(Globals& g);

}  // namespace quoribbs
