// A failure at any file operation of a league's month change, and a power
// cut at any of them, must leave every file of every node whole, be
// reported, and be mended by running the failed command again.
//
// The league plays March, then the first days of April and the fourth, with
// BOTH on every node every day; one leaf's mailer keeps the files it sends. A reference pass counts the file operations
// of every run and records every state each file goes through. Then, for
// every operation k, the run holding k starts again from the files it found
// in the reference pass and operation k fails. Right after, every file must
// hold its content from before the run or one the run would have given it;
// the log must name the failure. The sysop then runs the command again, the
// league plays on, and after one more round every bulletin must hold the
// same rows as in the reference pass.

#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "platform/host_errors.h"
#include "shell/error_trap.h"
#include "shell/start_up.h"
#include "support/league_fixture.h"

namespace quoribbs {
namespace {

using namespace testing;
using Fault = FaultInjectingFileSystem::Fault;

// Every file below the temporary directory by its relative path; a
// directory has this content.
const std::string kDirectory("\0directory", 10);
using Tree = std::map<std::string, std::string>;

// The days of the test: March under way, the new month's first day (each
// node closes March and sends its best up), the fourth (the coordinator
// crowns March's best) and two more, in which the Hall of Fame comes down.
const char* const kDays[] = {"03-15-1997", "04-01-1997", "04-04-1997", "04-05-1997", "04-06-1997"};
const char* const kLastRound = "04-07-1997";
// Each day the leaves report first, then the hub, then the coordinator.
const Node* const kRunOrder[] = {&kLeaf11, &kLeaf12, &kHub, &kCoordinator};

constexpr int kShards = 8;

struct RecordedRun {
  const Node* node;
  std::string date;
  Tree before;
  std::int64_t operations = 0;
  // Every content a file had after one of the run's operations; nullopt for
  // a file the run deleted.
  std::map<std::string, std::set<std::optional<std::string>>> states;
};

class FaultInjectionTest : public LeagueTest, public ::testing::WithParamInterface<int> {
 protected:
  Tree ReadTree() const {
    Tree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      const std::string name = entry.path().lexically_relative(dir_).generic_string();
      tree[name] = entry.is_directory() ? kDirectory : ReadHostFile(name);
    }
    return tree;
  }

  void WriteTree(const Tree& tree) {
    ClearHostDirectory();
    for (const auto& [name, content] : tree) {
      if (content == kDirectory) {
        MakeHostDirectory(name);
      } else {
        WriteHostFile(name, content);
      }
    }
  }

  std::optional<std::string> Content(std::string_view dos_name) {
    const std::filesystem::path host = faults_.HostPath(dos_name);
    if (!std::filesystem::is_regular_file(host)) return std::nullopt;
    return ReadHostFile(host.lexically_relative(dir_).string());
  }

  // Runs BOTH on the node through the fault-injecting file system; nullopt
  // when the power went.
  std::optional<ExitStatus> RunBoth(const Node& node) {
    HostFileSystem real;
    faults_.Attach(real);
    console_.Forget();
    try {
      return StartUp(Platform{faults_, console_, clock_, delay_, HostPath(node.dir + "/quoribbs")}, {"BOTH"});
    } catch (const PowerCut&) {
      return std::nullopt;
    }
  }

  // The league without faults, recording what each run did.
  void PlayReference() {
    SetUpLeague();
    // One leaf's mailer keeps what it sends, as most do today, so that its
    // node works once a day: a failed run must not use up the day.
    KeepSentFiles(kLeaf12);
    RecordedRun* current = nullptr;
    faults_.after_operation = [&](FaultInjectingFileSystem::Operation operation, std::string_view name,
                                  std::string_view to) {
      if (operation == FaultInjectingFileSystem::Operation::kRead) return;
      for (const std::string_view changed : {name, to}) {
        if (changed.empty()) continue;
        const std::filesystem::path host = faults_.HostPath(changed);
        current->states[host.lexically_relative(dir_).generic_string()].insert(Content(changed));
      }
    };
    for (const char* day : kDays) {
      clock_.date = day;
      for (const Node* node : kRunOrder) {
        runs_.push_back(RecordedRun{node, day, ReadTree(), 0, {}});
        current = &runs_.back();
        faults_.FailOperation(0, Fault::kHostError);
        EXPECT_EQ(ExitStatus::kDone, RunBoth(*node)) << day << " " << node->code << "\n" << console_.Screen();
        current->operations = faults_.operations();
        Deliver(*node);
      }
    }
    faults_.after_operation = nullptr;
    PlayRound(kLastRound);
    reference_ = Bulletins();
  }

  void PlayRound(const std::string& date) {
    clock_.date = date;
    for (const Node* node : kRunOrder) {
      EXPECT_EQ(ExitStatus::kDone, RunBoth(*node)) << date << " " << node->code << "\n" << console_.Screen();
      Deliver(*node);
    }
  }

  // Every node's bulletins without the line that tells when they were made.
  std::map<std::string, std::string> Bulletins() const {
    std::map<std::string, std::string> bulletins;
    for (const Node* node : kNodes) {
      for (const std::string name : {"/quoribbs.ANS", "/IBBSHOF.ANS"}) {
        std::string text = HostFileExists(node->dir + name) ? ReadHostFile(node->dir + name) : "(none)";
        if (const std::size_t date = text.find("As Processed "); date != std::string::npos) {
          text.erase(date, text.find('\r', date) - date);
        }
        bulletins[node->dir + name] = text;
      }
    }
    return bulletins;
  }

