/*
 * Checks the HTML pages an INBOUND run writes beside its bulletins, and the conversion of CP437
 * text to page text. The page tests plant a received file, run the command and compare the
 * complete page with one put together from Head, the expected rows and kEnd, so any change in
 * markup or style shows up here. The last test calls AppendPageText directly, without a node.
 */
#include "inbound/web_pages.h"

#include <gtest/gtest.h>

#include "inbound/inbound_test.h"

namespace quoribbs {
namespace {

class WebPagesTest : public testing::InboundTest {
 protected:
  void SetUp() override {
    InboundTest::SetUp();
    // The board name decides which rows carry the "here" class, so it is spelled out, not left to
    // the default.
    Configure("QUOR002", "The Castle");
  }
};

// Everything above the rows. The two pages differ in the title and in the first column's heading,
// "#" for a rank or "Month". The time is the test clock's 14:02:33 in twelve-hour form.
std::string Head(const std::string& title, const std::string& lead) {
  return "<!DOCTYPE html>\n"
         "<html lang=\"en\">\n"
         "<head>\n"
         "<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Quorquest: " + title + "</title>\n"
         "<style>body{background:#000;color:#aaa;font-family:\"DejaVu Sans Mono\",Consolas,monospace;margin:1em}"
         "h1{color:#a50;font-size:1em;font-weight:normal;margin:0}p{color:#a00;margin:1em 0 0}"
         "table{border-collapse:collapse;border-top:1px solid #a00;margin-top:.5em}"
         "th{color:#a00;font-weight:normal;text-align:left;padding:0 1ch 0 0}td{white-space:pre;padding:0 1ch 0 0}"
         "td:nth-child(1){color:#0a0}td:nth-child(2){color:#a00}td:nth-child(3){color:#a50;text-align:right}"
         "td:nth-child(4){color:#a0a}td:nth-child(5){color:#a00}tr.here td:nth-child(2){color:#0aa}</style>\n"
         "</head>\n"
         "<body>\n"
         "<h1>" + title + "</h1>\n"
         "<p>As Processed 03-15-1997 at 2:02:33 PM</p>\n"
         "<table>\n"
         "<thead><tr><th>" + lead + "<th>Player<th>Score<th>BBS<th>Location</thead>\n"
         "<tbody>\n";
}

const std::string kEnd = "</tbody>\n</table>\n</body>\n</html>\n";

// The rows of the bulletin, in its order and with its marks, each field
// cut to its column first and then made text: HTML's characters escaped,
// control bytes blank as in the bulletin, CP437 bytes as their characters.
TEST_F(WebPagesTest, TheScoresPageHoldsTheBulletinsRowsAsText) {
  // Zero is left out and takes no rank, so the next row is 2, while -45 stays: the rule is zero,
  // not low. Rows keep the received order, -45 before 7. An "&amp;" in a name is escaped again to
  // "&amp;amp;" so that it shows as sent. Escape and bell bytes each turn into a blank, which
  // gives two spaces before "[2J". The Castle's is another board than The Castle and gets no mark.
  WriteHostFile("inbound/QQ7002.DAT",
                "\"Ann <b>&amp;</b>\",1250,\"The Castle\",\"Baltimore MD\"\r\n"
                "\"Zero\",0,\"The Castle\",\"x\"\r\n"
                "\"<script>alert(1)\",-45,\"</td><td onload=x>\",\"it's \x1b[2J\x07\"\r\n"
                "\"Caf\x82 \xc9\xcd\xbb\",7,\"The Castle's\",\"\xe1\xfd \x9b\"\r\n");
  ASSERT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ(Head("INTER-BBS CURRENT SCORES", "#") +
                "<tr class=\"here\"><td>1<td>Ann &lt;b&gt;&amp;amp;&lt;/b&gt;<td>1250<td>The Castle"
                "<td>Baltimore MD</tr>\n"
                "<tr><td>2<td>&lt;script&gt;alert(1)<td>-45<td>&lt;/td&gt;&lt;td onload=x&gt;<td>it&#39;s  [2J </tr>\n"
                "<tr><td>3<td>Café ╔═╗<td>7<td>The Castle&#39;s<td>ß² ¢</tr>\n" +
                kEnd,
            ReadHostFile("quoribbs.html"));
}

TEST_F(WebPagesTest, TheHallOfFamePageHoldsTheBulletinsRows) {
  // The month is cut at 8 characters and the location at 20. "12/1996<i>" becomes "12/1996<" and
  // only then "12/1996&lt;"; escaping first would let the cut fall inside an entity.
  WriteHostFile("inbound/QHOF002.DAT",
                "\"2/1997\",\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n"
                "\"1/1997\",\"Nobody\",0,\"Other\",\"L\"\r\n"
                "\"12/1996<i>\",\"Bob\",40,\"Other\",\"A location over twenty\"\r\n");
  ASSERT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ(Head("Quorquest HALL of FAME", "Month") +
                "<tr class=\"here\"><td>2/1997<td>Ann<td>50<td>The Castle<td>Baltimore MD</tr>\n"
                "<tr><td>12/1996&lt;<td>Bob<td>40<td>Other<td>A location over twen</tr>\n" +
                kEnd,
            ReadHostFile("ibbshof.html"));
}

// A received file that cannot be read leaves the old page with the old
// bulletin, and a failure to write the page fails the run as the
// bulletin's would.
TEST_F(WebPagesTest, AFileSetAsideLeavesTheOldPage) {
  WriteHostFile("quoribbs.html", "the old page");
  // The second record breaks off after two fields. Ann's good record before it must not reach the
  // page either, as a file is taken whole or not at all.
  WriteHostFile("inbound/QQ7002.DAT", "\"Ann\",5,\"Other\",\"L\"\r\n\"Bob\",7\r\n");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"INBOUND"}));
  EXPECT_EQ("the old page", ReadHostFile("quoribbs.html"));
}

TEST(PageTextTest, EveryCp437ByteBecomesItsCharacter) {
  // The first case samples the upper half from 0x80 to 0xff, where the last byte becomes a
  // no-break space. The others cover the five escaped characters and plain ASCII, which passes
  // unchanged.
  const struct {
    std::string cp437, page;
  } kCases[] = {
      {"\x80\x9f\xa0\xb0\xc5\xdb\xe0\xef\xf0\xfe\xff", "Çƒá░┼█α∩≡■\u00a0"},
      {"<>&\"'", "&lt;&gt;&amp;&quot;&#39;"},
      {"plain ASCII 0-9 ~", "plain ASCII 0-9 ~"},
  };
  for (const auto& c : kCases) {
    // A fresh string for each case, because AppendPageText adds to what the string already holds.
    std::string page;
    AppendPageText(page, c.cp437);
    EXPECT_EQ(c.page, page);
  }
}

}  // namespace
}  // namespace quoribbs
