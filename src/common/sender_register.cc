/*
 * Decides whether a received league file may be taken as its owner's. SenderRefusal looks up the
 * file's record with ReadSenderRecord and goes through its checks in turn; an empty answer means
 * the file may be taken, any other text is the reason it may not. SenderRecordText writes the
 * fields in the order ReadSenderRecord expects, so the two must change together. ForgetGoneSenders
 * removes records whose files have left the inbound directory.
 */
#include "common/sender_register.h"

#include <cctype>
#include <charconv>

#include "common/common_routines.h"
#include "common/field_reader.h"
#include "common/network_address.h"
#include "common/received_files.h"
#include "common/record_line.h"

namespace quoribbs {
namespace {

constexpr std::int16_t kRegisterLocation = 82;

std::string RecordPath(const Globals& g, const std::string& stored_name) {
  return SenderRegisterDir(g) + "\\" + stored_name;
}

template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
  Number value{};
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number that fits the type: "12a" stops before its end, and 70000 is
  // out of range for a 16-bit point.
  if (failure != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The address without its domain; a point other than 0 stays, and is then
// another system than any node of the league.
std::string_view WithoutDomain(std::string_view address) { return address.substr(0, address.find('@')); }

// Compares numbers, not text, and is false when either address does not parse, so a malformed
// owner address matches no sender.
bool IsOwner(std::string_view presented, const std::optional<NetworkAddress>& owner) {
  const std::optional<NetworkAddress> system = ParseNetworkAddress(WithoutDomain(presented));
  return system && owner && system->Zone == owner->Zone && system->Net == owner->Net && system->Node == owner->Node;
}

std::string AddressList(const std::vector<std::string>& addresses) {
  std::string list;
  for (const std::string& address : addresses) list += (list.empty() ? "" : " ") + address;
  return list;
}

}  // namespace

std::string SenderRegisterDir(const Globals& g) { return ProgramDirectory(g) + "ibbs\\senders"; }

// The directory's existence alone is the switch: while it is there but empty, every file is
// refused for want of a record.
bool ChecksSenders(Globals& g) { return g.Host.Files.CheckDirectory(SenderRegisterDir(g)).exists; }

std::string SenderRecordText(const SenderRecord& record) {
  const FileIdentity& file = record.Identity;
  std::string text = QuotedRecordLine({std::to_string(file.size), std::to_string(file.modified),
                                       std::to_string(file.volume), std::to_string(file.file),
                                       record.ProtectedSession ? "1" : "0"});
  for (const std::string& address : record.Addresses) AppendQuotedRecordLine(text, {address});
  return text;
}

std::optional<SenderRecord> ReadSenderRecord(Globals& g, const std::string& stored_name) {
  try {
    FieldReader fields(g.Host.Files.ReadDelivered(RecordPath(g, stored_name)));
    SenderRecord record;
    const std::optional<std::uint64_t> size = NumberOf<std::uint64_t>(fields.ReadText());
    const std::optional<std::int64_t> modified = NumberOf<std::int64_t>(fields.ReadText());
    // A record of the older form, without the volume and the file's number,
    // could be of any file of that size and time: it fails here.
    const std::optional<std::uint64_t> volume = NumberOf<std::uint64_t>(fields.ReadText());
    const std::optional<std::uint64_t> file = NumberOf<std::uint64_t>(fields.ReadText());
    const std::string session = fields.ReadText();
    // Any session text but "0" or "1" voids the record, so damage is never read as a protected
    // session.
    if (!size || !modified || !volume || !file || (session != "0" && session != "1")) return std::nullopt;
    record.Identity = {*size, *modified, *volume, *file};
    record.ProtectedSession = session == "1";
    while (!fields.AtEnd()) record.Addresses.push_back(fields.ReadText());
    return record;
  } catch (const TrapError&) {
    // A record that cannot be read proves nothing: the file is refused as
    // one whose sender is not known, and the log says so.
    return std::nullopt;
  }
}

bool IsPresentedAddress(std::string_view text) {
  std::string_view system = WithoutDomain(text);
  const std::size_t point = system.find('.');
  if (point != std::string_view::npos) {
    if (!NumberOf<std::uint16_t>(system.substr(point + 1))) return false;
    system = system.substr(0, point);
  }
  const std::size_t at = text.find('@');
  if (at != std::string_view::npos) {
    // A second "@" is refused here, since it is not among the characters allowed in a domain.
    for (const char c : text.substr(at + 1)) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
    }
  }
  return ParseNetworkAddress(system).has_value();
}

std::string BaseName(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

bool MailerPassesPath(std::string_view host_path) {
  constexpr std::string_view kPassed = "._-:/@\\";
  for (const char c : host_path) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && kPassed.find(c) == std::string_view::npos) return false;
  }
  return true;
}

std::string SenderRefusal(Globals& g, const std::string& received, const std::string& owner_address) {
  if (!ChecksSenders(g)) return "";
  const std::string host_path = g.Host.Files.HostPath(received);
  const std::string because = "Not proven to come from its owner " + owner_address + ": ";
  // The record is looked up by the last component of the host path, because it bears the name the
  // file was stored under, which the DOS name need not match.
  const std::optional<SenderRecord> record = ReadSenderRecord(g, BaseName(host_path));
  if (!record) {
    // The path's characters only add a likely cause to the message; the refusal stands either way.
    return because + "no record of its sender" +
           (MailerPassesPath(host_path)
                ? ""
                : " (binkd runs no command for a file whose path holds anything but letters, digits and ._-:/@\\)");
  }
  // Checked before the session and addresses are used, or a later file of the same name would pass
  // on an earlier one's record.
  if (g.Host.Files.IdentityOf(received) != record->Identity) {
    return because + "no record of its sender (the record is of another file of that name)";
  }
  const std::string sent_by = "sent by " + AddressList(record->Addresses);
  if (!record->ProtectedSession) return because + sent_by + " in a session without a password";
  const std::optional<NetworkAddress> owner = ParseNetworkAddress(owner_address);
  // One matching address is enough, as a system may present several.
  for (const std::string& address : record->Addresses) {
    if (IsOwner(address, owner)) return "";
  }
  return because + sent_by;
}

void ForgetGoneSenders(Globals& g) {
  // Without the inbound directory every file would look gone, and all the records would be
  // deleted.
  if (!ChecksSenders(g) || !g.Host.Files.CheckDirectory(g.InboundDir).exists) return;
  // What a killed RECEIVED left half written; one still writing keeps its own.
  g.Host.Files.RemoveLeftTemporaries(SenderRegisterDir(g));
  g.LocationCode = kRegisterLocation;
  for (const std::string& name : g.Host.Files.FileNamesIn(SenderRegisterDir(g))) {
    if (ReceivedFileExists(g, ReceivedPath(g, name))) continue;
    g.FileAccessed = RecordPath(g, name);
    g.Host.Files.Delete(g.FileAccessed);
  }
}

}  // namespace quoribbs