  // Operation `ordinal` of run `index` fails; checks the files and the log
  // right after, then mends by running again and plays the league on.
  void FailAndRecover(std::size_t index, std::int64_t ordinal, Fault fault, int host_errno) {
    const RecordedRun& run = runs_[index];
    WriteTree(run.before);
    clock_.date = run.date;
    const std::string log = run.node->dir + "/quoribbs.log";
    const std::string old_log = HostFileExists(log) ? ReadHostFile(log) : "";

    faults_.FailOperation(ordinal, fault, host_errno);
    const std::optional<ExitStatus> status = RunBoth(*run.node);
    ASSERT_TRUE(faults_.fired());
    const std::string failed = faults_.failed_name();
    SCOPED_TRACE(failed);

    const Tree after = ReadTree();
    std::set<std::string> names;
    for (const Tree* tree : {&run.before, &after}) {
      for (const auto& entry : *tree) names.insert(entry.first);
    }
    for (const std::string& name : names) {
      if (name == log) continue;
      const auto now = after.find(name);
      const auto then = run.before.find(name);
      const std::optional<std::string> content =
          now == after.end() ? std::nullopt : std::optional<std::string>(now->second);
      if (then != run.before.end() ? content == then->second : !content) continue;
      const auto states = run.states.find(name);
      EXPECT_TRUE(states != run.states.end() && states->second.contains(content))
          << name << " holds neither its old content nor one the run gives it:\n"
          << content.value_or("(missing)");
    }

    const std::string new_log = HostFileExists(log) ? ReadHostFile(log) : "";
    if (fault == Fault::kPowerCut) {
      EXPECT_FALSE(status.has_value());
      EXPECT_EQ(old_log, new_log) << "nothing is written after the power went";
    } else {
      EXPECT_EQ(ExitStatus::kErrorTrap, status);
      ASSERT_TRUE(new_log.starts_with(old_log)) << new_log;
      const std::string entry = new_log.substr(old_log.size());
      const std::string message = ErrorMessageText(ErrorNumberOfHostError(host_errno));
      ASSERT_NE(std::string::npos, entry.find(" " + message + " LOC: ")) << entry;
      // The log names the file as the host does.
      const std::string failed_host_path = HostFileSystem().HostPath(failed);
      EXPECT_TRUE(entry.ends_with("File Accessed: " + failed_host_path + "\r\n")) << entry;
      const std::size_t loc = entry.find("LOC:");
      EXPECT_EQ(loc, entry.rfind("LOC:")) << "one entry: " << entry;
      EXPECT_GT(std::stoi(entry.substr(loc + 4, 3)), 0) << "the step that failed is named: " << entry;
    }
    if (::testing::Test::HasFailure()) return;

    // The sysop runs the command again; then the league goes on.
    Deliver(*run.node);
    faults_.FailOperation(0, Fault::kHostError);
    EXPECT_EQ(ExitStatus::kDone, RunBoth(*run.node)) << console_.Screen();
    Deliver(*run.node);
    for (std::size_t next = index + 1; next < runs_.size(); ++next) {
      clock_.date = runs_[next].date;
      EXPECT_EQ(ExitStatus::kDone, RunBoth(*runs_[next].node)) << runs_[next].date << " " << console_.Screen();
      Deliver(*runs_[next].node);
    }
    PlayRound(kLastRound);
    EXPECT_EQ(reference_, Bulletins());
    EXPECT_EQ(new_log, HostFileExists(log) ? ReadHostFile(log) : "") << "the runs after it went well";
  }

  FaultInjectingFileSystem faults_;
  std::vector<RecordedRun> runs_;
  std::map<std::string, std::string> reference_;
};

// Shard s takes every operation whose number leaves s when divided by the
// number of shards, so that the shards can run side by side.
TEST_P(FaultInjectionTest, EveryFailureLeavesWholeFilesAndARunAgainMendsIt) {
  PlayReference();
  ASSERT_FALSE(HasFailure());
  std::int64_t operations = 0;
  for (const RecordedRun& run : runs_) operations += run.operations;
  RecordProperty("file_operations", std::to_string(operations));
  const int kHostErrors[] = {ENOSPC, EACCES, EIO};

  std::int64_t first = 0;
  for (std::size_t index = 0; index < runs_.size(); ++index) {
    for (std::int64_t ordinal = 1; ordinal <= runs_[index].operations; ++ordinal) {
      const std::int64_t k = first + ordinal;
      if (k % kShards != GetParam()) continue;
      const int host_errno = kHostErrors[k % 3];
      for (const Fault fault : {Fault::kHostError, Fault::kPowerCut}) {
        SCOPED_TRACE("operation " + std::to_string(ordinal) + " of BOTH on " + runs_[index].node->code + " on " +
                     runs_[index].date + (fault == Fault::kPowerCut ? ", power cut" : ", host error"));
        FailAndRecover(index, ordinal, fault, host_errno);
        if (HasFailure()) return;  // one fault at a time is enough to read
      }
    }
    first += runs_[index].operations;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, FaultInjectionTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace quoribbs
