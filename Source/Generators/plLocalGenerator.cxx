#include "Generators/plLocalGenerator.h"

#include "Generators/plGlobalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Driver/plimo.h"
#include "ostra/System.h"

#include <cstdio>
#include <cstring>

plLocalGenerator::plLocalGenerator()
  : GlobalGenerator(nullptr)
  , Parent(nullptr)
  , Configured(false)
  , UseRelativePaths(false)
  , BackwardsCompatibility(0)
  , BackwardsCompatibilityFinal(false)
{
}

plLocalGenerator::~plLocalGenerator()
{
}

void plLocalGenerator::SetGlobalGenerator(plGlobalGenerator* gg)
{
  this->GlobalGenerator = gg;
  this->Makefile.reset(new plMakefile);
  this->Makefile->SetLocalGenerator(this);
  plimo* cm = gg->GetPlimoInstance();
  this->Makefile->GetProperties().SetPlimoInstance(cm);
  if (cm) {
    this->Makefile->SetHomeDirectory(cm->GetHomeDirectory());
    this->Makefile->SetHomeOutputDirectory(cm->GetHomeOutputDirectory());
  }
}

void plLocalGenerator::Configure()
{
  plLocalGenerator* previous =
    this->GlobalGenerator->GetCurrentLocalGenerator();
  this->GlobalGenerator->SetCurrentLocalGenerator(this);

  std::string filesDir = this->Makefile->GetStartOutputDirectory();
  filesDir += "/PlimoFiles";
  plsys::SystemTools::MakeDirectory(filesDir.c_str());

  std::string currentStart = this->Makefile->GetStartDirectory();
  currentStart += "/PlimoLists.txt";
  this->Makefile->ReadListFile(currentStart.c_str());

  // A child may add further children while it runs; walk a copy.
  std::vector<plLocalGenerator*> subdirs = this->Children;
  for (plLocalGenerator* child : subdirs) {
    if (!child->GetConfigured()) {
      this->Makefile->ConfigureSubDirectory(child);
    }
  }

  this->UseRelativePaths = this->Makefile->IsOn("PLIMO_USE_RELATIVE_PATHS");
  this->Configured = true;
  this->GlobalGenerator->SetCurrentLocalGenerator(previous);
}

std::string plLocalGenerator::GetRootPath(RelativeRoot relative) const
{
  switch (relative) {
    case RootSourceTop:
      return this->Makefile->GetHomeDirectory();
    case RootCurrentSource:
      return this->Makefile->GetStartDirectory();
    case RootBinaryTop:
      return this->Makefile->GetHomeOutputDirectory();
    case RootCurrentBinary:
      return this->Makefile->GetStartOutputDirectory();
    default:
      return std::string();
  }
}

std::string plLocalGenerator::Convert(const char* source,
                                      RelativeRoot relative,
                                      OutputFormat output, bool optional)
{
  std::string result = source ? source : "";
  if (!optional || this->UseRelativePaths) {
    if (relative == RootFull) {
      result = plsys::SystemTools::CollapseFullPath(result.c_str());
    } else if (relative != RootNone) {
      std::string root = this->GetRootPath(relative);
      // Only a full path inside the root's tree becomes relative.
      if (!root.empty() &&
          plsys::SystemTools::FileIsFullPath(result.c_str())) {
        if (result == root) {
          result = ".";
        } else if (plsys::SystemTools::IsSubDirectory(result.c_str(),
                                                      root.c_str())) {
          result = plsys::SystemTools::RelativePath(root.c_str(),
                                                    result.c_str());
        }
      }
    }
  }
  if (output == FormatMakefile) {
    result = plsys::SystemTools::ConvertToUnixOutputPath(result.c_str());
  } else if (output == FormatShell || output == FormatResponse) {
    result = plsys::SystemTools::ConvertToOutputPath(result.c_str());
  }
  return result;
}

bool plLocalGenerator::NeedBackwardsCompatibility(unsigned int major,
                                                  unsigned int minor,
                                                  unsigned int patch)
{
  // Only the OLD behaviour of PLP0001 reads the compatibility variable.
  switch (this->Makefile->GetPolicyStatus(plPolicies::PLP0001)) {
    case plPolicies::OLD:
    case plPolicies::WARN:
      break;
    default:
      return false;
  }
  if (!this->BackwardsCompatibilityFinal) {
    unsigned int actual[3] = { 0, 0, 0 };
    const char* value =
      this->Makefile->GetDefinition("PLIMO_BACKWARDS_COMPATIBILITY");
    if (value) {
      sscanf(value, "%u.%u.%u", &actual[0], &actual[1], &actual[2]);
    }
    this->BackwardsCompatibility =
      actual[0] * 65536u + actual[1] * 256u + actual[2];
    // The value is fixed only once the directory has been configured.
    this->BackwardsCompatibilityFinal = this->Configured;
  }
  // Zero means no compatibility was requested.
  if (this->BackwardsCompatibility == 0) {
    return false;
  }
  unsigned int required = major * 65536u + minor * 256u + patch;
  return required >= this->BackwardsCompatibility;
}

// Shell escaping ------------------------------------------------------------------

namespace {

bool plLocalGeneratorIsShellOperator(const char* str)
{
  static const char* const operators[] = { "<",  ">",  "<<", ">>",
                                           "|",  "||", "&&", "&>",
                                           "1>", "2>", "2>&1", "1>&2" };
  for (const char* op : operators) {
    if (strcmp(str, op) == 0) {
      return true;
    }
  }
  return false;
}

} // namespace

std::string plLocalGenerator::EscapeForShell(const char* str, bool makeVars,
                                             bool forEcho)
{
  if (plLocalGeneratorIsShellOperator(str)) {
    return str;
  }
  // pending: the flags of the native generators for IDE steps, link
  // scripts, other make tools and Windows shells.
  int flags = plsysSystem_Shell_Flag_Make;
  if (makeVars) {
    flags |= plsysSystem_Shell_Flag_AllowMakeVariables;
  }
  if (forEcho) {
    flags |= plsysSystem_Shell_Flag_EchoWindows;
  }
  std::vector<char> arg(plsysSystem_Shell_GetArgumentSizeForUnix(str, flags));
  plsysSystem_Shell_GetArgumentForUnix(str, &arg[0], flags);
  return std::string(&arg[0]);
}

std::string plLocalGenerator::EscapeForShellOldStyle(const char* str)
{
  std::string result;
  for (const char* ch = str; *ch != '\0'; ++ch) {
    if (*ch == ' ') {
      result += '\\';
    }
    result += *ch;
  }
  return result;
}
