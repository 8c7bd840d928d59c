// Trial builds: a nested driver configures and generates the trial project,
// and the running generator builds it.
#include "Language/plMakefile.h"

#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "System/plSystemTools.h"

#include <memory>

namespace {

// Changes into a directory and back on every return.
class plWorkingDirectoryScope
{
public:
  // The old directory is read by the initializer, before the body changes it.
  explicit plWorkingDirectoryScope(const char* dir)
    : Saved(plsys::SystemTools::GetCurrentWorkingDirectory())
  {
    plsys::SystemTools::ChangeDirectory(dir);
  }
  ~plWorkingDirectoryScope()
  {
    plsys::SystemTools::ChangeDirectory(this->Saved.c_str());
  }
  // A copy would change the directory back a second time when it is destroyed.
  plWorkingDirectoryScope(const plWorkingDirectoryScope&) = delete;
  plWorkingDirectoryScope& operator=(const plWorkingDirectoryScope&) = delete;

private:
  std::string Saved;
};

} // namespace

// Gives 1 when the nested run can't be set up, configured or generated, and otherwise the result
// of the outer generator's build. The output text is handed only to that build, so the earlier
// failures leave it as it was.
int plMakefile::TryCompile(const char* srcdir, const char* bindir,
                           const char* projectName, const char* targetName,
                           bool fast,
                           const std::vector<std::string>* definitions,
                           std::string& output)
{
  if (!plsys::SystemTools::FileIsDirectory(bindir)) {
    plsys::SystemTools::MakeDirectory(bindir);
  }
  // Declared before the nested driver, so that it is destroyed after it and the directory changes
  // back last.
  plWorkingDirectoryScope cwd(bindir);
  std::string command = this->GetSafeDefinition("PLIMO_COMMAND");

  plGlobalGenerator* outer = this->LocalGenerator->GetGlobalGenerator();
  std::unique_ptr<plimo> nested(new plimo);
  nested->SetIsInTryCompile(true);
  // The nested run uses a generator of the same name as the running one, since the running one
  // builds what the nested one generates.
  plGlobalGenerator* gg = nested->CreateGlobalGenerator(outer->GetName());
  if (!gg) {
    plSystemTools::Error("Internal Plimo error, TryCompile bad GlobalGenerator");
    return 1;
  }
  nested->SetGlobalGenerator(gg);
  nested->SetHomeDirectory(srcdir);
  nested->SetHomeOutputDirectory(bindir);
  std::string src = srcdir;
  std::string bin = bindir;
  plsys::SystemTools::ConvertToUnixSlashes(src);
  plsys::SystemTools::ConvertToUnixSlashes(bin);
  nested->SetStartDirectory(src.c_str());
  nested->SetStartOutputDirectory(bin.c_str());
  nested->SetPlimoCommand(command);
  // Comes before the entries added below, so that they are set over whatever was loaded.
  nested->LoadCache();

  // A generator with several configurations gets no build type here.
  if (!gg->IsMultiConfig()) {
    if (const char* config =
          this->GetDefinition("PLIMO_TRY_COMPILE_CONFIGURATION")) {
      nested->AddCacheEntry("PLIMO_BUILD_TYPE", config, "Build configuration",
                            plCacheManager::STRING);
    }
  }
  if (definitions) {
    // The trial project need not read all the definitions passed to it, so the warning about
    // unused ones is turned off.
    nested->SetWarnUnusedCli(false);
    nested->SetCacheArgs(*definitions);
  }
  gg->EnableLanguagesFromGenerator(outer, this);
  nested->AddCacheEntry(
    "PLIMO_SUPPRESS_DEVELOPER_WARNINGS",
    this->IsOn("PLIMO_SUPPRESS_DEVELOPER_WARNINGS") ? "TRUE" : "FALSE", "",
    plCacheManager::INTERNAL);
  // Languages and cache entries have to be in place by now, because configuring reads them.
  if (nested->Configure() != 0) {
    plSystemTools::Error(
      "Internal Plimo error, TryCompile configure of plimo failed");
    return 1;
  }
  if (nested->Generate() != 0) {
    plSystemTools::Error(
      "Internal Plimo error, TryCompile generation of plimo failed");
    return 1;
  }
  return outer->TryCompile(srcdir, bindir, projectName, targetName, fast,
                           &output, this);
}
