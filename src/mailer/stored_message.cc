#include "mailer/stored_message.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "common/common_routines.h"
#include "common/field_reader.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

// The stored-message header, every integer a 16-bit little-endian word.
constexpr std::size_t kFromOffset = 0;          // from user name, 36 bytes
constexpr std::size_t kToOffset = 36;           // to user name, 36 bytes
constexpr std::size_t kSubjectOffset = 72;      // subject: the attached file, 72 bytes
constexpr std::size_t kDateTimeOffset = 144;    // date and time text, 20 bytes
constexpr std::size_t kTimesReadOffset = 164;   // times read: 0
constexpr std::size_t kDestNodeOffset = 166;    // destination node
constexpr std::size_t kOrigNodeOffset = 168;    // origin node
constexpr std::size_t kCostOffset = 170;        // cost: 0
constexpr std::size_t kOrigNetOffset = 172;     // origin net
constexpr std::size_t kDestNetOffset = 174;     // destination net
constexpr std::size_t kUnusedOffset = 176;      // four words, zero: zones and points go in control lines
constexpr std::size_t kReplyToOffset = 184;     // reply to: 0
constexpr std::size_t kAttributeOffset = 186;   // attribute word
constexpr std::size_t kNextReplyOffset = 188;   // next reply: 0
constexpr std::size_t kHeaderSize = 190;
static_assert(kDateTimeOffset + 20 == kTimesReadOffset);
static_assert(kUnusedOffset + 8 == kReplyToOffset);
static_assert(kNextReplyOffset + 2 == kHeaderSize);

// Attribute bits: 0 private, 1 crash, 4 file attached, 7 kill/sent, 8 local,
// 9 hold for pickup.
constexpr std::uint16_t kHoldAttributes = 0x0391;
constexpr std::uint16_t kCrashAttributes = 0x0193;

// The longest subject a tosser reads back whole: some keep 71 characters
// and a NUL of the 72-byte field.
constexpr std::size_t kLongestSubject = 71;

constexpr int kFirstMessageNumber = 2;
constexpr int kLastMessageNumber = 9999;

constexpr std::string_view kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

using Header = std::array<std::uint8_t, kHeaderSize>;

void PutLe16(Header& header, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);  // the bit pattern, as the format wants
  header[offset] = static_cast<std::uint8_t>(bits & 0xFF);
  header[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

void PutText(Header& header, std::size_t offset, std::string_view text, std::size_t width) {
  const std::string padded = NulPad(text, width);
  for (std::size_t i = 0; i < width; ++i) header[offset + i] = static_cast<std::uint8_t>(padded[i]);
}

std::string Address(std::int16_t zone, std::int16_t net, std::int16_t node) {
  return IntToText(zone) + ":" + IntToText(net) + "/" + IntToText(node);
}

std::string MessagePath(const Globals& g, int number) { return g.NetmailDir + "\\" + IntToText(number) + ".msg"; }

// The subject for the attached file, or the error trap when a mailer would
// misread it: a longer subject is cut, and blanks and commas separate file
// names in a subject.
std::string AttachSubject(Globals& g, const std::string& attached_path) {
  const std::string subject = g.Host.Files.HostPath(attached_path);
  if (subject.size() > kLongestSubject || subject.find_first_of(" ,") != std::string::npos) {
    g.FileAccessed = subject;
    RaiseError(error::kBadFileName);
  }
  return subject;
}

// The lowest number from first on whose message file does not exist, or 0.
int FreeMessageNumber(Globals& g, int first) {
  for (int number = first; number <= kLastMessageNumber; ++number) {
    if (!FileExists(g, MessagePath(g, number))) return number;
  }
  return 0;
}

}  // namespace

std::string NulPad(std::string_view text, std::size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, '\0');
  return padded;
}

std::string TwoDigits(int n) {
  const std::string text = "00" + IntToText(n);
  return text.substr(text.size() - 2);
}

