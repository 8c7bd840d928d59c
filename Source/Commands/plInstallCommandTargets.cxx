// install(TARGETS ...): the sections of the call and the rules of each
// target kind.
#include "Commands/plInstallCommand.h"

#include "Commands/plInstallCommandArguments.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plInstallFilesGenerator.h"
#include "Generators/plInstallTargetGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <memory>

namespace {

// ORDER KIND SECTIONS: the groups, slots and installs flags share it.
enum Kind
{
  // Archive to Bundle install the target itself, PrivateHeader to Resource install files listed in
  // its properties. AddTargetRules sizes and indexes two arrays by this split, so a new kind must
  // go into the right half.
  Archive,
  Library,
  Runtime,
  Framework,
  Bundle,
  PrivateHeader,
  PublicHeader,
  Resource,
  KindCount
};

// Indexed by Kind. The last three words are also the names of the target properties that
// AddTargetFiles reads, so changing one changes both the keyword and the property.
const char* const KindKeywords[KindCount] = {
  "ARCHIVE",   "LIBRARY", "RUNTIME",        "FRAMEWORK",
  "BUNDLE",    "PRIVATE_HEADER", "PUBLIC_HEADER", "RESOURCE"
};

// Reads through the getters, so generic values are already merged in. forceOpt can make a rule
// optional but cannot undo OPTIONAL. The caller owns the result.
plInstallTargetGenerator* CreateInstallTargetGenerator(
  plTarget& target, plInstallCommandArguments const& args, bool implib,
  bool forceOpt = false)
{
  return new plInstallTargetGenerator(
    target, args.GetDestination().c_str(), implib,
    args.GetPermissions().c_str(), args.GetConfigurations(),
    args.GetComponent().c_str(), args.GetOptional() || forceOpt);
}

std::string TargetMessage(const char* text, plTarget* target)
{
  std::string e = text;
  e += " \"";
  e += target->GetName();
  e += "\".";
  return e;
}

} // namespace

