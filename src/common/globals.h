#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace quoribbs {

/// The process-wide values of one run. Start-up fills the first group, the
/// configuration loader the rest; every command reads them. Tests build a
/// fresh one per case.
struct Globals {
  explicit Globals(const Platform& host) : Host(host) {}

  const Platform& Host;

  // Start-up.
  std::string ProgramDir;      // ends in the separator, or empty
  std::string GameConfigPath;  // qquor.cfg
  std::string NodeConfigPath;  // ibbs.cfg
  std::string HubConfigPath;   // ibbshub.cfg
  std::string CurrentMonth;    // "03"
  std::string CurrentDay;      // "07"
  std::string CurrentYear;     // "1997"
  std::string CommandWord;     // upper case, leading blanks removed, trailing kept

  // Error-trap context: set immediately before the file operation that a
  // failure is to be reported against, never reset after it.
  std::int16_t LocationCode = 0;
  std::string FileAccessed = "N/A";
  std::string CurrentNodeId = "N/A";
  std::string ErrorDetail;  // a line the error entry adds: what was wrong with a value, or empty
  // A received file could not be read and was set aside: the run went on
  // with the rest, and its exit status still says that something failed.
  bool ReceivedFileSetAside = false;

  // Node configuration (ibbs.cfg), in file order.
  std::string GameId;
  std::string NodeAddress;
  std::string HubGameId;
  std::string HubAddress;
  std::string HubFlavour;  // "AHOLD" or "ACRASH"
  std::string NetmailDir;
  std::string InboundDir;
  std::string Location;
  std::string KfsSupported;  // "Y" or "N", upper case

  // Game configuration (qquor.cfg).
  std::string BbsName;
  std::string ScoreHeader1;
  std::string ScoreHeader2;

  // Run identity.
  std::string NodeCode;  // "001" is the League coordinator
  std::int16_t NodeZone = 0, NodeNet = 0, NodeNode = 0;
  std::int16_t HubZone = 0, HubNet = 0, HubNode = 0;
  std::int16_t RunSequence = 0;  // 1 to 99

  // Working files.
  std::string RunRecordPath;
  std::string GameScorePath;
  std::string OutboundScorePath;
  std::string LastHighPath;
  std::string HofDataPath;
  std::string ScoreListPath;
  std::string HofBulletinPath;
  std::string ScoreBulletinPath;
  std::string HofPagePath;    // ibbshof.html, the Hall of Fame as a web page
  std::string ScorePagePath;  // quoribbs.html
  std::string LeagueScorePath;  // ibbs\quoribbs.dat
  std::string LeagueHofPath;    // ibbs\qibbshof.dat

  // What INBOUND builds the bulletins from and a hub forwards.
  std::string HofSourceFile;
  std::string ScoreSourceFile;

  // Where the search for a free message number starts: every number below
  // it was taken when this run last handed a message to the mailer, and the
  // run deletes no message, so each message costs a test or two however
  // many wait in the netmail directory.
  int NextMessageNumber = 2;

  // Column of the cursor on the screen, 1 at the left edge; kept by the
  // screen routines for output that lines up in columns.
  int ScreenColumn = 1;
};

}  // namespace quoribbs
