// The compatibility version, the check of definitions for the command line
// and the property lists of Apple bundles and frameworks.
#include "Generators/plLocalGenerator.h"

#include "Language/plMakefile.h"
#include "Language/plPolicies.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <cstdio>

namespace {

// Defines the target's property as a variable of the same name when set.
void plLGInfoProp(plMakefile* mf, plTarget* target, const char* prop)
{
  if (const char* val = target->GetProperty(prop)) {
    mf->AddDefinition(prop, val);
  }
}

// Configures the target's Info.plist template, else the module
// directory's default, in a scope of its own: nameVar holds the name, and
// each set property a variable of the same name.
void WriteInfoPList(plMakefile* mf, plTarget* target, const char* property,
                    const char* defaultName, const char* nameVar,
                    const char* name, const char* const* props,
                    const char* fname)
{
  const char* in = target->GetProperty(property);
  std::string inFile = in && *in ? in : defaultName;
  // The default template names are relative, so they take this lookup too. A name it does not find
  // stays as given and goes to the existence check below.
  if (!plsys::SystemTools::FileIsFullPath(inFile.c_str())) {
    std::string inMod = mf->GetModulesFile(inFile.c_str());
    if (!inMod.empty()) {
      inFile = inMod;
    }
  }
  // Checked before the scope opens, so a missing template changes no variable and leaves fname
  // untouched.
  if (!plsys::SystemTools::FileExists(inFile.c_str(), true)) {
    std::string e = "Target ";
    e += target->GetName();
    e += " Info.plist template \"" + inFile + "\" could not be found.";
    plSystemTools::Error(e.c_str());
    return;
  }
  // The definitions below last until varScope is destroyed on return. Without it one bundle's
  // values would stay in the directory and show up in the next target's list wherever that target
  // leaves a property unset.
  plMakefile::ScopePushPop varScope(mf);
  mf->AddDefinition(nameVar, name);
  for (const char* const* prop = props; *prop; ++prop) {
    plLGInfoProp(mf, target, *prop);
  }
  mf->ConfigureFile(inFile.c_str(), fname, false, false, false);
}

} // namespace

// Packs the version as major * 65536 + minor * 256 + patch, so that versions compare as plain
// numbers: "2.4.1" gives 131072 + 1024 + 1 = 132097. The order holds while minor and patch stay
// below 256; a larger value carries into the part above it.
unsigned int plLocalGenerator::GetBackwardsCompatibility()
{
  // Read afresh while the directory configures; fixed once it is done.
  if (!this->BackwardsCompatibilityFinal) {
    unsigned int major = 0;
    unsigned int minor = 0;
    unsigned int patch = 0;
    if (const char* value =
          this->Makefile->GetDefinition("PLIMO_BACKWARDS_COMPATIBILITY")) {
      // The result of sscanf is the number of parts read: "2.4" gives 2 and encodes as 132096.
      // Text that does not start with a number leaves all three parts at zero, which counts as no
      // compatibility set.
      switch (sscanf(value, "%u.%u.%u", &major, &minor, &patch)) {
        case 2:
          patch = 0;
          break;
        case 1:
          minor = 0;
          patch = 0;
          break;
        default:
          break;
      }
    }
    this->BackwardsCompatibility = (major << 16) + (minor << 8) + patch;
    // The first call after Configured is set fixes the value; later changes to the variable are
    // then ignored.
    this->BackwardsCompatibilityFinal = this->Configured;
  }
  return this->BackwardsCompatibility;
}

bool plLocalGenerator::NeedBackwardsCompatibility(unsigned int major,
                                                  unsigned int minor,
                                                  unsigned int patch)
{
  switch (this->Makefile->GetPolicyStatus(plPolicies::PLP0001)) {
    case plPolicies::OLD:
    case plPolicies::WARN:
      break;
    default:
      // The project no longer asks for old behaviour.
      return false;
  }
  // True when the version asked for is the given one or older. With (1, 9, 255) the limit is
  // 68095: a project asking for 1.8 (67584) needs the old behaviour, one asking for 2.0 (131072)
  // does not. The default patch of 255 covers a whole minor version.
  unsigned int actualCompat = this->GetBackwardsCompatibility();
  return actualCompat &&
    actualCompat <= ((major << 16) + (minor << 8) + patch);
}

bool plLocalGenerator::CheckDefinition(std::string const& define) const
{
  // Only the name, before any "=", may not hold parentheses.
  std::string::size_type pos = define.find_first_of("(=");
  const char* what = nullptr;
  // Whichever of "(" and "=" comes first decides: "F(x)=1" is refused, "V=(1)" passes. A "#" is
  // refused in the value as well as in the name.
  if (pos != std::string::npos && define[pos] == '(') {
    what = "Function-style preprocessor definitions";
  } else if (define.find('#') != std::string::npos) {
    what = "Preprocessor definitions containing '#'";
  } else {
    return true;
  }
  std::string e = "WARNING: ";
  e += what;
  e += " may not be passed on the compiler command line because many "
       "compilers do not support it.\n"
       "Plimo is dropping a preprocessor definition: " +
    define +
    "\n"
    "Consider defining the macro in a (configured) header file.\n";
  plSystemTools::Message(e.c_str());
  return false;
}

void plLocalGenerator::GenerateAppleInfoPList(plTarget* target,
                                              const char* targetName,
                                              const char* fname)
{
  // The closing null ends the loop in WriteInfoPList, so new names go before it.
  static const char* const props[] = {
    "MACOSX_BUNDLE_INFO_STRING",          "MACOSX_BUNDLE_ICON_FILE",
    "MACOSX_BUNDLE_GUI_IDENTIFIER",       "MACOSX_BUNDLE_LONG_VERSION_STRING",
    "MACOSX_BUNDLE_BUNDLE_NAME",          "MACOSX_BUNDLE_SHORT_VERSION_STRING",
    "MACOSX_BUNDLE_BUNDLE_VERSION",       "MACOSX_BUNDLE_COPYRIGHT",
    nullptr
  };
  WriteInfoPList(this->Makefile.get(), target, "MACOSX_BUNDLE_INFO_PLIST",
                 "MacOSXBundleInfo.plist.in", "MACOSX_BUNDLE_EXECUTABLE_NAME",
                 targetName, props, fname);
}

void plLocalGenerator::GenerateFrameworkInfoPList(plTarget* target,
                                                  const char* targetName,
                                                  const char* fname)
{
  static const char* const props[] = {
    "MACOSX_FRAMEWORK_ICON_FILE", "MACOSX_FRAMEWORK_IDENTIFIER",
    "MACOSX_FRAMEWORK_SHORT_VERSION_STRING", "MACOSX_FRAMEWORK_BUNDLE_VERSION",
    nullptr
  };
  WriteInfoPList(this->Makefile.get(), target, "MACOSX_FRAMEWORK_INFO_PLIST",
                 "MacOSXFrameworkInfo.plist.in", "MACOSX_FRAMEWORK_NAME",
                 targetName, props, fname);
}
