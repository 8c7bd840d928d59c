// The fields of the Debian control file: the values dpkg-deb refuses are
// refused, those it builds with its warning about the architecture warn,
// the others are written as they fold.  Each value of the table is handed
// to dpkg-deb as well, which must judge it the same.
#include "Kesto/plKestoDebFields.h"

#include "SystemToolsTestSupport.h"
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <map>

using sttest::TempDir;
using sttest::WriteFile;

namespace {

using Verdict = plKestoDebFields::Verdict;

// A null Message, as in the warned rows, leaves the text unchecked in the loop; the exact warning
// texts are compared after it. An empty Message is compared like the others, so an accepted value
// must come back with no text at all.
struct FieldCase
{
  const char* Label;
  const char* Value;
  Verdict Kind;
  const char* Message;
  // False for kesto's own rule: a line break in a one-line field, which
  // dpkg would read as a field of its own.
  bool AskDpkg;
};

// These three pieces and the reason make up one warning. For x86_64 it reads:
// KESTO_DEBIAN_PACKAGE_ARCHITECTURE: 'x86_64' is not a valid architecture name in 'Architecture'
// field: character '_' not allowed (only letters, digits and characters '-').
const char* const ArchPrefix = "KESTO_DEBIAN_PACKAGE_ARCHITECTURE: '";
const char* const NotAName =
  "' is not a valid architecture name in 'Architecture' field: ";
// Starts with the closing quote, so the caller passes "character '_" and this ending completes it.
// The reason for a bad first character does not use it.
const char* const OnlyLetters =
  "' not allowed (only letters, digits and characters '-')";

std::string ArchWarning(std::string const& arch, std::string const& why)
{
  return ArchPrefix + arch + NotAName + why;
}

// Where dpkg-deb is, or empty.
std::string DpkgDeb()
{
  // The status starts as a failure, so a run that leaves it untouched does not pass for a found
  // program.
  std::string output;
  int rc = 1;
  // "command -v" is built into the shell and is no program of its own, so it has to go through sh.
  // It exits with a status other than 0 when nothing is found.
  if (!plSystemTools::RunSingleCommand({ "sh", "-c", "command -v dpkg-deb" },
                                       &output, &rc, nullptr, false) ||
      rc != 0) {
    return std::string();
  }
  // Drops the line break that ends the path. Without one, find gives npos and substr keeps the
  // whole output.
  return output.substr(0, output.find('\n'));
}

// Builds a package whose control file holds the field with the value as
// kesto writes it, beside fixed values of the other mandatory fields; the
// exit status and what dpkg-deb said.
int BuildWithDpkg(std::string const& dpkgDeb, TempDir const& dir,
                  FieldCase const& c, std::string& said)
{
  // A std::string, so that the comparison with "Description" below compares text; two char
  // pointers would be compared by address.
  std::string label = c.Label;
  // The smallest values that build. The value under test replaces its entry or adds one, so no
  // field appears twice: Version "v1.2" takes the place of "1", while Depends becomes a sixth
  // field.
  std::map<std::string, std::string> fields = {
    { "Package", "p" }, { "Version", "1" }, { "Architecture", "all" },
    { "Maintainer", "m" }, { "Description", "d" }
  };
  // The description keeps its blank lines as " .", the other fields lose theirs. "Demo\nThe
  // tools.\n\nMore." is written as "Demo\n The tools.\n .\n More.".
  fields[label] = label == "Description"
    ? plKestoDebFields::ControlValue(c.Value)
    : plKestoDebFields::FoldedValue(c.Value);
  // The line break added here ends the field. Breaks inside a folded value are followed by a
  // blank, which makes the next line a continuation and not a new field.
  std::string control;
  for (auto const& field : fields) {
    control += field.first + ": " + field.second + "\n";
  }
  std::string tree = dir / "tree";
  // All rows share one temporary directory, so the tree of the row before goes first and each
  // package is built from its own control file alone. With -f the first round, where there is no
  // tree yet, is no error.
  plSystemTools::RunSingleCommand({ "rm", "-rf", tree }, nullptr, nullptr,
                                  nullptr, false);
  plSystemTools::RunSingleCommand({ "mkdir", "-p", tree + "/DEBIAN" },
                                  nullptr, nullptr, nullptr, false);
  WriteFile(tree + "/DEBIAN/control", control);
  // Counts as a refusal unless the run sets another status, so a dpkg-deb that could not be
  // started shows up as a mismatch for accepted and warned rows.
  int rc = 1;
  said.clear();
  plSystemTools::RunSingleCommand(
    { dpkgDeb, "--build", tree, dir / "judged.deb" }, &said, &rc, nullptr,
    false);
  return rc;
}

} // namespace

