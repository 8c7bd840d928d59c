// build_name(): system, release and compiler in one cache entry.
#include "MakefileTestCommand.h"

#include "Commands/plBuildNameCommand.h"

#include "ostra/SystemTools.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

// Runs build_name() against a fake uname, so the results do not depend on the host. Text sent to
// the stdout callback is gathered in Stdout, which lets a test tell whether uname ran.
class BuildNameCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plBuildNameCommand);
    plSystemTools::SetStdoutCallback(&BuildNameCommandTest::Out, this);
    // A fake uname comes first along PATH.
    const char* path = getenv("PATH");
    this->OldPath = path ? path : "";
    std::string uname =
      this->Write("uname", "#!/bin/sh\necho SunOS node 5.10 Generic i86pc\n");
    // The script needs its execute bit, or the search along PATH would pass over it and find the
    // real uname.
    chmod(uname.c_str(), 0755);
    setenv("PATH", (this->Dir + ":" + this->OldPath).c_str(), 1);
  }
  void TearDown() override
  {
    // PATH and the callback are process-wide and outlive the fixture. The callback also carries a
    // pointer to this object, which would dangle in later tests.
    setenv("PATH", this->OldPath.c_str(), 1);
    plSystemTools::SetStdoutCallback(nullptr);
    MakefileTest::TearDown();
  }

  // A static function, as a plain callback has no object; the fixture comes back through data. The
  // length is used, so text need not end in a null.
  static void Out(const char* text, int length, void* data)
  {
    static_cast<BuildNameCommandTest*>(data)->Stdout.append(text, length);
  }

  std::string Cached(const char* name)
  {
    plCacheManager::CacheIterator it =
      this->Plimo->GetCacheManager()->GetCacheIterator(name);
    return it.IsAtEnd() ? "<none>" : it.GetValue();
  }

  std::string OldPath;
  std::string Stdout;
};

TEST_F(BuildNameCommandTest, ClassAndNames)
{
  plBuildNameCommand c;
  EXPECT_STREQ(c.GetName(), "build_name");
  EXPECT_TRUE(c.IsA("plBuildNameCommand"));
  EXPECT_TRUE(c.IsA("plObject"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_TRUE(c.IsDiscouraged());
  EXPECT_STREQ(c.GetTerseDocumentation(),
               "Deprecated.  Use ${PLIMO_SYSTEM} and ${PLIMO_CXX_COMPILER} "
               "instead.");
}

TEST_F(BuildNameCommandTest, SystemReleaseAndCompiler)
{
  // The value "0" still selects the uname path: it matters that UNIX is defined, not whether it is
  // true.
  this->MF->AddDefinition("UNIX", "0");
  this->MF->AddDefinition("PLIMO_CXX_COMPILER", "/opt/cc/bin/CC");
  ASSERT_TRUE(this->RunScript("t.plimo", "build_name(B extra)\n"));
  // The first and third words of the uname line are joined with the last path component of the
  // compiler. The second argument, extra, leaves the result unchanged.
  EXPECT_EQ(this->Cached("B"), "SunOS-5.10-CC");
  EXPECT_STREQ(this->Plimo->GetCacheManager()
                 ->GetCacheIterator("B")
                 .GetProperty("HELPSTRING"),
               "Name of build.");
  // The output of uname is shown while it runs.
  EXPECT_EQ(this->Stdout, "SunOS node 5.10 Generic i86pc\n");
}

TEST_F(BuildNameCommandTest, WithoutUnixOrCompiler)
{
  this->MF->RemoveDefinition("UNIX");
  this->MF->AddDefinition("PLIMO_CXX_COMPILER", "/opt/cc/bin/CC");
  ASSERT_TRUE(this->RunScript("t.plimo", "build_name(B)\n"));
  EXPECT_EQ(this->Cached("B"), "WinNT-CC");
  this->MF->RemoveDefinition("PLIMO_CXX_COMPILER");
  ASSERT_TRUE(this->RunScript("t.plimo", "build_name(C)\n"));
  // Without a compiler the name keeps its trailing dash. The empty Stdout below shows that uname
  // was not run for either call.
  EXPECT_EQ(this->Cached("C"), "WinNT-");
  EXPECT_EQ(this->Stdout, "");
}

TEST_F(BuildNameCommandTest, ExistingValueIsOnlyCleaned)
{
  this->MF->AddDefinition("UNIX", "1");
  this->MF->AddDefinition("DIRTY", "a/b(c)");
  this->MF->AddDefinition("CLEAN", "plain");
  ASSERT_TRUE(this->RunScript("t.plimo", "build_name(DIRTY)\n"
                                         "build_name(CLEAN)\n"));
  // The slash and both parentheses each become an underscore. CLEAN has nothing to replace, so no
  // cache entry is made for it.
  EXPECT_EQ(this->Cached("DIRTY"), "a_b_c_");
  EXPECT_EQ(this->Cached("CLEAN"), "<none>");
  EXPECT_EQ(this->Stdout, "");
}

TEST_F(BuildNameCommandTest, NoArguments)
{
  // The outcome is judged by the reported message, so the result of RunScript is not checked.
  this->RunScript("t.plimo", "build_name()\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (build_name):\n"
            "  build_name called with incorrect number of arguments\n\n");
}

} // namespace