bool plInstallCommand::HandleTargetsMode(std::vector<std::string> const& args)
{
  // The generic section runs up to the first kind keyword; each kind
  // keyword starts a section that runs to the next one.
  plCommandArgumentsHelper splitter;
  plCommandArgumentGroup kindGroup;
  plCAStringVector genericSection(&splitter, nullptr);
  // Each section registers with the splitter when it is constructed, so it must not move
  // afterwards; separate heap objects keep their addresses while the vector grows.
  std::vector<std::unique_ptr<plCAStringVector>> kindSections;
  for (const char* keyword : KindKeywords) {
    kindSections.emplace_back(
      new plCAStringVector(&splitter, keyword, &kindGroup));
  }
  genericSection.Follows(nullptr);
  kindGroup.Follows(&genericSection);
  // With "TARGETS a b DESTINATION lib ARCHIVE DESTINATION ar" the generic section holds both
  // targets and the destination lib, and the ARCHIVE section holds the destination ar.
  splitter.Parse(&args, nullptr);

  std::vector<std::string> unknownArgs;
  plInstallCommandArguments genericArgs;
  // TARGETS and EXPORT exist only for this mode, so they are added to the generic group's parser
  // here, before it parses.
  plCAStringVector targetList(&genericArgs.Parser, "TARGETS");
  plCAString exports(&genericArgs.Parser, "EXPORT",
                     &genericArgs.ArgumentGroup);
  targetList.Follows(nullptr);
  genericArgs.ArgumentGroup.Follows(&targetList);
  genericArgs.Parse(&genericSection.GetValues(), &unknownArgs);
  // A bad permission is only remembered here, so that an unknown word, which has a message of its
  // own, is reported first.
  bool success = genericArgs.Finalize();

  plInstallCommandArguments kindArgs[KindCount];
  for (int k = 0; k < KindCount; ++k) {
    // All sections append to the same list, so the word reported below is the first unknown one in
    // generic, then Kind order, not necessarily the first in the call.
    kindArgs[k].Parse(&kindSections[k]->GetValues(), &unknownArgs);
  }
  if (!unknownArgs.empty()) {
    this->SetError("TARGETS given unknown argument \"" + unknownArgs[0] +
                   "\".");
    return false;
  }
  for (int k = 0; k < KindCount; ++k) {
    // The link has to be in place before the checks below, because they rely on getters that look
    // through to the generic group.
    kindArgs[k].SetGenericArguments(&genericArgs);
  }
  for (int k = 0; k < KindCount && success; ++k) {
    success = kindArgs[k].Finalize();
  }
  if (!success) {
    return false;
  }

  for (int k = 0; k < KindCount; ++k) {
    // The getter also sees the generic group, so NAMELINK_ONLY placed before the first kind
    // keyword fails as well: Archive, the first kind tested, already reports it.
    if (k != Library && kindArgs[k].GetNamelinkOnly()) {
      this->SetError("TARGETS given NAMELINK_ONLY option not in LIBRARY "
                     "group.  The NAMELINK_ONLY option may be specified only "
                     "following LIBRARY.");
      return false;
    }
  }
  for (int k = 0; k < KindCount; ++k) {
    if (k != Library && kindArgs[k].GetNamelinkSkip()) {
      this->SetError("TARGETS given NAMELINK_SKIP option not in LIBRARY "
                     "group.  The NAMELINK_SKIP option may be specified only "
                     "following LIBRARY.");
      return false;
    }
  }
  plInstallCommandArguments const& libraryArgs = kindArgs[Library];
  // After the two loops a set flag can only come from the LIBRARY section itself.
  if (libraryArgs.GetNamelinkOnly() && libraryArgs.GetNamelinkSkip()) {
    this->SetError("TARGETS given NAMELINK_ONLY and NAMELINK_SKIP.  At most "
                   "one of these two options may be specified.");
    return false;
  }
  int namelinkMode = plInstallTargetGenerator::NamelinkModeNone;
  if (libraryArgs.GetNamelinkOnly()) {
    namelinkMode = plInstallTargetGenerator::NamelinkModeOnly;
  } else if (libraryArgs.GetNamelinkSkip()) {
    namelinkMode = plInstallTargetGenerator::NamelinkModeSkip;
  }

  // Tested late on purpose of order: a call without targets succeeds, but only if its keywords
  // were valid.
  if (targetList.GetValues().empty()) {
    return true;
  }
  bool dllPlatform = this->Makefile->IsOn("WIN32") ||
    this->Makefile->IsOn("CYGWIN") || this->Makefile->IsOn("MINGW");

  // Every name is checked before any rule is made.
  std::vector<plTarget*> targets;
  for (std::string const& name : targetList.GetValues()) {
    plTarget* target = this->Makefile->FindTarget(name.c_str());
    if (!target) {
      this->SetError("TARGETS given target \"" + name +
                     "\" which does not exist in this directory.");
      return false;
    }
    plTarget::TargetType type = target->GetType();
    if (type != plTarget::EXECUTABLE && type != plTarget::STATIC_LIBRARY &&
        type != plTarget::SHARED_LIBRARY && type != plTarget::MODULE_LIBRARY) {
      this->SetError("TARGETS given target \"" + name +
                     "\" which is not an executable, library, or module.");
      return false;
    }
    targets.push_back(target);
  }

  // Pointers into kindArgs, in Kind order; they are used only while this call runs.
  std::vector<plInstallCommandArguments*> groups;
  for (int k = 0; k < KindCount; ++k) {
    groups.push_back(&kindArgs[k]);
  }
  // Gathers over all targets which kinds got at least one rule, so that only their components are
  // registered.
  std::vector<bool> installs(KindCount, false);
  for (plTarget* target : targets) {
    // Each target is all or nothing, but the call is not: if the second target fails, the rules of
    // the first remain.
    if (!this->AddTargetRules(target, groups, exports.GetValue(),
                              namelinkMode, dllPlatform, installs)) {
      return false;
    }
  }

  plGlobalGenerator* gg =
    this->Makefile->GetLocalGenerator()->GetGlobalGenerator();
  for (int k = 0; k < KindCount; ++k) {
    if (installs[k]) {
      gg->AddInstallComponent(kindArgs[k].GetComponent().c_str());
    }
  }
  return true;
}

