#include "Model/plTarget.h"

// ORDER TARGET TYPES
const char* plTarget::TargetTypeNames[] = {
  "EXECUTABLE",        "STATIC_LIBRARY",   "SHARED_LIBRARY",
  "MODULE_LIBRARY",    "UTILITY",          "GLOBAL_TARGET",
  "INSTALL_FILES",     "INSTALL_PROGRAMS", "INSTALL_DIRECTORY",
  "UNKNOWN_LIBRARY"
};

plTarget::plTarget()
  : TargetTypeValue(UTILITY)
  , Makefile(nullptr)
  , DLLPlatform(false)
  , HaveExports(false)
{
}

void plTarget::SetType(TargetType type, const char* name)
{
  this->TargetTypeValue = type;
  this->Name = name ? name : "";
}

bool plTarget::IsLinkable() const
{
  switch (this->TargetTypeValue) {
    case STATIC_LIBRARY:
    case SHARED_LIBRARY:
    case MODULE_LIBRARY:
    case UNKNOWN_LIBRARY:
      return true;
    case EXECUTABLE:
      return this->HaveExports;
    default:
      return false;
  }
}

bool plTarget::HasImportLibrary() const
{
  return this->DLLPlatform &&
    (this->TargetTypeValue == SHARED_LIBRARY ||
     (this->TargetTypeValue == EXECUTABLE && this->HaveExports));
}

std::string plTarget::GetDirectory(const char*, bool) const
{
  return this->OutputDir;
}

std::string plTarget::GetFullPath(const char* config, bool implib,
                                  bool) const
{
  std::string dir = this->GetDirectory(config, implib);
  return dir.empty() ? this->Name : dir + "/" + this->Name;
}

std::string plTarget::GetSOName(const char*) const
{
  return this->TargetTypeValue == SHARED_LIBRARY ? this->Name
                                                 : std::string();
}
