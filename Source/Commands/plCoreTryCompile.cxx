/*
 * Runs a trial build inside the current configure run and records whether it succeeded.
 * TryCompileCode drives the work: ScanArguments sorts the keywords out, the count of remaining
 * arguments selects the source-file or the project form, and WriteScratchProject generates a small
 * project for the former. plMakefile::TryCompile then builds it, the result goes to the cache, and
 * FindOutputFile locates the executable of a source-file trial. BinaryDirectory, OutputFile,
 * FindErrorMessage and SrcFileSignature stay set afterwards for derived commands. CleanupFiles is
 * a separate step that TryCompileCode does not call.
 */
#include "Commands/plCoreTryCompile.h"

#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "System/plVersion.h"
#include "ostra/Directory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

// The parsed form of one call. ScanArguments fills the keyword parts, TryCompileCode or
// WriteScratchProject the rest.
struct plCoreTryCompile::Arguments
{
  // Handed to the nested driver, which skips the first element.
  std::vector<std::string> Definitions{ "PLIMO_FLAGS" };
  // Values of the COMPILE_DEFINITIONS keyword, written into the scratch project; the project form
  // refuses them.
  std::vector<std::string> CompileDefinitions;
  std::string OutputVariable;
  std::string CopyFile;
  // Positions taken by keywords and their values.
  std::size_t ExtraArgs = 0;
  // Starts as the third argument. In the source-file form that is a file, and WriteScratchProject
  // replaces it with the scratch directory.
  std::string SourceDirectory;
  std::string ProjectName;
  // Empty means that no target was named, which is passed on as a null pointer.
  std::string TargetName;
};

namespace {

// Must list the same words as the branches of ScanArguments. A keyword missing here would be
// accepted as the value of OUTPUT_VARIABLE or COPY_FILE.
bool IsKeyword(std::string const& arg)
{
  return arg == "PLIMO_FLAGS" || arg == "COMPILE_DEFINITIONS" ||
    arg == "OUTPUT_VARIABLE" || arg == "COPY_FILE";
}

// The value of a variable as one quoted argument of a list file.
std::string Quoted(const char* value)
{
  return plLocalGenerator::EscapeForPlimo(value ? value : "");
}

// The same without the enclosing quotes, to be put inside a quoted
// argument.
std::string QuotedInner(const char* value)
{
  std::string q = Quoted(value);
  // Counts on the quotes being the first and last characters. On a string shorter than two
  // characters size() - 2 would wrap around.
  return q.substr(1, q.size() - 2);
}

// A directory that is, or lies below, a PlimoFiles/PlimoTmp directory.
bool IsScratchDirectory(std::string const& path)
{
  static const std::string scratch = "/PlimoFiles/PlimoTmp";
  // Looks at each occurrence, since an early one may only be a prefix of a longer name.
  // "/b/PlimoFiles/PlimoTmpOld" fails because an 'O' follows the match, while
  // "/b/PlimoFiles/PlimoTmp/x" passes on the '/'.
  for (std::string::size_type pos = path.find(scratch);
       pos != std::string::npos; pos = path.find(scratch, pos + 1)) {
    std::string::size_type end = pos + scratch.size();
    if (end == path.size() || path[end] == '/') {
      return true;
    }
  }
  return false;
}

bool Present(std::string const& path)
{
  // The link test catches a dangling link, which still occupies its name although its target does
  // not exist.
  return plsys::SystemTools::FileExists(path.c_str()) ||
    plsys::SystemTools::FileIsSymlink(path.c_str());
}

// Up to five tries half a second apart; true once the file is gone.
bool RemoveWithRetries(std::string const& path)
{
  for (int tries = 0; tries < 5; ++tries) {
    // A removal that reports failure still counts as done when the file is gone, for instance
    // because another process deleted it. No delay follows the fifth try, so the longest wait is
    // four times 500 ms, two seconds.
    if (plsys::SystemTools::RemoveFile(path.c_str()) || !Present(path)) {
      return true;
    }
    if (tries < 4) {
      plsys::SystemTools::Delay(500);
    }
  }
  return false;
}

} // namespace

