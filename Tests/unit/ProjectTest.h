#ifndef ProjectTest_h
#define ProjectTest_h

// A fixture that configures a small source tree in process with the plain
// "Generic" global generator, so that no compiler and no native build tool
// takes part.  Use it for whatever needs real directories: subdirectories,
// lookups across directories, the final pass, the saved cache.
//
//   Write("PlimoLists.txt", "project(P NONE)\nadd_subdirectory(sub)\n");
//   Write("sub/PlimoLists.txt", "...");       files below the source tree
//   ASSERT_EQ(Configure(), 0) << Errors();     plimo::Configure, as plimo runs
//   plMakefile* top = Directory();             a configured directory's state
//   plMakefile* sub = Directory("sub");        (null when not configured)
//   plTarget* t = Target("hello");             a normal target of any directory
//   Generate();                                plimo::Generate
//
// The tree is <tmp>/src, the build tree <tmp>/build; both are removed after
// the test.  The generator is the plain one ("Generic") that also knows the
// module finding make, and PLIMO_ROOT names this source tree's module
// directory, so that project(P NONE) runs as in plimo.  The driver registers
// every built-in command.  While a command
// is still a placeholder of the command table, a double stands in for it,
// enough to lay out a tree: project(NAME ...) sets the project name and
// add_subdirectory(DIR [EXCLUDE_FROM_ALL]) adds a subdirectory.
// AddCommand() registers a further test command, or replaces a built-in
// one, with a lambda (TestCommand, see MakefileTestCommand.h).
//
// Messages holds every message in order (Titles its title), Errors() the
// error messages joined (ClearMessages() forgets them all), Reports the progress lines without a fraction
// ("Configuring done", ...).  FlatMessage() (MakefileTestCommand.h) undoes
// the wrapping of message texts.

#include "MakefileTestCommand.h"

#include "Model/plTarget.h"

// The plain generator, with the module that finds the native build tool,
// so that project() can enable the languages of a tree.
class ProjectTestGenerator : public plGlobalGenerator
{
public:
  ProjectTestGenerator()
  {
    this->FindMakeProgramFile = "PlimoUnixFindMake.plimo";
  }
};

class ProjectTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-prj-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = plsys::SystemTools::GetRealPath(tmpl);
    this->Source = this->Dir + "/src";
    this->Binary = this->Dir + "/build";
    plsys::SystemTools::MakeDirectory(this->Source.c_str());
    plsys::SystemTools::MakeDirectory(this->Binary.c_str());
    plSystemTools::ResetErrorFlags();
    plSystemTools::SetErrorCallback(&ProjectTest::Collect, this);
    this->Plimo.reset(new plimo);
    this->Plimo->SetProgressCallback(&ProjectTest::Progress, this);
    this->Plimo->SetHomeDirectory(this->Source.c_str());
    this->Plimo->SetStartDirectory(this->Source.c_str());
    this->Plimo->SetHomeOutputDirectory(this->Binary.c_str());
    this->Plimo->SetStartOutputDirectory(this->Binary.c_str());
    // The module directory of this source tree.
    this->Plimo->AddCacheEntry("PLIMO_ROOT", PLIMO_SOURCE_TREE_ROOT,
                               "Path to the module directory",
                               plCacheManager::INTERNAL);
    this->StandInForPendingCommands();
  }

  void TearDown() override
  {
    this->Plimo.reset();
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
    std::string cmd = "rm -rf '" + this->Dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  // Writes a file below the source tree, making its directory; returns its
  // full path.
  std::string Write(std::string const& name, std::string const& text)
  {
    std::string path = this->Source + "/" + name;
    plsys::SystemTools::MakeLiteralDirectory(
      path.substr(0, path.rfind('/')).c_str());
    std::ofstream(path.c_str()) << text;
    return path;
  }

  void AddCommand(std::string const& name, TestCommand::Body body)
  {
    this->Plimo->AddCommand(new TestCommand(name, std::move(body), false));
  }

  // Configures with a fresh plain generator; the driver's result (0 when
  // configuring succeeded).
  int Configure()
  {
    this->Plimo->SetGlobalGenerator(new ProjectTestGenerator);
    return this->Plimo->Configure();
  }
  int Generate() { return this->Plimo->Generate(); }

  plGlobalGenerator* GlobalGenerator()
  {
    return this->Plimo->GetGlobalGenerator();
  }

  // The state of the configured directory at that path below the source
  // tree ("" for the top); null when there is none.
  plMakefile* Directory(std::string const& relative = "")
  {
    std::string dir = this->Source;
    if (!relative.empty()) {
      dir += "/" + relative;
    }
    plLocalGenerator* lg =
      this->GlobalGenerator()->FindLocalGenerator(dir.c_str());
    return lg ? lg->GetMakefile() : nullptr;
  }

  // The normal target of that name in any configured directory, or null.
  plTarget* Target(const char* name)
  {
    return this->GlobalGenerator()->FindTarget(nullptr, name);
  }

  void ClearMessages()
  {
    this->Messages.clear();
    this->Titles.clear();
    this->Reports.clear();
  }

  std::string Errors() const
  {
    std::string all;
    for (std::size_t i = 0; i < this->Messages.size(); ++i) {
      if (this->Titles[i] == "Error") {
        all += this->Messages[i];
        all += "\n";
      }
    }
    return all;
  }

  std::unique_ptr<plimo> Plimo;
  std::string Dir;
  std::string Source;
  std::string Binary;
  std::vector<std::string> Messages;
  std::vector<std::string> Titles;
  std::vector<std::string> Reports;

private:
  static void Collect(const char* m, const char* title, bool&, void* data)
  {
    ProjectTest* self = static_cast<ProjectTest*>(data);
    self->Messages.push_back(m);
    self->Titles.push_back(title ? title : "");
  }
  static void Progress(const char* m, float prog, void* data)
  {
    if (prog < 0) {
      static_cast<ProjectTest*>(data)->Reports.push_back(m);
    }
  }

  bool IsPending(const char* name)
  {
    plCommand* c = this->Plimo->GetCommand(name);
    return !c || c->IsA("plPendingCommand");
  }

  void StandInForPendingCommands()
  {
    if (this->IsPending("project")) {
      this->AddCommand("project", [](TestCommand& c, auto const& args,
                                     auto&) {
        c.GetMakefile()->SetProjectName(args.empty() ? "" : args[0].c_str());
        return true;
      });
    }
    if (this->IsPending("add_subdirectory")) {
      this->AddCommand(
        "add_subdirectory", [](TestCommand& c, auto const& args, auto&) {
          plMakefile* mf = c.GetMakefile();
          std::string src = mf->GetCurrentDirectory();
          std::string bin = mf->GetCurrentOutputDirectory();
          bool exclude = args.size() > 1 && args[1] == "EXCLUDE_FROM_ALL";
          mf->AddSubDirectory((src + "/" + args[0]).c_str(),
                              (bin + "/" + args[0]).c_str(), exclude, false,
                              true);
          return true;
        });
    }
  }
};

#endif
