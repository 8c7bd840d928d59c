// load_command() and plLoadedCommand with real plug-in modules, built by
// the tests from LoadCommandCommandTestModule.c.
#include "MakefileTestCommand.h"

#include "Driver/plDynamicLoader.h"
#include "Commands/plLoadCommandCommand.h"
#include "Commands/plLoadedCommand.h"

#include "ostra/SystemTools.h"

#include <csignal>
#include <cstdlib>

namespace {

// Builds real plug-in modules with g++ and checks how load_command() finds, opens and registers
// them, and how the commands they supply then behave. The suite setup compiles one C source into
// five variants in a temporary directory. Each test then runs short scripts through RunScript and
// reads the outcome from makefile variables, the captured Messages and a destruction counter
// inside the module. A module stays loaded between tests, so its counter carries over and can only
// be compared with an earlier reading. If the modules could not be built, the tests are skipped
// rather than failed.
class LoadCommandCommandTest : public MakefileTest
{
protected:
  // The modules are built once; the loader cache keeps them open for the
  // rest of the run anyway.
  static void SetUpTestSuite()
  {
    // mkdtemp replaces the six X characters in place, so the template has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/plimo-modules-XXXXXX";
    if (!mkdtemp(tmpl)) {
      return;
    }
    ModuleDir = tmpl;
    struct Variant
    {
      const char* Name;
      const char* Flags;
    };
    // Each name becomes both the command name and part of the file name, and the flag picks what
    // the init function leaves out or adds. HELLO is the full variant and the only one with a
    // final pass.
    Variant const variants[] = {
      { "HELLO", "-DWITH_FINAL" }, { "NOINIT", "-DNO_INIT" },
      { "UNDER", "-DUNDERSCORE_INIT" }, { "NONAME", "-DNO_NAME" },
      { "NOPASS", "-DNO_PASS" },
    };
    std::string source = PLIMO_TEST_SOURCE_DIR;
    for (Variant const& v : variants) {
      // The option "-x c" makes g++ compile the source as C, so the init function keeps its plain
      // symbol name. For HELLO the output is libplHELLO.so, which is the name load_command looks
      // for with the prefix and suffix defined in SetUp.
      std::string cmd = "g++ -x c -shared -fPIC -w -I" + source +
        "/../Source -DMODULE_NAME=" + v.Name + " " + v.Flags + " -o " +
        ModuleDir + "/libpl" + v.Name + ".so " + source +
        "/unit/LoadCommandCommandTestModule.c 2>/dev/null";
      // The first failing compile ends the setup with Built still false. ModuleDir is already set
      // by then, so the directory is still removed at the end.
      if (system(cmd.c_str()) != 0) {
        return;
      }
    }
    Built = true;
  }
  static void TearDownTestSuite()
  {
    // ModuleDir is empty only when no temporary directory could be made, and then there is nothing
    // to remove.
    if (!ModuleDir.empty()) {
      std::string cmd = "rm -rf '" + ModuleDir + "'";
      (void)system(cmd.c_str());
    }
  }

  void SetUp() override
  {
    MakefileTest::SetUp();
    if (!Built) {
      GTEST_SKIP() << "g++ could not build the test modules";
    }
    // The fixture adds load_command itself. Prefix and suffix turn HELLO into "libplHELLO.so", and
    // MODULES lets scripts name the build directory as ${MODULES}.
    this->Plimo->AddCommand(new plLoadCommandCommand);
    this->MF->AddDefinition("PLIMO_SHARED_MODULE_PREFIX", "lib");
    this->MF->AddDefinition("PLIMO_SHARED_MODULE_SUFFIX", ".so");
    this->MF->AddDefinition("MODULES", ModuleDir.c_str());
    const char* path = getenv("PATH");
    this->OldPath = path ? path : "";
  }
  void TearDown() override
  {
    setenv("PATH", this->OldPath.c_str(), 1);
    unsetenv("PLIMO_FILE_PATH");
    MakefileTest::TearDown();
  }

