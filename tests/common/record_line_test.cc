/*
 * Checks that a record line quotes its texts, leaves its numbers bare and ends in CR LF, so that
 * the field reader gets every field back unchanged.
 */
#include "common/record_line.h"

#include <gtest/gtest.h>

#include "common/field_reader.h"

namespace quoribbs {
namespace {

TEST(QuotedRecordLine, QuotesTextsAndWritesNumbersBare) {
  EXPECT_EQ("\"Last Month\",0,-150,0,\"\"\r\n", QuotedRecordLine({"Last Month", 0, -150, 0, ""}));
  EXPECT_EQ("\"6\"\r\n", QuotedRecordLine({"6"}));
}

TEST(QuotedRecordLine, ReadsBackFieldForField) {
  const std::string name = "Smith, J";
  const std::string line = QuotedRecordLine({name, 2147483647, " The  BBS ", "Baltimore MD"});
  // The line twice over: the second round of reads matches only if the reader steps across the CR
  // LF to the next record's first field.
  FieldReader reader(line + line);
  for (int record = 0; record < 2; ++record) {
    EXPECT_EQ("Smith, J", reader.ReadText());
    EXPECT_EQ(2147483647, reader.ReadInt32());
    EXPECT_EQ(" The  BBS ", reader.ReadText());
    EXPECT_EQ("Baltimore MD", reader.ReadText());
  }
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace quoribbs
