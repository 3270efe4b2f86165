#pragma once

// A league of four nodes, each with its own program directory, mailer
// directories and configuration, run in one process. The fixture stands in
// for the FidoNet mailers: it delivers every file-attach message by the
// address in its INTL line, and on a node that uses a binkley-style
// outbound every file listed in an attach list by the list's name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/command_test.h"

namespace quoribbs::testing {

struct Node {
  std::string code;      // the last three digits of the game identifier
  std::string address;   // zone:net/node, as the node's INTL lines spell it
  std::string dir;       // its program directory, relative to the temporary directory
  std::string bbs_name;  // field 1 of its qquor.cfg
  std::string location;  // line 8 of its ibbs.cfg
};

inline const Node kCoordinator{"001", "1:100/1", "n001", "League Hall", "Baltimore MD"};
inline const Node kHub{"005", "1:500/5", "n005", "Hub Tavern", "Denver CO"};
inline const Node kLeaf11{"011", "1:500/11", "n011", "Leaf Eleven", "Austin TX"};
inline const Node kLeaf12{"012", "1:500/12", "n012", "Leaf Twelve", "Reno NV"};
inline const Node* const kNodes[] = {&kCoordinator, &kHub, &kLeaf11, &kLeaf12};

class LeagueTest : public CommandTest {
 protected:
  // What SETUP and SETUPHUB would leave, and the game's own files for a
  // month already under way (03-01 recorded, the clock at 03-15), so that
  // no roll-over empties the players' scores.
  void SetUpNode(const Node& node, const Node& hub, const std::vector<const Node*>& downlinks,
                 const std::vector<std::string>& players) {
    const std::string& d = node.dir;
    MakeHostDirectory(d + "/netmail");
    MakeHostDirectory(d + "/inbound");
    MakeHostDirectory(d + "/ibbs");
    const std::string hub_id = &node == &hub ? "000" : "QUOR" + hub.code;
    WriteHostFile(d + "/ibbs.cfg",
                  CrLfLines({"QUOR" + node.code, node.address, hub_id, hub.address, "AHOLD", HostPath(d + "/netmail"),
                             HostPath(d + "/inbound"), node.location, "Y"}));
    // Fields 6 and 7 are the play settings, the same on every node of a
    // league; a hub refuses score files whose settings differ from its own.
    WriteHostFile(d + "/qquor.cfg", "\"" + node.bbs_name + "\",1,2,3,4,\"10\",\"5\"\r\n");
    if (!downlinks.empty()) {
      std::string list;
      for (const Node* downlink : downlinks) {
        list += "\"" + downlink->code + "\",\"" + downlink->address + "\",\"" + downlink->bbs_name + "\",\"" +
                (downlink == &kLeaf12 ? "ACRASH" : "AHOLD") + "\"\r\n";
      }
      WriteHostFile(d + "/ibbshub.cfg", list);
    }
    WriteHostFile(d + "/qqibbs.lst", "\"03-01-1997\"\r\n");
    std::string scores = "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n";
    for (const std::string& player : players) scores += player + ",0,0,\"\"\r\n";
    WriteHostFile(d + "/qqibbs.sco", scores);
  }

  // The league of both tests: players on every node, so that every node has
  // scores to report and a best of the month.
  void SetUpLeague() {
    SetUpNode(kCoordinator, kCoordinator, {&kHub}, {"\"Ann\",50", "\"Cy\",70"});
    SetUpNode(kHub, kCoordinator, {&kLeaf11, &kLeaf12}, {"\"Hal\",65"});
    // Eve has not scored this month: she is not reported and not listed.
    SetUpNode(kLeaf11, kHub, {}, {"\"Dee\",90", "\"Eve\",0", "\"Fay\",20"});
    SetUpNode(kLeaf12, kHub, {}, {"\"Gus\",80", "\"Ivy\",50"});
  }

  void Run(const Node& node, const std::string& command) {
    SCOPED_TRACE(node.code + " " + command);
    program_path_ = HostPath(node.dir + "/quoribbs");
    console_.Forget();
    EXPECT_EQ(ExitStatus::kDone, RunCommand({command})) << console_.Screen();
  }

