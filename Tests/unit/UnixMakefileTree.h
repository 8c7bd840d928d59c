#ifndef UnixMakefileTree_h
#define UnixMakefileTree_h

// A project tree (ProjectTest.h) with a subdirectory sub, configured in
// process by the Makefile generator, one generator for the whole test: the
// top directory holds a utility target u whose one source is made by a
// commented rule.

#include "ProjectTest.h"

#include "Generators/plGlobalUnixMakefileGenerator3.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Model/plCustomCommandLines.h"

#include <sstream>

class UnixMakefileTree : public ProjectTest
{
protected:
  void SetUp() override
  {
    ProjectTest::SetUp();
    this->Write("PlimoLists.txt", "plimo_minimum_required(VERSION 2.8)\n"
                                  "project(P NONE)\nutil()\n"
                                  "add_subdirectory(sub)\n");
    this->Write("sub/PlimoLists.txt", "");
    this->AddCommand("util", [](TestCommand& c, auto const&, auto&) {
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
    });
    this->Plimo->AddCacheEntry("PLIMO_COMMAND", "/p/bin/plimo", "",
                               plCacheManager::INTERNAL);
    this->Generator = static_cast<plGlobalUnixMakefileGenerator3*>(
      plGlobalUnixMakefileGenerator3::New());
    this->Plimo->SetGlobalGenerator(this->Generator);
  }

  // The file below the temporary directory.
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
  // The directories after Configure, top first.
  plLocalUnixMakefileGenerator3* Directory(std::size_t i) const
  {
    return static_cast<plLocalUnixMakefileGenerator3*>(
      this->Generator->GetLocalGenerators()[i].get());
  }
  const char* Cached(const char* key) const
  {
    return this->Plimo->GetCacheManager()->GetCacheValue(key);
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

  plGlobalUnixMakefileGenerator3* Generator = nullptr; // the driver's
};

#endif
