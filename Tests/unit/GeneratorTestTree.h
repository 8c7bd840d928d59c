#ifndef GeneratorTestTree_h
#define GeneratorTestTree_h

// A generator like the Makefile generator as far as the framework sees it
// (its make-program module and reserved target names), and a fixture that
// configures and generates a small source tree with it in process.

#include "MakefileTestCommand.h"

#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class TestMakefileGenerator : public plGlobalGenerator
{
public:
  TestMakefileGenerator() { this->FindMakeProgramFile = "PlimoUnixFindMake.plimo"; }
  const char* GetName() const override { return "Test Makefiles"; }
  const char* GetAllTargetName() const override { return "all"; }
  const char* GetInstallTargetName() const override { return "install"; }
  const char* GetInstallLocalTargetName() const override
  {
    return "install/local";
  }
  const char* GetInstallStripTargetName() const override
  {
    return "install/strip";
  }
  const char* GetPreinstallTargetName() const override { return "preinstall"; }
  const char* GetTestTargetName() const override { return "test"; }
  const char* GetPackageTargetName() const override { return "package"; }
  const char* GetPackageSourceTargetName() const override
  {
    return "package_source";
  }
  const char* GetEditCacheTargetName() const override { return "edit_cache"; }
  const char* GetRebuildCacheTargetName() const override
  {
    return "rebuild_cache";
  }
  const char* GetCleanTargetName() const override { return "clean"; }
  bool CheckALLOW_DUPLICATE_CUSTOM_TARGETS() override { return true; }
  // The configuration-directory word a generator may override.
  const char* GetPlimoCFGInitDirectory() override { return this->CfgDir; }
  const char* CfgDir = ".";
};

class GeneratorTree : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-gen-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = plsys::SystemTools::GetRealPath(tmpl);
    this->Source = this->Dir + "/src";
    this->Binary = this->Dir + "/build";
    plsys::SystemTools::MakeDirectory(this->Binary.c_str());
    this->Write("src/PlimoLists.txt", "");
    plSystemTools::ResetErrorFlags();
    plSystemTools::SetErrorCallback(&GeneratorTree::Collect, this);
    this->Plimo.reset(new plimo);
    this->Plimo->SetProgressCallback(&GeneratorTree::Progress, this);
    this->Plimo->AddCommand(new TestCommand(
      "project", [](TestCommand& c, auto const& args, auto&) {
        c.GetMakefile()->SetProjectName(args.empty() ? "" : args[0].c_str());
        return true;
      }));
    this->Plimo->SetHomeDirectory(this->Source.c_str());
    this->Plimo->SetStartDirectory(this->Source.c_str());
    this->Plimo->SetHomeOutputDirectory(this->Binary.c_str());
    this->Plimo->SetStartOutputDirectory(this->Binary.c_str());
    this->Generator = new TestMakefileGenerator;
    this->Plimo->SetGlobalGenerator(this->Generator);
    // What the driver records from the program's place.
    std::string root = PLIMO_TEST_SOURCE_DIR;
    root = plsys::SystemTools::GetFilenamePath(root);
    this->Plimo->AddCacheEntry("PLIMO_ROOT", root.c_str(), "",
                               plCacheManager::INTERNAL);
    // Empty companions beside the program, as the reserved targets name.
    for (const char* program : { "plimo", "vardo", "kesto" }) {
      this->Write(std::string("bin/") + program, "");
    }
    this->Plimo->AddCacheEntry("PLIMO_COMMAND", (this->Dir + "/bin/plimo").c_str(),
                               "", plCacheManager::INTERNAL);
  }
  void TearDown() override
  {
    this->Plimo.reset();
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
    std::string cmd = "rm -rf '" + this->Dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  static void Collect(const char* m, const char*, bool&, void* data)
  {
    static_cast<GeneratorTree*>(data)->Messages.push_back(m);
  }
  static void Progress(const char* m, float prog, void* data)
  {
    GeneratorTree* self = static_cast<GeneratorTree*>(data);
    self->Reports.push_back(m);
    self->Fractions.push_back(prog);
  }

  // Writes a file below the temporary directory; returns its full path.
  std::string Write(std::string const& name, std::string const& text)
  {
    std::string path = this->Dir + "/" + name;
    plsys::SystemTools::MakeDirectory(
      plsys::SystemTools::GetFilenamePath(path).c_str());
    std::ofstream(path.c_str()) << text;
    return path;
  }
  std::string Read(std::string const& name) const
  {
    std::ifstream in((this->Dir + "/" + name).c_str());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(std::string const& name) const
  {
    return plsys::SystemTools::FileExists((this->Dir + "/" + name).c_str());
  }
  // Replaces every occurrence of the temporary directory by "<DIR>".
  std::string Norm(std::string text) const
  {
    std::string::size_type pos;
    while ((pos = text.find(this->Dir)) != std::string::npos) {
      text.replace(pos, this->Dir.size(), "<DIR>");
    }
    return text;
  }
  void AddCommand(std::string const& name, TestCommand::Body body)
  {
    this->Plimo->AddCommand(new TestCommand(name, std::move(body)));
  }
  // Every message but the reminder of a top list file without
  // plimo_minimum_required.
  std::string Errors() const
  {
    std::string all;
    for (std::string const& m : this->Messages) {
      if (m.find("No plimo_minimum_required command is present.") ==
          std::string::npos) {
        all += m + "\n";
      }
    }
    return all;
  }
  // Runs of blanks and line breaks made one blank, for wrapped messages.
  static std::string Flat(std::string const& text)
  {
    std::string flat;
    for (char c : text) {
      bool blank = c == ' ' || c == '\n';
      if (!blank) {
        flat += c;
      } else if (!flat.empty() && flat.back() != ' ') {
        flat += ' ';
      }
    }
    return flat;
  }
  int Configure() { return this->Plimo->Configure(); }
  int Generate() { return this->Plimo->Generate(); }
  plMakefile* Top() const
  {
    return this->Generator->GetLocalGenerators()[0]->GetMakefile();
  }
  plMakefile* Directory(std::size_t i) const
  {
    return this->Generator->GetLocalGenerators()[i]->GetMakefile();
  }

  std::string Dir;
  std::string Source;
  std::string Binary;
  std::unique_ptr<plimo> Plimo;
  TestMakefileGenerator* Generator = nullptr;
  std::vector<std::string> Messages;
  std::vector<std::string> Reports;
  std::vector<float> Fractions;
};

#endif
