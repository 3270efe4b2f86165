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

/// A value from a file or another system as it is shown anywhere (the
/// screen, the log, a bulletin), so that no value can send a terminal a
/// sequence of its own: each control character becomes one blank. That is a
/// byte 0x00-0x1F or 0x7F, and the two bytes that a UTF-8 terminal reads as
/// a C1 control (C2 80 to C2 9F: CSI is C2 9B) or as a C0 control or DEL
/// written too long (C0 80 to C0 9F, C1 BF). Every other byte stays: a name
/// in CP437, where 0x80-0x9F are letters, or in UTF-8 shows as written.
std::string ShownText(std::string_view text);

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
/// one value, or could never work: then the reason comes first.
void ShowRedoFromStart(Globals& g, std::string_view reason = {});

/// PromptLine until the answer passes `problem`, which says what is wrong
/// with an answer, or nothing when it can be used. Each refused answer gets
/// its reason and "Redo from start".
std::string PromptChecked(Globals& g, std::string_view prompt, std::string (*problem)(std::string_view answer));

/// True when a fixed-choice answer is the letter offered, in either case;
/// a longer word such as "yes" is no answer at all.
bool AnswerIs(std::string_view answer, char letter);

}  // namespace quoribbs