std::string FidoDateTime(Globals& g) {
  const std::string date = g.Host.Time.DateText();  // mm-dd-yyyy
  const std::string time = g.Host.Time.TimeText();  // hh:mm:ss
  const int month = TextToInt16(date.substr(0, date.find('-')));
  const int day = TextToInt16(date.substr(3, 2));
  const int year = TextToInt16(date.substr(date.size() >= 4 ? date.size() - 4 : 0));
  const int hour = TextToInt16(time.substr(0, time.find(':')));
  const int minute = TextToInt16(time.substr(3, 2));
  const int second = TextToInt16(time.substr(time.size() >= 2 ? time.size() - 2 : 0));
  const std::string_view month_name = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "???";
  return TwoDigits(day) + " " + std::string(month_name) + " " + TwoDigits(year) + "  " + TwoDigits(hour) + ":" +
         TwoDigits(minute) + ":" + TwoDigits(second) + std::string(1, '\0');
}

std::string StoredMessageBytes(const StoredMessage& message, const std::string& date_time) {
  // Every byte of the header is set on every call; nothing of an earlier
  // message can leak into a later one.
  Header header{};
  PutText(header, kFromOffset, message.FromName, 36);
  PutText(header, kToOffset, message.ToName, 36);
  PutText(header, kSubjectOffset, message.Subject, 72);
  PutText(header, kDateTimeOffset, date_time, 20);
  PutLe16(header, kTimesReadOffset, 0);
  PutLe16(header, kDestNodeOffset, message.DestNode);
  PutLe16(header, kOrigNodeOffset, message.OrigNode);
  PutLe16(header, kCostOffset, 0);
  PutLe16(header, kOrigNetOffset, message.OrigNet);
  PutLe16(header, kDestNetOffset, message.DestNet);
  for (std::size_t word = 0; word < 4; ++word) PutLe16(header, kUnusedOffset + 2 * word, 0);
  PutLe16(header, kReplyToOffset, 0);
  const std::uint16_t attributes = message.Flavour == "AHOLD" ? kHoldAttributes : kCrashAttributes;
  PutLe16(header, kAttributeOffset, static_cast<std::int16_t>(attributes));
  PutLe16(header, kNextReplyOffset, 0);

  std::string bytes(header.begin(), header.end());
  bytes += "\x01INTL " + Address(message.DestZone, message.DestNet, message.DestNode) + " " +
           Address(message.OrigZone, message.OrigNet, message.OrigNode) + "\r";
  bytes += "\x01" "FLAGS KFS\r";
  if (message.OrigPoint != 0) bytes += "\x01" "FMPT " + IntToText(message.OrigPoint) + "\r";
  if (message.DestPoint != 0) bytes += "\x01" "TOPT " + IntToText(message.DestPoint) + "\r";
  bytes += '\0';
  return bytes;
}

std::string FindFreeMessagePath(Globals& g) {
  const int number = FreeMessageNumber(g, kFirstMessageNumber);
  return number == 0 ? "" : MessagePath(g, number);
}

void WriteStoredMessage(Globals& g, const StoredMessage& message, const std::string& message_path) {
  g.Host.Files.CreateNew(message_path, StoredMessageBytes(message, FidoDateTime(g)));
}

void SendByStoredMessage(Globals& g, std::string_view label, const std::string& attached_path, std::int16_t dest_zone,
                         std::int16_t dest_net, std::int16_t dest_node, const std::string& flavour) {
  StoredMessage message;
  message.FromName = message.ToName = std::string(label);
  message.Subject = AttachSubject(g, attached_path);
  message.OrigZone = g.NodeZone;
  message.OrigNet = g.NodeNet;
  message.OrigNode = g.NodeNode;
  message.DestZone = dest_zone;
  message.DestNet = dest_net;
  message.DestNode = dest_node;
  message.Flavour = flavour;
  for (int first = std::max(g.NextMessageNumber, kFirstMessageNumber);;) {
    const int number = FreeMessageNumber(g, first);
    if (number == 0) {
      g.FileAccessed = g.NetmailDir;
      RaiseError(error::kTooManyFiles);
    }
    try {
      WriteStoredMessage(g, message, MessagePath(g, number));
      g.NextMessageNumber = number + 1;
      return;
    } catch (const TrapError& failure) {
      if (failure.number() != error::kFileAlreadyExists) throw;
      // Another program took the number since the search, or the name is
      // a directory or a dangling link: find-first passes over those, yet
      // nothing can be created there. Either way every lower number was
      // taken, so the search goes on above this one; searching from 2
      // again would find this name free for ever.
      first = number + 1;
    }
  }
}

}  // namespace quoribbs