// Reads from the fourth argument on, as the first three are positional. Plain words outside a
// section are neither stored nor counted in ExtraArgs, and through that count they decide which
// form of the command is meant.
bool plCoreTryCompile::ScanArguments(std::vector<std::string> const& argv,
                                     Arguments& a)
{
  // Every keyword ends the values of the one before it, and each position
  // is counted once.
  enum
  {
    None,
    Flags,
    Defines
  } section = None;
  for (std::size_t i = 3; i < argv.size(); ++i) {
    std::string const& arg = argv[i];
    if (arg == "PLIMO_FLAGS" || arg == "COMPILE_DEFINITIONS") {
      section = arg == "PLIMO_FLAGS" ? Flags : Defines;
      ++a.ExtraArgs;
      continue;
    }
    if (arg == "OUTPUT_VARIABLE" || arg == "COPY_FILE") {
      section = None;
      // A keyword directly after OUTPUT_VARIABLE or COPY_FILE means that the value was left out,
      // so it is not taken as one.
      if (i + 1 >= argv.size() || IsKeyword(argv[i + 1])) {
        this->Makefile->IssueMessage(
          plimo::FATAL_ERROR, arg + " specified but there is no variable");
        return false;
      }
      std::string& value =
        arg == "OUTPUT_VARIABLE" ? a.OutputVariable : a.CopyFile;
      // The first value wins when the keyword is repeated; the later pair is still counted, or it
      // would look like positional arguments.
      if (value.empty()) {
        value = argv[i + 1];
      }
      a.ExtraArgs += 2;
      ++i;
      continue;
    }
    if (section == Flags) {
      a.Definitions.push_back(arg);
      ++a.ExtraArgs;
    } else if (section == Defines) {
      a.CompileDefinitions.push_back(arg);
      ++a.ExtraArgs;
    }
  }
  return true;
}

// Expects at least three arguments: the result variable, the binary directory and the source. The
// project form also reads its project name from the fourth position, so that name has to come
// before the keywords.
int plCoreTryCompile::TryCompileCode(std::vector<std::string> const& argv)
{
  this->BinaryDirectory = argv[1];
  // Results of an earlier call on the same object must not show through when this one stops early.
  this->OutputFile.clear();
  this->FindErrorMessage.clear();
  this->SrcFileSignature = false;

  Arguments a;
  a.SourceDirectory = argv[2];
  if (!this->ScanArguments(argv, a)) {
    return -1;
  }
  // Three uncounted arguments mean the source-file form. For RESULT bin t.c COMPILE_DEFINITIONS
  // -DA OUTPUT_VARIABLE OUT the size is 7 and ExtraArgs is 1 + 1 + 2 = 4, which leaves 3.
  this->SrcFileSignature = argv.size() - a.ExtraArgs == 3;

  if (this->SrcFileSignature) {
    this->BinaryDirectory += "/PlimoFiles";
    this->BinaryDirectory += "/PlimoTmp";
  } else if (!a.CompileDefinitions.empty()) {
    this->Makefile->IssueMessage(
      plimo::FATAL_ERROR,
      "COMPILE_FLAGS specified on a srcdir type TRY_COMPILE");
    return -1;
  } else if (!a.CopyFile.empty()) {
    this->Makefile->IssueMessage(
      plimo::FATAL_ERROR, "COPY_FILE specified on a srcdir type TRY_COMPILE");
    return -1;
  }

  plsys::SystemTools::MakeDirectory(this->BinaryDirectory.c_str());
  // Collapsed, so that bin/. is the top build directory too.
  if (plsys::SystemTools::CollapseFullPath(this->BinaryDirectory.c_str()) ==
      plsys::SystemTools::CollapseFullPath(
        this->Makefile->GetHomeOutputDirectory())) {
    // With the top build directory /b, a project trial in /b would configure over the running one
    // and is refused. A source-file trial given /b works in /b/PlimoFiles/PlimoTmp and passes.
    this->Makefile->IssueMessage(
      plimo::FATAL_ERROR,
      "Attempt at a recursive or nested TRY_COMPILE in directory\n  " +
        this->BinaryDirectory + "\n");
    return -1;
  }

  if (this->SrcFileSignature) {
    if (!this->WriteScratchProject(argv, a)) {
      return -1;
    }
  } else {
    a.ProjectName = argv[3];
    if (argv.size() - a.ExtraArgs == 5) {
      a.TargetName = argv[4];
    }
  }

  // An error flagged before the trial would be mistaken for one of the trial's own. It is
  // remembered, cleared for the run and set again afterwards.
  bool erroroc = plSystemTools::GetErrorFlag();
  plSystemTools::ResetErrorFlags();
  std::string output;
  int res = this->Makefile->TryCompile(
    a.SourceDirectory.c_str(), this->BinaryDirectory.c_str(),
    a.ProjectName.c_str(),
    a.TargetName.empty() ? nullptr : a.TargetName.c_str(),
    this->SrcFileSignature, &a.Definitions, output);
  if (erroroc) {
    plSystemTools::SetErrorFlag();
  }

  // Zero is success for a build but TRUE for the project's variable. The entry is written for
  // failed builds too, whereas the setup errors above return before touching it.
  this->Makefile->AddCacheDefinition(argv[0].c_str(), res == 0 ? "TRUE"
                                                               : "FALSE",
                                     "Result of TRY_COMPILE",
                                     plCacheManager::INTERNAL);
  if (!a.OutputVariable.empty()) {
    this->Makefile->AddDefinition(a.OutputVariable.c_str(), output.c_str());
  }

  if (this->SrcFileSignature) {
    // Searched for even after a failed build, so OutputFile and FindErrorMessage always belong to
    // this trial; the copy below is made only on success.
    this->FindOutputFile(a.TargetName.c_str());
    if (res == 0 && !a.CopyFile.empty()) {
      if (this->OutputFile.empty() ||
          !plsys::SystemTools::CopyFileAlways(this->OutputFile.c_str(),
                                              a.CopyFile.c_str())) {
        std::string e = "Cannot copy output executable\n  '" +
          this->OutputFile + "'\nto destination specified by COPY_FILE:\n  '" +
          a.CopyFile + "'\n" + this->FindErrorMessage;
        this->Makefile->IssueMessage(plimo::FATAL_ERROR, e);
        return -1;
      }
    }
  }
  return res;
}