// Two judges see each value: Judge, whose verdict and message are compared with the table, and
// dpkg-deb where it is installed. A change to the rules of plKestoDebFields that dpkg does not
// share therefore fails here even if the table is changed along with it.
TEST(KestoDebFieldsTest, ValuesAsDpkgJudgesThem)
{
  // Blanks around an architecture do not count, blanks inside do: " amd64 " is accepted and "amd
  // 64" warns. In the Depends value "libc6,\nEssential:yes" the second line is folded into the
  // list, where it reads as a package with an architecture qualifier and not as the field
  // Essential. A new row whose message depends on the value should give the full text, as the
  // refused rows do.
  const FieldCase cases[] = {
    // The architecture: a name dpkg does not know it builds with a warning.
    { "Architecture", "amd64", Verdict::Accepted, "", true },
    { "Architecture", "all", Verdict::Accepted, "", true },
    { "Architecture", "linux-any", Verdict::Accepted, "", true },
    { "Architecture", "AMD64", Verdict::Accepted, "", true },
    { "Architecture", " amd64 ", Verdict::Accepted, "", true },
    { "Architecture", "x86_64", Verdict::Warned, nullptr, true },
    { "Architecture", "amd 64", Verdict::Warned, nullptr, true },
    { "Architecture", "a.b", Verdict::Warned, nullptr, true },
    { "Architecture", "-amd", Verdict::Warned, nullptr, true },
    { "Architecture", "", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_ARCHITECTURE \"\" is no architecture dpkg "
      "accepts: it is empty",
      true },
    { "Architecture", "amd64\ni386", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_ARCHITECTURE holds more than one line: the "
      "Architecture field of a Debian package takes one",
      false },
    // The version.
    { "Version", "1.2", Verdict::Accepted, "", true },
    { "Version", "1:2.0-1~bpo1", Verdict::Accepted, "", true },
    { "Version", "v1.2", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_VERSION \"v1.2\" is no version dpkg accepts: the "
      "upstream version must start with a digit",
      true },
    { "Version", "1:", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_VERSION \"1:\" is no version dpkg accepts: the "
      "upstream version is empty",
      true },
    { "Version", "1.2-", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_VERSION \"1.2-\" is no version dpkg accepts: the "
      "Debian revision after the last \"-\" is empty",
      true },
    // Relations; dpkg-deb warns of "<" and of a Provides that is not "=",
    // and builds.
    { "Depends", "libc6 (>= 2.3), Libx | liby:amd64", Verdict::Accepted, "",
      true },
    { "Depends", "a (< 1)", Verdict::Accepted, "", true },
    { "Depends", "libc6,\nEssential:yes", Verdict::Accepted, "", true },
    { "Provides", "a (>= 1)", Verdict::Accepted, "", true },
    { "Conflicts", "libold,\n\n  libolder (<< 2)", Verdict::Accepted, "",
      true },
    { "Depends", "libc6:x86_64", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_DEPENDS \"libc6:x86_64\" is no Depends field "
      "dpkg accepts: the architecture \"x86_64\" of libc6 is none dpkg "
      "accepts: \"_\" is not allowed: only letters, digits and \"-\"",
      true },
    { "Depends", "libc6 (>= 2.34", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_DEPENDS \"libc6 (>= 2.34\" is no Depends field "
      "dpkg accepts: the version of libc6 lacks its closing \")\"",
      true },
    { "Depends", "libc6,, zlib1g", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_DEPENDS \"libc6,, zlib1g\" is no Depends field "
      "dpkg accepts: a package name is missing before \",\"",
      true },
    { "Recommends", "libfoo [amd64]", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_RECOMMENDS \"libfoo [amd64]\" is no Recommends "
      "field dpkg accepts: \"[\" after libfoo: a relation ends at \",\" and "
      "an alternative follows \"|\"",
      true },
    { "Breaks", "a | b", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_BREAKS \"a | b\" is no Breaks field dpkg "
      "accepts: the field takes no alternatives (\"|\")",
      true },
    { "Replaces", "foo@2", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_REPLACES \"foo@2\" is no Replaces field dpkg "
      "accepts: the package name \"foo@2\" is no name dpkg accepts: \"@\" is "
      "not allowed: only letters, digits and \"-+._\"",
      true },
    { "Suggests", "lib_x (>= v1)", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_SUGGESTS \"lib_x (>= v1)\" is no Suggests field "
      "dpkg accepts: the version \"v1\" of lib_x is none dpkg accepts: the "
      "upstream version must start with a digit",
      true },
    // Text fields take any one line; the description any lines.
    { "Section", "a b", Verdict::Accepted, "", true },
    { "Priority", "x y", Verdict::Accepted, "", true },
    { "Description", "Demo\nThe tools.\n\nMore.", Verdict::Accepted, "",
      true },
    { "Section", "devel\nEssential: yes", Verdict::Refused,
      "KESTO_DEBIAN_PACKAGE_SECTION holds more than one line: the Section "
      "field of a Debian package takes one",
      false },
  };
  // Looked up once for all rows; when empty, the loop checks only kesto's own verdicts.
  std::string dpkgDeb = DpkgDeb();
  TempDir dir;
  for (FieldCase const& c : cases) {
    // Names the row in a failure, since the expectations below share their lines for all of them.
    SCOPED_TRACE(std::string(c.Label) + ": " + c.Value);
    plKestoDebFields::Judgement judged = plKestoDebFields::Judge(c.Label,
                                                                 c.Value);
    EXPECT_EQ(judged.Kind, c.Kind);
    if (c.Message) {
      EXPECT_EQ(judged.Message, c.Message);
    }
    // Skips only the build; the verdict and message of the row have been checked by now.
    if (dpkgDeb.empty() || !c.AskDpkg) {
      continue;
    }
    std::string said;
    int rc = BuildWithDpkg(dpkgDeb, dir, c, said);
    // Only a refused value may make the build fail. Warned and accepted ones must both end with
    // status 0, so the warned rows need the further check below to tell them apart.
    EXPECT_EQ(rc != 0, c.Kind == Verdict::Refused) << said;
    // The option's name ends at the first ": ", and the 2 steps over the colon and the blank. What
    // is left starts with "'x86_64' is not a valid architecture name"; the later ": " before the
    // reason stays in the text.
    if (c.Kind == Verdict::Warned) {
      // kesto's warning is dpkg-deb's, after the option's name.
      std::string own = judged.Message.substr(judged.Message.find(": ") + 2);
      // Searched for anywhere in the output, because dpkg-deb prints other text around its
      // warning.
      EXPECT_NE(said.find(own), std::string::npos) << said << own;
    }
  }
  // The warned rows carry no message in the table, so these comparisons fix the wording, and they
  // do so on machines without dpkg-deb too.
  EXPECT_EQ(plKestoDebFields::Judge("Architecture", "x86_64").Message,
            ArchWarning("x86_64", "character '_" + std::string(OnlyLetters)));
  EXPECT_EQ(plKestoDebFields::Judge("Architecture", "-amd").Message,
            ArchWarning("-amd", "must start with an alphanumeric"));
  // The letter takes two bytes in UTF-8, C3 A4. The warning quotes the value as it is but names
  // only the first bad byte, spelled out as the four characters \xC3.
  EXPECT_EQ(plKestoDebFields::Judge("Architecture", "a\xc3\xa4").Message,
            ArchWarning("a\xc3\xa4", "character '\\xC3" +
                                        std::string(OnlyLetters)));
  // A label without a rule of its own is accepted whatever it holds, even the line break that
  // Section and Architecture refuse.
  EXPECT_EQ(plKestoDebFields::Judge("X-Unknown", "a\nb").Kind,
            Verdict::Accepted);
  // Stands at the end so that kesto's own checks run first; the test is then reported as skipped,
  // to show that half of it was not done.
  if (dpkgDeb.empty()) {
    GTEST_SKIP() << "no dpkg-deb to judge the values";
  }
}

