// The library part of link lines, link-line references and the link flags
// of a target.
#include "Generators/plLocalGenerator.h"

#include "Generators/plComputeLinkInformation.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <sstream>

// Builds the text of a link step: the library arguments and the flags that go with them.
// GetTargetFlags switches on the target's type and writes into three strings owned by its caller.
// For shared libraries, modules and executables it fills linkLibs through LinkLibrariesText, which
// runs OutputLinkLibraries into a string stream. The values come from makefile definitions, target
// properties and the link information computed for the build type. Pieces are written with a blank
// behind them, so the next one can follow without a check.
std::string plLocalGenerator::ConvertToLinkReference(std::string const& lib)
{
  return this->Convert(lib.c_str(), RootCurrentBinary, FormatShell);
}

// Writes in a fixed order: language flags for an executable, framework paths, library directories,
// items, runtime path, rpath-link path, standard libraries. A target without link information for
// the build type gets nothing. The relink argument affects just the runtime path.
void plLocalGenerator::OutputLinkLibraries(std::ostream& fout,
                                           plTarget& target, bool relink)
{
  plMakefile* mf = this->Makefile.get();
  // Passed on in its own case and null when undefined, unlike the upper-cased form GetTargetFlags
  // uses for variable names.
  const char* config = mf->GetDefinition("PLIMO_BUILD_TYPE");
  plComputeLinkInformation* cli = target.GetLinkInformation(config);
  if (!cli) {
    return;
  }
  const char* pathFlag = mf->GetRequiredDefinition("PLIMO_LIBRARY_PATH_FLAG");
  std::string libPathFlag = pathFlag ? pathFlag : "";
  std::string libPathTerminator =
    mf->GetSafeDefinition("PLIMO_LIBRARY_PATH_TERMINATOR");
  // A std::string can not be built from null, so a missing language becomes empty. The names made
  // from it below then hold two underscores, as in "PLIMO__STANDARD_LIBRARIES".
  std::string linkLanguage = cli->GetLinkLanguage() ? cli->GetLinkLanguage()
                                                    : "";

  std::string line;
  if (target.GetType() == plTarget::EXECUTABLE) {
    std::string var = "PLIMO_SHARED_LIBRARY_LINK_" + linkLanguage + "_FLAGS";
    line += mf->GetSafeDefinition(var.c_str());
    line += " ";
  }
  for (std::string const& dir : cli->GetFrameworkPaths()) {
    line += "-F";
    line += this->Convert(dir.c_str(), RootNone, FormatShell);
    line += " ";
  }
  for (std::string const& dir : cli->GetDirectories()) {
    // Flag, directory and terminator are joined without blanks: "-L", "dir" and an empty
    // terminator give "-Ldir ".
    line += libPathFlag;
    line += this->ConvertToOutputForExisting(dir.c_str());
    line += libPathTerminator;
    line += " ";
  }
  for (plComputeLinkInformation::Item const& item : cli->GetItems()) {
    // A path is converted and quoted for the shell. Other items go out as they stand, so they must
    // already be in the form the shell expects.
    line += item.IsPath ? this->ConvertToLinkReference(item.Value)
                        : item.Value;
    line += " ";
  }
  fout << line;

  std::string const& rpathFlag = cli->GetRuntimeFlag();
  // Without a separator the flag is repeated: "-R" with /a and /b gives "-R/a -R/b ". With one, a
  // single flag takes the joined string, which is quoted as a whole.
  if (cli->GetRuntimeFlagSep().empty()) {
    std::vector<std::string> runtimeDirs;
    cli->GetRPath(runtimeDirs, relink);
    for (std::string const& dir : runtimeDirs) {
      fout << rpathFlag << this->Convert(dir.c_str(), RootNone, FormatShell)
           << " ";
    }
  } else {
    std::string rpath = cli->GetRPathString(relink);
    if (!rpath.empty()) {
      fout << rpathFlag << this->EscapeForShell(rpath.c_str(), true) << " ";
    }
  }
  std::string rpathLink = cli->GetRPathLinkString();
  if (!cli->GetRPathLinkFlag().empty() && !rpathLink.empty()) {
    fout << cli->GetRPathLinkFlag()
         << this->EscapeForShell(rpathLink.c_str(), true) << " ";
  }

  std::string stdLibsVar = "PLIMO_" + linkLanguage + "_STANDARD_LIBRARIES";
  // Comes after the items because single-pass linkers take symbols from a library only for objects
  // named before it. The value is not quoted, so it may hold several words.
  if (const char* stdLibs = mf->GetDefinition(stdLibsVar.c_str())) {
    fout << stdLibs << " ";
  }
}

namespace {

// Appends a value and the blank that separates it from what follows.
void AppendWord(std::string& text, const char* value)
{
  // Null counts as empty, so callers can pass GetDefinition's result unchecked; an undefined
  // variable adds just the blank.
  text += value ? value : "";
  text += " ";
}

} // namespace

