/*
 * Gives a cache entry a name for this build. A variable that already has a value keeps it, apart
 * from cleaning; otherwise SystemPart and the file name of the C++ compiler are joined with a
 * dash, cleaned and stored.
 */
#include "Commands/plBuildNameCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include "ostra/RegularExpression.h"

namespace {

// Characters that may not appear in a build name.
bool CleanName(std::string& name)
{
  // Tells the caller whether a rewrite is needed. a/b(c) becomes a_b_c_ and gives true; the length
  // does not change.
  bool changed = false;
  for (char& c : name) {
    if (c == '/' || c == '(' || c == ')') {
      c = '_';
      changed = true;
    }
  }
  return changed;
}

// "WinNT" unless UNIX is defined; then the system name and release from
// "uname -a", or its whole output.
std::string SystemPart(plMakefile* mf)
{
  std::string name = "WinNT";
  if (mf->GetDefinition("UNIX")) {
    name = "";
    plSystemTools::RunSingleCommand("uname -a", &name, nullptr, nullptr,
                                    true);
    plsys::RegularExpression words("([^ ]*) [^ ]* ([^ ]*) ");
    // Takes the first and third words and skips the second: "Linux host 5.4 #1" gives Linux-5.4. A
    // space must follow the third word, or the output is kept whole.
    if (!name.empty() && words.find(name)) {
      name = words.match_text(1) + "-" + words.match_text(2);
    }
  }
  return name;
}

} // namespace

bool plBuildNameCommand::InitialPass(std::vector<std::string> const& args,
                                     plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  const char* helpString = "Name of build.";
  if (const char* value = this->Makefile->GetDefinition(args[0].c_str())) {
    std::string name = value;
    // The cache is written just when a character was replaced, so an already acceptable value
    // causes no write.
    if (CleanName(name)) {
      this->Makefile->AddCacheDefinition(args[0].c_str(), name.c_str(),
                                         helpString, plCacheManager::STRING);
    }
    return true;
  }
  std::string name = SystemPart(this->Makefile);
  std::string compiler = "${PLIMO_CXX_COMPILER}";
  this->Makefile->ExpandVariablesInString(compiler);
  name += "-";
  // Drops the directory, so /usr/bin/c++ adds c++ and the path's slashes do not turn into
  // underscores.
  name += plsys::SystemTools::GetFilenameName(compiler);
  // Done after joining, so it covers the uname text as well as the compiler name.
  CleanName(name);
  this->Makefile->AddCacheDefinition(args[0].c_str(), name.c_str(),
                                     helpString, plCacheManager::STRING);
  return true;
}

const char* plBuildNameCommand::GetFullDocumentation()
{
  return "  build_name(variable)\n"
         "Sets the cache entry <variable> to a name for this build made of "
         "the system name, its release and the name of the C++ compiler, "
         "for example SunOS-5.10-CC.  An entry that already has a value is "
         "kept, with slashes and parentheses replaced by underscores.";
}