  // The mailer's work after a run of `from`: every message in its netmail
  // directory goes to the node its INTL line names, the attached file moves
  // into that node's inbound directory under its own name, and the message
  // and (kill-file-sent) the sender's file are gone, unless the sender's
  // mailer keeps sent files: then a copy goes. Returns what was sent, as
  // "file to address", in message-number order.
  std::vector<std::string> Deliver(const Node& from) {
    const std::filesystem::path netmail = HostPath(from.dir + "/netmail");
    std::vector<std::pair<int, std::filesystem::path>> messages;
    for (const auto& entry : std::filesystem::directory_iterator(netmail)) {
      const std::string name = entry.path().filename().string();
      std::string extension = entry.path().extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
      if (extension == ".msg") messages.emplace_back(std::stoi(name), entry.path());
    }
    std::sort(messages.begin(), messages.end());

    std::vector<std::string> sent;
    for (const auto& [number, path] : messages) {
      SCOPED_TRACE(path.string());
      const std::string bytes = ReadHostFile(path.lexically_relative(dir_).string());
      EXPECT_GT(bytes.size(), 190u);
      if (bytes.size() <= 190) continue;
      std::string subject = bytes.substr(72, 72);
      subject.resize(subject.find('\0') == std::string::npos ? 72 : subject.find('\0'));

      const std::string text = bytes.substr(190);
      const std::string intl = "\x01INTL ";
      EXPECT_TRUE(text.starts_with(intl)) << text;
      const std::size_t line_end = text.find('\r');
      const std::string addresses = text.substr(intl.size(), line_end - intl.size());
      const std::string destination = addresses.substr(0, addresses.find(' '));
      const std::string origin = addresses.substr(addresses.find(' ') + 1);
      EXPECT_EQ(from.address, origin);
      EXPECT_EQ(std::string("\x01" "FLAGS KFS\r") + '\0', text.substr(line_end + 1));

      const Node* to = nullptr;
      for (const Node* node : kNodes) {
        if (node->address == destination) to = node;
      }
      EXPECT_NE(nullptr, to) << "no node at " << destination;
      const std::filesystem::path attached = subject;
      EXPECT_TRUE(subject.starts_with(HostPath(from.dir + "/"))) << subject;
      EXPECT_TRUE(std::filesystem::is_regular_file(attached)) << subject;
      if (to != nullptr && std::filesystem::is_regular_file(attached)) {
        carried_[attached.filename().string()] = ReadHostFile(attached.lexically_relative(dir_).string());
        const std::string delivered = HostPath(to->dir + "/inbound/") + attached.filename().string();
        if (keeps_sent_files_.contains(&from)) {
          // Removed first: MinGW's runtime takes any two files for the same
          // one when asked to overwrite.
          std::filesystem::remove(delivered);
          std::filesystem::copy_file(attached, delivered);
        } else {
          std::filesystem::rename(attached, delivered);
        }
      }
      std::filesystem::remove(path);
      sent.push_back(attached.filename().string() + " to " + destination);
    }
    if (binkley_nodes_.contains(&from)) DeliverAttachLists(from, sent);
    return sent;
  }

  // Makes the node hand its files to an outbound of its own, as binkd
  // alone would send from: its ibbs.cfg names "BSO:" and the outbound.
  void UseBinkleyOutbound(const Node& node) {
    binkley_nodes_.insert(&node);
    MakeHostDirectory(node.dir + "/outbound");
    std::string config = ReadHostFile(node.dir + "/ibbs.cfg");
    const std::string netmail = HostPath(node.dir + "/netmail");
    config.replace(config.find(netmail), netmail.size(), "BSO:" + HostPath(node.dir + "/outbound"));
    WriteHostFile(node.dir + "/ibbs.cfg", config);
  }

  // The mailer of a node on the outbound: every list in its outbound, in
  // name order, goes to the node its name spells (net and node in hex, all
  // nodes in zone 1); each file it lists moves to that node's inbound, as
  // binkd does for a "^" line, and the list goes.
  void DeliverAttachLists(const Node& from, std::vector<std::string>& sent) {
    std::vector<std::filesystem::path> lists;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath(from.dir + "/outbound"))) {
      lists.push_back(entry.path());
    }
    std::sort(lists.begin(), lists.end());
    for (const std::filesystem::path& list : lists) {
      SCOPED_TRACE(list.string());
      const std::string name = list.filename().string();
      EXPECT_EQ(12u, name.size());
      EXPECT_TRUE(name.ends_with(".hlo") || name.ends_with(".clo")) << "no busy flag or anything else is left";
      if (name.size() != 12) continue;
      const std::string destination =
          "1:" + std::to_string(std::stoi(name.substr(0, 4), nullptr, 16)) + "/" +
          std::to_string(std::stoi(name.substr(4, 4), nullptr, 16));
      const Node* to = nullptr;
      for (const Node* node : kNodes) {
        if (node->address == destination) to = node;
      }
      EXPECT_NE(nullptr, to) << "no node at " << destination;
      std::string lines = ReadHostFile(list.lexically_relative(dir_).string());
      while (to != nullptr && !lines.empty()) {
        const std::size_t end = lines.find("\r\n");
        EXPECT_NE(std::string::npos, end) << lines;
        if (end == std::string::npos) break;
        const std::string line = lines.substr(0, end);
        lines.erase(0, end + 2);
        EXPECT_TRUE(line.starts_with("^" + HostPath(from.dir + "/"))) << line;
        const std::filesystem::path attached = line.substr(1);
        EXPECT_TRUE(std::filesystem::is_regular_file(attached)) << line;
        if (!std::filesystem::is_regular_file(attached)) continue;
        carried_[attached.filename().string()] = ReadHostFile(attached.lexically_relative(dir_).string());
        std::filesystem::rename(attached, HostPath(to->dir + "/inbound/") + attached.filename().string());
        sent.push_back(attached.filename().string() + " to " + destination);
      }
      std::filesystem::remove(list);
    }
  }

  // Every file left in a directory of the node, for "nothing undelivered".
  std::vector<std::string> FilesIn(const Node& node, const std::string& subdir) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath(node.dir + "/" + subdir))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Makes the node's mailer keep the files it sends, and its ibbs.cfg say
  // so: the node then works once a day.
  void KeepSentFiles(const Node& node) {
    keeps_sent_files_.insert(&node);
    std::string config = ReadHostFile(node.dir + "/ibbs.cfg");
    config.replace(config.size() - 3, 1, "N");
    WriteHostFile(node.dir + "/ibbs.cfg", config);
  }

  std::map<std::string, std::string> carried_;
  std::set<const Node*> keeps_sent_files_;
  std::set<const Node*> binkley_nodes_;
};

}  // namespace quoribbs::testing
