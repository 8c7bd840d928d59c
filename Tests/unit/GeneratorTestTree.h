#ifndef GeneratorTestTree_h
#define GeneratorTestTree_h

// A generator like the Makefile generator as far as the framework sees it
// (its make-program module and reserved target names), and the project
// fixture with that generator, the module directory of this source tree
// and empty companion programs beside the main one.
//
//   WriteFile("build/x", "...")      files below the temporary directory
//   AllMessages()                    every message but the reminder of a
//                                    missing plimo_minimum_required
//   ProgressText, ProgressFraction   every progress report, with fractions
//   Top(), DirectoryAt(i)            the configured directories in order

#include "ProjectTest.h"

#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"

#include <sstream>

class TestMakefileGenerator : public plGlobalGenerator
{
public:
  TestMakefileGenerator()
  {
    this->FindMakeProgramFile = "PlimoUnixFindMake.plimo";
  }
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

class GeneratorTree : public ProjectTest
{
protected:
  void SetUp() override
  {
    ProjectTest::SetUp();
    this->WriteFile("src/PlimoLists.txt", "");
    this->Plimo->SetProgressCallback(&GeneratorTree::OnProgress, this);
    this->Generator = new TestMakefileGenerator;
    this->Plimo->SetGlobalGenerator(this->Generator);
    // What the driver records from the program's place.
    std::string root = PLIMO_TEST_SOURCE_DIR;
    root = plsys::SystemTools::GetFilenamePath(root);
    this->Plimo->AddCacheEntry("PLIMO_ROOT", root.c_str(), "",
                               plCacheManager::INTERNAL);
    // Empty companions beside the program, as the reserved targets name.
    for (const char* program : { "plimo", "vardo", "kesto" }) {
      this->WriteFile(std::string("bin/") + program, "");
    }
    this->Plimo->AddCacheEntry("PLIMO_COMMAND",
                               (this->Dir + "/bin/plimo").c_str(), "",
                               plCacheManager::INTERNAL);
    // The test generator cannot build trial projects: compilers are taken
    // as working.
    for (const char* lang : { "C", "CXX", "Fortran" }) {
      this->WriteFile(std::string("stubs/PlimoTest") + lang + "Compiler.plimo",
                      std::string("set(PLIMO_") + lang +
                        "_COMPILER_WORKS 1)\n");
    }
    this->Plimo->AddCacheEntry("PLIMO_MODULE_PATH",
                               (this->Dir + "/stubs").c_str(), "",
                               plCacheManager::INTERNAL);
  }
  static void OnProgress(const char* m, float prog, void* data)
  {
    GeneratorTree* self = static_cast<GeneratorTree*>(data);
    self->ProgressText.push_back(m);
    self->ProgressFraction.push_back(prog);
    if (prog < 0) {
      self->Reports.push_back(m);
    }
  }

  // Configures with the generator installed last.
  int Configure() { return this->Plimo->Configure(); }

  // Writes a file below the temporary directory; returns its full path.
  std::string WriteFile(std::string const& name, std::string const& text)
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
  std::string AllMessages() const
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
  plMakefile* Top() const { return this->DirectoryAt(0); }
  plMakefile* DirectoryAt(std::size_t i) const
  {
    return this->Generator->GetLocalGenerators()[i]->GetMakefile();
  }

  TestMakefileGenerator* Generator = nullptr;
  std::vector<std::string> ProgressText;
  std::vector<float> ProgressFraction;
};

#endif
