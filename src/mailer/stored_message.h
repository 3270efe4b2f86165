#pragma once

#include <cstdint>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "mailer/file_attach.h"

#include "common/globals.h"

namespace quoribbs {

/// A file-attach netmail as the mailer takes it from the netmail directory:
/// one *.msg file with the 190-byte header, the INTL and FLAGS KFS control
/// lines and a closing NUL, and no body.
struct StoredMessage {
  std::string FromName;
  std::string ToName;
  std::string Subject;  // the attached file's absolute host path
  std::int16_t OrigZone = 0, OrigNet = 0, OrigNode = 0, OrigPoint = 0;
  std::int16_t DestZone = 0, DestNet = 0, DestNode = 0, DestPoint = 0;
  std::string Flavour;  // exactly "AHOLD" holds for pickup; anything else is crash
};

/// The path of the lowest-numbered message file, from 2.msg to 9999.msg, that
/// does not exist in NetmailDir; empty when every number is taken. 1.msg is
/// left alone: in a *.msg directory it is the tosser's high-water mark.
std::string FindFreeMessagePath(Globals& g);

/// Creates the message file at message_path, which must not exist (error 58
/// otherwise: nothing is ever written over another message).
void WriteStoredMessage(Globals& g, const StoredMessage& message, const std::string& message_path);

/// Hands a file to the mailer as a file-attach message from this node's
/// address with `label` as its from and to names, written under the lowest
/// free number. The subject must be a path the mailer reads back whole (at
/// most 71 bytes, no blank or comma), or the run ends in the error trap with
/// error 64 and the path as FileAccessed; all numbers taken end it with 67.
void SendByStoredMessage(Globals& g, std::string_view label, const std::string& attached_path, std::int16_t dest_zone,
                         std::int16_t dest_net, std::int16_t dest_node, const std::string& flavour);

/// True when a tosser reads the subject back whole as one file's path: at
/// most 71 bytes (some keep 71 and a NUL of the 72-byte field), and no blank
/// or comma, which separate file names in a subject.
bool SubjectReadBackWhole(std::string_view subject);

/// A message file read back: names, subject, addresses and flavour (hold
/// when its Hold bit is set); nothing when the bytes are no stored message.
std::optional<StoredMessage> ReadStoredMessage(std::string_view bytes);

/// The file-attach messages from this node (its address as origin, names
/// "Quorquest ...") still in NetmailDir, lowest number first.
std::vector<WaitingMail> ListWaitingMessages(Globals& g);

/// The bytes of a message file; date_time is FidoDateTime's text.
std::string StoredMessageBytes(const StoredMessage& message, const std::string& date_time);

/// "05 Mar 97  14:07:09" and a NUL: the header's date field, from the clock.
std::string FidoDateTime(Globals& g);

/// The text cut or padded with NULs to exactly width bytes.
std::string NulPad(std::string_view text, std::size_t width);

/// The last two digits of n, with a leading zero: 5 gives "05", 1997 "97".
std::string TwoDigits(int n);

}  // namespace quoribbs
