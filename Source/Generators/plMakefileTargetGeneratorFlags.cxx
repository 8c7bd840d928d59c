// The compile-flags file flags.make and the flag helpers that the compile
// and link rules share.
#include "Generators/plMakefileTargetGenerator.h"

#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <set>

namespace {

// The value as a make variable assignment reads it back: a "#", as in an
// include directory of that name, would start a comment.  Make halves the
// backslashes before a "#".
std::string EscapeHashes(std::string const& value)
{
  std::string out;
  std::string::size_type backslashes = 0;
  for (char c : value) {
    if (c == '#') {
      // The run of n backslashes is already in the output, so n + 1 more make 2n + 1. One
      // backslash before a "#" becomes three, which make reads back as one backslash and a plain
      // "#".
      out.append(backslashes + 1, '\\');
    }
    // Only backslashes directly before a "#" count, so any other character resets the run and the
    // backslashes of an ordinary path stay as they are.
    backslashes = c == '\\' ? backslashes + 1 : 0;
    out += c;
  }
  return out;
}

} // namespace

// FlagFileStream must be open. The compiler comments come first as a block, then each language
// gets its two variables, for example C_FLAGS and C_DEFINES.
void plMakefileTargetGenerator::WriteTargetLanguageFlags()
{
  // The set iterates in sorted order, so the text does not depend on the order in which the
  // languages were found.
  std::set<std::string> languages;
  this->Target->GetLanguages(languages);
  std::ostream& os = *this->FlagFileStream;
  for (std::string const& lang : languages) {
    std::string compilerVar = "PLIMO_" + lang + "_COMPILER";
    os << "# compile " << lang << " with "
       << this->Makefile->GetSafeDefinition(compilerVar.c_str()) << "\n";
  }
  for (std::string const& lang : languages) {
    os << lang << "_FLAGS = " << EscapeHashes(this->LanguageFlags(lang.c_str()))
       << "\n\n";
    os << lang << "_DEFINES = "
       << EscapeHashes(this->LanguageDefines(lang.c_str())) << "\n\n";
  }
  if (const char* targetFlags = this->Target->GetProperty("COMPILE_FLAGS")) {
    std::string flags;
    this->LocalGenerator->AppendFlags(flags, targetFlags);
    // This goes out as a make comment, not as an assignment, so no rule can refer to it as a
    // variable.
    os << "# TARGET_FLAGS = " << flags << "\n\n";
  }
}

// Gathers from the general to the specific: the export macro, then the definitions of the
// directory and of the target, then the same pair for the active configuration.
std::string plMakefileTargetGenerator::LanguageDefines(const char* lang)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  std::string defines;
  lg->AppendDefines(defines, this->Target->GetExportMacro(), lang);
  lg->AppendDefines(defines, this->Makefile->GetProperty("COMPILE_DEFINITIONS"),
                    lang);
  lg->AppendDefines(defines, this->Target->GetProperty("COMPILE_DEFINITIONS"),
                    lang);
  // The configuration is matched in upper case: "Release" reads COMPILE_DEFINITIONS_RELEASE.
  std::string configProp = "COMPILE_DEFINITIONS_" +
    plsys::SystemTools::UpperCase(this->ConfigName);
  lg->AppendDefines(defines, this->Makefile->GetProperty(configProp.c_str()),
                    lang);
  lg->AppendDefines(defines, this->Target->GetProperty(configProp.c_str()),
                    lang);
  return defines;
}

// The order of the calls is the order of the flags on the command line, from language and feature
// flags through to include and framework directories.
std::string plMakefileTargetGenerator::LanguageFlags(const char* lang)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  plTarget::TargetType type = this->Target->GetType();
  bool shared =
    type == plTarget::SHARED_LIBRARY || type == plTarget::MODULE_LIBRARY;
  std::string flags;
  this->AddFeatureFlags(flags, lang);
  lg->AddArchitectureFlags(flags, this->Target, lang,
                           this->ConfigName.c_str());
  // The comparison is by content and case, so lang must be a real string and spelled exactly this
  // way.
  if (std::string(lang) == "Fortran") {
    this->AddFortranFlags(flags);
  }
  lg->AddSharedFlags(flags, lang, shared);
  lg->AppendFlags(flags, lg->GetIncludeFlags(lang));
  lg->AppendFlags(flags, this->GetFrameworkFlags().c_str());
  return flags;
}

const char* plMakefileTargetGenerator::GetFeature(const char* feature)
{
  return this->Target->GetFeature(feature, this->ConfigName.c_str());
}

