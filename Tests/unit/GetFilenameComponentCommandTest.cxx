// get_filename_component(): the components of file names, programs of
// command lines, and the cache form.
#include "MakefileTestCommand.h"

#include "Commands/plGetFilenameComponentCommand.h"

#include "ostra/SystemTools.h"

#include <unistd.h>

namespace {

// Runs the command from script text instead of calling it directly, so its arguments reach it the
// way a project file would deliver them. Results are read back from the definitions in MF, errors
// from Messages.
class GetFilenameComponentCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    // The base goes first because the next line already uses Plimo.
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plGetFilenameComponentCommand);
  }

  // Maps a null definition to "<undefined>", which keeps a variable that was not set apart from
  // one set to the empty string. The Program test relies on this: N is "" while NA is
  // "<undefined>".
  std::string Var(const char* name)
  {
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "<undefined>";
  }

  // The component of the name, or "<undefined>".
  std::string Component(std::string const& name, const char* component)
  {
    // Drops the result of the previous case, so a call that sets nothing shows up as "<undefined>"
    // and cannot pass with a stale value.
    this->MF->RemoveDefinition("R");
    // The name travels through a variable, which keeps its backslashes and brackets out of the
    // text that is parsed as script.
    this->MF->AddDefinition("IN", name.c_str());
    this->RunScript("t.plimo", std::string("get_filename_component(R "
                                           "\"${IN}\" ") +
                                 component + ")\n");
    return this->Var("R");
  }
};

