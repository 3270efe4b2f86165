#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/globals.h"
#include "shell/exit_status.h"

namespace quoribbs {

/// The configuration loader of every configured command: node and game
/// configuration, identity, run record, working file names and the
/// once-a-day check, in that order. Returns the status to end the run with
/// when it must end here (a missing configuration file, the once-a-day stop);
/// nothing when the command may go on. Failures raise the error trap.
std::optional<ExitStatus> LoadConfiguration(Globals& g);

/// Each step of LoadConfiguration. The two loaders return false when their
/// file is missing, after telling the operator; CheckDailyRun returns false
/// when a run already finished today. A file holding a value that can never
/// work stops the run in the error trap, the log naming its line.
bool LoadNodeConfig(Globals& g);
bool LoadGameConfig(Globals& g);
/// Checks the downlink list, when there is one, before any command reads it.
void CheckDownlinkList(Globals& g);
void DeriveIdentity(Globals& g);
void AdvanceRunSequence(Globals& g);
void BuildWorkFileNames(Globals& g);
bool CheckDailyRun(Globals& g);

/// Notes today in the run record once a command has done its work, when the
/// mailer keeps sent files. Only a run that finished counts as the day's: a
/// run that failed, or was cut off, may be run again the same day.
void NoteDailyRun(Globals& g);

/// lstibbs.dat: one record of two 16-bit little-endian words.
struct RunRecord {
  std::int16_t LastRunDay = 0;   // day of the month of the last run, 0 for none yet
  std::int16_t RunSequence = 0;  // sequence number of the latest run, 1 to 99
};

/// The run number that follows the stored one: 1 after 99, and after a
/// damaged number outside the cycle.
std::int16_t NextRunSequence(std::int16_t stored);

/// Reads the record at the start of the file's bytes; bytes that are
/// missing count as 0.
RunRecord DecodeRunRecord(const std::string& bytes);
/// The file's new bytes: the record, then whatever followed it before.
std::string EncodeRunRecord(const RunRecord& record, const std::string& old_bytes = {});

}  // namespace quoribbs
