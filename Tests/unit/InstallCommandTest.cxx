// install() and the older install commands: what each call adds to the
// directory and what it refuses.
#include "CommandsTest.h"

#include "Commands/plInstallCommand.h"
#include "Generators/plInstallGenerator.h"
#include "Generators/plInstallTargetGenerator.h"
#include "Generators/plTargetExport.h"

#include <sstream>

namespace {

// The message is written as plain text without line breaks. ExpectErrors passes it through Flat,
// as Error does with the report, so the wrapping of the report does not matter.
struct ErrorCase
{
  const char* Call;
  const char* Message;
};

// Sets up a directory with targets of several kinds, on top of the platform names. The tests run
// install calls as script text and then look at three results: the rules added to the makefile,
// the components recorded in the global generator and the messages.
class InstallCommandTest : public CommandsTest
{
protected:
  void SetUp() override
  {
    CommandsTest::SetUp();
    // The library names and the soname flag are defined before the targets exist, the same order
    // that RulesPerTargetKind keeps for its variables.
    this->Platform();
    std::vector<std::string> srcs;
    this->MF->AddLibrary("st", plTarget::STATIC_LIBRARY, srcs);
    this->MF->AddLibrary("sh", plTarget::SHARED_LIBRARY, srcs);
    this->MF->AddLibrary("mod", plTarget::MODULE_LIBRARY, srcs);
    this->MF->AddExecutable("exe", srcs);
    // These two exist to be refused: TARGETS accepts neither a utility target nor an imported one.
    this->MF->AddNewTarget(plTarget::UTILITY, "custom");
    this->MF->AddImportedTarget("imp", plTarget::SHARED_LIBRARY);
    plsys::SystemTools::MakeDirectory((this->Dir + "/adir").c_str());
    this->Write("afile", "");
  }

  void Platform()
  {
    for (auto const& v : { std::make_pair("PLIMO_STATIC_LIBRARY_PREFIX", "lib"),
                           std::make_pair("PLIMO_STATIC_LIBRARY_SUFFIX", ".a"),
                           std::make_pair("PLIMO_SHARED_LIBRARY_PREFIX", "lib"),
                           std::make_pair("PLIMO_SHARED_LIBRARY_SUFFIX", ".so"),
                           std::make_pair("PLIMO_SHARED_MODULE_PREFIX", "lib"),
                           std::make_pair("PLIMO_SHARED_MODULE_SUFFIX", ".so"),
                           std::make_pair("PLIMO_SHARED_LIBRARY_SONAME_C_FLAG",
                                          "-Wl,-soname,") }) {
      this->MF->AddDefinition(v.first, v.second);
    }
  }

  std::size_t Rules() const
  {
    return this->MF->GetInstallGenerators().size();
  }

  // The script text of the rules added since the first given, as the
  // install script would hold them for the Release configuration.
  std::string Text(std::size_t from = 0)
  {
    std::ostringstream os;
    auto const& rules = this->MF->GetInstallGenerators();
    for (std::size_t i = from; i < rules.size(); ++i) {
      rules[i]->Generate(os, "Release", std::vector<std::string>());
    }
    std::string text = os.str();
    plsys::SystemTools::ReplaceString(text, this->Dir.c_str(), "<DIR>");
    return text;
  }

  std::set<std::string> Components()
  {
    return *this->GG->GetInstallComponents();
  }

  // Runs a call that must fail; its message without the position.
  std::string Error(std::string const& call)
  {
    std::size_t before = this->Rules();
    this->Run(call + "\n");
    // A failing call must leave no rule behind. A call that is expected to fail after adding some
    // cannot go through this helper and uses Run.
    EXPECT_EQ(this->Rules(), before) << call;
    std::string reported = Flat(this->Reported());
    plsys::SystemTools::ReplaceString(reported, " |", "|");
    std::string::size_type p = reported.find("):");
    // The position ends with "):" as in "Plimo Error at t.plimo:1 (install):"; adding 3 skips
    // those two characters and the blank after them. Without a position the whole text is
    // returned.
    return p == std::string::npos ? reported : reported.substr(p + 3);
  }

