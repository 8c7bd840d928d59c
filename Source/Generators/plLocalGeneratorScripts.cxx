// The directory's test list and install script.
#include "Generators/plLocalGenerator.h"

#include "Generators/plInstallGenerator.h"
#include "Generators/plInstallScriptGenerator.h"
#include "Generators/plInstallTargetGenerator.h"
#include "Generators/plTestGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <ostream>

namespace {

// The configuration an install runs when the caller names none.
std::string DefaultInstallConfig(const char* config,
                                 std::vector<std::string> const& types)
{
  // A configuration named by the makefile is taken as it is, without a check against the list of
  // types.
  if (config) {
    return config;
  }
  static const char* const preferred[] = { "RELEASE", "MINSIZEREL",
                                           "RELWITHDEBINFO", "DEBUG" };
  // The order of preferred decides, not the order of types: with Debug and RelWithDebInfo the
  // result is RelWithDebInfo, because its name comes earlier in the table.
  for (const char* name : preferred) {
    std::string found;
    for (std::string const& type : types) {
      if (plsys::SystemTools::UpperCase(type) == name) {
        // The comparison ignores case, but the project's own spelling is returned. There is no
        // break, so of two types that differ only in case the later one is used.
        found = type;
      }
    }
    if (!found.empty()) {
      return found;
    }
  }
  // Reached when no type has a well-known name: the first custom type is used, or Release when the
  // list is empty.
  return types.empty() ? "Release" : types[0];
}

// Works on a copy because the conversion changes its argument in place. The path must not be null.
std::string UnixSlashes(const char* path)
{
  std::string result = path;
  plsys::SystemTools::ConvertToUnixSlashes(result);
  return result;
}

// The blocks that give the prefix, configuration, component and
// shared-library switch their values when the caller did not.
void WriteInstallPreamble(std::ostream& os, const char* prefix,
                          std::string const& defaultConfig,
                          const char* soNoExe)
{
  // The default applies only when the caller defined no prefix. The replacement stands outside the
  // IF, so it also strips one trailing slash from a prefix given by the caller: /opt/x/ becomes
  // /opt/x.
  os << "# Set the install prefix\n"
     << "IF(NOT DEFINED PLIMO_INSTALL_PREFIX)\n"
     << "  SET(PLIMO_INSTALL_PREFIX " << plScriptGenerator::Quote(prefix)
     << ")\n"
     << "ENDIF(NOT DEFINED PLIMO_INSTALL_PREFIX)\n"
     << "STRING(REGEX REPLACE \"/$\" \"\" PLIMO_INSTALL_PREFIX "
     << "\"${PLIMO_INSTALL_PREFIX}\")\n"
     << "\n";

  // A BUILD_TYPE given by the caller comes before the default, and leading characters that cannot
  // belong to a name are cut off: ./Debug becomes Debug.
  os << "# Set the install configuration name.\n"
     << "IF(NOT DEFINED PLIMO_INSTALL_CONFIG_NAME)\n"
     << "  IF(BUILD_TYPE)\n"
     << "    STRING(REGEX REPLACE \"^[^A-Za-z0-9_]+\" \"\"\n"
     << "           PLIMO_INSTALL_CONFIG_NAME \"${BUILD_TYPE}\")\n"
     << "  ELSE(BUILD_TYPE)\n"
     << "    SET(PLIMO_INSTALL_CONFIG_NAME "
     << plScriptGenerator::Quote(defaultConfig) << ")\n"
     << "  ENDIF(BUILD_TYPE)\n"
     << "  MESSAGE(STATUS \"Install configuration: "
     << "\\\"${PLIMO_INSTALL_CONFIG_NAME}\\\"\")\n"
     << "ENDIF(NOT DEFINED PLIMO_INSTALL_CONFIG_NAME)\n"
     << "\n";

  // This tests the value and not whether it is defined, so an empty component is also replaced by
  // COMPONENT. With neither given the variable is cleared, which the manifest block reads as an
  // install without a component.
  os << "# Set the component getting installed.\n"
     << "IF(NOT PLIMO_INSTALL_COMPONENT)\n"
     << "  IF(COMPONENT)\n"
     << "    MESSAGE(STATUS \"Install component: \\\"${COMPONENT}\\\"\")\n"
     << "    SET(PLIMO_INSTALL_COMPONENT \"${COMPONENT}\")\n"
     << "  ELSE(COMPONENT)\n"
     << "    SET(PLIMO_INSTALL_COMPONENT)\n"
     << "  ENDIF(COMPONENT)\n"
     << "ENDIF(NOT PLIMO_INSTALL_COMPONENT)\n"
     << "\n";

  // Without a setting from the project the whole block is left out, and the switch stays undefined
  // unless the caller gives it.
  if (soNoExe) {
    os << "# Install shared libraries without execute permission?\n"
       << "IF(NOT DEFINED PLIMO_INSTALL_SO_NO_EXE)\n"
       << "  SET(PLIMO_INSTALL_SO_NO_EXE " << plScriptGenerator::Quote(soNoExe)
       << ")\n"
       << "ENDIF(NOT DEFINED PLIMO_INSTALL_SO_NO_EXE)\n"
       << "\n";
  }
}

// Written by the top directory's script only: every installed file, one a
// line, into the manifest of the run's component.
void WriteInstallManifest(std::ostream& os, std::string const& topBinary)
{
  // Only the directory is escaped. The reference to PLIMO_INSTALL_MANIFEST has to stay live,
  // because the script sets its value at install time.
  std::string manifest = "\"" + plScriptGenerator::Escape(topBinary) +
    "/${PLIMO_INSTALL_MANIFEST}\"";
  os << "IF(PLIMO_INSTALL_COMPONENT)\n"
     << "  SET(PLIMO_INSTALL_MANIFEST "
     << "\"install_manifest_${PLIMO_INSTALL_COMPONENT}.txt\")\n"
     << "ELSE(PLIMO_INSTALL_COMPONENT)\n"
     << "  SET(PLIMO_INSTALL_MANIFEST \"install_manifest.txt\")\n"
     << "ENDIF(PLIMO_INSTALL_COMPONENT)\n\n";
  // Writing an empty string first clears the manifest of an earlier run; the loop then only
  // appends. The loop reads the list as it stands when it runs, so this block belongs after the
  // install rules.
  os << "FILE(WRITE " << manifest << " \"\")\n";
  os << "FOREACH(file ${PLIMO_INSTALL_MANIFEST_FILES})\n";
  os << "  FILE(APPEND " << manifest << " \"${file}\\n\")\n";
  os << "ENDFOREACH(file)\n";
}

} // namespace

