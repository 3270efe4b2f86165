#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/globals.h"

namespace quoribbs {

/// The message text of an error number; "Unprintable error" for a number
/// that has none.
std::string ErrorMessageText(std::int16_t number);

/// The three lines, CR LF each, that the error trap appends to quoribbs.log.
std::string ErrorEntry(const Globals& g, std::int16_t number, const std::string& date, const std::string& time);

/// The end of a run that failed: shows the red banner, appends the error
/// entry to quoribbs.log (to standard error when the log cannot be written)
/// and pauses. Never throws; StartUp then returns ExitStatus::kErrorTrap.
void ErrorTrap(Globals& g, std::int16_t number) noexcept;

/// Appends the notice line for the downlink CurrentNodeId, whose score file
/// was written with other play settings.
void WriteNoticeLine(Globals& g);

/// Appends a line to quoribbs.log: the date, the time, two blanks and text.
void WriteLogNotice(Globals& g, std::string_view text);

/// A received file (FileAccessed) could not be read and is kept as kept_as:
/// shows the red banner and appends the error entry, followed by a line that
/// says where the file is kept now. The run goes on.
void ReportSetAsideFile(Globals& g, std::int16_t number, const std::string& kept_as);

}  // namespace quoribbs