// Static libraries get their own flags property and nothing else, and flags is filled for
// executables alone. Types not named in the switch leave the three strings as they were.
void plLocalGenerator::GetTargetFlags(std::string& linkLibs,
                                      std::string& flags,
                                      std::string& linkFlags,
                                      plTarget& target)
{
  plMakefile* mf = this->Makefile.get();
  // Upper-cased for use as a suffix: "Debug" selects PLIMO_EXE_LINKER_FLAGS_DEBUG. When it is
  // empty the lookups by build type are skipped.
  std::string buildType =
    plsys::SystemTools::UpperCase(mf->GetSafeDefinition("PLIMO_BUILD_TYPE"));
  switch (target.GetType()) {
    case plTarget::STATIC_LIBRARY:
      if (const char* libFlags = target.GetProperty("STATIC_LIBRARY_FLAGS")) {
        AppendWord(linkFlags, libFlags);
      }
      return;
    case plTarget::SHARED_LIBRARY:
    case plTarget::MODULE_LIBRARY:
      // Must run before AppendTargetLinkFlags: it assigns linkFlags and would wipe out what was
      // appended earlier.
      this->GetLibraryLinkFlags(linkFlags, target, buildType);
      this->AppendTargetLinkFlags(linkFlags, target, buildType);
      linkLibs = this->LinkLibrariesText(target);
      return;
    case plTarget::EXECUTABLE:
      break;
    default:
      return;
  }

  AppendWord(linkFlags, mf->GetDefinition("PLIMO_EXE_LINKER_FLAGS"));
  if (!buildType.empty()) {
    std::string var = "PLIMO_EXE_LINKER_FLAGS_" + buildType;
    AppendWord(linkFlags, mf->GetDefinition(var.c_str()));
  }
  const char* linkLanguage = target.GetLinkerLanguage();
  // Checked before lang is built from the pointer. On this return linkFlags already holds the
  // general executable flags, while flags and linkLibs are untouched.
  if (!linkLanguage) {
    plSystemTools::Error(
      "Plimo can not determine linker language for target:",
      target.GetName());
    return;
  }
  std::string lang = linkLanguage;
  AppendWord(flags, mf->GetDefinition(("PLIMO_" + lang + "_FLAGS").c_str()));
  AppendWord(flags,
             mf->GetDefinition(
               ("PLIMO_SHARED_LIBRARY_" + lang + "_FLAGS").c_str()));
  linkLibs = this->LinkLibrariesText(target);
  if (mf->IsOn("BUILD_SHARED_LIBS")) {
    std::string var = "PLIMO_SHARED_BUILD_" + lang + "_FLAGS";
    AppendWord(linkFlags, mf->GetDefinition(var.c_str()));
  }
  AppendWord(linkFlags,
             mf->GetDefinition(target.GetPropertyAsBool("WIN32_EXECUTABLE")
                                 ? "PLIMO_CREATE_WIN32_EXE"
                                 : "PLIMO_CREATE_CONSOLE_EXE"));
  this->AppendTargetLinkFlags(linkFlags, target, buildType);
}

void plLocalGenerator::GetLibraryLinkFlags(std::string& linkFlags,
                                           plTarget& target,
                                           std::string const& buildType)
{
  plMakefile* mf = this->Makefile.get();
  std::string var = target.GetType() == plTarget::MODULE_LIBRARY
    ? "PLIMO_MODULE_LINKER_FLAGS"
    : "PLIMO_SHARED_LINKER_FLAGS";
  // Replaces what the caller had in linkFlags; the rest of the method appends.
  linkFlags = mf->GetSafeDefinition(var.c_str());
  linkFlags += " ";
  if (!buildType.empty()) {
    AppendWord(linkFlags, mf->GetDefinition((var + "_" + buildType).c_str()));
  }
  // Module definition files are passed on Windows alone, and not under Cygwin or MinGW.
  if (!mf->IsOn("WIN32") || mf->IsOn("CYGWIN") || mf->IsOn("MINGW")) {
    return;
  }
  for (plSourceFile* sf : target.GetSourceFiles()) {
    if (sf->GetExtension() == "def") {
      // No blank follows the flag, so it forms one word with the path: "/DEF:" and "a.def" give
      // "/DEF:a.def".
      linkFlags += mf->GetSafeDefinition("PLIMO_LINK_DEF_FILE_FLAG");
      AppendWord(linkFlags, this->Convert(sf->GetFullPath().c_str(),
                                          RootCurrentBinary, FormatShell)
                              .c_str());
    }
  }
}

void plLocalGenerator::AppendTargetLinkFlags(std::string& linkFlags,
                                             plTarget& target,
                                             std::string const& buildType)
{
  const char* targetLinkFlags = target.GetProperty("LINK_FLAGS");
  if (!targetLinkFlags) {
    return;
  }
  AppendWord(linkFlags, targetLinkFlags);
  if (!buildType.empty()) {
    std::string prop = "LINK_FLAGS_" + buildType;
    if (const char* configFlags = target.GetProperty(prop.c_str())) {
      AppendWord(linkFlags, configFlags);
    }
  }
}

std::string plLocalGenerator::LinkLibrariesText(plTarget& target)
{
  std::ostringstream text;
  this->OutputLinkLibraries(text, target, false);
  return text.str();
}
