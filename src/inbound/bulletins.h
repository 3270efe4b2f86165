#pragma once

#include <cstdint>
#include <string>

#include "common/globals.h"
#include "common/league_records.h"

namespace quoribbs {

/// Where a bulletin's records come from: a file of the node's own, or one
/// that another system sent, which is read as ReadReceivedFile reads one.
enum class BulletinSource { kOwn, kReceived };

/// Rebuilds quoribbs.ANS, the ANSI scores bulletin the game shows, from a
/// league score file: the heading with the date and time, then one row per
/// record with a score other than 0, numbered from 1, this BBS's players in
/// cyan; and quoribbs.html beside it, the same as a web page. False, and
/// the old bulletin and page stay, when a received file could not be read
/// and was set aside.
bool BuildScoreBulletin(Globals& g, const std::string& league_file, BulletinSource source = BulletinSource::kOwn);

/// Rebuilds IBBSHOF.ANS, the ANSI Hall of Fame bulletin, from a Hall of Fame
/// file: the heading, then one row per month's winner with a score other
/// than 0, newest first as the file holds them; and ibbshof.html beside it.
/// False as above.
bool BuildHofBulletin(Globals& g, const std::string& hof_file, BulletinSource source = BulletinSource::kOwn);

/// "2:05:09 PM" for 14:05:09; the hour after midnight reads 0.
std::string BulletinTimeText(const std::string& time_text);

/// A row as the bulletins and the web pages show it: the fields from
/// another system cut to their columns and passed through ShownText, so
/// that both show the same.
struct ShownRow {
  std::string Lead;  // the row number, or the Hall of Fame's month
  std::string Player;
  std::int32_t Score = 0;
  std::string Bbs;
  std::string Location;
  bool FromThisBbs = false;  // the whole BBS name as read is this BBS's, exactly
};
ShownRow ShownScoreRow(const Globals& g, std::int32_t number, const LeagueScoreRecord& record);
ShownRow ShownHofRow(const Globals& g, const HofRecord& record);

/// The row's bytes in quoribbs.ANS, added to the bulletin's text.
void AppendScoreBulletinRow(std::string& bulletin, const ShownRow& row);

}  // namespace quoribbs