// One object writes the text twice from options that change in between, which shows that the
// options are read again and that warnings and error belong to the latest call.
TEST(KestoDebFieldsTest, ControlText)
{
  // SUGGESTS is defined but empty, MAINTAINER is not defined at all: the first gives no line in
  // the text, the second still gives the line "Maintainer: ".
  std::map<std::string, std::string> options = {
    { "KESTO_DEBIAN_PACKAGE_NAME", "MyDemo" },
    { "KESTO_DEBIAN_PACKAGE_VERSION", "1.0" },
    { "KESTO_DEBIAN_PACKAGE_SECTION", "devel" },
    { "KESTO_DEBIAN_PACKAGE_PRIORITY", "optional" },
    { "KESTO_DEBIAN_PACKAGE_ARCHITECTURE", "x86_64" },
    { "KESTO_DEBIAN_PACKAGE_DEPENDS", "libc6,\nlibx" },
    { "KESTO_DEBIAN_PACKAGE_SUGGESTS", "" },
    { "KESTO_DEBIAN_PACKAGE_DESCRIPTION", "Demo\nTools.\n" },
  };
  // The map is captured by reference, so the changes made further down reach the same object. The
  // pointer returned points into the map and holds only while that entry is left alone; an option
  // not in the map gives null.
  plKestoDebFields fields([&options](const char* option) -> const char* {
    auto found = options.find(option);
    return found == options.end() ? nullptr : found->second.c_str();
  });
  std::string text;
  ASSERT_TRUE(fields.ControlText(12, text)) << fields.GetError();
  // The comparison fixes the order of the fields too. The name is lowered, the line break that
  // ends the description is dropped, the 12 handed in becomes Installed-Size, and an empty line
  // closes the text.
  EXPECT_EQ(text, "Package: mydemo\n"
                  "Version: 1.0\n"
                  "Section: devel\n"
                  "Priority: optional\n"
                  "Architecture: x86_64\n"
                  "Depends: libc6,\n libx\n"
                  "Installed-Size: 12\n"
                  "Maintainer: \n"
                  "Description: Demo\n Tools.\n"
                  "\n");
  // The warnings come in the order of the fields, the name before the architecture. Neither stops
  // the text from being written.
  std::vector<std::string> warnings = {
    "KESTO_DEBIAN_PACKAGE_NAME \"MyDemo\" is not lower case: the Package "
    "field is \"mydemo\"",
    ArchWarning("x86_64", "character '_" + std::string(OnlyLetters)),
  };
  EXPECT_EQ(fields.GetWarnings(), warnings);
  EXPECT_EQ(fields.GetError(), "");

  // The first value refused ends the text.
  options["KESTO_DEBIAN_PACKAGE_VERSION"] = "v1";
  // Maintainer comes after Version in the text, so its two lines are not reported: the error below
  // is about the version alone.
  options["KESTO_DEBIAN_PACKAGE_MAINTAINER"] = "a\nb";
  EXPECT_FALSE(fields.ControlText(12, text));
  EXPECT_EQ(fields.GetError(),
            "KESTO_DEBIAN_PACKAGE_VERSION \"v1\" is no version dpkg accepts: "
            "the upstream version must start with a digit");
  // Only the warning about the name. The architecture comes after the refused version and is not
  // reached, and the two warnings of the first call are gone; had they been kept, there would be
  // three.
  EXPECT_EQ(fields.GetWarnings().size(), 1u);
}

