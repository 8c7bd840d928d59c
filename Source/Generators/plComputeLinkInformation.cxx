/*
 * Fills the record at construction with flags, modes and name patterns, so that Compute can turn
 * link entries into items. The constructor makes the two directory orders, asks for the linker
 * language and, if there is one, runs the set-up steps in an order that matters, since later steps
 * use fields the earlier ones filled. The extension lists become patterns by which the other
 * methods tell shared from static libraries. SetCurrentLinkType is used during Compute and puts
 * mode flags between the items.
 */
#include "Generators/plComputeLinkInformation.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Generators/plOrderDirectories.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <string>

// The record, its set-up from the platform variables, link-type switching
// and the library-name patterns.

plComputeLinkInformation::plComputeLinkInformation(plTarget* target,
                                                   const char* config)
  : Target(target)
  , Makefile(target->GetMakefile())
  , GlobalGenerator(Makefile->GetLocalGenerator()->GetGlobalGenerator())
  , PlimoInstance(GlobalGenerator->GetPlimoInstance())
  , Config(nullptr)
  , LinkLanguage(nullptr)
  , HasImportLibraries(false)
  , ModuleLoaderFlag(nullptr)
  , ChrpathUsed(false)
  , UsesPathWhenNoSOName(false)
  , LinkWithRuntimePath(false)
  , DependentLibraryMode(DependentNone)
  , DefaultLinkType(LinkShared)
  , CurrentLinkType(LinkShared)
  , LinkTypeSwitching(false)
  , ArchivesMayBeShared(false)
  , OldLinkDirMode(false)
{
  // Config points into the record's own copy, so the caller's buffer may go away. A null config
  // leaves Config null.
  if (config) {
    this->ConfigName = config;
    this->Config = this->ConfigName.c_str();
  }
  // Both orders are made before the language test because GetDirectories and GetRuntimeSearchPath
  // dereference them even for a target without a linker language.
  this->LinkerSearchPathOrder.reset(new plOrderDirectories(
    this->GlobalGenerator, target, "linker search path"));
  this->RuntimeSearchPathOrder.reset(new plOrderDirectories(
    this->GlobalGenerator, target, "runtime search path"));

  this->LinkLanguage = this->Target->GetLinkerLanguage(this->Config);
  if (!this->LinkLanguage) {
    // Compute reports it.
    return;
  }
  // Must come before SetUpDirectoryOrders, which picks the dependent-library mode by
  // RPathLinkFlag; that flag is empty until it is read here.
  this->ReadPlatformInformation();
  this->ComputeLinkTypeInfo();
  this->ComputeItemParserInfo();
  this->ComputeFrameworkInfo();
  this->SetUpDirectoryOrders();

  // Every status but NEW keeps the compatibility of policy PLP0003.
  this->OldLinkDirMode =
    this->Target->GetPolicyStatusPLP0003() != plPolicies::NEW;
  if (this->OldLinkDirMode) {
    std::vector<std::string> const& linkDirs =
      this->Target->GetLinkDirectories();
    this->OldLinkDirExcluded.insert(linkDirs.begin(), linkDirs.end());
  }
}

void plComputeLinkInformation::ReadPlatformInformation()
{
  std::string lang = this->LinkLanguage;
  plMakefile* mf = this->Makefile;
  plTarget::TargetType type = this->Target->GetType();

  // An empty suffix counts.
  this->HasImportLibraries =
    mf->GetDefinition("PLIMO_IMPORT_LIBRARY_SUFFIX") != nullptr;
  // Stays null for other target types and wherever import libraries exist. AddItem takes a
  // non-null value as leave to link an executable with exports behind this flag.
  if (!this->HasImportLibraries && type == plTarget::MODULE_LIBRARY) {
    std::string var = "PLIMO_SHARED_MODULE_LOADER_" + lang + "_FLAG";
    this->ModuleLoaderFlag = mf->GetDefinition(var.c_str());
  }

  this->LinkLibraryFlag = mf->GetSafeDefinition("PLIMO_LINK_LIBRARY_FLAG");
  this->LinkLibraryFileFlag =
    mf->GetSafeDefinition("PLIMO_LINK_LIBRARY_FILE_FLAG");
  this->LinkLibrarySuffix =
    mf->GetSafeDefinition("PLIMO_LINK_LIBRARY_SUFFIX");

  // A static library has no runtime settings.
  if (type != plTarget::STATIC_LIBRARY) {
    // Modules share the variables of shared libraries: a module linked as CXX reads
    // PLIMO_SHARED_LIBRARY_RUNTIME_CXX_FLAG, and its separator from the same name with _SEP added.
    std::string kind =
      type == plTarget::EXECUTABLE ? "EXECUTABLE" : "SHARED_LIBRARY";
    std::string rtVar = "PLIMO_" + kind + "_RUNTIME_" + lang + "_FLAG";
    std::string rtSepVar = rtVar + "_SEP";
    std::string rlVar = "PLIMO_" + kind + "_RPATH_LINK_" + lang + "_FLAG";
    this->RuntimeFlag = mf->GetSafeDefinition(rtVar.c_str());
    this->RuntimeFlagSep = mf->GetSafeDefinition(rtSepVar.c_str());
    this->RequiredRuntimePath =
      mf->GetSafeDefinition("PLIMO_PLATFORM_REQUIRED_RUNTIME_PATH");
    this->ChrpathUsed = this->Target->IsChrpathUsed(this->Config);
    this->RPathLinkFlag = mf->GetSafeDefinition(rlVar.c_str());
  }

  std::string lwrp = "PLIMO_SHARED_LIBRARY_LINK_" + lang + "_WITH_RUNTIME_PATH";
  this->LinkWithRuntimePath = mf->IsOn(lwrp.c_str());
  this->UsesPathWhenNoSOName =
    mf->IsOn("PLIMO_PLATFORM_USES_PATH_WHEN_NO_SONAME");
}