  // Each call fails with exactly its message.
  void ExpectErrors(std::vector<ErrorCase> const& cases)
  {
    for (ErrorCase const& c : cases) {
      EXPECT_EQ(this->Error(c.Call), Flat(c.Message) + "|") << c.Call;
    }
  }
};

TEST_F(InstallCommandTest, ErrorsOfTheDispatchAndScriptModes)
{
  // Mode names are case-sensitive, so targets is as unknown as FOO. A second COMPONENT is refused
  // although both have a value, and the SCRIPT value may not be an existing directory.
  this->ExpectErrors(
    {
      { "install(FOO)", "install called with unknown mode FOO" },
      { "install(targets st)", "install called with unknown mode targets" },
      { "install(SCRIPT a COMPONENT x COMPONENT y)",
        "install given more than one COMPONENT for the SCRIPT or CODE "
        "signature of the INSTALL command. Use multiple INSTALL commands with "
        "one COMPONENT each." },
      { "install(SCRIPT)", "install given no value for SCRIPT argument." },
      { "install(CODE)", "install given no value for CODE argument." },
      { "install(SCRIPT adir)",
        "install given a directory as value of SCRIPT argument." },
    });
  // The install target stays enabled after a failed call.
  EXPECT_TRUE(this->GG->GetInstallTargetEnabled());
  EXPECT_TRUE(this->Components().empty());
}

TEST_F(InstallCommandTest, EmptyCallDoesNothing)
{
  this->Run("install()\n");
  EXPECT_EQ(this->Reported(), "");
  // Differs from the failed calls above: with no arguments at all the call returns before it
  // enables the install target.
  EXPECT_FALSE(this->GG->GetInstallTargetEnabled());
}

TEST_F(InstallCommandTest, ScriptAndCodeRules)
{
  // In the first call COMPONENT comes last and still applies to all three rules, and the stray
  // word ignored is passed over. In the second COMPONENT has no value, so the rule falls back to
  // Unspecified. The third gives an empty code, which still makes a rule with a blank body.
  this->Run("install(SCRIPT a.plimo SCRIPT /abs/b.plimo CODE \"x()\" "
            "ignored COMPONENT dev)\n"
            "install(SCRIPT s.plimo COMPONENT)\n"
            "install(CODE \"\")\n");
  EXPECT_EQ(this->Reported(), "");
  std::string const dev = "NOT PLIMO_INSTALL_COMPONENT OR "
                          "\"${PLIMO_INSTALL_COMPONENT}\" STREQUAL \"dev\"";
  std::string const un = "NOT PLIMO_INSTALL_COMPONENT OR "
                         "\"${PLIMO_INSTALL_COMPONENT}\" STREQUAL "
                         "\"Unspecified\"";
  // A relative script gets the source directory in front, while /abs/b.plimo stays as it is. The
  // rules appear in call order.
  EXPECT_EQ(this->Text(),
            "IF(" + dev + ")\n  INCLUDE(\"<DIR>/a.plimo\")\nENDIF(" + dev +
              ")\n\n"
              "IF(" + dev + ")\n  INCLUDE(\"/abs/b.plimo\")\nENDIF(" + dev +
              ")\n\n"
              "IF(" + dev + ")\n  x()\nENDIF(" + dev + ")\n\n"
              "IF(" + un + ")\n  INCLUDE(\"<DIR>/s.plimo\")\nENDIF(" + un +
              ")\n\n"
              "IF(" + un + ")\n  \nENDIF(" + un + ")\n\n");
  EXPECT_EQ(this->Components(), std::set<std::string>({ "Unspecified", "dev" }));

  // SCRIPT without a value reports nothing when CODE or COMPONENT follows.
  std::size_t before = this->Rules();
  this->Run("install(SCRIPT COMPONENT x)\ninstall(SCRIPT CODE y())\n");
  EXPECT_EQ(this->Reported(), "");
  // Only CODE y() makes a rule. The first of the two calls has no script to add, yet its component
  // x is recorded.
  EXPECT_EQ(this->Rules(), before + 1);
  EXPECT_EQ(this->Components().count("x"), 1u);

  // A script rule stays when a later CODE lacks its value.
  this->Run("install(SCRIPT kept.plimo CODE)\n");
  // The count grows from before + 1 although the call is incomplete, which is why this goes
  // through Run and not Error.
  EXPECT_EQ(this->Rules(), before + 2);
}

TEST_F(InstallCommandTest, ErrorsOfTheFilesAndProgramsModes)
{
  // A DESTINATION directly after its own value is left over as an unknown argument, but a repeated
  // PERMISSIONS is read as a permission name, so that call fails on the permission check, which
  // gives just "unknown error". An empty file name is refused as a directory.
  this->ExpectErrors(
    {
      { "install(FILES a b RENAME c DESTINATION d)",
        "install FILES given RENAME option with more than one file." },
      { "install(PROGRAMS a b RENAME c DESTINATION d)",
        "install PROGRAMS given RENAME option with more than one file." },
      { "install(FILES a adir DESTINATION d)",
        "install FILES given directory \"adir\" to install." },
      { "install(FILES \"\" DESTINATION d)",
        "install FILES given directory \"\" to install." },
      { "install(FILES a DESTINATION d extra)",
        "install FILES given unknown argument \"extra\"." },
      { "install(FILES a DESTINATION d destination)",
        "install FILES given unknown argument \"destination\"." },
      { "install(FILES a DESTINATION d1 DESTINATION d2)",
        "install FILES given unknown argument \"DESTINATION\"." },
      { "install(FILES a PERMISSIONS OWNER_READ BOGUS DESTINATION d)",
        "install unknown error." },
      { "install(FILES a PERMISSIONS OWNER_READ PERMISSIONS GROUP_READ "
        "DESTINATION d)",
        "install unknown error." },
      { "install(FILES a PERMISSIONS OWNER_READ)",
        "install FILES given no DESTINATION!" },
      { "install(PROGRAMS a)", "install PROGRAMS given no DESTINATION!" },
    });
}

TEST_F(InstallCommandTest, FilesAndProgramsRules)
{
  // Without files there is nothing to install, so a missing DESTINATION is no error and no
  // component is recorded.
  this->Run("install(FILES)\ninstall(FILES DESTINATION share)\n");
  EXPECT_EQ(this->Rules(), 0u);
  EXPECT_TRUE(this->Components().empty());

  // The second FILES is taken as a file name and comes out as <DIR>/FILES. The destination reaches
  // the command with a backslash and is written as d/e. NAMELINK_ONLY is accepted in this mode and
  // has no effect on the rule.
  this->Run("install(FILES a FILES /opt/z adir/../y DESTINATION d\\\\e "
            "NAMELINK_ONLY)\n"
            "install(PROGRAMS run.sh DESTINATION /opt/bin RENAME go "
            "PERMISSIONS OWNER_READ OWNER_EXECUTE CONFIGURATIONS Debug "
            "COMPONENT tools OPTIONAL)\n");
  EXPECT_EQ(this->Reported(), "");
  std::string const un = "NOT PLIMO_INSTALL_COMPONENT OR "
                         "\"${PLIMO_INSTALL_COMPONENT}\" STREQUAL "
                         "\"Unspecified\"";
  std::string const tools = "NOT PLIMO_INSTALL_COMPONENT OR "
                            "\"${PLIMO_INSTALL_COMPONENT}\" STREQUAL "
                            "\"tools\"";
  // Each letter is matched in both cases, so debug and DEBUG fit too. Text generates for Release
  // and the Debug rule is still written, because the test on the configuration belongs to the
  // install script.
  std::string const debug =
    "\"${PLIMO_INSTALL_CONFIG_NAME}\" MATCHES \"^([Dd][Ee][Bb][Uu][Gg])$\"";
  // A relative destination gets the install prefix in front. An absolute one such as /opt/bin is
  // used as it is, and the file is also listed in KESTO_ABSOLUTE_DESTINATION_FILES under its new
  // name go.
  EXPECT_EQ(this->Text(),
            "IF(" + un + ")\n"
              "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/d/e\" "
              "TYPE FILE FILES\n"
              "    \"<DIR>/a\"\n"
              "    \"<DIR>/FILES\"\n"
              "    \"/opt/z\"\n"
              "    \"<DIR>/adir/../y\"\n"
              "    )\n"
              "ENDIF(" + un + ")\n\n"
              "IF(" + tools + ")\n"
              "  IF(" + debug + ")\n"
              "    list(APPEND KESTO_ABSOLUTE_DESTINATION_FILES\n"
              "     \"/opt/bin/go\")\n"
              "    FILE(INSTALL DESTINATION \"/opt/bin\" TYPE PROGRAM "
              "OPTIONAL PERMISSIONS OWNER_READ OWNER_EXECUTE RENAME \"go\" "
              "FILES \"<DIR>/run.sh\")\n"
              "  ENDIF(" + debug + ")\n"
              "ENDIF(" + tools + ")\n\n");
  EXPECT_EQ(this->Components(),
            std::set<std::string>({ "Unspecified", "tools" }));
}

TEST_F(InstallCommandTest, ErrorsOfTheExportMode)
{
  // The order of the checks shows in the texts: bad permissions are found before a missing
  // DESTINATION, and that before a bad file name, so sub/x.plimo without a destination is blamed
  // on the destination. A colon counts as part of a path, and the ending is case-sensitive.
  // Without FILE the name of the set has to serve as a file name, which a/b and proj::x cannot.
  this->ExpectErrors(
    {
      { "install(EXPORT proj extra DESTINATION lib)",
        "install EXPORT given unknown argument \"extra\"." },
      { "install(EXPORT proj FILE sub/x.plimo)",
        "install EXPORT given no DESTINATION!" },
      { "install(EXPORT proj PERMISSIONS bad)", "install unknown error." },
      { "install(EXPORT proj FILE sub/x.plimo DESTINATION lib)",
        "install EXPORT given invalid export file name \"sub/x.plimo\".  The "
        "FILE argument may not contain a path.  Specify the path in the "
        "DESTINATION argument." },
      { "install(EXPORT proj FILE C:x.plimo DESTINATION lib)",
        "install EXPORT given invalid export file name \"C:x.plimo\".  The "
        "FILE argument may not contain a path.  Specify the path in the "
        "DESTINATION argument." },
      { "install(EXPORT proj FILE x.PLIMO DESTINATION lib)",
        "install EXPORT given invalid export file name \"x.PLIMO\".  The "
        "FILE argument must specify a name ending in \".plimo\"." },
      { "install(EXPORT proj FILE x DESTINATION lib)",
        "install EXPORT given invalid export file name \"x\".  The FILE "
        "argument must specify a name ending in \".plimo\"." },
      { "install(EXPORT a/b DESTINATION lib)",
        "install EXPORT given export name \"a/b\".  This name cannot be "
        "safely converted to a file name.  Specify a different export name "
        "or use the FILE option to set a file name explicitly." },
      { "install(EXPORT proj::x DESTINATION lib)",
        "install EXPORT given export name \"proj::x\".  This name cannot be "
        "safely converted to a file name.  Specify a different export name "
        "or use the FILE option to set a file name explicitly." },
    });
}

TEST_F(InstallCommandTest, ExportRulesAddNoComponent)
{
  // The set name a/b is accepted here because FILE gives the file name; the previous test has it
  // refused without FILE. The extra dot in a.b.plimo does no harm. The third call names no set and
  // adds a rule all the same.
  this->Run("install(EXPORT a/b DESTINATION lib FILE ab.plimo)\n"
            "install(EXPORT proj DESTINATION lib FILE a.b.plimo NAMESPACE p:: "
            "COMPONENT dev RENAME x OPTIONAL)\n"
            "install(EXPORT DESTINATION lib)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Rules(), 3u);
  EXPECT_TRUE(this->Components().empty());
}

TEST_F(InstallCommandTest, ErrorsOfTheDirectoryMode)
{
  // PATTERN and REGEX open a section in which COMPONENT, OPTIONAL and FILES_MATCHING are refused,
  // so options of the rule itself must come before it. EXCLUDE and PERMISSIONS need a pattern that
  // already has its value, so PATTERN EXCLUDE fails too. A directory that does not exist, such as
  // include, is not refused, but an existing plain file is.
  this->ExpectErrors(
    {
      { "install(DIRECTORY include)", "install DIRECTORY given no DESTINATION!" },
      { "install(DIRECTORY a DESTINATION d b)",
        "install DIRECTORY given unknown argument \"b\"." },
      { "install(DIRECTORY afile)",
        "install DIRECTORY given non-directory \"afile\" to install." },
      { "install(DIRECTORY a DESTINATION d FILE_PERMISSIONS OWNER_READ "
        "owner_write)",
        "install DIRECTORY given invalid file permission \"owner_write\"." },
      { "install(DIRECTORY a DESTINATION d DIRECTORY_PERMISSIONS x)",
        "install DIRECTORY given invalid directory permission \"x\"." },
      { "install(DIRECTORY a DESTINATION d PATTERN *.h PERMISSIONS x)",
        "install DIRECTORY given invalid permission \"x\"." },
      { "install(DIRECTORY a DESTINATION d PATTERN *.h COMPONENT c)",
        "install DIRECTORY does not allow \"COMPONENT\" after PATTERN or "
        "REGEX." },
      { "install(DIRECTORY a DESTINATION d REGEX x OPTIONAL)",
        "install DIRECTORY does not allow \"OPTIONAL\" after PATTERN or "
        "REGEX." },
      { "install(DIRECTORY a DESTINATION d PATTERN x FILES_MATCHING)",
        "install DIRECTORY does not allow \"FILES_MATCHING\" after PATTERN or "
        "REGEX." },
      { "install(DIRECTORY a DESTINATION d EXCLUDE)",
        "install DIRECTORY does not allow \"EXCLUDE\" before a PATTERN or "
        "REGEX is given." },
      { "install(DIRECTORY a DESTINATION d PATTERN EXCLUDE)",
        "install DIRECTORY does not allow \"EXCLUDE\" before a PATTERN or "
        "REGEX is given." },
      { "install(DIRECTORY a DESTINATION d PERMISSIONS OWNER_READ)",
        "install DIRECTORY does not allow \"PERMISSIONS\" before a PATTERN or "
        "REGEX is given." },
      // Refused directly after the keyword, as EXCLUDE is.
      { "install(DIRECTORY a DESTINATION d REGEX PERMISSIONS OWNER_READ)",
        "install DIRECTORY does not allow \"PERMISSIONS\" before a PATTERN or "
        "REGEX is given." },
      // A non-directory is found before the missing destination.
      { "install(DIRECTORY afile DESTINATION)",
        "install DIRECTORY given non-directory \"afile\" to install." },
    });
}

TEST_F(InstallCommandTest, DirectoryRules)
{
  this->Run("install(DIRECTORY)\n");
  // No directory and no DESTINATION: nothing is added. With a DESTINATION alone, as in the next
  // call, a rule with an empty name after FILES is made.
  EXPECT_EQ(this->Rules(), 0u);
  // Of two destinations the last one wins, here inc. A PATTERN is turned into a regular expression
  // for a whole file name at the end of a path: *.h becomes /[^/]*\.h$ and CVS becomes /CVS$. A
  // REGEX keeps its own form and is not anchored at a slash.
  this->Run("install(DIRECTORY DESTINATION share)\n"
            "install(DIRECTORY src/ /abs missing DESTINATION x DESTINATION inc "
            "FILE_PERMISSIONS OWNER_READ DIRECTORY_PERMISSIONS OWNER_EXECUTE "
            "USE_SOURCE_PERMISSIONS CONFIGURATIONS Debug Release "
            "COMPONENT \"\" FILES_MATCHING PATTERN *.h PATTERN CVS EXCLUDE "
            "REGEX \"a\\\\.b$\" PERMISSIONS GROUP_READ REGEX \"q\\\"\\${v}$w$\" "
            "PATTERN $x)\n");
  EXPECT_EQ(this->Reported(), "");
  std::string const un = "NOT PLIMO_INSTALL_COMPONENT OR "
                         "\"${PLIMO_INSTALL_COMPONENT}\" STREQUAL "
                         "\"Unspecified\"";
  std::string const none = "NOT PLIMO_INSTALL_COMPONENT OR "
                           "\"${PLIMO_INSTALL_COMPONENT}\" STREQUAL \"\"";
  std::string const configs =
    "\"${PLIMO_INSTALL_CONFIG_NAME}\" MATCHES "
    "\"^([Dd][Ee][Bb][Uu][Gg]|[Rr][Ee][Ll][Ee][Aa][Ss][Ee])$\"";
  // Characters special in script strings are escaped: quotes, backslashes and a dollar sign inside
  // the expression get a backslash, while the dollar at the very end stays bare. For $x the
  // expression /\$x$ is thus written as /\\\$x$. The trailing slash of src/ is kept, and
  // FILES_MATCHING follows the directories, before the patterns.
  EXPECT_EQ(this->Text(),
            "IF(" + un + ")\n"
              "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/share\" "
              "TYPE DIRECTORY FILES \"\")\n"
              "ENDIF(" + un + ")\n\n"
              "IF(" + none + ")\n"
              "  IF(" + configs + ")\n"
              "    FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/inc\" "
              "TYPE DIRECTORY PERMISSIONS OWNER_READ DIR_PERMISSIONS "
              "OWNER_EXECUTE FILES\n"
              "      \"<DIR>/src/\"\n"
              "      \"/abs\"\n"
              "      \"<DIR>/missing\"\n"
              "      USE_SOURCE_PERMISSIONS FILES_MATCHING"
              " REGEX \"/[^/]*\\\\.h$\" REGEX \"/CVS$\" EXCLUDE"
              " REGEX \"a\\\\.b$\" PERMISSIONS GROUP_READ"
              " REGEX \"q\\\"\\${v}\\$w$\" REGEX \"/\\\\\\$x$\")\n"
              "  ENDIF(" + configs + ")\n"
              "ENDIF(" + none + ")\n\n");
  // An empty component is not recorded.
  EXPECT_EQ(this->Components(), std::set<std::string>({ "Unspecified" }));
}

TEST_F(InstallCommandTest, ErrorsOfTheTargetsMode)
{
  // The ARCHIVE group is checked before RUNTIME, so the call with both x and y reports y. EXPORT
  // belongs to the general part and is unknown once a group has begun. Unknown words are looked
  // for before permissions are checked, which is why x and not bad is reported. The last four
  // calls give a destination only for a group that the target kind does not use here.
  this->ExpectErrors(
    {
      { "install(TARGETS st DESTINATION a DESTINATION b)",
        "install TARGETS given unknown argument \"DESTINATION\"." },
      { "install(TARGETS st LIBRARY DESTINATION lib LIBRARY COMPONENT dev)",
        "install TARGETS given unknown argument \"LIBRARY\"." },
      { "install(TARGETS st RUNTIME x ARCHIVE y)",
        "install TARGETS given unknown argument \"y\"." },
      { "install(TARGETS st ARCHIVE DESTINATION a EXPORT e)",
        "install TARGETS given unknown argument \"EXPORT\"." },
      { "install(TARGETS st PERMISSIONS bad ARCHIVE x DESTINATION a)",
        "install TARGETS given unknown argument \"x\"." },
      { "install(TARGETS st ARCHIVE DESTINATION a PERMISSIONS bad)",
        "install unknown error." },
      { "install(TARGETS sh DESTINATION lib NAMELINK_SKIP LIBRARY)",
        "install TARGETS given NAMELINK_SKIP option not in LIBRARY group.  "
        "The NAMELINK_SKIP option may be specified only following LIBRARY." },
      { "install(TARGETS sh RUNTIME DESTINATION bin NAMELINK_ONLY)",
        "install TARGETS given NAMELINK_ONLY option not in LIBRARY group.  "
        "The NAMELINK_ONLY option may be specified only following LIBRARY." },
      { "install(TARGETS sh LIBRARY DESTINATION lib NAMELINK_ONLY "
        "NAMELINK_SKIP)",
        "install TARGETS given NAMELINK_ONLY and NAMELINK_SKIP.  At most one "
        "of these two options may be specified." },
      { "install(TARGETS st nosuch DESTINATION x)",
        "install TARGETS given target \"nosuch\" which does not exist in this "
        "directory." },
      { "install(TARGETS st imp DESTINATION x)",
        "install TARGETS given target \"imp\" which does not exist in this "
        "directory." },
      { "install(TARGETS st custom DESTINATION x)",
        "install TARGETS given target \"custom\" which is not an executable, "
        "library, or module." },
      { "install(TARGETS st LIBRARY DESTINATION lib)",
        "install TARGETS given no ARCHIVE DESTINATION for static library "
        "target \"st\"." },
      { "install(TARGETS sh ARCHIVE DESTINATION lib)",
        "install TARGETS given no LIBRARY DESTINATION for shared library "
        "target \"sh\"." },
      { "install(TARGETS mod RUNTIME DESTINATION lib)",
        "install TARGETS given no LIBRARY DESTINATION for module target "
        "\"mod\"." },
      { "install(TARGETS exe LIBRARY DESTINATION lib)",
        "install TARGETS given no RUNTIME DESTINATION for executable target "
        "\"exe\"." },
    });
  EXPECT_TRUE(this->Components().empty());
}

TEST_F(InstallCommandTest, TargetsKeepTheRulesOfEarlierTargets)
{
  // st gets its archive rule before exe fails for want of a RUNTIME DESTINATION, and that rule
  // stays. A name that is no target at all is different: the call with st and nosuch above leaves
  // no rule, so names are checked before rules are made. The component dev is not recorded, since
  // the call did not complete.
  this->Run("install(TARGETS st exe ARCHIVE DESTINATION lib COMPONENT dev)\n");
  EXPECT_EQ(this->Rules(), 1u);
  EXPECT_TRUE(this->Components().empty());
  this->Run("install(TARGETS)\ninstall(TARGETS DESTINATION bin)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Rules(), 1u);
}

// The FILE(INSTALL ...) statements of a text, each as
// "<destination>:<TYPE>[:OPTIONAL][:RENAME=<name>]:<file names>".
std::string Statements(std::string const& text)
{
  std::string out;
  std::string const head = "FILE(INSTALL DESTINATION \"";
  for (std::string::size_type p = text.find(head); p != std::string::npos;
       p = text.find(head, p + 1)) {
    std::string::size_type d = p + head.size();
    std::string dest = text.substr(d, text.find('"', d) - d);
    plsys::SystemTools::ReplaceString(dest, "${PLIMO_INSTALL_PREFIX}/", "");
    // 6 is the length of " TYPE ", so t stands on the type word. The flags between it and " FILES"
    // hold the type and then the options: TYPE PROGRAM OPTIONAL RENAME "go" FILES gives PROGRAM
    // OPTIONAL RENAME "go".
    std::string::size_type t = text.find(" TYPE ", d) + 6;
    std::string::size_type files = text.find(" FILES", t);
    std::string flags = text.substr(t, files - t);
    // A ")" at the end of a line closes the statement. The quoted strings between FILES and this
    // point are taken as names, so a directory rule with REGEX arguments would list its
    // expressions too.
    std::string::size_type end = text.find(")\n", files);
    std::string item = dest + ":" + flags.substr(0, flags.find(' '));
    if (flags.find(" OPTIONAL") != std::string::npos) {
      item += ":OPTIONAL";
    }
    std::string::size_type r = flags.find(" RENAME \"");
    if (r != std::string::npos) {
      // 9 is the length of the searched text with its opening quote, so the name runs from r + 9
      // to the next quote.
      item += ":RENAME=" + flags.substr(r + 9, flags.find('"', r + 9) - r - 9);
    }
    std::string names;
    for (std::string::size_type q = text.find('"', files); q < end;
         q = text.find('"', q + 1)) {
      std::string::size_type qe = text.find('"', q + 1);
      std::string path = text.substr(q + 1, qe - q - 1);
      names += names.empty() ? "" : ",";
      names += plsys::SystemTools::GetFilenameName(path);
      // Moves on to the closing quote, so that the loop looks for the next opening quote behind
      // it. Otherwise the text between two names would be read as a name.
      q = qe;
    }
    out += out.empty() ? "" : " ";
    out += item + ":" + names;
  }
  return out;
}

// The records of an export set: each target with the letters of its
// archive, runtime, library, framework, bundle and header rules.
std::string Exports(plGlobalGenerator* gg, const char* set)
{
  std::string out;
  plGlobalGenerator::ExportSet const* records = gg->GetExportSet(set);
  // The pointer can be null; the loop then does not run and the result is an empty string, the
  // value that cases without records expect.
  for (std::size_t i = 0; records && i < records->size(); ++i) {
    plTargetExport const& te = *(*records)[i];
    out += out.empty() ? "" : " ";
    out += te.Target->GetName();
    out += ":";
    out += te.ArchiveGenerator ? "A" : "";
    out += te.RuntimeGenerator ? "R" : "";
    out += te.LibraryGenerator ? "L" : "";
    out += te.FrameworkGenerator ? "F" : "";
    out += te.BundleGenerator ? "B" : "";
    out += te.HeaderGenerator ? "H" : "";
  }
  return out;
}

std::vector<std::string> Words(std::string const& text, char sep)
{
  std::vector<std::string> words;
  std::string::size_type p = 0;
  for (std::string::size_type q; (q = text.find(sep, p)) != std::string::npos;
       p = q + 1) {
    words.push_back(text.substr(p, q - p));
  }
  words.push_back(text.substr(p));
  return words;
}

// One target t and what installing it gives. Rules has the form that Statements writes and
// Exported the form that Exports writes; an empty string in either means that nothing was made.
struct KindCase
{
  const char* Name;
  const char* Variables; // set to 1 before the target is made
  plTarget::TargetType Type;
  const char* Properties; // name;value;...
  const char* Sections;
  const char* Rules;
  const char* Exported;
};

TEST_F(InstallCommandTest, RulesPerTargetKind)
{
  const plTarget::TargetType SHARED = plTarget::SHARED_LIBRARY;
  const plTarget::TargetType EXE = plTarget::EXECUTABLE;
  // With SOVERSION 1 and VERSION 1.2 a shared library has three names; NAMELINK_SKIP drops libt.so
  // and NAMELINK_ONLY keeps just that one, without an export record or header rule. An unversioned
  // library has no separate link, so NAMELINK_ONLY gives nothing, and a module ignores
  // NAMELINK_SKIP. Where WIN32, CYGWIN or MINGW is set, ARCHIVE covers the optional import library
  // t.lib and RUNTIME the shared library itself. A framework gets no header or resource rules of
  // its own. RENAME n touches the file rules but not libt.a.
  std::vector<KindCase> cases = {
    { "static", "", plTarget::STATIC_LIBRARY, "", "ARCHIVE DESTINATION a",
      "a:STATIC_LIBRARY:libt.a", "t:A" },
    { "shared", "", SHARED, "VERSION;1.2;SOVERSION;1",
      "DESTINATION d LIBRARY DESTINATION l",
      "l:SHARED_LIBRARY:libt.so.1.2,libt.so.1,libt.so", "t:L" },
    { "shared without name link", "", SHARED, "VERSION;1.2;SOVERSION;1",
      "LIBRARY DESTINATION l NAMELINK_SKIP",
      "l:SHARED_LIBRARY:libt.so.1.2,libt.so.1", "t:L" },
    { "shared name link only", "", SHARED,
      "VERSION;1.2;SOVERSION;1;PUBLIC_HEADER;h.h",
      "LIBRARY DESTINATION l NAMELINK_ONLY PUBLIC_HEADER DESTINATION i",
      "l:SHARED_LIBRARY:libt.so", "" },
    { "unversioned name link only", "", SHARED, "",
      "LIBRARY DESTINATION l NAMELINK_ONLY", "", "" },
    { "module", "", plTarget::MODULE_LIBRARY, "",
      "LIBRARY DESTINATION m NAMELINK_SKIP", "m:MODULE:libt.so", "t:L" },
    { "executable", "", EXE, "ENABLE_EXPORTS;1",
      "RUNTIME DESTINATION b ARCHIVE DESTINATION a", "b:EXECUTABLE:t", "t:R" },
    { "DLL runtime only", "WIN32", SHARED, "", "RUNTIME DESTINATION b",
      "b:SHARED_LIBRARY:libt.so", "t:R" },
    { "DLL archive only", "WIN32", SHARED, "", "ARCHIVE DESTINATION a",
      "a:STATIC_LIBRARY:OPTIONAL:t.lib", "t:A" },
    { "DLL generic destination", "CYGWIN", SHARED, "", "DESTINATION d",
      "d:STATIC_LIBRARY:OPTIONAL:t.lib d:SHARED_LIBRARY:libt.so", "t:AR" },
    { "DLL name link only", "MINGW", SHARED, "PUBLIC_HEADER;h.h",
      "DESTINATION d LIBRARY NAMELINK_ONLY PUBLIC_HEADER DESTINATION i", "",
      "" },
    { "DLL module name link only", "WIN32", plTarget::MODULE_LIBRARY, "",
      "LIBRARY DESTINATION d NAMELINK_ONLY", "", "" },
    { "DLL executable with exports", "WIN32", EXE, "ENABLE_EXPORTS;1",
      "RUNTIME DESTINATION b ARCHIVE DESTINATION a",
      "a:STATIC_LIBRARY:OPTIONAL:t.lib b:EXECUTABLE:t", "t:AR" },
    { "DLL executable without archive", "WIN32", EXE, "ENABLE_EXPORTS;1",
      "RUNTIME DESTINATION b", "b:EXECUTABLE:t", "t:R" },
    { "framework", "APPLE", SHARED,
      "FRAMEWORK;1;PUBLIC_HEADER;h.h;RESOURCE;r.txt",
      "FRAMEWORK DESTINATION f PUBLIC_HEADER DESTINATION i RESOURCE "
      "DESTINATION r",
      "f:DIRECTORY:t.framework", "t:F" },
    { "bundle", "APPLE", EXE, "MACOSX_BUNDLE;1", "BUNDLE DESTINATION a",
      "a:DIRECTORY:t.app", "t:B" },
    { "headers and resources", "", plTarget::STATIC_LIBRARY,
      "PRIVATE_HEADER;p.h;PUBLIC_HEADER;/abs/h.h;RESOURCE;r.txt",
      "DESTINATION d RENAME n PUBLIC_HEADER DESTINATION i",
      "d:STATIC_LIBRARY:libt.a d:FILE:RENAME=n:p.h i:FILE:RENAME=n:h.h "
      "d:FILE:RENAME=n:r.txt",
      "t:AH" },
  };
  for (KindCase const& c : cases) {
    // Each case needs a fresh makefile, since a target t and platform variables of the case before
    // would still be there. The pair stays balanced with the SetUp before and the TearDown after
    // the test body.
    this->TearDown();
    this->SetUp();
    this->MF->AddDefinition("PLIMO_IMPORT_LIBRARY_SUFFIX", ".lib");
    std::vector<std::string> vars;
    plSystemTools::ExpandListArgument(c.Variables, vars);
    for (std::string const& v : vars) {
      this->MF->AddDefinition(v.c_str(), "1");
    }
    std::vector<std::string> srcs;
    // The comma expression makes the library first and then looks it up by name, which gives both
    // branches a plTarget pointer.
    plTarget* target = c.Type == EXE
      ? this->MF->AddExecutable("t", srcs)
      : (this->MF->AddLibrary("t", c.Type, srcs), this->MF->FindTarget("t"));
    target->SetProperty("LINKER_LANGUAGE", "C");
    std::vector<std::string> props;
    plSystemTools::ExpandListArgument(c.Properties, props);
    // Names and values alternate, so the step is 2. The test on i + 1 leaves the loop at once for
    // an empty list and skips a name without a value.
    for (std::size_t i = 0; i + 1 < props.size(); i += 2) {
      target->SetProperty(props[i].c_str(), props[i + 1].c_str());
    }
    this->Run(std::string("install(TARGETS t EXPORT set ") + c.Sections +
              ")\n");
    EXPECT_EQ(this->Reported(), "") << c.Name;
    EXPECT_EQ(Statements(this->Text()), c.Rules) << c.Name;
    EXPECT_EQ(Exports(this->GG, "set"), c.Exported) << c.Name;
  }
}

TEST_F(InstallCommandTest, ComponentsOfTheKindsThatInstall)
{
  // sh has no component in its LIBRARY group and takes base from the general part, while st and
  // exe have their own. No target here is a framework, so the component named never is not
  // recorded.
  this->Run("install(TARGETS st sh exe EXPORT e COMPONENT base "
            "ARCHIVE DESTINATION a COMPONENT dev "
            "LIBRARY DESTINATION l "
            "RUNTIME DESTINATION b COMPONENT run "
            "FRAMEWORK DESTINATION f COMPONENT never)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Components(),
            std::set<std::string>({ "base", "dev", "run" }));
  EXPECT_EQ(Exports(this->GG, "e"), "st:A sh:L exe:R");
  // A target named twice gets its rules twice.
  std::size_t before = this->Rules();
  this->Run("install(TARGETS st st DESTINATION x)\n");
  EXPECT_EQ(this->Rules(), before + 2);
}

TEST_F(InstallCommandTest, HeaderFilesWithoutDestinationWarn)
{
  plTarget* st = this->MF->FindTarget("st");
  st->SetProperty("PUBLIC_HEADER", "h.h");
  // Header files with no place to go are only a warning, and the archive rule is added anyway.
  this->Run("install(TARGETS st ARCHIVE DESTINATION lib)\n");
  EXPECT_EQ(this->Rules(), 1u);
  EXPECT_EQ(this->Reported(), "INSTALL TARGETS - target st has PUBLIC_HEADER "
                              "files but no PUBLIC_HEADER DESTINATION.|");
  EXPECT_EQ(this->Titles, std::vector<std::string>({ "Warning" }));

  st->SetProperty("PUBLIC_HEADER", "adir");
  // Error also checks the rule count: the bad header keeps the archive rule of st from being added
  // as well.
  EXPECT_EQ(this->Error("install(TARGETS st DESTINATION lib "
                        "PUBLIC_HEADER DESTINATION inc)"),
            "install PUBLIC_HEADER given directory \"adir\" to install.|");
}

TEST_F(InstallCommandTest, BundleFallsBackToRuntimeByPolicy)
{
  struct Case
  {
    plPolicies::PolicyStatus Status;
    const char* Rules;
    bool Warning;
    const char* Error;
  };
  // OLD and WARN install the bundle to the RUNTIME destination b, WARN with a message. NEW demands
  // a BUNDLE DESTINATION, and the two REQUIRED states fail with a message that names the policy.
  std::vector<Case> cases = {
    { plPolicies::OLD, "b:DIRECTORY:t.app", false, nullptr },
    { plPolicies::WARN, "b:DIRECTORY:t.app", true, nullptr },
    { plPolicies::NEW, "", false,
      "install TARGETS given no BUNDLE DESTINATION for MACOSX_BUNDLE "
      "executable target \"t\"." },
    { plPolicies::REQUIRED_IF_USED, "", false, "PLP0006" },
    { plPolicies::REQUIRED_ALWAYS, "", false, "PLP0006" },
  };
  for (Case const& c : cases) {
    this->TearDown();
    this->SetUp();
    this->MF->AddDefinition("APPLE", "1");
    std::vector<std::string> srcs;
    this->MF->AddExecutable("t", srcs)->SetProperty("MACOSX_BUNDLE", "1");
    this->MF->SetPolicy(plPolicies::PLP0006, c.Status);
    this->Run("install(TARGETS t RUNTIME DESTINATION b COMPONENT bundle)\n");
    EXPECT_EQ(Statements(this->Text()), c.Rules) << c.Status;
    std::string reported = Flat(this->Reported());
    if (c.Error) {
      EXPECT_NE(reported.find(c.Error), std::string::npos) << reported;
      // A required policy fails the call with no text of its own.
      EXPECT_EQ(reported.find("unknown error"), std::string::npos);
    } else {
      EXPECT_EQ(reported.find("PLP0006") != std::string::npos, c.Warning)
        << reported;
      // The rule has the runtime group's component; the bundle group's is
      // the one recorded.
      EXPECT_NE(this->Text().find("STREQUAL \"bundle\""), std::string::npos);
      EXPECT_EQ(this->Components(),
                std::set<std::string>({ "Unspecified" }));
    }
  }
}

TEST_F(InstallCommandTest, CheckPLP0006)
{
  plInstallCommand install;
  install.SetMakefile(this->MF);
  struct Case
  {
    plPolicies::PolicyStatus Status;
    bool Result;
    bool Failure;
    std::size_t Messages;
  };
  // NEW refuses without setting failure and without a message, so the caller can report the
  // missing destination itself. The REQUIRED states set failure and issue their own message, and
  // the caller adds no more.
  std::vector<Case> cases = {
    { plPolicies::OLD, true, false, 0 },
    { plPolicies::WARN, true, false, 1 },
    { plPolicies::NEW, false, false, 0 },
    { plPolicies::REQUIRED_IF_USED, false, true, 1 },
    { plPolicies::REQUIRED_ALWAYS, false, true, 1 },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    this->MF->SetPolicy(plPolicies::PLP0006, c.Status);
    bool failure = false;
    EXPECT_EQ(install.CheckPLP0006(failure), c.Result) << c.Status;
    EXPECT_EQ(failure, c.Failure) << c.Status;
    EXPECT_EQ(this->Messages.size(), c.Messages) << c.Status;
  }
}

TEST_F(InstallCommandTest, ErrorsOfTheOlderCommands)
{
  // One argument is too few for each of them, and the count is checked before the install target
  // is enabled; the failing install() calls tested earlier leave it enabled.
  this->ExpectErrors(
    {
      { "install_files(/include)",
        "install_files called with incorrect number of arguments" },
      { "install_programs(/bin)",
        "install_programs called with incorrect number of arguments" },
      { "install_targets(/lib)",
        "install_targets called with incorrect number of arguments" },
    });
  EXPECT_FALSE(this->GG->GetInstallTargetEnabled());
  EXPECT_TRUE(this->Components().empty());

  // Targets named before the failure stay recorded.
  EXPECT_EQ(this->Error("install_targets(/lib st RUNTIME_DIRECTORY)"),
            "install_targets called with RUNTIME_DIRECTORY but no actual "
            "directory|");
  EXPECT_EQ(this->Error("install_targets(/lib sh nosuch)"),
            "install_targets Cannot find target: \"nosuch\" to install.|");
  EXPECT_STREQ(this->MF->FindTarget("st")->GetInstallPath(), "/lib");
  EXPECT_STREQ(this->MF->FindTarget("sh")->GetInstallPath(), "/lib");
  EXPECT_TRUE(this->GG->GetInstallTargetEnabled());
  EXPECT_TRUE(this->Components().empty());
}

TEST_F(InstallCommandTest, InstallTargetsRecordsDestinations)
{
  // RUNTIME_DIRECTORY applies to the targets after it until the next one. sh and exe get /sbin,
  // mod gets /x, and st, named first without a runtime directory and again at the end, finishes
  // with /x. In the second call exe is the value of RUNTIME_DIRECTORY and not a target, so its
  // paths stay.
  this->Run("install_targets(/lib st RUNTIME_DIRECTORY /sbin sh exe "
            "RUNTIME_DIRECTORY /x mod st)\n"
            "install_targets(/usr RUNTIME_DIRECTORY exe)\n");
  EXPECT_EQ(this->Reported(), "");
  std::string got;
  for (const char* name : { "st", "sh", "exe", "mod" }) {
    plTarget* t = this->MF->FindTarget(name);
    got += std::string("[") + name + " " + t->GetInstallPath() + " " +
      t->GetRuntimeInstallPath() + (t->GetHaveInstallRule() ? " marked" : "") +
      "]";
  }
  EXPECT_EQ(got, "[st /lib /x marked][sh /lib /sbin marked]"
                 "[exe /lib /sbin marked][mod /lib /x marked]");
  // This command only records paths and marks on the targets; it adds no generator.
  EXPECT_EQ(this->Rules(), 0u);
  EXPECT_EQ(this->Components(), std::set<std::string>({ "Unspecified" }));
}

TEST_F(InstallCommandTest, OlderFileCommandsResolveInTheFinalPass)
{
  plsys::SystemTools::MakeDirectory((this->Dir + "/build/sub").c_str());
  plsys::SystemTools::MakeDirectory((this->Dir + "/sub").c_str());
  // run_sh and prerun.sh.in are there because the expression run.sh is not anchored and its dot
  // fits any character, so they match too.
  for (const char* f : { "a.h", "c.h", "run.sh", "run_sh", "prerun.sh.in",
                         "x.tar.h", "hh" }) {
    this->Write(f, "");
  }
  this->Write("build/c.h", "");
  this->Write("sub/b.h", "");
  // In the first call .h replaces the last extension of each name: a.cxx gives a.h, c gives c.h
  // and x.tar.gz gives x.tar.h. The expression in the last call also fits names that begin with a
  // dot, to bring in the directory entries that must be dropped. The destination / becomes ".",
  // and /include loses its leading slash.
  this->Run("install_files(/include .h a.cxx sub/b.cpp c x.tar.gz)\n"
            "install_files(include FILES a.h /abs/n.h)\n"
            "install_files(/ FILES)\n"
            "install_programs(/usr/share/scripts run.sh)\n"
            "install_programs(bin FILES run.sh gen.sh)\n"
            "install_files(/doc ^hh$|^\\\\.)\n");
  EXPECT_EQ(this->Reported(), "");
  // The FILES forms add their rules at once.
  EXPECT_EQ(Statements(this->Text()), "include:FILE:a.h,n.h .:FILE:");
  // Taken after the FILES rules, so the text read below holds just what the final pass adds.
  std::size_t before = this->Rules();
  this->MF->FinalPass();
  std::string text = this->Text(before);
  std::vector<std::string> parts = Words(Statements(text), ' ');
  ASSERT_EQ(parts.size(), 4u) << text;
  EXPECT_EQ(parts[0], "include:FILE:a.h,b.h,c.h,x.tar.h");
  // The regular expression finds names in listing order.
  std::string const prefix = "usr/share/scripts:PROGRAM:";
  ASSERT_EQ(parts[1].compare(0, prefix.size(), prefix), 0) << parts[1];
  std::vector<std::string> names = Words(parts[1].substr(prefix.size()), ',');
  // Compared as sets, because a directory listing has no fixed order.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            std::set<std::string>({ "run.sh", "run_sh", "prerun.sh.in" }));
  // The FILES form of install_programs shows up only here, after the final pass. No file gen.sh
  // exists in either tree, and it is still listed, under its build-tree path.
  EXPECT_EQ(parts[2], "bin:PROGRAM:run.sh,gen.sh");
  // "." and ".." are not installed.
  EXPECT_EQ(parts[3], "doc:FILE:hh");
  // The build tree wins, then the source tree, else the build-tree path.
  EXPECT_NE(text.find("\"<DIR>/build/c.h\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"<DIR>/sub/b.h\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"<DIR>/build/gen.sh\""), std::string::npos) << text;
}
} // namespace

namespace {

TEST_F(InstallCommandTest, CommandObjectsOfTheFamily)
{
  struct Row
  {
    const char* Name;
    const char* Class;
    const char* Terse;
    bool Discouraged;
    const char* Opening;
  };
  const char* const superceded = "This command has been superceded by the "
                                 "install command.  It is provided for "
                                 "compatibility with older Plimo code.";
  Row const rows[] = {
    { "install", "plInstallCommand", "Specify rules to run at install time.",
      false, "This command generates installation rules for a project." },
    { "install_files", "plInstallFilesCommand",
      "Deprecated.  Use the install(FILES ) command instead.", true,
      superceded },
    { "install_targets", "plInstallTargetsCommand",
      "Deprecated. Use the install(TARGETS )  command instead.", true,
      superceded },
    { "install_programs", "plInstallProgramsCommand",
      "Deprecated. Use the install(PROGRAMS ) command instead.", true,
      superceded },
  };
  for (Row const& r : rows) {
    std::unique_ptr<plCommand> c(this->Plimo->GetCommand(r.Name)->Clone());
    EXPECT_STREQ(c->GetName(), r.Name);
    EXPECT_STREQ(c->GetNameOfClass(), r.Class);
    EXPECT_STREQ(c->GetTerseDocumentation(), r.Terse) << r.Name;
    EXPECT_EQ(c->IsDiscouraged(), r.Discouraged) << r.Name;
    EXPECT_FALSE(c->IsScriptable()) << r.Name;
    EXPECT_TRUE(c->IsA(r.Class) && c->IsA("plCommand") && c->IsA("plObject"))
      << r.Name;
    EXPECT_FALSE(c->IsA("plcommand")) << r.Name;
    for (Row const& other : rows) {
      // True just for the row itself, so IsA must not take a sibling command for its own class.
      EXPECT_EQ(c->IsA(other.Class), &other == &r) << r.Name;
    }
    std::string full = c->GetFullDocumentation();
    EXPECT_EQ(full.compare(0, strlen(r.Opening), r.Opening), 0) << full;
  }

  // Which calls stay for the final pass; a clone starts with nothing of
  // the call its prototype ran.
  auto afterCall = [this](const char* name,
                          std::vector<std::string> const& args) {
    std::unique_ptr<plCommand> c(this->Plimo->GetCommand(name)->Clone());
    // The makefile has to be set before InitialPass works on it. The result is not checked:
    // install_programs with the single argument /bin fails and is asked for HasFinalPass all the
    // same.
    c->SetMakefile(this->MF);
    plExecutionStatus status;
    c->InitialPass(args, status);
    return c;
  };
  EXPECT_FALSE(afterCall("install", { "FILES", "afile", "DESTINATION", "d" })
                 ->HasFinalPass());
  EXPECT_FALSE(afterCall("install_targets", { "/lib", "st" })->HasFinalPass());
  std::unique_ptr<plCommand> files =
    afterCall("install_files", { "/include", "FILES", "a.h" });
  EXPECT_FALSE(files->HasFinalPass());
  // The object ran the FILES form and no longer wants a final pass, yet its clone does: that state
  // is not copied.
  EXPECT_TRUE(std::unique_ptr<plCommand>(files->Clone())->HasFinalPass());
  EXPECT_TRUE(afterCall("install_files", { "/include", ".h" })->HasFinalPass());
  EXPECT_TRUE(afterCall("install_programs", { "/bin" })->HasFinalPass());
}

} // namespace