  // Gives an unset variable a visible text of its own, so a test can tell it from one set to an
  // empty value and no string is built from a null pointer.
  std::string Var(const char* name)
  {
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "<undefined>";
  }

  // A copy of a built module in a directory of the temporary tree.
  std::string CopyModule(const char* name, std::string const& dir)
  {
    // The returned path is spelled the way load_command should report it in
    // PLIMO_LOADED_COMMAND_<name>, so tests compare the two directly. The directory may be nested,
    // as in "pkgs/b/lib".
    std::string to = this->Dir + "/" + dir;
    plsys::SystemTools::MakeDirectory(to.c_str());
    to += std::string("/libpl") + name + ".so";
    std::string from = ModuleDir + "/libpl" + name + ".so";
    EXPECT_TRUE(plsys::SystemTools::CopyAFile(from.c_str(), to.c_str()));
    return to;
  }

  // Reads the counter that the module's Destructor callback increments, through the exported
  // function <name>Destructions. It gives the right count because opening a library that is
  // already loaded yields the same image with the same static data. A result of -1 means the
  // symbol was not found.
  static int Destructions(std::string const& path, const char* name)
  {
    typedef int (*Counter)();
    plsys::DynamicLoader::LibraryHandle lib =
      plDynamicLoader::OpenLibrary(path.c_str());
    std::string symbol = std::string(name) + "Destructions";
    Counter counter = reinterpret_cast<Counter>(
      plsys::DynamicLoader::GetSymbolAddress(lib, symbol.c_str()));
    return counter ? counter() : -1;
  }

  std::string ErrorOf(std::string const& call, std::string const& text)
  {
    return "Plimo Error at t.plimo:1 (" + call + "):\n  " + text + "\n\n";
  }

