/*
 * Sets up the launch directory of a build and publishes its path in VARDO_LAUNCH_LOGS until the
 * object is destroyed. The constructor may switch the owner's LaunchersInUse off, and the build
 * code reads that flag afterwards. The config files are written before the variable is set, so a
 * process that sees the variable finds them in place.
 */
#include "Vardo/plVardoBuildHandlerLaunchHelper.h"

#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include "ostra/SystemTools.h"

namespace {

// The text of a script string that reads back as the value.
std::string ScriptQuoted(const std::string& value)
{
  std::string out = "\"";
  for (char c : value) {
    // The added backslash keeps the value literal when the script is read: the dollar sign in a$b
    // no longer starts a variable reference.
    if (c == '\\' || c == '"' || c == '$') {
      out += '\\';
    }
    out += c;
  }
  return out + "\"";
}

} // namespace

plVardoBuildHandler::LaunchHelper::LaunchHelper(plVardoBuildHandler* owner)
  : Owner(*owner)
  , Driver(*owner->GetVardoInstance())
{
  std::string tag = this->Driver.GetCurrentTag();
  if (tag.empty()) {
    this->Owner.LaunchersInUse = false;
  } else {
    this->Owner.LaunchDirectory =
      this->Driver.GetBinaryDir() + "/Testing/" + tag + "/Build";
    // Removed even with launchers off, so that fragments of an earlier build under the same tag
    // are not collected again.
    plsys::SystemTools::RemoveADirectory(this->Owner.LaunchDirectory.c_str());
    if (this->Owner.LaunchersInUse) {
      plsys::SystemTools::MakeDirectory(this->Owner.LaunchDirectory.c_str());
      this->WriteLauncherConfig();
      std::string env = "VARDO_LAUNCH_LOGS=" + this->Owner.LaunchDirectory;
      plsys::SystemTools::PutEnv(env.c_str());
    }
  }
  // Not an else: a missing tag has just cleared the flag above, and a value inherited from the
  // environment must not reach the build command.
  if (!this->Owner.LaunchersInUse) {
    plSystemTools::UnsetEnv("VARDO_LAUNCH_LOGS");
  }
}

plVardoBuildHandler::LaunchHelper::~LaunchHelper()
{
  if (this->Owner.LaunchersInUse) {
    plSystemTools::UnsetEnv("VARDO_LAUNCH_LOGS");
  }
}

void plVardoBuildHandler::LaunchHelper::WriteLauncherConfig()
{
  this->WriteScrapeMatchers("Warning", this->Owner.LauncherWarningMatches);
  this->WriteScrapeMatchers("WarningSuppress",
                            this->Owner.LauncherWarningExceptions);

  std::string fname =
    this->Owner.LaunchDirectory + "/VardoLaunchConfig.plimo";
  plGeneratedFileStream fout(fname.c_str());
  fout << "set(VARDO_SOURCE_DIRECTORY "
       << ScriptQuoted(this->Driver.GetVardoConfiguration("SourceDirectory"))
       << ")\n";
}

void plVardoBuildHandler::LaunchHelper::WriteScrapeMatchers(
  const char* purpose, const std::vector<std::string>& list)
{
  if (list.empty()) {
    return;
  }
  std::string fname =
    this->Owner.LaunchDirectory + "/Custom" + purpose + ".txt";
  plGeneratedFileStream fout(fname.c_str());
  for (const std::string& rex : list) {
    fout << rex << "\n";
  }
}
