#include "common/arrivals.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "inbound/inbound_test.h"

namespace quoribbs {
namespace {

TEST(DaysBetween, CountsAcrossMonthsYearsAndLeapDays) {
  struct Case {
    const char* from;
    const char* to;
    std::optional<int> days;
  };
  const Case kCases[] = {
      {"03-15-1997", "03-15-1997", 0},
      {"02-28-1997", "03-01-1997", 1},
      {"02-28-1996", "03-01-1996", 2},   // a leap year
      {"02-28-1900", "03-01-1900", 1},   // no leap year: a century
      {"02-28-2000", "03-01-2000", 2},   // a leap year: a fourth century
      {"12-31-1996", "01-01-1997", 1},
      {"01-01-1996", "01-01-1997", 366},
      {"03-20-1997", "03-15-1997", -5},  // a clock set back
      {"3-15-1997", "03-15-1997", std::nullopt},
      {"03-15-1997", "13-01-1997", std::nullopt},
      {"", "03-15-1997", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    EXPECT_EQ(c.days, DaysBetween(c.from, c.to));
  }
}

class RecordArrivalTest : public testing::InboundTest {};

// Each kind and sender keeps its one newest record, in place; the others
// stay as they were, and a file damaged by hand keeps what can be read.
TEST_F(RecordArrivalTest, ReplacesTheSendersRecordAndKeepsTheRest) {
  Configure("QUOR004");
  WriteHostFile("ibbs/reports.dat",
                "\"scores\",\"005\",7,\"03-01-1997\"\r\n"
                "\"scores\",\"006\",2,\"03-02-1997\"\r\n"
                "\"scores\",\"007\",3");
  Globals g = NewGlobals();
  RecordArrival(g, arrival::kDownlinkScores, "005", 8);
  RecordArrival(g, arrival::kLeagueScores, "", 0);
  EXPECT_EQ("\"scores\",\"005\",8,\"03-15-1997\"\r\n"
            "\"scores\",\"006\",2,\"03-02-1997\"\r\n"
            "\"league\",\"\",0,\"03-15-1997\"\r\n",
            ReadHostFile("ibbs/reports.dat"));
}

// An ordinary node may do without its working directory: it keeps no
// record, and its run goes on as before.
TEST_F(RecordArrivalTest, ANodeWithoutItsWorkingDirectoryKeepsNone) {
  Configure("QUOR002");
  std::filesystem::remove(HostPath("ibbs"));
  WriteHostFile("inbound/QQ7002.DAT", "\"Ann\",5,\"Other\",\"L\"\r\n");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_TRUE(HostFileExists("quoribbs.html"));
  EXPECT_FALSE(std::filesystem::exists(HostPath("ibbs")));
}

}  // namespace
}  // namespace quoribbs