// Generates a one-executable project around the source file and completes the arguments so that
// the nested run finds it. References such as ${LINK_LIBRARIES} are written out literally and
// expanded by the nested run, not here.
bool plCoreTryCompile::WriteScratchProject(
  std::vector<std::string> const& argv, Arguments& a)
{
  plMakefile* mf = this->Makefile;
  std::string source = argv[2];
  std::string outFileName = this->BinaryDirectory + "/PlimoLists.txt";
  // Every trial starts with an empty nested cache.
  std::string cacheFile = this->BinaryDirectory + "/PlimoCache.txt";
  plsys::SystemTools::RemoveFile(cacheFile.c_str());
  a.SourceDirectory = this->BinaryDirectory;

  // The "e" in the mode is the glibc request for close-on-exec, which keeps child processes from
  // inheriting the open file.
  FILE* fout = fopen(outFileName.c_str(), "we");
  if (!fout) {
    mf->IssueMessage(plimo::FATAL_ERROR, "Failed to open\n  " + outFileName +
                       "\n" + strerror(errno));
    return false;
  }

  std::string ext = plsys::SystemTools::GetFilenameLastExtension(source);
  plGlobalGenerator* gg = mf->GetLocalGenerator()->GetGlobalGenerator();
  // Null when no enabled language claims the extension. That is reported further down, where the
  // file has to be closed first.
  const char* lang = gg->GetLanguageFromExtension(ext.c_str());
  fprintf(fout, "plimo_minimum_required(VERSION %u.%u.%u.%u)\n",
          plVersion::GetMajorVersion(), plVersion::GetMinorVersion(),
          plVersion::GetPatchVersion(), plVersion::GetTweakVersion());
  if (const char* modulePath = mf->GetDefinition("PLIMO_MODULE_PATH")) {
    fprintf(fout, "SET(PLIMO_MODULE_PATH %s)\n", Quoted(modulePath).c_str());
  }
  std::string rulesOverride = "PLIMO_USER_MAKE_RULES_OVERRIDE";
  if (lang) {
    std::string langOverride = rulesOverride + "_" + lang;
    // The override for the language takes precedence and only one of the two is written. For C,
    // PLIMO_USER_MAKE_RULES_OVERRIDE_C is used when defined, otherwise the name without a suffix.
    if (mf->GetDefinition(langOverride.c_str())) {
      rulesOverride = langOverride;
    }
  }
  if (const char* value = mf->GetDefinition(rulesOverride.c_str())) {
    fprintf(fout, "SET(%s %s)\n", rulesOverride.c_str(),
            Quoted(value).c_str());
  }

  if (!lang) {
    fclose(fout);
    std::string e = "Unknown extension \"" + ext + "\" for file\n  " +
      source + "\ntry_compile() works only for enabled languages.  " +
      "Currently these are:\n ";
    std::vector<std::string> langs;
    gg->GetEnabledLanguages(langs);
    for (std::string const& l : langs) {
      e += " " + l;
    }
    e += "\nSee project() command to enable other languages.";
    mf->IssueMessage(plimo::FATAL_ERROR, e);
    return false;
  }

  fprintf(fout, "PROJECT(PLIMO_TRY_COMPILE %s)\n", lang);
  fprintf(fout, "SET(PLIMO_VERBOSE_MAKEFILE 1)\n");
  std::string flagsVar = std::string("PLIMO_") + lang + "_FLAGS";
  // Pieces of one quoted argument: with the flags -O2 the line reads SET(PLIMO_C_FLAGS " -O2
  // ${COMPILE_DEFINITIONS}"). The flags therefore go in without quotes of their own, which would
  // end the argument early. The variable named here is the nested project's, not the keyword of
  // this command.
  fprintf(fout, "SET(%s \"", flagsVar.c_str());
  if (const char* flags = mf->GetDefinition(flagsVar.c_str())) {
    fprintf(fout, " %s ", QuotedInner(flags).c_str());
  }
  fprintf(fout, " ${COMPILE_DEFINITIONS}\")\n");
  fprintf(fout, "INCLUDE_DIRECTORIES(${INCLUDE_DIRECTORIES})\n");
  fprintf(fout, "SET(PLIMO_SUPPRESS_REGENERATION 1)\n");
  fprintf(fout, "LINK_DIRECTORIES(${LINK_DIRECTORIES})\n");
  if (!a.CompileDefinitions.empty()) {
    fprintf(fout, "ADD_DEFINITIONS( ");
    for (std::string const& def : a.CompileDefinitions) {
      fprintf(fout, "%s ", Quoted(def.c_str()).c_str());
    }
    fprintf(fout, ")\n");
  }

  // The Apple settings of the caller reach the trial as cache entries.
  const char* archs = mf->GetDefinition("PLIMO_TRY_COMPILE_OSX_ARCHITECTURES");
  // A list of architectures meant for trials only takes precedence over the one of the real build.
  if (!archs) {
    archs = mf->GetDefinition("PLIMO_OSX_ARCHITECTURES");
  }
  if (archs) {
    a.Definitions.push_back(std::string("-DPLIMO_OSX_ARCHITECTURES=") + archs);
  }
  if (const char* sysroot = mf->GetDefinition("PLIMO_OSX_SYSROOT")) {
    a.Definitions.push_back(std::string("-DPLIMO_OSX_SYSROOT=") + sysroot);
  }
  if (const char* target = mf->GetDefinition("PLIMO_OSX_DEPLOYMENT_TARGET")) {
    a.Definitions.push_back(std::string("-DPLIMO_OSX_DEPLOYMENT_TARGET=") +
                            target);
  }

  // Puts the executable into the directory where FindOutputFile starts its search.
  fprintf(fout, "SET(PLIMO_RUNTIME_OUTPUT_DIRECTORY %s)\n",
          Quoted(this->BinaryDirectory.c_str()).c_str());
  fprintf(fout, "ADD_EXECUTABLE(plTryCompileExec %s)\n",
          Quoted(source.c_str()).c_str());
  fprintf(fout, "TARGET_LINK_LIBRARIES(plTryCompileExec ${LINK_LIBRARIES})\n");
  fclose(fout);
  // Both names must match the PROJECT and ADD_EXECUTABLE lines written above, since TryCompile is
  // asked for them and FindOutputFile builds the file name from the target.
  a.ProjectName = "PLIMO_TRY_COMPILE";
  a.TargetName = "plTryCompileExec";

  // A changed test source configures the calling project again.
  if (source.find("PlimoTmp") == std::string::npos) {
    mf->AddPlimoDependFile(source.c_str());
  }
  return true;
}

