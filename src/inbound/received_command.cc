/*
 * Ties a stored file to the session that delivered it, by writing one register record under the
 * file's base name. Control runs through directory creation, argument checks, the configured
 * inbound directory and an identity comparison, and only then to the write. The steps share
 * g.FileAccessed, set ahead of disk work so that a failure carrying no file name can still be
 * reported with one. Problems end in a single reporting helper whose false becomes the command's
 * result.
 */
#include "inbound/received_command.h"

#include "common/common_routines.h"
#include "common/config_check.h"
#include "common/error_log.h"
#include "common/received_files.h"
#include "common/sender_register.h"
#include "common/screen.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

constexpr std::string_view kForm = "RECEIVED *P *F *A*";

// The reason the arguments cannot be what the mailer passes, or empty.
std::string ArgumentProblem(const std::vector<std::string>& arguments) {
  // Three is the least: protection, path and one address. The path itself is not judged here, and
  // one bad address rejects the whole call: "1", a path, a good address and a bad one fail at i =
  // 3.
  if (arguments.size() < 3) return "it needs the session's protection, the file and the sender's addresses";
  if (arguments[0] != "0" && arguments[0] != "1") return QuotedValue(arguments[0]) + " is not 0 or 1";
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    if (!IsPresentedAddress(arguments[i])) return QuotedValue(arguments[i]) + " is not a network address";
  }
  return "";
}

void MakeDirectoryIfMissing(Globals& g, const std::string& dir) {
  g.FileAccessed = dir;
  if (!g.Host.Files.CheckDirectory(dir).exists) g.Host.Files.MakeDirectory(dir);
}

// The inbound directory as ibbs.cfg gives it, read as a run reads it but
// with nothing else loaded.
std::string ConfiguredInboundDir(Globals& g) {
  g.FileAccessed = g.NodeConfigPath;
  const std::string text = g.Host.Files.Read(g.NodeConfigPath);
  const std::vector<ConfigProblem> problems = NodeConfigProblems(g.NodeConfigPath, text);
  // Raised before the value is taken, so back() is reached only for a configuration that passed
  // the check.
  if (!problems.empty()) RaiseConfigProblem(g, problems.front());
  constexpr std::size_t kInboundLine = 7;
  return ConfigValues(text, kInboundLine).back();
}

// Returns false in every case, so a caller can report and leave in one statement. Standard error
// comes first because writing the log may itself fail.
bool Fail(Globals& g, const std::string& text) {
  const std::string line = "RECEIVED: " + text;
  g.Host.Screen.WriteError("quoribbs " + line + "\n");
  try {
    WriteLogNotice(g, line);
  } catch (const TrapError&) {
    // Standard error has said it; the mailer logs the exit status.
  }
  return false;
}

}  // namespace

bool RecordReceivedFile(Globals& g, const std::vector<std::string>& arguments) {
  try {
    // The parent comes first, as the register lies beneath it.
    MakeDirectoryIfMissing(g, ProgramDirectory(g) + "ibbs");
    MakeDirectoryIfMissing(g, SenderRegisterDir(g));
    if (arguments.empty()) {
      PrintLine(g, "quoribbs: the sender register " + g.Host.Files.HostPath(SenderRegisterDir(g)) +
                       " is there: league files are taken only from their owners.");
      return true;
    }
    if (const std::string problem = ArgumentProblem(arguments); !problem.empty()) {
      return Fail(g, "the mailer's arguments must be " + std::string(kForm) + ", and " + problem);
    }
    g.InboundDir = ConfiguredInboundDir(g);
    const std::string& path = arguments[1];
    const std::optional<FileIdentity> identity = g.Host.Files.IdentityOf(path);
    if (!identity) return Fail(g, path + " is no file; no sender was recorded for it");
    const std::string name = BaseName(g.Host.Files.HostPath(path));
    // Compares file identities, not path spellings, so another spelling of the same file still
    // matches. A missing inbound file yields no identity and counts as different.
    if (g.Host.Files.IdentityOf(ReceivedPath(g, name)) != identity) {
      g.Host.Screen.WriteError("quoribbs RECEIVED: " + path + " is not the file " + name + " of the inbound directory " +
                               g.Host.Files.HostPath(g.InboundDir) + "; no sender was recorded for it\n");
      return true;
    }
    // The argument check guarantees that begin() + 2 is valid and leaves at least one address, and
    // that anything but "1" here is "0".
    SenderRecord record{*identity, arguments[0] == "1", {arguments.begin() + 2, arguments.end()}};
    g.FileAccessed = SenderRegisterDir(g) + "\\" + name;
    g.Host.Files.Replace(g.FileAccessed, SenderRecordText(record));
    return true;
  } catch (const TrapError& failure) {
    const std::string file = failure.file().empty() ? g.FileAccessed : failure.file();
    const std::string detail = failure.detail().empty() ? "" : " (" + failure.detail() + ")";
    // Creating the directories can fail before the arguments are counted, hence the size test.
    return Fail(g, ErrorMessageText(failure.number()) + " on " + g.Host.Files.HostPath(file) + detail +
                       ": the sender of " + (arguments.size() > 1 ? arguments[1] : "the file") +
                       " was not recorded, and a run will refuse it");
  }
}

}  // namespace quoribbs