// Works in three steps: fill local slots according to the target type, let the export set record
// the pointers, then hand the rules to the makefile. An early failure return frees what was built,
// because nothing has been handed over by then.
bool plInstallCommand::AddTargetRules(
  plTarget* target, std::vector<plInstallCommandArguments*> const& groups,
  std::string const& exportName, int namelinkMode, bool dllPlatform,
  std::vector<bool>& installs)
{
  // Owned here until the whole target succeeded.
  std::unique_ptr<plInstallTargetGenerator> rules[Bundle + 1];
  // Three slots, reached by subtracting PrivateHeader: private headers 0, public headers 1,
  // resources 2.
  std::unique_ptr<plInstallFilesGenerator> files[KindCount - PrivateHeader];
  // Looks through to the generic group, so a single DESTINATION before the first kind keyword
  // satisfies every kind.
  auto has = [&](Kind k) { return !groups[k]->GetDestination().empty(); };
  // Slot and group differ in one case, a bundle that is installed with the RUNTIME values.
  auto make = [&](Kind slot, Kind group, bool implib, bool forceOpt) {
    rules[slot].reset(CreateInstallTargetGenerator(*target, *groups[group],
                                                   implib, forceOpt));
  };
  bool only = namelinkMode == plInstallTargetGenerator::NamelinkModeOnly;
  // Unlike "only", this is set just where a LIBRARY rule carries the name link. For a static
  // library or a program NAMELINK_ONLY therefore does not hold back headers or the export.
  bool namelinkOnly = false;

  switch (target->GetType()) {
    case plTarget::SHARED_LIBRARY:
      if (dllPlatform) {
        // A DLL has no name link: nothing at all for this target.
        if (only) {
          return true;
        }
        // The import library goes with ARCHIVE and the DLL itself with RUNTIME. Either destination
        // is enough; the error comes only when both are absent.
        if (has(Archive)) {
          make(Archive, Archive, true, false);
        }
        if (has(Runtime)) {
          make(Runtime, Runtime, false, false);
        }
        if (!rules[Archive] && !rules[Runtime]) {
          this->SetError("Library TARGETS given no DESTINATION!");
          return false;
        }
      } else if (target->IsFrameworkOnApple()) {
        // A framework is treated like a DLL here: with NAMELINK_ONLY the target succeeds without
        // rules, files or an export entry.
        if (only) {
          return true;
        }
        if (!has(Framework)) {
          this->SetError(TargetMessage(
            "TARGETS given no FRAMEWORK DESTINATION for shared library "
            "FRAMEWORK target",
            target));
          return false;
        }
        make(Framework, Framework, false, false);
      } else {
        if (!has(Library)) {
          this->SetError(TargetMessage(
            "TARGETS given no LIBRARY DESTINATION for shared library target",
            target));
          return false;
        }
        make(Library, Library, false, false);
        namelinkOnly = only;
      }
      break;
    case plTarget::STATIC_LIBRARY:
      if (!has(Archive)) {
        this->SetError(TargetMessage(
          "TARGETS given no ARCHIVE DESTINATION for static library target",
          target));
        return false;
      }
      make(Archive, Archive, false, false);
      break;
    case plTarget::MODULE_LIBRARY:
      if (!has(Library)) {
        this->SetError(TargetMessage(
          "TARGETS given no LIBRARY DESTINATION for module target", target));
        return false;
      }
      make(Library, Library, false, false);
      namelinkOnly = only;
      break;
    case plTarget::EXECUTABLE:
      if (target->IsAppBundleOnApple()) {
        if (has(Bundle)) {
          make(Bundle, Bundle, false, false);
        } else if (has(Runtime)) {
          bool failure = false;
          // Three outcomes: true borrows the RUNTIME values, false with failure set ends the call
          // at once, and plain false leaves the slot empty for the error below.
          if (this->CheckPLP0006(failure)) {
            make(Bundle, Runtime, false, false);
          } else if (failure) {
            return false;
          }
        }
        if (!rules[Bundle]) {
          this->SetError(TargetMessage(
            "TARGETS given no BUNDLE DESTINATION for MACOSX_BUNDLE executable "
            "target",
            target));
          return false;
        }
      } else {
        if (!has(Runtime)) {
          this->SetError(TargetMessage(
            "TARGETS given no RUNTIME DESTINATION for executable target",
            target));
          return false;
        }
        make(Runtime, Runtime, false, false);
      }
      // The import library of a program that exports symbols is optional.
      if (dllPlatform && has(Archive) && target->IsExecutableWithExports()) {
        make(Archive, Archive, true, true);
      }
      break;
    default:
      break;
  }
  if (rules[Library]) {
    // The mode travels as an int because the command's header only forward-declares the generator
    // class, whose nested enum it cannot name.
    rules[Library]->SetNamelinkMode(
      static_cast<plInstallTargetGenerator::NamelinkModeType>(namelinkMode));
  }

  // Header and resource files; a framework carries its own.
  if (!target->IsFrameworkOnApple() && !namelinkOnly) {
    // All file kinds are handled before anything is exported or added, so a directory found in the
    // last property still drops the whole target.
    for (int k = PrivateHeader; k < KindCount; ++k) {
      if (!this->AddTargetFiles(target, KindKeywords[k], *groups[k],
                                files[k - PrivateHeader])) {
        return false;
      }
    }
  }

  // Must run before the release loops: afterwards get() would return null for every slot. Kinds
  // without a rule are passed as null, and of the file rules only the public headers take part.
  if (!exportName.empty() && !namelinkOnly) {
    this->Makefile->GetLocalGenerator()->GetGlobalGenerator()
      ->AddTargetToExports(exportName.c_str(), target, rules[Archive].get(),
                           rules[Runtime].get(), rules[Library].get(),
                           rules[Framework].get(), rules[Bundle].get(),
                           files[PublicHeader - PrivateHeader].get());
  }
  for (int k = Archive; k <= Bundle; ++k) {
    // Read the slot before release() empties it; the other way round the flag would miss this rule
    // and its component would not be registered.
    installs[k] = installs[k] || rules[k];
    // An unused slot releases null, so AddInstallGenerator is also called with null pointers.
    this->Makefile->AddInstallGenerator(rules[k].release());
  }
  for (int k = PrivateHeader; k < KindCount; ++k) {
    installs[k] = installs[k] || files[k - PrivateHeader];
    this->Makefile->AddInstallGenerator(files[k - PrivateHeader].release());
  }
  return true;
}

bool plInstallCommand::AddTargetFiles(
  plTarget* target, const char* property,
  plInstallCommandArguments const& group,
  std::unique_ptr<plInstallFilesGenerator>& slot)
{
  const char* value = target->GetProperty(property);
  // An unset or empty property is no error: the slot stays null and no destination is needed.
  if (!value || !*value) {
    return true;
  }
  std::vector<std::string> relFiles;
  plSystemTools::ExpandListArgument(value, relFiles);
  std::vector<std::string> absFiles;
  // Paths are checked before the destination, so a directory in the property fails the call even
  // where the files would not be installed.
  if (!this->MakeFilesFullPath(property, relFiles, absFiles)) {
    return false;
  }
  // Files without a destination only cause a warning. The slot stays null and the target's other
  // rules are still added.
  if (group.GetDestination().empty()) {
    std::string msg = "INSTALL TARGETS - target ";
    msg += target->GetName();
    msg += " has ";
    msg += property;
    msg += " files but no ";
    msg += property;
    msg += " DESTINATION.";
    plSystemTools::Message(msg.c_str(), "Warning");
    return true;
  }
  slot.reset(CreateInstallFilesGenerator(absFiles, group, false));
  return true;
}