// Tries a fixed list of places, because some generators put executables into a subdirectory per
// configuration. The first hit wins, so the order of the list matters.
void plCoreTryCompile::FindOutputFile(const char* targetName)
{
  this->FindErrorMessage.clear();
  this->OutputFile.clear();
  std::string tmpOutputFile = "/";
  tmpOutputFile += targetName;
  tmpOutputFile +=
    this->Makefile->GetSafeDefinition("PLIMO_EXECUTABLE_SUFFIX");

  std::vector<std::string> searchDirs;
  // The empty entry stands for BinaryDirectory itself. With the suffix ".exe" and the entry
  // "/Debug" the path tried is BinaryDirectory + "/Debug/plTryCompileExec.exe".
  searchDirs.push_back("");
  const char* config =
    this->Makefile->GetDefinition("PLIMO_TRY_COMPILE_CONFIGURATION");
  if (config && *config) {
    searchDirs.push_back(std::string("/") + config);
  }
  searchDirs.push_back("/Debug");
  searchDirs.push_back("/Development");

  for (std::string const& dir : searchDirs) {
    std::string command = this->BinaryDirectory + dir + tmpOutputFile;
    if (plsys::SystemTools::FileExists(command.c_str())) {
      this->OutputFile =
        plsys::SystemTools::CollapseFullPath(command.c_str());
      return;
    }
  }
  this->FindErrorMessage = "Unable to find the executable at any of:\n";
  for (std::string const& dir : searchDirs) {
    this->FindErrorMessage +=
      "  " + this->BinaryDirectory + dir + tmpOutputFile + "\n";
  }
}

