#include "Kesto/plKestoRPMGenerator.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <cstring>

bool plKestoRPMGenerator::IsA(const char* type)
{
  return std::strcmp(type, "plKestoRPMGenerator") == 0 ||
    this->plKestoGenerator::IsA(type);
}

int plKestoRPMGenerator::InitializeInternal()
{
  this->SetOptionIfNotSet("KESTO_PACKAGING_INSTALL_PREFIX", "/usr");
  if (plSystemTools::IsOff(this->GetOption("KESTO_SET_DESTDIR"))) {
    this->SetOption("KESTO_SET_DESTDIR", "I_ON");
  }
  return this->plKestoGenerator::InitializeInternal();
}

bool plKestoRPMGenerator::SupportsComponentInstallation()
{
  return this->IsOn("KESTO_RPM_COMPONENT_INSTALL");
}

bool plKestoRPMGenerator::RunScript()
{
  if (this->ReadListFile("KestoRPM.plimo")) {
    return true;
  }
  plKestoLogger(MSG_ERROR, "Error while execution KestoRPM.plimo");
  return false;
}

int plKestoRPMGenerator::PackageFiles()
{
  int result = this->PrepareGroupingKind();
  plKestoLogger(MSG_DEBUG, "Toplevel: " << this->PackagingRoot);
  // The staging install put each component below a directory of its name
  // whenever it recorded components, groups or not: each has its package.
  if (this->SupportsComponentInstallation() &&
      !this->ComponentsByName.empty()) {
    this->PackageFilePaths.clear();
    std::string first =
      this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_DIRECTORY");
    std::string fileName =
      this->OptionStore->GetSafeDefinition("KESTO_PACKAGE_FILE_NAME");
    for (auto const& entry : this->ComponentsByName) {
      std::string const& name = entry.second.Name;
      std::string package =
        plsys::SystemTools::GetParentDirectory(this->PackagingRoot.c_str());
      std::string componentFile =
        fileName + "-" + name + this->GetOutputExtension();
      this->SetOption("KESTO_TEMPORARY_DIRECTORY",
                      (first + "/" + name).c_str());
      package += "/" + componentFile;
      this->SetOption("KESTO_OUTPUT_FILE_NAME", componentFile.c_str());
      this->SetOption("KESTO_TEMPORARY_PACKAGE_FILE_NAME", package.c_str());
      this->SetOption("KESTO_RPM_PACKAGE_COMPONENT", name.c_str());
      if (!this->RunScript()) {
        result = 0;
      }
      this->PackageFilePaths.push_back(package);
    }
  } else if (!this->RunScript()) {
    result = 0;
  }
  if (!this->IsSet("RPMBUILD_EXECUTABLE")) {
    plKestoLogger(MSG_ERROR, "Cannot find rpmbuild");
    result = 0;
  }
  return result;
}
