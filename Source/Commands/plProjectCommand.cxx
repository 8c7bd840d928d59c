#include "Commands/plProjectCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"

bool plProjectCommand::InitialPass(std::vector<std::string> const& args,
                                   plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("PROJECT called with incorrect number of arguments");
    return false;
  }
  plMakefile* mf = this->Makefile;
  std::string const& name = args[0];
  const char* bin = mf->GetCurrentOutputDirectory();
  const char* src = mf->GetCurrentDirectory();
  const char* doc = "Value Computed by Plimo";
  mf->SetProjectName(name.c_str());
  mf->AddCacheDefinition((name + "_BINARY_DIR").c_str(), bin, doc,
                         plCacheManager::STATIC);
  mf->AddCacheDefinition((name + "_SOURCE_DIR").c_str(), src, doc,
                         plCacheManager::STATIC);
  mf->AddDefinition("PROJECT_BINARY_DIR", bin);
  mf->AddDefinition("PROJECT_SOURCE_DIR", src);
  mf->AddDefinition("PROJECT_NAME", name.c_str());
  // The first project() of a build tree names the whole tree.
  if (!mf->GetDefinition("PLIMO_PROJECT_NAME")) {
    mf->AddDefinition("PLIMO_PROJECT_NAME", name.c_str());
    mf->AddCacheDefinition("PLIMO_PROJECT_NAME", name.c_str(), doc,
                           plCacheManager::STATIC);
  }
  std::vector<std::string> languages;
  if (args.size() == 1) {
    languages.push_back("C");
    languages.push_back("CXX");
  } else {
    languages.assign(args.begin() + 1, args.end());
  }
  mf->EnableLanguage(languages, false);
  return true;
}

const char* plProjectCommand::GetFullDocumentation()
{
  return "  project(<projectname> [languageName1 languageName2 ... ] )\n"
         "Names the project and enables its languages, C and CXX when none "
         "is given; NONE enables none.  Defines PROJECT_NAME, "
         "PROJECT_SOURCE_DIR and PROJECT_BINARY_DIR for this directory, and "
         "the cache entries <projectname>_SOURCE_DIR and "
         "<projectname>_BINARY_DIR.  The first project() of a build tree "
         "also sets PLIMO_PROJECT_NAME.";
}
