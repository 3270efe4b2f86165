#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/globals.h"

namespace quoribbs {

/// ProgramDir + "quoribbs.log".
std::string ErrorLogPath(const Globals& g);

/// The message text of an error number; "Unprintable error" for a number
/// that has none.
std::string ErrorMessageText(std::int16_t number);

/// The three lines, CR LF each, that the error trap appends to quoribbs.log.
std::string ErrorEntry(const Globals& g, std::int16_t number, const std::string& date, const std::string& time);

/// The red banner that opens every report of a failure on the screen.
void ShowErrorBanner(Globals& g);

/// Replaces FileAccessed by the host's spelling of it: the sysop pastes the
/// file's name into a shell, never a DOS name built on a host directory.
void UseHostPathOfFileAccessed(Globals& g);

/// Below the banner: where to read what failed.
void ShowLogPath(Globals& g, const std::string& shown_log_path);

/// Appends the notice line for the downlink CurrentNodeId, whose score file
/// was written with other play settings.
void WriteNoticeLine(Globals& g);

/// Appends a line to quoribbs.log: the date, the time, two blanks and text.
void WriteLogNotice(Globals& g, std::string_view text);

/// A received file (FileAccessed) could not be read and was set aside:
/// shows the red banner and appends the error entry, followed by a line that
/// says what became of the file (outcome: "Kept as <path>", ...). The run
/// goes on.
void ReportSetAsideFile(Globals& g, std::int16_t number, const std::string& outcome);

}  // namespace quoribbs
