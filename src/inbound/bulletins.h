#pragma once

#include <string>

#include "common/globals.h"

namespace quoribbs {

/// Where a bulletin's records come from: a file of the node's own, or one
/// that another system sent, which is read as ReadReceivedFile reads one.
enum class BulletinSource { kOwn, kReceived };

/// Rebuilds quoribbs.ANS, the ANSI scores bulletin the game shows, from a
/// league score file: the heading with the date and time, then one row per
/// record with a score other than 0, numbered from 1, this BBS's players in
/// cyan. False, and the old bulletin stays, when a received file could not
/// be read and was set aside.
bool BuildScoreBulletin(Globals& g, const std::string& league_file, BulletinSource source = BulletinSource::kOwn);

/// Rebuilds IBBSHOF.ANS, the ANSI Hall of Fame bulletin, from a Hall of Fame
/// file: the heading, then one row per month's winner with a score other
/// than 0, newest first as the file holds them. False as above.
bool BuildHofBulletin(Globals& g, const std::string& hof_file, BulletinSource source = BulletinSource::kOwn);

/// "2:05:09 PM" for 14:05:09; the hour after midnight reads 0.
std::string BulletinTimeText(const std::string& time_text);

}  // namespace quoribbs