void plComputeLinkInformation::SetUpDirectoryOrders()
{
  plMakefile* mf = this->Makefile;
  // The first setting that applies wins. If none does, the mode stays DependentNone and
  // AddSharedDepItem ignores its entries.
  if (mf->IsOn("PLIMO_LINK_DEPENDENT_LIBRARY_FILES")) {
    this->DependentLibraryMode = DependentFiles;
  } else if (mf->IsOn("PLIMO_LINK_DEPENDENT_LIBRARY_DIRS")) {
    this->DependentLibraryMode = DependentLinkDirs;
  } else if (!this->RPathLinkFlag.empty()) {
    this->DependentLibraryMode = DependentRPathLink;
    this->DependentLibraryPathOrder.reset(new plOrderDirectories(
      this->GlobalGenerator, this->Target, "dependent library path"));
  }

  std::vector<std::string> const& linkDirs =
    this->Target->GetLinkDirectories();
  this->LinkerSearchPathOrder->AddUserDirectories(linkDirs);
  this->RuntimeSearchPathOrder->AddUserDirectories(linkDirs);

  // Must precede the calls below, which hand on what it loads: ImplicitLinkDirectories and
  // PlatformRuntimePath.
  this->LoadImplicitLinkInfo();
  this->LinkerSearchPathOrder->SetImplicitDirectories(
    this->ImplicitLinkDirectories);
  this->RuntimeSearchPathOrder->SetImplicitDirectories(
    this->ImplicitLinkDirectories);
  if (this->DependentLibraryPathOrder) {
    this->DependentLibraryPathOrder->SetImplicitDirectories(
      this->ImplicitLinkDirectories);
    this->DependentLibraryPathOrder->AddLanguageDirectories(
      this->PlatformRuntimePath);
  }
}

// Defined here because the header only declares plOrderDirectories, and the unique_ptr members
// need the complete type to delete their objects.
plComputeLinkInformation::~plComputeLinkInformation() = default;

void plComputeLinkInformation::ComputeLinkTypeInfo()
{
  this->ArchivesMayBeShared = this->PlimoInstance->GetPropertyAsBool(
    "TARGET_ARCHIVES_MAY_BE_SHARED_LIBS");

  this->LinkTypeSwitching = false;
  const char* kind = nullptr;
  switch (this->Target->GetType()) {
    case plTarget::EXECUTABLE:
      kind = "EXE";
      break;
    case plTarget::SHARED_LIBRARY:
      kind = "SHARED_LIBRARY";
      break;
    case plTarget::MODULE_LIBRARY:
      kind = "SHARED_MODULE";
      break;
    default:
      break;
  }
  if (kind) {
    std::string prefix = std::string("PLIMO_") + kind + "_LINK_";
    std::string suffix = std::string("_") + this->LinkLanguage + "_FLAGS";
    std::string svar = prefix + "STATIC" + suffix;
    std::string dvar = prefix + "DYNAMIC" + suffix;
    const char* s = this->Makefile->GetDefinition(svar.c_str());
    const char* d = this->Makefile->GetDefinition(dvar.c_str());
    // Both flags are required, as one alone would enter a mode without a way back. A shared
    // library linked as C needs PLIMO_SHARED_LIBRARY_LINK_STATIC_C_FLAGS and its DYNAMIC
    // counterpart.
    if (s && *s && d && *d) {
      this->LinkTypeSwitching = true;
      this->LinkStaticFlags = s;
      this->LinkDynamicFlags = d;
    }
  }

  this->DefaultLinkType = LinkShared;
  this->CurrentLinkType = this->DefaultLinkType;
}

// Adds a flag item only when the mode changes: from LinkShared, the calls static, static, shared
// add the static flag once and then the dynamic flag. Call it before adding the library the mode
// is meant for.
void plComputeLinkInformation::SetCurrentLinkType(LinkType lt)
{
  if (this->CurrentLinkType == lt) {
    return;
  }
  this->CurrentLinkType = lt;
  if (!this->LinkTypeSwitching) {
    return;
  }
  switch (lt) {
    case LinkStatic:
      this->Items.emplace_back(this->LinkStaticFlags, false, nullptr);
      break;
    case LinkShared:
      this->Items.emplace_back(this->LinkDynamicFlags, false, nullptr);
      break;
    default:
      break;
  }
}

