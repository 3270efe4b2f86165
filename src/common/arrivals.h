#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/globals.h"

namespace quoribbs {

/// What this node took from other systems and on which day, for CHECK's
/// answer to "who has reported": a received file's name says nothing of when
/// it came once it has been taken, and a hub's stored copy nothing of the
/// run it came with. Kept in ibbs\reports.dat, one quoted record line per
/// kind and sender, the newest only; no other program and no other node
/// reads that file.
struct Arrival {
  std::string Kind;      // one of the arrival:: kinds
  std::string NodeCode;  // the downlink's code; empty for what came from the hub
  std::int32_t Run = 0;  // the sender's run number, 0 where the name holds none
  std::string Date;      // mm-dd-yyyy, this node's date when it was taken
};

namespace arrival {
inline constexpr std::string_view kDownlinkScores = "scores";
inline constexpr std::string_view kDownlinkWinners = "winners";
inline constexpr std::string_view kLeagueScores = "league";
inline constexpr std::string_view kHallOfFame = "hall of fame";
}  // namespace arrival

std::string ArrivalsPath(const Globals& g);

/// The records of the file's text, as far as they can be read: the file is
/// the node's own and only ever written whole, so a damaged one is one a
/// person edited, and what it held is no more than lost figures.
std::vector<Arrival> ParseArrivals(std::string text);

/// The record of that kind and sender, if any.
std::optional<Arrival> FindArrival(const std::vector<Arrival>& arrivals, std::string_view kind,
                                   std::string_view node_code);

/// Records that a file of the kind was taken today, in place of the one
/// before it, and rewrites the file whole. Nothing is recorded on a node
/// without its working directory, which an ordinary node may do without.
void RecordArrival(Globals& g, std::string_view kind, const std::string& node_code, std::int32_t run);

/// The days from one mm-dd-yyyy date to another, or nothing when either is
/// no such date.
std::optional<int> DaysBetween(std::string_view from, std::string_view to);

}  // namespace quoribbs