TEST_F(GetFilenameComponentCommandTest, ClassAndNames)
{
  plGetFilenameComponentCommand c;
  EXPECT_STREQ(c.GetName(), "get_filename_component");
  EXPECT_TRUE(c.IsA("plGetFilenameComponentCommand"));
  EXPECT_TRUE(c.IsA("plCommand"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_FALSE(c.IsDiscouraged());
}

TEST_F(GetFilenameComponentCommandTest, Components)
{
  struct Case
  {
    const char* Name;
    const char* Component;
    std::string Result;
  };
  // An extension starts at the first dot: c.tar.gz splits into "c" and ".tar.gz", and .profile is
  // all extension, with an empty NAME_WE. PATH keeps the root of "/x", turns backslashes into
  // slashes and folds doubled ones. ABSOLUTE and REALPATH accept paths that do not exist. The
  // bracketed registry key is replaced by "/registry", whose "/lib" PATH then cuts off.
  Case const cases[] = {
    { "/a/b/c.tar.gz", "PATH", "/a/b" },
    { "/a/b/c.tar.gz", "NAME", "c.tar.gz" },
    { "/a/b/c.tar.gz", "EXT", ".tar.gz" },
    { "/a/b/c.tar.gz", "NAME_WE", "c" },
    { "plain.c", "PATH", "" },
    { "/x", "PATH", "/" },
    { "/home/u/.profile", "EXT", ".profile" },
    { "/home/u/.profile", "NAME_WE", "" },
    { "noext", "EXT", "" },
    { "a\\b//c/d.txt", "PATH", "a/b/c" },
    { "a//b/d.txt", "NAME", "d.txt" },
    { "sub/../x.c", "ABSOLUTE", this->Dir + "/x.c" },
    { "/p/./q/../r", "ABSOLUTE", "/p/r" },
    { "missing/f.c", "REALPATH",
      plsys::SystemTools::GetRealPath(this->Dir.c_str()) + "/missing/f.c" },
    { "[HKEY_LOCAL_MACHINE\\Software\\X;Path]/lib", "PATH", "/registry" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Component(c.Name, c.Component), c.Result)
      << c.Name << " " << c.Component;
  }
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(GetFilenameComponentCommandTest, RealPathFollowsLinks)
{
  std::string target = this->Write("target.c", "");
  ASSERT_EQ(symlink(target.c_str(), (this->Dir + "/link.c").c_str()), 0);
  // Compared with the resolved target, because the temporary directory may itself be reached
  // through a link.
  EXPECT_EQ(this->Component("link.c", "REALPATH"),
            plsys::SystemTools::GetRealPath(target.c_str()));
  // ABSOLUTE completes the path but leaves the link unresolved.
  EXPECT_EQ(this->Component("link.c", "ABSOLUTE"), this->Dir + "/link.c");
}

TEST_F(GetFilenameComponentCommandTest, Program)
{
  // Where sh lives depends on the machine, so the expected path for the bare "sh -e" is looked up
  // here.
  std::string sh = plsys::SystemTools::FindProgram("sh");
  ASSERT_FALSE(sh.empty());
  // Given a value beforehand to show that a command line without arguments leaves the PROGRAM_ARGS
  // variable as it was, neither cleared nor removed.
  this->MF->AddDefinition("KEEP", "old");
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "get_filename_component(P \"/bin/sh -c 'x y'\" PROGRAM "
    "PROGRAM_ARGS A)\n"
    "get_filename_component(Q \"sh -e\" PROGRAM)\n"
    "get_filename_component(N \"/no/such -c\" PROGRAM PROGRAM_ARGS NA)\n"
    "get_filename_component(W /bin/sh PROGRAM PROGRAM_ARGS KEEP)\n"));
  EXPECT_EQ(this->Var("P"), "/bin/sh");
  // The arguments come back verbatim, with the leading blank and the quotes.
  EXPECT_EQ(this->Var("A"), " -c 'x y'");
  EXPECT_EQ(this->Var("Q"), sh);
  // A program that is not found still sets the result, to empty, but leaves the arguments variable
  // untouched.
  EXPECT_EQ(this->Var("N"), "");
  EXPECT_EQ(this->Var("NA"), "<undefined>");
  EXPECT_EQ(this->Var("W"), "/bin/sh");
  EXPECT_EQ(this->Var("KEEP"), "old");
}

TEST_F(GetFilenameComponentCommandTest, CacheForm)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  // An existing value ends the cache form before the component is looked at, so "bogus" raises no
  // error here, though it does in the Errors test, where R has no value.
  this->MF->AddDefinition("HAVE", "kept");
  // A value ending in -NOTFOUND counts as not yet computed, so the call replaces it.
  cache->AddCacheEntry("NF", "x-NOTFOUND", "doc", plCacheManager::STRING);
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "get_filename_component(HAVE /a/b bogus CACHE)\n"
    "get_filename_component(NF /a/b/c PATH CACHE)\n"
    "get_filename_component(NEW /a/b/c NAME CACHE)\n"
    "get_filename_component(FIFTH /a/b/c NAME CACHE extra)\n"));
  EXPECT_EQ(this->Var("HAVE"), "kept");

  plCacheManager::CacheIterator nf = cache->GetCacheIterator("NF");
  ASSERT_FALSE(nf.IsAtEnd());
  EXPECT_STREQ(nf.GetValue(), "/a/b");
  // The entry type follows the component: PATH is stored as FILEPATH, even over the earlier
  // STRING, and NAME as STRING.
  EXPECT_EQ(nf.GetType(), plCacheManager::FILEPATH);
  plCacheManager::CacheIterator created = cache->GetCacheIterator("NEW");
  ASSERT_FALSE(created.IsAtEnd());
  EXPECT_STREQ(created.GetValue(), "c");
  EXPECT_EQ(created.GetType(), plCacheManager::STRING);

  // With a further argument after it, CACHE has no effect and the result becomes an ordinary
  // definition.
  EXPECT_TRUE(cache->GetCacheIterator("FIFTH").IsAtEnd());
  EXPECT_EQ(this->Var("FIFTH"), "c");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(GetFilenameComponentCommandTest, Errors)
{
  struct Case
  {
    const char* Call;
    const char* Error;
  };
  // Component names are case sensitive, so "path" is unknown although PATH is valid.
  Case const cases[] = {
    { "get_filename_component(R /a)",
      "called with incorrect number of arguments" },
    { "get_filename_component(R /a path)", "unknown component path" },
    { "get_filename_component(R /a bogus CACHE)", "unknown component bogus" },
  };
  for (Case const& c : cases) {
    // Each case expects exactly one message, at index 0, so those of the case before must go.
    this->Messages.clear();
    this->RunScript("t.plimo", std::string(c.Call) + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0],
              std::string("Plimo Error at t.plimo:1 "
                          "(get_filename_component):\n"
                          "  get_filename_component ") +
                c.Error + "\n\n");
    EXPECT_EQ(this->Var("R"), "<undefined>");
  }
}

} // namespace