void plComputeLinkInformation::ComputeItemParserInfo()
{
  plMakefile* mf = this->Makefile;
  this->AddLinkPrefix(mf->GetDefinition("PLIMO_STATIC_LIBRARY_PREFIX"));
  this->AddLinkPrefix(mf->GetDefinition("PLIMO_SHARED_LIBRARY_PREFIX"));

  // Linking to an import library means linking to a shared one. If the static suffix is the same,
  // say .lib, it lands in both lists, and AddUserItem takes the name as shared because it tries
  // that pattern first.
  this->AddLinkExtension(mf->GetDefinition("PLIMO_IMPORT_LIBRARY_SUFFIX"),
                         LinkShared);
  this->AddLinkExtension(mf->GetDefinition("PLIMO_STATIC_LIBRARY_SUFFIX"),
                         LinkStatic);
  this->AddLinkExtension(mf->GetDefinition("PLIMO_SHARED_LIBRARY_SUFFIX"),
                         LinkShared);
  // LinkUnknown extensions enter the complete list alone, so AnyNamePattern recognizes the name
  // but the default mode is used.
  this->AddLinkExtension(mf->GetDefinition("PLIMO_LINK_LIBRARY_SUFFIX"),
                         LinkUnknown);
  if (const char* extra = mf->GetDefinition("PLIMO_EXTRA_LINK_EXTENSIONS")) {
    std::vector<std::string> exts;
    plSystemTools::ExpandListArgument(extra, exts);
    for (std::string const& e : exts) {
      this->AddLinkExtension(e.c_str(), LinkUnknown);
    }
  }
  if (const char* extra =
        mf->GetDefinition("PLIMO_EXTRA_SHARED_LIBRARY_SUFFIXES")) {
    std::vector<std::string> exts;
    plSystemTools::ExpandListArgument(extra, exts);
    for (std::string const& e : exts) {
      this->AddLinkExtension(e.c_str(), LinkShared);
    }
  }

  std::string ext = CreateExtensionRegex(this->LinkExtensions);
  this->LinkerSearchPathOrder->SetLinkExtensionInfo(this->LinkExtensions,
                                                    "(.*)" + ext);

  // Groups: 1 the prefix (maybe empty), 2 the name, 3 the extension.
  std::string name = "^(";
  // The trailing bar leaves an empty alternative for names without a prefix. With prefix lib and
  // extensions .a and .so the full pattern is ^(lib|)([^/:]*)(\.a|\.so)$, which splits libfoo.a
  // into lib, foo and .a.
  for (std::string const& p : this->LinkPrefixes) {
    name += p;
    name += "|";
  }
  name += ")";
  name += "([^/:]*)";

  std::string any = name + ext;
  this->AnyNamePattern.compile(any.c_str());
  // An empty list would give ()$, which accepts any ending, so the pattern is left uncompiled. The
  // shared one below is treated alike.
  if (!this->StaticLinkExtensions.empty()) {
    std::string pat = name + CreateExtensionRegex(this->StaticLinkExtensions);
    this->StaticNamePattern.compile(pat.c_str());
  }
  if (!this->SharedLinkExtensions.empty()) {
    this->SharedExtensionPattern =
      CreateExtensionRegex(this->SharedLinkExtensions);
    std::string pat = name + this->SharedExtensionPattern;
    this->SharedNamePattern.compile(pat.c_str());
  }
}

void plComputeLinkInformation::AddLinkPrefix(const char* prefix)
{
  if (prefix && *prefix) {
    this->LinkPrefixes.insert(prefix);
  }
}

void plComputeLinkInformation::AddLinkExtension(const char* ext,
                                                LinkType type)
{
  // An empty extension would leave a bare backslash in CreateExtensionRegex, escaping the bar or
  // bracket after it.
  if (!ext || !*ext) {
    return;
  }
  if (type == LinkStatic) {
    this->StaticLinkExtensions.push_back(ext);
  }
  if (type == LinkShared) {
    this->SharedLinkExtensions.push_back(ext);
  }
  this->LinkExtensions.push_back(ext);
}

std::string plComputeLinkInformation::CreateExtensionRegex(
  std::vector<std::string> const& exts)
{
  // "(\.a|\.so)$": the extensions exactly, letter case included.
  std::string re = "(";
  const char* sep = "";
  for (std::string const& e : exts) {
    re += sep;
    sep = "|";
    re += "\\";
    re += e;
  }
  re += ")$";
  return re;
}

void plComputeLinkInformation::ComputeFrameworkInfo()
{
  this->FrameworkPathsAdded.insert("/Library/Frameworks");
  this->FrameworkPathsAdded.insert("/Network/Library/Frameworks");
  this->FrameworkPathsAdded.insert("/System/Library/Frameworks");
  // Group 1 is the containing directory, group 2 the bare name: /opt/fw/Foo.framework gives
  // /opt/fw and Foo.
  this->FrameworkPattern.compile("(.*)/(.*)\\.framework$");
}