TEST(KestoDebFieldsTest, ControlValues)
{
  // An empty line would end the paragraph of a control file, so one inside the text becomes " .",
  // also when it holds only blanks and tabs. Empty lines at the start and the end are dropped:
  // "\n\nlate start\nmore" begins with "late start". A line's own indent is kept behind the added
  // blank, so " second" gets two.
  const char* cases[][2] = {
    { "", "" },
    { "one line", "one line" },
    { "first\nsecond", "first\n second" },
    { "first\n\nthird", "first\n .\n third" },
    { "first\n second\n", "first\n  second" },
    { "ends\n\n", "ends" },
    { "\n\nlate start\nmore", "late start\n more" },
    { "dos\r\nlines\r\n\r\nend\r\n", "dos\n lines\n .\n end" },
    { "tabs\n \t \nafter\n  \n", "tabs\n .\n after" },
    { "\n \n", "" },
  };
  for (auto const& c : cases) {
    EXPECT_EQ(plKestoDebFields::ControlValue(c[0]), c[1]) << c[0];
  }
  // A folded list has no empty continuation lines.
  const char* folded[][2] = {
    { "libc6", "libc6" },
    { "libc6,\n\n  libx (>= 1)\r\n", "libc6,\n   libx (>= 1)" },
    { "\nlibc6\nEssential: yes", "libc6\n Essential: yes" },
    { " \n\t\n", "" },
  };
  // In the second row the empty line goes, and "  libx" keeps its two blanks behind the added one,
  // which makes three. In the third the leading line break goes, and "Essential: yes" becomes a
  // continuation of the first line.
  for (auto const& c : folded) {
    EXPECT_EQ(plKestoDebFields::FoldedValue(c[0]), c[1]) << c[0];
  }
}