bool plMakefileTargetGenerator::GetFeatureAsBool(const char* feature)
{
  return plSystemTools::IsOn(this->GetFeature(feature));
}

void plMakefileTargetGenerator::AddFeatureFlags(std::string& flags,
                                                const char* lang)
{
  this->LocalGenerator->AddLanguageFlags(flags, lang,
                                         this->ConfigName.c_str());
  if (this->GetFeatureAsBool("INTERPROCEDURAL_OPTIMIZATION")) {
    this->LocalGenerator->AppendFeatureOptions(flags, lang, "IPO");
  }
}

// Works the directory out once and also creates it on disk. The result points into the member
// string, so it is valid only while that string is unchanged; null means that no directory
// applies.
const char* plMakefileTargetGenerator::GetFortranModuleDirectory()
{
  if (!this->FortranModuleDirectoryKnown) {
    // Only a toolchain with a module-directory flag gets the directory.
    const char* target_mod_dir =
      this->Target->GetProperty("Fortran_MODULE_DIRECTORY");
    const char* moddir_flag =
      this->Makefile->GetDefinition("PLIMO_Fortran_MODDIR_FLAG");
    if (target_mod_dir && moddir_flag) {
      if (plsys::SystemTools::FileIsFullPath(target_mod_dir)) {
        this->FortranModuleDirectory = target_mod_dir;
      } else {
        // A relative directory is taken from the current output directory: "mods" under "/b/sub"
        // gives "/b/sub/mods".
        this->FortranModuleDirectory =
          this->Makefile->GetCurrentOutputDirectory();
        this->FortranModuleDirectory += "/";
        this->FortranModuleDirectory += target_mod_dir;
      }
      plsys::SystemTools::MakeDirectory(this->FortranModuleDirectory.c_str());
    }
    // Set also when no directory was found, so that the null answer is remembered too. A property
    // changed after the first call has no effect.
    this->FortranModuleDirectoryKnown = true;
  }
  return this->FortranModuleDirectory.empty()
    ? nullptr
    : this->FortranModuleDirectory.c_str();
}

void plMakefileTargetGenerator::AddFortranFlags(std::string& flags)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  if (const char* modout_flag =
        this->Makefile->GetDefinition("PLIMO_Fortran_MODOUT_FLAG")) {
    lg->AppendFlags(flags, modout_flag);
  }
  // The directory of the target wins over the toolchain default. With neither, no module directory
  // flag is added.
  const char* mod_dir = this->GetFortranModuleDirectory();
  if (!mod_dir) {
    mod_dir = this->Makefile->GetDefinition("PLIMO_Fortran_MODDIR_DEFAULT");
  }
  if (mod_dir) {
    // The path is joined to the flag without a space, so "-J" and "mods" give "-Jmods". A
    // toolchain that wants a space must have it at the end of its flag.
    std::string flag =
      this->Makefile->GetRequiredDefinition("PLIMO_Fortran_MODDIR_FLAG");
    flag += lg->Convert(mod_dir, plLocalGenerator::RootCurrentBinary,
                        plLocalGenerator::FormatShell);
    lg->AppendFlags(flags, flag.c_str());
  }
  if (const char* modpath_flag =
        this->Makefile->GetDefinition("PLIMO_Fortran_MODPATH_FLAG")) {
    std::vector<std::string> includes;
    lg->GetIncludeDirectories(includes, "Fortran");
    // The flag is repeated for each include directory, in list order, so modules are looked for
    // along the same path as includes.
    for (std::string const& dir : includes) {
      std::string flg = modpath_flag;
      flg += lg->Convert(dir.c_str(), plLocalGenerator::RootNone,
                         plLocalGenerator::FormatShell);
      lg->AppendFlags(flags, flg.c_str());
    }
  }
}

// Adds nothing unless the target has a module definition file and the toolchain has a flag for it.
void plMakefileTargetGenerator::AddModuleDefinitionFlag(std::string& flags)
{
  if (this->ModuleDefinitionFile.empty()) {
    return;
  }
  const char* defFileFlag =
    this->Makefile->GetDefinition("PLIMO_LINK_DEF_FILE_FLAG");
  if (!defFileFlag) {
    return;
  }
  std::string flag = defFileFlag;
  flag += this->LocalGenerator->ConvertToLinkReference(
    this->ModuleDefinitionFile);
  this->LocalGenerator->AppendFlags(flags, flag.c_str());
}
