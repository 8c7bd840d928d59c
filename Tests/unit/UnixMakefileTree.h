#ifndef UnixMakefileTree_h
#define UnixMakefileTree_h

// A source tree with a subdirectory sub, configured in process by the
// Makefile generator: the top directory holds a utility target u whose one
// source is made by a commented rule.

#include "MakefileTestCommand.h"

#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalUnixMakefileGenerator3.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommandLines.h"
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class UnixMakefileTree : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-mkgen-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = plsys::SystemTools::GetRealPath(tmpl);
    std::string src = this->Dir + "/src";
    std::string bin = this->Dir + "/build";
    plsys::SystemTools::MakeDirectory(src.c_str());
    plsys::SystemTools::MakeDirectory(bin.c_str());
    std::ofstream((src + "/PlimoLists.txt").c_str())
      << "plimo_minimum_required(VERSION 2.8)\nproject(P)\nutil()\n"
         "add_subdirectory(sub)\n";
    plsys::SystemTools::MakeDirectory((src + "/sub").c_str());
    std::ofstream((src + "/sub/PlimoLists.txt").c_str());
    plSystemTools::ResetErrorFlags();
    plSystemTools::SetErrorCallback(&UnixMakefileTree::Collect, this);
    this->Plimo.reset(new plimo);
    this->Plimo->AddCommand(
      new TestCommand("project", [](TestCommand&, auto const&, auto&) {
        return true;
      }));
    // A utility target u whose one source is made by a commented rule.
    this->Plimo->AddCommand(
      new TestCommand("util", [](TestCommand& c, auto const&, auto&) {
        plMakefile* mf = c.GetMakefile();
        std::string out = mf->GetStartOutputDirectory();
        out += "/u.txt";
        plCustomCommandLines lines;
        lines.emplace_back();
        lines.back().push_back("touch");
        lines.back().push_back(out);
        mf->AddCustomCommandToOutput(out.c_str(), std::vector<std::string>(),
                                     nullptr, lines, "Making u", nullptr);
        std::vector<std::string> depends(1, out);
        mf->AddUtilityCommand("u", false, nullptr, depends,
                              plCustomCommandLines());
        return true;
      }));
    this->Plimo->SetHomeDirectory(src.c_str());
    this->Plimo->SetStartDirectory(src.c_str());
    this->Plimo->SetHomeOutputDirectory(bin.c_str());
    this->Plimo->SetStartOutputDirectory(bin.c_str());
    this->Generator = static_cast<plGlobalUnixMakefileGenerator3*>(
      plGlobalUnixMakefileGenerator3::New());
    this->Plimo->SetGlobalGenerator(this->Generator);
    std::string root = plsys::SystemTools::GetFilenamePath(
      std::string(PLIMO_TEST_SOURCE_DIR));
    this->Plimo->AddCacheEntry("PLIMO_ROOT", root.c_str(), "",
                               plCacheManager::INTERNAL);
    this->Plimo->AddCacheEntry("PLIMO_COMMAND", "/p/bin/plimo", "",
                               plCacheManager::INTERNAL);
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
    static_cast<UnixMakefileTree*>(data)->Messages.push_back(m);
  }
  std::string Read(std::string const& name) const
  {
    std::ifstream in((this->Dir + "/" + name).c_str());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  plMakefile* Top() const
  {
    return this->Generator->GetLocalGenerators()[0]->GetMakefile();
  }
  // The directories after Configure.
  plLocalUnixMakefileGenerator3* Directory(std::size_t i) const
  {
    return static_cast<plLocalUnixMakefileGenerator3*>(
      this->Generator->GetLocalGenerators()[i].get());
  }
  // The text with the temporary directory written as <D>.
  std::string Norm(std::string text) const
  {
    std::string::size_type pos;
    while ((pos = text.find(this->Dir)) != std::string::npos) {
      text.replace(pos, this->Dir.size(), "<D>");
    }
    return text;
  }
  const char* Cached(const char* key) const
  {
    return this->Plimo->GetCacheManager()->GetCacheValue(key);
  }

  std::string Dir;
  std::unique_ptr<plimo> Plimo;
  plGlobalUnixMakefileGenerator3* Generator = nullptr; // the driver's
  std::vector<std::string> Messages;
};

#endif
