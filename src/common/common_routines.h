#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/globals.h"

namespace quoribbs {

/// The directory of the running program, ending in its separator; empty when
/// the program's path names no directory (every name then refers to the
/// current directory).
std::string ProgramDirectory(const Globals& g);

/// "o'BRIEN-SMITH st. louis" gives "O'Brien-Smith St. Louis": every letter
/// lower case but the first and those after an apostrophe, blank, hyphen or
/// full stop. Only A-Z and a-z change.
std::string ProperCase(std::string_view text);

/// The text with a-z in upper case; no other character changes.
std::string UpperCase(std::string_view text);

/// Decimal digits with a leading "-" when negative: 7, -12, 0.
std::string IntToText(std::int32_t n);

/// True when a regular file matches the name (wildcards allowed in its last
/// component); every failure is false and nothing is asked or logged.
bool FileExists(Globals& g, std::string_view name);

/// Deletes the file when FileExists finds it: a missing file is never an
/// error, but a file that is there and cannot be deleted is.
void DeleteIfExists(Globals& g, std::string_view name);

/// Pauses |ticks| clock ticks of about 55 ms.
void DelayTicks(Globals& g, std::int16_t ticks);

/// Shows the prompt as it stands and reads one answer, one field by the
/// field-reading rule. An answer with an unquoted comma or text after its
/// closing quote gets "Redo from start" and the question again. When the
/// input has ended the run stops in the error trap (62), so that a script
/// that runs out of answers never loops and never completes the step.
std::string PromptLine(Globals& g, std::string_view prompt);

/// The line that sends the operator back to a question whose answer was not
/// one value.
void ShowRedoFromStart(Globals& g);

/// True when a fixed-choice answer is the letter offered, in either case;
/// a longer word such as "yes" is no answer at all.
bool AnswerIs(std::string_view answer, char letter);

}  // namespace quoribbs