  std::string OldPath;
  static std::string ModuleDir;
  // Set only after all variants have compiled, so a test never runs with just some of the modules
  // present.
  static bool Built;
};

std::string LoadCommandCommandTest::ModuleDir;
bool LoadCommandCommandTest::Built = false;

TEST_F(LoadCommandCommandTest, ClassAndNames)
{
  plLoadCommandCommand c;
  EXPECT_STREQ(c.GetName(), "load_command");
  EXPECT_TRUE(c.IsA("plLoadCommandCommand"));
  EXPECT_TRUE(c.IsA("plObject"));
  EXPECT_FALSE(c.IsScriptable());
  EXPECT_FALSE(c.HasFinalPass());
  EXPECT_STREQ(c.GetTerseDocumentation(),
               "Load a command into a running Plimo.");

  plLoadedCommand loaded;
  EXPECT_STREQ(loaded.GetNameOfClass(), "plLoadedCommand");
  EXPECT_TRUE(loaded.IsA("plLoadedCommand"));
  EXPECT_TRUE(loaded.IsA("plCommand"));
  EXPECT_FALSE(loaded.IsScriptable());
  EXPECT_FALSE(loaded.HasFinalPass());
  // A record that no init function has filled already points to the API table but has no
  // InitialPass. The NOPASS module leaves the command in that second state after loading.
  EXPECT_EQ(loaded.GetRecord()->Api, &plStaticCAPI);
  EXPECT_EQ(loaded.GetRecord()->InitialPass, nullptr);
  EXPECT_STREQ(loaded.GetTerseDocumentation(),
               "LoadedCommand without any additional documentation");
}

TEST_F(LoadCommandCommandTest, LoadsAndRunsACommand)
{
  // The first line shows that load_command() without arguments is accepted silently. The later
  // calls use both HELLO and hello, so command lookup must ignore case.
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "load_command()\n"
                              "load_command(HELLO ${MODULES})\n"
                              "HELLO(set V x)\n"
                              "hello(size ab \"\" c)\n"
                              "hello(exec)\n"));
  EXPECT_EQ(this->Var("PLIMO_LOADED_COMMAND_HELLO"),
            ModuleDir + "/libplHELLO.so");
  EXPECT_EQ(this->Var("V"), "x");
  // The module stores the summed length of its arguments: 4 for "size", 2 for "ab", 0 for the
  // empty one and 1 for "c", which makes 7.
  EXPECT_EQ(this->Var("SIZE"), "7");
  // Here the module calls back into the interpreter and runs set() through the API, with "a;b"
  // passed on as one argument.
  EXPECT_EQ(this->Var("X"), "a;b");
  plCommand* proto = this->Plimo->GetCommand("hello");
  ASSERT_NE(proto, nullptr);
  EXPECT_STREQ(proto->GetName(), "HELLO");
  EXPECT_STREQ(proto->GetTerseDocumentation(), "A test command.");
  // The module supplies only a terse text, so the full documentation falls back to the default of
  // plLoadedCommand.
  EXPECT_STREQ(proto->GetFullDocumentation(),
               "LoadedCommand without any additional documentation");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(LoadCommandCommandTest, FailuresOfTheCommand)
{
  ASSERT_TRUE(this->RunScript("t.plimo", "load_command(HELLO ${MODULES})\n"));
  // Each call is a script of its own, so the failure of the first cannot keep the second from
  // running. "error" sets a text before returning 0, while "fail" returns 0 without one.
  for (const char* call : { "HELLO(error)", "HELLO(fail)" }) {
    this->RunScript("t.plimo", std::string(call) + "\n");
  }
  ASSERT_EQ(this->Messages.size(), 2u) << this->AllMessages();
  EXPECT_EQ(this->Messages[0], this->ErrorOf("HELLO", "HELLO went wrong"));
  // The next call starts without the earlier error text.
  EXPECT_EQ(this->Messages[1], this->ErrorOf("HELLO", "HELLO unknown error."));

  // The cast holds because load_command registered HELLO as a plLoadedCommand.
  plLoadedCommand* proto =
    static_cast<plLoadedCommand*>(this->Plimo->GetCommand("HELLO"));
  plStaticCAPI.plSetError(proto->GetRecord(), "kept by the prototype");
  std::unique_ptr<plCommand> clone(proto->Clone());
  // A clone must start without the prototype's error, or a call could report a text it did not
  // set. The name is compared as a pointer: both records share the string literal inside the
  // module.
  EXPECT_EQ(static_cast<plLoadedCommand*>(clone.get())->GetRecord()->Error,
            nullptr);
  EXPECT_EQ(static_cast<plLoadedCommand*>(clone.get())->GetRecord()->Name,
            proto->GetRecord()->Name);
}

TEST_F(LoadCommandCommandTest, LoadErrors)
{
  // A text file under a valid module name is found by the search but cannot be opened as a
  // library, which leads to a different error than a missing file.
  std::string bad = this->Write("libplBAD.so", "not a library");
  std::string shadow = this->Dir + "/first/libplHELLO.so";
  // Creates a directory named like the module. The real module lies in "second", so a search that
  // passed over the directory would load it and the expected error would not appear.
  plsys::SystemTools::MakeDirectory(shadow.c_str());
  this->CopyModule("HELLO", "second");
  this->MF->AddDefinition("DIR", this->Dir.c_str());
  struct Case
  {
    std::string Call;
    std::string Error;
  };
  Case const cases[] = {
    { "load_command(NOPE ${MODULES})",
      "load_command Attempt to load command failed from file "
      "\"libplNOPE.so\"" },
    // The first match is a directory: the search stops there.
    { "load_command(HELLO ${DIR}/first ${DIR}/second)",
      "load_command Attempt to load command failed from file "
      "\"libplHELLO.so\"" },
    { "load_command(NOINIT ${MODULES})",
      "load_command Attempt to load command failed.  No init function "
      "found." },
    { "load_command(NONAME ${MODULES})",
      "load_command Attempt to load command failed.  The init function "
      "gave the\n  command no name." },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    this->RunScript("t.plimo", c.Call + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0], this->ErrorOf("load_command", c.Error));
  }
  // The path variable is set once the library is open, before the init function is looked up.
  // NOPE, with no file found, leaves it undefined, while NOINIT has it set although no command was
  // added.
  EXPECT_EQ(this->Var("PLIMO_LOADED_COMMAND_NOPE"), "<undefined>");
  EXPECT_EQ(this->Var("PLIMO_LOADED_COMMAND_HELLO"), "<undefined>");
  EXPECT_EQ(this->Var("PLIMO_LOADED_COMMAND_NOINIT"),
            ModuleDir + "/libplNOINIT.so");
  EXPECT_FALSE(this->Plimo->CommandExists("NOINIT"));
  EXPECT_FALSE(this->Plimo->CommandExists("NONAME"));

  this->Messages.clear();
  this->RunScript("t.plimo", "load_command(BAD ${DIR})\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  std::string start = "Plimo Error at t.plimo:1 (load_command):\n"
                      "  load_command Attempt to load the library " +
    bad + "\n  failed.";
  // Only the start is compared in full, because the rest carries the system loader's own text,
  // which differs between platforms.
  EXPECT_EQ(this->Messages[0].substr(0, start.size()), start);
  EXPECT_NE(this->Messages[0].find("Additional error info is:"),
            std::string::npos);
  EXPECT_EQ(this->Var("PLIMO_LOADED_COMMAND_BAD"), "<undefined>");
}

