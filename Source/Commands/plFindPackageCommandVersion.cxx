/*
 * Decides whether a configuration file has an acceptable version, and publishes the version that
 * was found. CheckVersion picks the version file beside the configuration file, and
 * CheckVersionFile runs it with the request in PACKAGE_FIND_* variables and reads its answer from
 * PACKAGE_VERSION* variables. An accepted answer fills the VersionFound members, which
 * StoreVersionFound later turns into variables named after the package.
 */
#include "Commands/plFindPackageCommand.h"

#include "Language/plMakefile.h"

#include "ostra/SystemTools.h"

#include <cstdio>

std::string plFindPackageCommand::Decimal(unsigned int value)
{
  // Room enough for a 32-bit value: 4294967295 has ten digits, plus the terminating null.
  char buffer[16];
  snprintf(buffer, sizeof(buffer), "%u", value);
  return buffer;
}

bool plFindPackageCommand::CheckVersion(std::string const& configFile)
{
  bool result = false;
  // Tells a missing version file from one that refused; both leave result false.
  bool haveResult = false;
  std::string version = "unknown";
  // Cuts the last extension: "/opt/FooConfig.plimo" becomes "/opt/FooConfig", to which the
  // suffixes are added.
  std::string base = configFile.substr(0, configFile.find_last_of('.'));
  // FooConfig.plimo: FooConfig-version.plimo, then FooConfigVersion.plimo.
  const char* const suffixes[] = { "-version.plimo", "Version.plimo" };
  for (const char* suffix : suffixes) {
    std::string versionFile = base + suffix;
    if (plsys::SystemTools::FileExists(versionFile.c_str(), true)) {
      result = this->CheckVersionFile(versionFile, version);
      haveResult = true;
      // The first version file that exists decides, even if it refuses.
      break;
    }
  }
  // Without a version file only a call that asks for no version accepts.
  if (!haveResult && this->Version.empty()) {
    result = true;
  }
  // Recorded whether accepted or not, with "unknown" if no version was learned.
  ConfigFileInfo info;
  info.FileName = configFile;
  info.Version = version;
  this->ConsideredConfigs.push_back(info);
  return result;
}

bool plFindPackageCommand::CheckVersionFile(std::string const& versionFile,
                                            std::string& resultVersion)
{
  // The version file sees the request and answers in scopes of its own,
  // closed policy scope first.
  plMakefile::ScopePushPop variables(this->Makefile);
  plMakefile::PolicyPushPop policies(this->Makefile);
  plMakefile* mf = this->Makefile;
  // Clears values inherited from the enclosing scope, which would otherwise be read back as this
  // file's answer.
  mf->RemoveDefinition("PACKAGE_VERSION");
  mf->RemoveDefinition("PACKAGE_VERSION_UNSUITABLE");
  mf->RemoveDefinition("PACKAGE_VERSION_COMPATIBLE");
  mf->RemoveDefinition("PACKAGE_VERSION_EXACT");
  mf->AddDefinition("PACKAGE_FIND_NAME", this->Name.c_str());
  mf->AddDefinition("PACKAGE_FIND_VERSION", this->Version.c_str());
  mf->AddDefinition("PACKAGE_FIND_VERSION_MAJOR",
                    Decimal(this->VersionMajor).c_str());
  mf->AddDefinition("PACKAGE_FIND_VERSION_MINOR",
                    Decimal(this->VersionMinor).c_str());
  mf->AddDefinition("PACKAGE_FIND_VERSION_PATCH",
                    Decimal(this->VersionPatch).c_str());
  mf->AddDefinition("PACKAGE_FIND_VERSION_TWEAK",
                    Decimal(this->VersionTweak).c_str());
  mf->AddDefinition("PACKAGE_FIND_VERSION_COUNT",
                    Decimal(this->VersionCount).c_str());

  bool suitable = false;
  // If the file cannot be read, suitable stays false and the configuration is refused.
  if (this->ReadListFile(versionFile.c_str(), WithoutPolicyScope)) {
    bool okay = mf->IsOn("PACKAGE_VERSION_EXACT");
    bool unsuitable = mf->IsOn("PACKAGE_VERSION_UNSUITABLE");
    // A compatible version counts only if the call did not insist on an exact one.
    if (!okay && !this->VersionExact) {
      okay = mf->IsOn("PACKAGE_VERSION_COMPATIBLE");
    }
    // "Unsuitable" overrules the other answers. Without a requested version, anything not marked
    // unsuitable will do.
    suitable = !unsuitable && (okay || this->Version.empty());
    if (suitable) {
      this->VersionFound = mf->GetSafeDefinition("PACKAGE_VERSION");
      unsigned int parts[4] = { this->VersionFoundMajor,
                                this->VersionFoundMinor,
                                this->VersionFoundPatch,
                                this->VersionFoundTweak };
      // Parts that are not parsed keep their earlier values: "2.5" sets major and minor and gives
      // a count of 2. An empty string makes sscanf return a negative number, which becomes the
      // count 0.
      int n = sscanf(this->VersionFound.c_str(), "%u.%u.%u.%u", &parts[0],
                     &parts[1], &parts[2], &parts[3]);
      this->VersionFoundCount = n > 0 ? static_cast<unsigned int>(n) : 0;
      this->VersionFoundMajor = parts[0];
      this->VersionFoundMinor = parts[1];
      this->VersionFoundPatch = parts[2];
      this->VersionFoundTweak = parts[3];
    }
  }
  // Read for refused files as well, so the record can show their version. It has to happen before
  // the scopes close on return.
  resultVersion = mf->GetSafeDefinition("PACKAGE_VERSION");
  if (resultVersion.empty()) {
    resultVersion = "unknown";
  }
  return suitable;
}

void plFindPackageCommand::StoreVersionFound()
{
  std::string ver = this->Name + "_VERSION";
  if (this->VersionFound.empty()) {
    // Keeps a value set earlier from passing for the version of this package. The numeric
    // variables below are written in either case.
    this->Makefile->RemoveDefinition(ver.c_str());
  } else {
    this->Makefile->AddDefinition(ver.c_str(), this->VersionFound.c_str());
  }
  this->Makefile->AddDefinition((ver + "_MAJOR").c_str(),
                                Decimal(this->VersionFoundMajor).c_str());
  this->Makefile->AddDefinition((ver + "_MINOR").c_str(),
                                Decimal(this->VersionFoundMinor).c_str());
  this->Makefile->AddDefinition((ver + "_PATCH").c_str(),
                                Decimal(this->VersionFoundPatch).c_str());
  this->Makefile->AddDefinition((ver + "_TWEAK").c_str(),
                                Decimal(this->VersionFoundTweak).c_str());
  this->Makefile->AddDefinition((ver + "_COUNT").c_str(),
                                Decimal(this->VersionFoundCount).c_str());
}