// Writes the directory's test list: an optional include, then the directory's own tests, then one
// SUBDIRS line per child. Children are listed whether or not they are excluded from the default
// build, unlike in the install script.
void plLocalGenerator::GenerateTestFiles()
{
  std::string file = this->Makefile->GetStartOutputDirectory();
  file += "/VardoTestfile.plimo";
  if (!this->Makefile->IsOn("PLIMO_TESTING_ENABLED")) {
    // Its tests would be stale; the test driver skips such a directory.
    plsys::SystemTools::RemoveFile(file.c_str());
    return;
  }
  std::vector<std::string> configurationTypes;
  const char* config =
    this->Makefile->GetConfigurations(configurationTypes, false);

  plGeneratedFileStream fout(file.c_str());
  fout.SetCopyIfDifferent(true);
  this->AddGeneratedFile(file);
  fout << "# Plimo generated Testfile for \n"
       << "# Source directory: " << this->Makefile->GetStartDirectory()
       << "\n"
       << "# Build directory: " << this->Makefile->GetStartOutputDirectory()
       << "\n"
       << "# \n"
       << "# This file includes the relevent testing commands "
       << "required for \n"
       << "# testing this directory and lists subdirectories to "
       << "be tested as well.\n";

  if (const char* testIncludeFile =
        this->Makefile->GetProperty("TEST_INCLUDE_FILE")) {
    fout << "INCLUDE(" << plScriptGenerator::Quote(testIncludeFile) << ")\n";
  }
  for (auto const& tester : this->Makefile->GetTestGenerators()) {
    tester->Generate(fout, config, configurationTypes);
  }
  for (plLocalGenerator* child : this->Children) {
    // The path is converted without shell formatting, because Argument does the quoting for the
    // script below; formatting it here as well would quote it twice.
    std::string outP = this->Convert(
      child->GetMakefile()->GetStartOutputDirectory(), RootCurrentBinary,
      FormatUnchanged);
    fout << "SUBDIRS(" << plScriptGenerator::Argument(outP) << ")\n";
  }
}

