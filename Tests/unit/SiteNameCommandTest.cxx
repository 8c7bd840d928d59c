// site_name(): the host name from HOSTNAME or the hostname program, stored
// once in the cache.
#include "MakefileTestCommand.h"

#include "Commands/plSiteNameCommand.h"

#include "ostra/SystemTools.h"

#include <sys/stat.h>

namespace {

// Checks how site_name() finds a host name, by pointing HOSTNAME at small shell scripts and
// reading the cache entry that results. SetUp registers the command and redirects standard output
// into Stdout, so a test can tell whether the output of the program leaked through. Script writes
// the programs into the test directory, and Cached reads the stored name. An existing value stops
// the search, so a test that wants a new one must remove the entry first.
class SiteNameCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plSiteNameCommand);
    plSystemTools::SetStdoutCallback(&SiteNameCommandTest::Out, this);
  }
  void TearDown() override
  {
    // The callback holds a pointer to this fixture, which is destroyed after TearDown, so it must
    // be taken away here.
    plSystemTools::SetStdoutCallback(nullptr);
    MakefileTest::TearDown();
  }

  // A static function, because the callback is a plain function pointer; the object comes back
  // through data. The length is passed to append, so the text need not end in a null character.
  static void Out(const char* text, int length, void* data)
  {
    static_cast<SiteNameCommandTest*>(data)->Stdout.append(text, length);
  }

  // The cache value of the entry, or "<none>".
  std::string Cached(const char* name)
  {
    plCacheManager::CacheIterator it =
      this->Plimo->GetCacheManager()->GetCacheIterator(name);
    return it.IsAtEnd() ? "<none>" : it.GetValue();
  }

  std::string Script(const char* name, const char* body)
  {
    std::string path = this->Write(name, std::string("#!/bin/sh\n") + body);
    // The file must be executable, as it is started by its path and the first line names the
    // shell.
    chmod(path.c_str(), 0755);
    return path;
  }

  std::string Stdout;
};

TEST_F(SiteNameCommandTest, ClassAndNames)
{
  plSiteNameCommand c;
  EXPECT_STREQ(c.GetName(), "site_name");
  EXPECT_TRUE(c.IsA("plSiteNameCommand"));
  EXPECT_TRUE(c.IsA("plCommand"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_FALSE(c.IsDiscouraged());
}

TEST_F(SiteNameCommandTest, FirstWordOfTheHostNameCommand)
{
  // HOSTNAME may carry arguments: "buildhost" arrives as $1 and the script prints "  buildhost",
  // then "more" on a second line. The leading blanks and everything after the first word must be
  // dropped.
  std::string prog = this->Script("host.sh", "printf '  %s\\nmore\\n' $1\n");
  this->MF->AddDefinition("HOSTNAME", (prog + " buildhost").c_str());
  ASSERT_TRUE(this->RunScript("t.plimo", "site_name(SITE)\n"));
  EXPECT_EQ(this->Cached("SITE"), "buildhost");
  plCacheManager::CacheIterator it =
    this->Plimo->GetCacheManager()->GetCacheIterator("SITE");
  EXPECT_EQ(it.GetType(), plCacheManager::STRING);
  EXPECT_STREQ(it.GetProperty("HELPSTRING"),
               "Name of the computer/site where compile is being run");
  EXPECT_EQ(this->Stdout, "");

  // A value already there is kept; the program does not run again.
  std::string marker = this->Dir + "/ran";
  // The second program would leave a marker file, so the missing file proves that it was not
  // started. EMPTY is defined but empty, which also counts as already there: it gets no cache
  // entry.
  std::string second = this->Script("again.sh", ("touch " + marker +
                                                 "\necho other\n")
                                                  .c_str());
  this->MF->AddDefinition("HOSTNAME", second.c_str());
  this->MF->AddDefinition("EMPTY", "");
  ASSERT_TRUE(this->RunScript("t.plimo", "site_name(SITE)\n"
                                         "site_name(EMPTY)\n"));
  EXPECT_EQ(this->Cached("SITE"), "buildhost");
  EXPECT_EQ(this->Cached("EMPTY"), "<none>");
  EXPECT_FALSE(plsys::SystemTools::FileExists(marker.c_str()));
}

TEST_F(SiteNameCommandTest, UnknownWhenNothingIsFound)
{
  std::string silent = this->Script("silent.sh", "exit 0\n");
  struct Case
  {
    std::string HostName;
  };
  Case const cases[] = { { "OFF" }, { "" }, { silent } };
  for (Case const& c : cases) {
    // Otherwise the "unknown" of the first case would be kept and the later cases would pass
    // without any search.
    this->Plimo->GetCacheManager()->RemoveCacheEntry("SITE");
    this->MF->AddDefinition("HOSTNAME", c.HostName.c_str());
    ASSERT_TRUE(this->RunScript("t.plimo", "site_name(SITE)\n"));
    EXPECT_EQ(this->Cached("SITE"), "unknown") << c.HostName;
  }
}

TEST_F(SiteNameCommandTest, DefaultProgram)
{
  ASSERT_TRUE(this->RunScript("t.plimo", "site_name(SITE)\n"));
  // HOSTNAME is not set by this test, and the answer depends on the machine, so the expected name
  // is worked out here in the same way. It stays "unknown" if the program is missing, fails or
  // prints nothing.
  std::string prog = plsys::SystemTools::FindProgram("hostname");
  std::string expected = "unknown";
  std::string output;
  if (!prog.empty() &&
      plSystemTools::RunSingleCommand(prog.c_str(), &output, nullptr,
                                      nullptr, false) &&
      !output.empty()) {
    // Without a blank or line end find_first_of returns npos, and substr then takes the whole
    // output.
    expected = output.substr(0, output.find_first_of(" \t\r\n"));
  }
  EXPECT_EQ(this->Cached("SITE"), expected);
}

TEST_F(SiteNameCommandTest, ArgumentCount)
{
  for (const char* call : { "site_name()", "site_name(A B)" }) {
    // Each call must produce its own single message, so the one from the previous call is dropped.
    this->Messages.clear();
    this->RunScript("t.plimo", std::string(call) + "\n");
    ASSERT_EQ(this->Messages.size(), 1u);
    EXPECT_EQ(this->Messages[0],
              "Plimo Error at t.plimo:1 (site_name):\n"
              "  site_name called with incorrect number of arguments\n\n");
  }
}

} // namespace
