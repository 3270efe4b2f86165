#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/globals.h"
#include "platform/file_system.h"

namespace quoribbs {

/// Who sent each league file that the mailer stored in the inbound
/// directory. The mailer runs RECEIVED right after it stores a file, and
/// RECEIVED writes one small record for it, named as the file was stored
/// (QUOR4.005.1, say), in a directory of the program's own. One record per
/// file means that no two writers ever share a file, so RECEIVED takes no
/// lock and never waits for a run.
///
/// A node whose register does not exist takes every league file, as nodes
/// that fetch their files in other ways do. Once it exists, a league file is
/// taken only when its record is of that very file (its size, the time it
/// was written, and the file itself on its volume), says that the session
/// was protected by a password, and lists the owner's address among those
/// the sender presented.

/// ProgramDir + "ibbs\senders".
std::string SenderRegisterDir(const Globals& g);

/// True when the register exists: the node takes league files only from
/// their owners.
bool ChecksSenders(Globals& g);

/// What the mailer said of the session in which a file arrived.
struct SenderRecord {
  FileIdentity Identity;
  bool ProtectedSession = false;
  std::vector<std::string> Addresses;  // as presented: zone:net/node[.point][@domain]
};

/// The record as it is stored: a quoted record line of the identity and the
/// session, then one of each address.
std::string SenderRecordText(const SenderRecord& record);

/// The record of the file stored under that name (no directory), or nothing
/// when there is none or it cannot be read as one.
std::optional<SenderRecord> ReadSenderRecord(Globals& g, const std::string& stored_name);

/// True when the text is an address as the mailer presents one: zone:net/node
/// with an optional point and an optional @domain.
bool IsPresentedAddress(std::string_view text);

/// The last component of a path, after the last "/" or "\".
std::string BaseName(std::string_view path);

/// Why the received file (a DOS name) may not be taken as the file of the
/// owner at owner_address (zone:net/node), or empty when it may: always
/// empty on a node without a register.
std::string SenderRefusal(Globals& g, const std::string& received, const std::string& owner_address);

/// True when the mailer passes a file of this host path to a command: only
/// letters, digits and ._-:/@\ in it.
bool MailerPassesPath(std::string_view host_path);

/// Removes the records of the names that are no longer in the inbound
/// directory. Only a run, under the run lock, does this.
void ForgetGoneSenders(Globals& g);

}  // namespace quoribbs
