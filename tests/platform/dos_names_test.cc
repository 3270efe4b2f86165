/*
 * Tests how DOS names are matched, split and turned into the names of real host files.
 * WildcardMatch and SplitDosName are checked alone through tables; the resolver tests make files
 * in a temporary directory and compare what Resolve and Matches return with the spelling on disk.
 * The last tests count directory_reads, because a resolver keeps the listings it has read and
 * lists a directory only where an exact lookup fails. Since listings are kept, each test makes its
 * files before its first lookup.
 */
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir_test.h"

namespace quoribbs {
namespace {

using testing::TempDirTest;

TEST(WildcardMatch, QuestionMarkIsOneCharacterStarAnyRunCaseIgnored) {
  struct Case {
    const char* pattern;
    const char* name;
    bool want;
    const char* why;
  };
  // The star rows need a matcher that tries again. For *.BAK against score.dat.bak, a star that
  // takes only score meets the dot and then compares B with d, so it has to grow to score.dat
  // before the tail fits. The last two rows use the bytes 0xC9 and 0xE9, which differ by 0x20 just
  // as A and a do: a fold that merely flipped that bit would take them for one letter.
  const Case kCases[] = {
      {"QQ7002.DAT", "qq7002.dat", true, "A-Z match a-z"},
      {"qq7002.dat", "QQ7002.DAT", true, "and the other way round"},
      {"QQ7002.DAT", "QQ7002.DA", false, "a name cut short does not match"},
      {"QQ7002.DA", "QQ7002.DAT", false, "nor does a longer one"},
      {"QQ????.DAT", "QQ7002.DAT", true, "each ? takes one character"},
      {"QQ???.DAT", "QQ7002.DAT", false, "? never takes two"},
      {"QQ?????.DAT", "QQ7002.DAT", false, "nor none"},
      {"*.DAT", "qibbshof.dat", true, "* takes a run"},
      {"*", "x", true, "* alone takes any name"},
      {"QQ7002*", "QQ7002", true, "* takes an empty run"},
      {"*7002*", "QQ7002.DAT", true, "a star at both ends"},
      {"Q*7*.*T", "QQ7002.DAT", true, "stars between literals"},
      {"*.DAT", "score.dat.bak", false, "the literal tail must end the name"},
      {"*.BAK", "score.dat.bak", true, "a star backs up past an earlier dot"},
      {"a*b*c", "aXbYbZc", true, "backing up past more than one candidate"},
      {"a*b*c", "aXbYbZ", false, "and failing when the last literal is missing"},
      {"*.*", "README", false, "*.* needs a dot"},
      {"\xC9T\xC9", "\xE9t\xE9", false, "bytes above 0x7F are matched exactly"},
      {"\xC9T\xC9", "\xC9t\xC9", true, "while their A-Z neighbours still fold"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.want, WildcardMatch(c.pattern, c.name)) << c.pattern << " against " << c.name;
  }
}

TEST(SplitDosName, BothSlashesSeparateAndEmptyComponentsGo) {
  struct Case {
    const char* name;
    std::vector<std::string> want;
    const char* why;
  };
  // A leading separator leaves no trace either. The third row begins with srv, so the components
  // alone do not tell an absolute name from a relative one.
  const Case kCases[] = {
      {"ibbs\\qibbshof.dat", {"ibbs", "qibbshof.dat"}, "a backslash separates"},
      {"ibbs/qibbshof.dat", {"ibbs", "qibbshof.dat"}, "so does a slash"},
      {"/srv/bbs\\ibbs/x", {"srv", "bbs", "ibbs", "x"}, "both in one name"},
      {"ibbs\\\\x\\", {"ibbs", "x"}, "doubled and trailing separators leave nothing"},
      {"", {}, "an empty name has no components"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.want, SplitDosName(c.name));
  }
}

class DosNameResolverTest : public TempDirTest {};

TEST_F(DosNameResolverTest, MatchesEachComponentIgnoringCase) {
  WriteHostFile("ABC", "");
#ifndef _WIN32  // a Windows directory holds one spelling of a name
  // ABC, Abc and abc sort in that order, because upper-case letters have the lower byte values.
  // That makes ABC the answer for aBC, which is spelt like none of the three.
  WriteHostFile("Abc", "");
  WriteHostFile("abc", "");
#endif
  WriteHostFile("IBBS/qibbshof.DAT", "");
  WriteHostFile("IBBS/Sub/x.txt", "");
  WriteHostFile("IBBS/\xC9t\xE9.txt", "");
  struct Case {
    const char* dos;
    const char* host;
    const char* why;
  };
  // Where a component is missing, the rest of the name is kept as given, but what was matched
  // before it still takes the spelling on disk: ibbs, NewDir and X.TXT give IBBS/NewDir/X.TXT.
  const Case kCases[] = {
#ifndef _WIN32
      {"abc", "abc", "an exact match wins"},
      {"ABC", "ABC", "also when others sort before it"},
      {"Abc", "Abc", "whichever of the three is spelled"},
#endif
      {"aBC", "ABC", "otherwise the first match in byte order"},
      {"ibbs\\QIBBSHOF.dat", "IBBS/qibbshof.DAT", "every component is matched"},
      {"IBBS/qibbshof.DAT", "IBBS/qibbshof.DAT", "a slash separates as well"},
      {"ibbs\\\\qibbshof.dat\\", "IBBS/qibbshof.DAT", "doubled and trailing separators drop out"},
      {"IBBS\\SUB\\X.TXT", "IBBS/Sub/x.txt", "directories below directories"},
      {"ibbs\\NewFile.Dat", "IBBS/NewFile.Dat", "a missing file keeps the spelling given"},
      {"ibbs\\NewDir\\X.TXT", "IBBS/NewDir/X.TXT", "so do components below a missing directory"},
      {"ibbs\\qibbshof.dat\\x", "IBBS/qibbshof.DAT/x", "below a file, nothing can be listed"},
#ifndef _WIN32  // Windows names are UTF-16, which these bytes are not
      {"ibbs\\\xC9T\xE9.TXT", "IBBS/\xC9t\xE9.txt", "bytes above 0x7F must match exactly"},
      {"ibbs\\\xE9t\xE9.txt", "IBBS/\xE9t\xE9.txt", "so a different one is a different name"},
#endif
  };
  // One resolver serves all the rows, so a row may be answered from a listing that an earlier row
  // caused.
  DosNameResolver resolver;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(HostPath(c.host), resolver.Resolve(DosName(c.dos)));
  }
}

TEST_F(DosNameResolverTest, ResolvesRelativeToTheCurrentDirectoryWithoutALeadingSeparator) {
  WriteHostFile("IBBS/QQ7002.DAT", "");
  const std::filesystem::path previous = std::filesystem::current_path();
  // The working directory belongs to the whole process. Both names are resolved while it is
  // changed, and it is put back before anything is compared, so a failed expectation cannot
  // disturb other tests.
  std::filesystem::current_path(dir_);
  DosNameResolver resolver;
  const std::string relative = resolver.Resolve("ibbs\\qq7002.dat");
  const std::string absolute = resolver.Resolve(DosName("ibbs\\qq7002.dat"));
  std::filesystem::current_path(previous);
  // make_preferred turns the slash into a backslash on Windows, where the resolver's relative
  // result has the host's own separator.
  EXPECT_EQ(std::filesystem::path("IBBS/QQ7002.DAT").make_preferred().string(), relative);
  EXPECT_EQ(HostPath("IBBS/QQ7002.DAT"), absolute);
}

// Matches as "path file", "path directory" or "path unknown", for comparing.
std::vector<std::string> Described(const std::vector<DosNameResolver::Match>& matches) {
  std::vector<std::string> described;
  for (const auto& [host_path, kind] : matches) {
    described.push_back(host_path + (kind == DosNameResolver::EntryKind::kFile        ? " file"
                                     : kind == DosNameResolver::EntryKind::kDirectory ? " directory"
                                                                                      : " unknown"));
  }
  return described;
}

TEST_F(DosNameResolverTest, MatchesListsTheOnDiskSpellingsInByteOrder) {
  WriteHostFile("IBBS/b.dat", "");
  WriteHostFile("IBBS/a.dat", "");
#ifndef _WIN32
  WriteHostFile("IBBS/A.DAT", "");
#endif
  WriteHostFile("IBBS/c.txt", "");
  MakeHostDirectory("IBBS/d.dat");
  // A.DAT comes before a.dat because A is 0x41 and a is 0x61. The directory d.dat is listed too,
  // marked by its kind; leaving it out is up to the caller.
  std::vector<std::string> want{HostPath("IBBS/A.DAT") + " file", HostPath("IBBS/a.dat") + " file",
                                HostPath("IBBS/b.dat") + " file", HostPath("IBBS/d.dat") + " directory"};
#ifdef _WIN32
  want.erase(want.begin());  // one spelling of a name only
#endif
  // A link is reported as unknown, although it points to a regular file here. Its name sorts after
  // d.dat, so it can simply be added at the end, and where links cannot be made it is not
  // expected.
  if (MakeLink(HostPath("IBBS/c.txt"), HostPath("IBBS/e.dat"))) want.push_back(HostPath("IBBS/e.dat") + " unknown");
  DosNameResolver resolver;
  EXPECT_EQ(want, Described(resolver.Matches(DosName("ibbs\\*.DAT"))));
  EXPECT_EQ(std::vector<std::string>{HostPath("IBBS/c.txt") + " file"}, Described(resolver.Matches(DosName("ibbs\\C.TXT"))));
  EXPECT_EQ(std::vector<std::string>{}, Described(resolver.Matches(DosName("ibbs\\f.txt"))));
  // Wildcards count only in the last component, so ib?s does not find IBBS. In the next check
  // nothing follows the separator, so there is no pattern, and the directory itself is not
  // returned in its place.
  EXPECT_EQ(std::vector<std::string>{}, Described(resolver.Matches(DosName("ib?s\\c.txt"))));
  EXPECT_EQ(std::vector<std::string>{}, Described(resolver.Matches(DosName("ibbs\\"))));
}

// A pattern's letters before its first wildcard match in any case, and
// names before and after those that share them stay out.
TEST_F(DosNameResolverTest, MatchesTheNamesThatBeginAsThePatternInAnyCase) {
  // In byte order the names that match the first pattern are not neighbours: QUOR3.006.bad stands
  // between the first and the second, and a between the second and the third. A search that looked
  // up only one spelling of the letters before the star would lose some of them.
  for (const char* name : {"QUOR3.005", "quor3.005.bad", "Quor3.005.BAD2", "QUOR3.005.bad.x", "QUOR3.00", "QUOR3.006.bad",
                           "QUOR3.005_bad", "a", "z"}) {
    WriteHostFile(std::string("inbound/") + name, "");
  }
  DosNameResolver resolver;
  EXPECT_EQ((std::vector<std::string>{HostPath("inbound/QUOR3.005.bad.x") + " file",
                                      HostPath("inbound/Quor3.005.BAD2") + " file",
                                      HostPath("inbound/quor3.005.bad") + " file"}),
            Described(resolver.Matches(DosName("INBOUND\\qUoR3.005.BaD*"))));
  // The ? takes the dot of one name and the underscore of the other. QUOR3.005.bad.x and
  // Quor3.005.BAD2 are out because they go on after BAD.
  EXPECT_EQ((std::vector<std::string>{HostPath("inbound/QUOR3.005_bad") + " file",
                                      HostPath("inbound/quor3.005.bad") + " file"}),
            Described(resolver.Matches(DosName("inbound\\quor3.005?BAD"))));
  EXPECT_EQ(9u, resolver.Matches(DosName("inbound\\*")).size());
}

TEST_F(DosNameResolverTest, ReadsADirectoryOnceForManyNames) {
  for (int i = 0; i < 40; ++i) WriteHostFile("IBBS/QQ70" + std::to_string(10 + i) + ".DAT", "");
  DosNameResolver resolver;
  // The first lookup pays for the listings, since ibbs and qq7010.dat both differ in case from
  // what is on disk. The count is taken after it, so the loop has to add nothing.
  resolver.Resolve(DosName("ibbs\\qq7010.dat"));
  const std::size_t reads = resolver.directory_reads();
  for (int i = 0; i < 40; ++i) {
    const std::string number = std::to_string(10 + i);
    SCOPED_TRACE(number);
    EXPECT_EQ(HostPath("IBBS/QQ70" + number + ".DAT"), resolver.Resolve(DosName("ibbs\\qq70" + number + ".dat")));
    // A missing name has to be answered from the kept listing as well; otherwise each new file
    // would cost another read of the directory.
    EXPECT_EQ(HostPath("IBBS/new" + number), resolver.Resolve(DosName("IBBS\\new" + number)));
    EXPECT_EQ(1u, resolver.Matches(DosName("ibbs\\QQ70" + number + ".*")).size());
  }
  EXPECT_EQ(reads, resolver.directory_reads());
}

TEST_F(DosNameResolverTest, ListsOnlyADirectoryWhereTheExactNameIsMissing) {
  // The directories above the temporary one are spelt exactly, as every
  // path on the way to the program's own is: none of them is listed.
  WriteHostFile("IBBS/QQ7010.DAT", "");
  // Here the directory's name is in lower case, so that IBBS2 needs a listing of its parent while
  // qq7010.dat is found inside by its exact name.
  WriteHostFile("ibbs2/qq7010.dat", "");
  DosNameResolver resolver;
  EXPECT_EQ(HostPath("IBBS/QQ7010.DAT"), resolver.Resolve(DosName("IBBS\\QQ7010.DAT")));
  EXPECT_EQ(1u, resolver.Matches(DosName("IBBS\\QQ7010.DAT")).size());
  EXPECT_EQ(0u, resolver.directory_reads());

  EXPECT_EQ(HostPath("IBBS/QQ7010.DAT"), resolver.Resolve(DosName("IBBS\\qq7010.dat")));
  EXPECT_EQ(1u, resolver.directory_reads()) << "a name in another case is looked for in its directory's listing";
  EXPECT_EQ(HostPath("ibbs2/qq7010.dat"), resolver.Resolve(DosName("IBBS2\\qq7010.dat")));
  EXPECT_EQ(2u, resolver.directory_reads()) << "the temporary directory, for ibbs2; not ibbs2 itself";
  EXPECT_TRUE(resolver.Matches(DosName("IBBS2\\missing.dat")).empty());
  EXPECT_EQ(3u, resolver.directory_reads()) << "a missing name is only sure after a listing";
}

}  // namespace
}  // namespace quoribbs