// Writes the directory's install script in the order in which it runs: default values, the
// directory's install rules, the rules of its targets, the child scripts and, at the top, the
// manifest. The rules read the values the preamble sets, so the preamble must come first.
void plLocalGenerator::GenerateInstallRules()
{
  const char* prefix = this->Makefile->GetDefinition("PLIMO_INSTALL_PREFIX");
  if (!prefix) {
    prefix = "/usr/local";
  }
  std::vector<std::string> configurationTypes;
  const char* config =
    this->Makefile->GetConfigurations(configurationTypes, false);
  std::string defaultConfig =
    DefaultInstallConfig(config, configurationTypes);

  std::string currentBinary =
    UnixSlashes(this->Makefile->GetStartOutputDirectory());
  std::string topBinary =
    UnixSlashes(this->Makefile->GetHomeOutputDirectory());
  // Both paths have been brought to forward slashes, so a difference in separators alone cannot
  // hide that this is the top directory.
  bool toplevelInstall = currentBinary == topBinary;

  std::string file = currentBinary + "/plimo_install.plimo";
  plGeneratedFileStream fout(file.c_str());
  fout.SetCopyIfDifferent(true);
  this->AddGeneratedFile(file);

  fout << "# Install script for directory: "
       << this->Makefile->GetCurrentDirectory() << "\n\n";
  WriteInstallPreamble(fout, prefix, defaultConfig,
                       this->Makefile->GetDefinition("PLIMO_INSTALL_SO_NO_EXE"));
  for (auto const& installer : this->Makefile->GetInstallGenerators()) {
    installer->Generate(fout, config, configurationTypes);
  }
  this->GenerateTargetInstallRules(fout, config, configurationTypes);

  if (!this->Children.empty()) {
    // The test is made at install time, so a caller can install this directory alone by setting
    // PLIMO_INSTALL_LOCAL_ONLY.
    fout << "IF(NOT PLIMO_INSTALL_LOCAL_ONLY)\n";
    fout << "  # Include the install script for each subdirectory.\n";
    for (plLocalGenerator* child : this->Children) {
      // A child excluded from the default build may have nothing built, so its script is not
      // included.
      if (!plSystemTools::IsOn(
            child->GetMakefile()->GetProperty("EXCLUDE_FROM_ALL"))) {
        std::string odir =
          UnixSlashes(child->GetMakefile()->GetStartOutputDirectory());
        odir += "/plimo_install.plimo";
        fout << "  INCLUDE(" << plScriptGenerator::Quote(odir) << ")\n";
      }
    }
    fout << "\n";
    fout << "ENDIF(NOT PLIMO_INSTALL_LOCAL_ONLY)\n\n";
  }

  // Comes last, after the child scripts were included, so that the files they add to the list are
  // written to the manifest too.
  if (toplevelInstall) {
    WriteInstallManifest(fout, topBinary);
  }
}

void plLocalGenerator::GenerateTargetInstallRules(
  std::ostream& os, const char* config,
  std::vector<std::string> const& configurationTypes)
{
  // For each target the order is pre-install script, files, post-install script. The scripts are
  // written even if the target has no install path, since they depend only on their own
  // properties.
  for (auto& entry : this->Makefile->GetTargets()) {
    plTarget& target = entry.second;
    // A rule without a component runs only when none is being installed.
    if (const char* preinstall = target.GetProperty("PRE_INSTALL_SCRIPT")) {
      plInstallScriptGenerator g(preinstall, false, nullptr);
      g.Generate(os, config, configurationTypes);
    }

    std::string installPath = target.GetInstallPath();
    if (!installPath.empty()) {
      // The old commands give the path with a leading slash.
      std::string destination = installPath[0] == '/'
        ? installPath.substr(1)
        : installPath;
      plsys::SystemTools::ConvertToUnixSlashes(destination);
      // The path "/" is empty once its slash is removed and becomes ".", the prefix itself; "/bin"
      // becomes "bin".
      if (destination.empty()) {
        destination = ".";
      }
      switch (target.GetType()) {
        case plTarget::EXECUTABLE:
        case plTarget::STATIC_LIBRARY:
        case plTarget::SHARED_LIBRARY:
        case plTarget::MODULE_LIBRARY: {
          plInstallTargetGenerator g(target, destination.c_str(), false);
          g.Generate(os, config, configurationTypes);
          break;
        }
        // Other target types have no file to install, so an install path on them adds no rule.
        default:
          break;
      }
    }

    if (const char* postinstall = target.GetProperty("POST_INSTALL_SCRIPT")) {
      plInstallScriptGenerator g(postinstall, false, nullptr);
      g.Generate(os, config, configurationTypes);
    }
  }
}