// The project's locations come before PLIMO_FILE_PATH and PATH, so the
// environment cannot replace the module the project named.
TEST_F(LoadCommandCommandTest, GivenLocationsComeBeforeTheEnvironment)
{
  // Three copies of one module differ only in their path, so the reported path shows which
  // location won.
  std::string given = this->CopyModule("HELLO", "given");
  std::string onPath = this->CopyModule("HELLO", "onpath");
  std::string onFilePath = this->CopyModule("HELLO", "onfilepath");
  setenv("PATH", (this->Dir + "/onpath:" + this->OldPath).c_str(), 1);
  setenv("PLIMO_FILE_PATH", (this->Dir + "/onfilepath").c_str(), 1);
  this->MF->AddDefinition("DIR", this->Dir.c_str());
  ASSERT_TRUE(this->RunScript("t.plimo", "load_command(HELLO ${DIR}/given)\n"));
  EXPECT_EQ(this->Var("PLIMO_LOADED_COMMAND_HELLO"), given);

  // Without a location the environment decides. PLIMO_FILE_PATH is searched before PATH, and the
  // copy on PATH is found only after the former is unset.
  ASSERT_TRUE(this->RunScript("t.plimo", "load_command(HELLO)\n"));
  EXPECT_EQ(this->Var("PLIMO_LOADED_COMMAND_HELLO"), onFilePath);
  unsetenv("PLIMO_FILE_PATH");
  ASSERT_TRUE(this->RunScript("t.plimo", "load_command(HELLO)\n"));
  EXPECT_EQ(this->Var("PLIMO_LOADED_COMMAND_HELLO"), onPath);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(LoadCommandCommandTest, LocationsWithWildcardsAndUnderscoreInit)
{
  // The pattern matches both pkgs/a/lib and pkgs/b/lib. Only the second holds the module, so the
  // search has to go on past a matching directory that lacks it. The module exports just
  // _UNDERInit, which must be accepted in place of UNDERInit.
  std::string found = this->CopyModule("UNDER", "pkgs/b/lib");
  plsys::SystemTools::MakeDirectory((this->Dir + "/pkgs/a/lib").c_str());
  this->MF->AddDefinition("DIR", this->Dir.c_str());
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "load_command(UNDER ${DIR}/pkgs/*/lib)\n"
                              "UNDER(set U 1)\n"));
  EXPECT_EQ(this->Var("PLIMO_LOADED_COMMAND_UNDER"), found);
  EXPECT_EQ(this->Var("U"), "1");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(LoadCommandCommandTest, NoInitialPassAlwaysSucceeds)
{
  // The module never sees the argument "fail", since its record has no InitialPass. The call
  // counts as successful and the script goes on to set(after 1).
  ASSERT_TRUE(this->RunScript("t.plimo", "load_command(NOPASS ${MODULES})\n"
                                         "NOPASS(fail)\nset(after 1)\n"));
  EXPECT_EQ(this->Var("after"), "1");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(LoadCommandCommandTest, SecondLoadReplacesThePrototype)
{
  std::string path = ModuleDir + "/libplHELLO.so";
  ASSERT_TRUE(this->RunScript("t.plimo", "load_command(HELLO ${MODULES})\n"));
  // Earlier tests may already have raised the counter, so each check is relative to this reading.
  // Loading again destroys the old prototype, which adds one.
  int before = Destructions(path, "HELLO");
  ASSERT_GE(before, 0);
  ASSERT_TRUE(this->RunScript("t.plimo", "load_command(HELLO ${MODULES})\n"));
  EXPECT_EQ(Destructions(path, "HELLO"), before + 1);
  // Each call runs on a clone: a failed one is destroyed after the call,
  // a successful one is kept for the final pass.
  this->RunScript("t.plimo", "HELLO(fail)\n");
  EXPECT_EQ(Destructions(path, "HELLO"), before + 2);
  ASSERT_TRUE(this->RunScript("t.plimo", "HELLO(set V 1)\n"));
  EXPECT_EQ(Destructions(path, "HELLO"), before + 2);
}

TEST_F(LoadCommandCommandTest, FinalPassRunsOncePerSuccessfulCall)
{
  // The final pass appends one "f" to FINAL per kept call. Two calls succeed and one fails, so the
  // result is "ff", and FINAL stays undefined until FinalPass() runs.
  ASSERT_TRUE(this->RunScript("t.plimo", "load_command(HELLO ${MODULES})\n"
                                         "HELLO(set A 1)\n"
                                         "HELLO(fail)\n"
                                         "HELLO(set B 1)\n"));
  EXPECT_EQ(this->Var("FINAL"), "<undefined>");
  this->MF->FinalPass();
  EXPECT_EQ(this->Var("FINAL"), "ff");
}

// Does nothing. It only has to differ from SIG_DFL, so that the test can see the handlers change.
void CustomHandler(int) {}

TEST_F(LoadCommandCommandTest, SignalsHaveTheirDefaultActionAfterACall)
{
  ASSERT_TRUE(this->RunScript("t.plimo", "load_command(HELLO ${MODULES})\n"));
  void (*previous[3])(int);
  int const signals[] = { SIGSEGV, SIGBUS, SIGILL };
  for (int i = 0; i < 3; ++i) {
    // Non-default handlers are installed first, otherwise finding SIG_DFL after the call would
    // prove nothing. The previous ones are put back in the loop below.
    previous[i] = signal(signals[i], CustomHandler);
  }
  ASSERT_TRUE(this->RunScript("t.plimo", "HELLO(set V 1)\n"));
  for (int i = 0; i < 3; ++i) {
    struct sigaction now;
    // With a null new action sigaction only reads the current one and changes nothing.
    ASSERT_EQ(sigaction(signals[i], nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << signals[i];
    signal(signals[i], previous[i]);
  }
  EXPECT_STREQ(plLoadedCommand::LastName, "HELLO");
}

TEST_F(LoadCommandCommandTest, CrashNamesTheCommand)
{
  ASSERT_TRUE(this->RunScript("t.plimo", "load_command(HELLO ${MODULES})\n"));
  // EXPECT_EXIT runs the script in a child process, so the crash does not end the test run. The
  // child must die from SIGSEGV itself, not exit normally after printing, and the anchored pattern
  // allows no other output on stderr.
  EXPECT_EXIT(this->RunScript("t.plimo", "HELLO(crash)\n"),
              ::testing::KilledBySignal(SIGSEGV),
              "^Plimo loaded command HELLO crashed with signal: 11\\.\n$");
}

} // namespace