void plCoreTryCompile::CleanupFiles(const char* binDir)
{
  // A null or empty name is ignored without a message, unlike a directory that is refused.
  if (!binDir || !*binDir) {
    return;
  }
  std::string bdir = binDir;
  // Collapsed before the test, so that ".." parts cannot hide the real place:
  // "/b/PlimoFiles/PlimoTmp/../.." is "/b" and is refused.
  if (!IsScratchDirectory(plsys::SystemTools::CollapseFullPath(binDir))) {
    plSystemTools::Error(
      "TRY_COMPILE attempt to remove -rf directory that does not contain "
      "PlimoTmp:",
      binDir);
    return;
  }
  this->CleanupDirectory(bdir);
}

// Deletes files and links at all depths but leaves the directories standing, the given one
// included. The check of the path is made once in CleanupFiles, so this must not be called with an
// unchecked directory.
void plCoreTryCompile::CleanupDirectory(std::string const& dir)
{
  plsys::Directory d;
  d.Load(dir.c_str());
  std::set<std::string> deleted;
  for (unsigned long i = 0; i < d.GetNumberOfFiles(); ++i) {
    std::string name = d.GetFile(i);
    // The first two names lead to the directory itself and its parent, and following them would
    // take the recursion out of the tree or never end it. A name listed twice is handled once.
    if (name == "." || name == ".." || !deleted.insert(name).second) {
      continue;
    }
    std::string fullPath = dir + "/" + name;
    // A link goes, never what it points to.
    if (!plsys::SystemTools::FileIsSymlink(fullPath.c_str()) &&
        plsys::SystemTools::FileIsDirectory(fullPath.c_str())) {
      this->CleanupDirectory(fullPath);
      continue;
    }
    // A file that cannot be removed is reported and the loop goes on with the others.
    if (!RemoveWithRetries(fullPath)) {
      std::string m = "Remove failed on file: " + fullPath;
      plSystemTools::ReportLastSystemError(m.c_str());
    }
  }
}