// An empty result means that there is nothing to warn about. Capitals alone get a milder text than
// a name that stays wrong in lower case.
TEST(KestoDebFieldsTest, PackageNameWarnings)
{
  const std::string bad = "is no package name dpkg accepts: the Package "
                          "field needs two or more of a-z, 0-9, \"+\", \"-\" "
                          "and \".\", the first a letter or a digit";
  const char* accepted[] = { "demo", "0ad", "lib+x.y-2", "g++" };
  for (const char* name : accepted) {
    EXPECT_EQ(plKestoDebFields::PackageNameWarning(name), "") << name;
  }
  // "d" is too short, and "-demo", "+x" and ".x" start with a character allowed only further on.
  // "Demo Tools" has capitals as well, but its blank would remain in lower case, so it gets this
  // text and not the one about case.
  const char* refused[] = { "", "d", "-demo", "+x", ".x", "my demo",
                            "demo_tools", "d\xc3\xa9mo", "Demo Tools" };
  for (const char* name : refused) {
    EXPECT_EQ(plKestoDebFields::PackageNameWarning(name),
              std::string("KESTO_DEBIAN_PACKAGE_NAME \"") + name + "\" " + bad)
      << name;
  }
  // Lower case is enough to make this name valid, so the warning names the value the field will
  // have.
  EXPECT_EQ(plKestoDebFields::PackageNameWarning("MyDemo"),
            "KESTO_DEBIAN_PACKAGE_NAME \"MyDemo\" is not lower case: the "
            "Package field is \"mydemo\"");
}

TEST(KestoDebFieldsTest, VersionErrors)
{
  // The first ":" ends the epoch and the last "-" starts the revision: "1:1:2" is epoch 1 with
  // upstream version "1:2", and "1.2-3-4" is upstream "1.2-3" with revision "4". 2147483647 is the
  // largest epoch, and leading zeros as in "007" do no harm.
  const char* accepted[] = { "1.2",          "0",           "1:2.0-1~bpo1",
                             "2.0+dfsg-1",   "1.0~rc1",     "1.2-3-4",
                             "1:1:2",        "2147483647:1", "007:1",
                             "1.2-rc1.A+b~" };
  for (const char* version : accepted) {
    EXPECT_EQ(plKestoDebFields::VersionError(version), "") << version;
  }
  // Begins with the quote that closes the bad character, which each row puts in front.
  const std::string upstreamChars =
    "\" is not allowed: the upstream version holds only letters, digits and "
    "\". + ~\", a \"-\" only before a Debian revision and a \":\" only after "
    "an epoch";
  const std::string epoch =
    "the epoch before the first \":\" must be a number up to 2147483647";
  const char* digit = "the upstream version must start with a digit";
  // "-1" is split at its "-", which leaves nothing for the upstream version. "2147483648:1" is one
  // above the largest epoch and gets the same text as an epoch that is empty or no number. Of the
  // two bytes of the letter after 1.2 only the first is named.
  const std::string refused[][2] = {
    { "", "the version is empty" },
    { "v1.2", digit },
    { "1:v1.2", digit },
    { "~1", digit },
    { "1.2_beta", "\"_" + upstreamChars },
    { "1.2 beta", "\" " + upstreamChars },
    { "1.2\xc3\xa9", "\"\\xC3" + upstreamChars },
    { "a:1", epoch },
    { ":1", epoch },
    { "2147483648:1", epoch },
    { "1:", "the upstream version is empty" },
    { "-1", "the upstream version is empty" },
    { "1.2-", "the Debian revision after the last \"-\" is empty" },
    { "1.2-a_b", "\"_\" is not allowed: the Debian revision after the last "
                 "\"-\" holds only letters, digits and \". + ~\"" },
  };
  for (auto const& c : refused) {
    EXPECT_EQ(plKestoDebFields::VersionError(c[0]), c[1]) << c[0];
  }
}
