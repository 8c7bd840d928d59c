// Rule text: placeholders of rule templates, rule launchers, the files a
// custom command depends on and its comment.
#include "Generators/plLocalGenerator.h"

#include "Generators/plGlobalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <cctype>

namespace {

// ORDER RULE VARIABLES: the language-wide placeholders, searched in order.
const char* const ruleReplaceVars[] = {
  "PLIMO_${LANG}_COMPILER",
  "PLIMO_SHARED_LIBRARY_CREATE_${LANG}_FLAGS",
  "PLIMO_SHARED_MODULE_CREATE_${LANG}_FLAGS",
  "PLIMO_SHARED_MODULE_${LANG}_FLAGS",
  "PLIMO_SHARED_LIBRARY_${LANG}_FLAGS",
  "PLIMO_${LANG}_LINK_FLAGS",
  "PLIMO_SHARED_LIBRARY_SONAME_${LANG}_FLAG",
  "PLIMO_${LANG}_ARCHIVE",
  "PLIMO_AR",
  "PLIMO_CURRENT_SOURCE_DIR",
  "PLIMO_CURRENT_BINARY_DIR",
  "PLIMO_RANLIB",
  "PLIMO_LINKER",
  nullptr
};

// The placeholders read straight from one field; the target group and the
// computed ones are handled apart.
struct PlainRuleVariable
{
  // The placeholder's name as it stands between the angle brackets, without them.
  const char* Name;
  // A member pointer names the field, not its value, so one constant table serves whichever
  // RuleVariables object FindPlain is given.
  const char* plLocalGenerator::RuleVariables::*Field;
};
typedef plLocalGenerator::RuleVariables RV;
const PlainRuleVariable plainRuleVariables[] = {
  { "LINK_FLAGS", &RV::LinkFlags },
  { "FLAGS", &RV::Flags },
  { "SOURCE", &RV::Source },
  { "PREPROCESSED_SOURCE", &RV::PreprocessedSource },
  { "ASSEMBLY_SOURCE", &RV::AssemblySource },
  { "OBJECT", &RV::Object },
  { "OBJECT_DIR", &RV::ObjectDir },
  { "OBJECTS", &RV::Objects },
  { "OBJECTS_QUOTED", &RV::ObjectsQuoted },
  { "DEFINES", &RV::Defines },
  { "TARGET_PDB", &RV::TargetPDB },
};
// Searched after the target group and TARGET_SONAME. No name here occurs in the first table or in
// the target group, so the later lookup changes no result.
const PlainRuleVariable laterRuleVariables[] = {
  { "TARGET_INSTALLNAME_DIR", &RV::TargetInstallNameDir },
  { "LINK_LIBRARIES", &RV::LinkLibraries },
  { "LANGUAGE", &RV::Language },
};

// Scans the table in order and sets value only on a match. A null field counts as no match, so the
// name goes on to the later lookups of ExpandRuleVariable; an empty string is a match and expands
// to nothing.
bool FindPlain(PlainRuleVariable const* table, std::size_t count,
               std::string const& name, RV const& vars, std::string& value)
{
  for (std::size_t i = 0; i < count; ++i) {
    const char* field = vars.*(table[i].Field);
    if (field && name == table[i].Name) {
      value = field;
      return true;
    }
  }
  return false;
}

// The placeholders that need the Target field.
bool FindTargetGroup(std::string const& name, RV const& vars,
                     std::string const& implib, std::string& value)
{
  // Target must not be null here, since a std::string is built from it; ExpandRuleVariable checks
  // that before the call.
  std::string target = vars.Target;
  if (name == "TARGET_QUOTED") {
    // A leading quote is taken as a sign that the target is already quoted, so it is not quoted
    // twice. An empty target stays empty instead of becoming a pair of quotes.
    value = target.empty() || target[0] == '"' ? target : '"' + target + '"';
  } else if (name == "TARGET_UNQUOTED") {
    // More than two characters are required, so a bare pair of quotes is returned as it is.
    bool quoted = target.size() > 2 && target.front() == '"' &&
      target.back() == '"';
    value = quoted ? target.substr(1, target.size() - 2) : target;
  } else if (name == "LANGUAGE_COMPILE_FLAGS" && vars.LanguageCompileFlags) {
    value = vars.LanguageCompileFlags;
  } else if (name == "TARGET") {
    value = target;
  } else if (name == "TARGET_IMPLIB") {
    value = implib;
  } else if (name == "TARGET_VERSION_MAJOR") {
    value = vars.TargetVersionMajor ? vars.TargetVersionMajor : "0";
  } else if (name == "TARGET_VERSION_MINOR") {
    value = vars.TargetVersionMinor ? vars.TargetVersionMinor : "0";
  } else if (name == "TARGET_BASE") {
    // Cuts at the last dot: libfoo.1.so gives libfoo.1. Without a dot rfind returns npos, and
    // substr then yields the whole name.
    value = target.substr(0, target.rfind('.'));
  } else {
    return false;
  }
  return true;
}

} // namespace

// Rewrites s in place in a single pass from left to right. Text between placeholders is copied
// unchanged, and inserted values are not scanned again, so a value that contains angle brackets
// cannot trigger a further expansion.
void plLocalGenerator::ExpandRuleVariables(std::string& s,
                                           RuleVariables const& vars)
{
  // The launcher goes in before the scan, so placeholders in the launcher text are expanded too.
  // It also stays in place when the early return below finds nothing to expand.
  this->InsertRuleLauncher(s, vars.TargetObject, vars.RuleLauncher);
  std::string::size_type start = s.find('<');
  if (start == std::string::npos) {
    return;
  }
  std::string::size_type prev = 0;
  std::string expanded;
  while (start != std::string::npos && start + 2 < s.size()) {
    std::string::size_type end = s.find('>', start);
    if (end == std::string::npos) {
      break;
    }
    // A placeholder starts with a letter. In "a << b" neither bracket does, so both are passed
    // over; prev stays where it was, and the skipped text is copied with the next piece. The cast
    // is needed because isalpha is undefined for negative char values.
    if (!isalpha(static_cast<unsigned char>(s[start + 1]))) {
      start = s.find('<', start + 1);
      continue;
    }
    std::string name = s.substr(start + 1, end - start - 1);
    expanded.append(s, prev, start - prev);
    expanded += this->ExpandRuleVariable(name, vars);
    prev = end + 1;
    start = s.find('<', end + 1);
  }
  // Copies what follows the last placeholder, including a "<" that has no closing ">".
  expanded.append(s, prev, std::string::npos);
  s = expanded;
}

// Tries the sources in turn and returns at the first that knows the name: plain fields, target
// group, soname, later fields, target object, output, command, then the language-wide patterns. A
// name that none of them resolves is returned as text without its brackets, so FLAGS with a null
// Flags field expands to the word FLAGS.
std::string plLocalGenerator::ExpandRuleVariable(std::string const& name,
                                                 RuleVariables const& vars)
{
  std::string value;
  const std::size_t nPlain =
    sizeof(plainRuleVariables) / sizeof(plainRuleVariables[0]);
  if (FindPlain(plainRuleVariables, nPlain, name, vars, value)) {
    return value;
  }
  if (vars.Target &&
      FindTargetGroup(name, vars, this->TargetImplib, value)) {
    return value;
  }
  if (name == "TARGET_SONAME" && vars.TargetSOName) {
    if (vars.Language) {
      std::string flag = "PLIMO_SHARED_LIBRARY_SONAME_";
      flag += vars.Language;
      flag += "_FLAG";
      // The soname is used only if the language has a soname flag defined, whatever its value.
      // Otherwise the placeholder expands to nothing, so that no bare file name is left on the
      // link line.
      if (this->Makefile->GetDefinition(flag.c_str())) {
        return vars.TargetSOName;
      }
    }
    return "";
  }
  const std::size_t nLater =
    sizeof(laterRuleVariables) / sizeof(laterRuleVariables[0]);
  if (FindPlain(laterRuleVariables, nLater, name, vars, value)) {
    return value;
  }
  if (vars.TargetObject && name == "TARGET_NAME") {
    return vars.TargetObject->GetName();
  }
  if (vars.TargetObject && name == "TARGET_TYPE") {
    return plTarget::TargetTypeNames[vars.TargetObject->GetType()];
  }
  if (vars.Output && name == "OUTPUT") {
    return vars.Output;
  }
  if (name == "PLIMO_COMMAND") {
    // A full path of nothing would name the working directory.
    const char* command = this->Makefile->GetDefinition("PLIMO_COMMAND");
    return command ? this->Convert(command, RootFull, FormatShell)
                   : std::string();
  }
  std::vector<std::string> languages;
  this->GlobalGenerator->GetEnabledLanguages(languages);
  for (const char* const* pattern = ruleReplaceVars; *pattern; ++pattern) {
    // Each pattern is tried with each enabled language. For the name PLIMO_CXX_COMPILER the first
    // pattern matches once lang is CXX. Patterns without ${LANG} are compared here as well, so
    // they too need at least one enabled language to match.
    for (std::string const& lang : languages) {
      std::string var = *pattern;
      const char* arg1 = nullptr;
      // This test has to come before the replacement below, because afterwards var no longer holds
      // the pattern's text.
      if (var == "PLIMO_${LANG}_COMPILER") {
        std::string argVar = "PLIMO_" + lang + "_COMPILER_ARG1";
        arg1 = this->Makefile->GetDefinition(argVar.c_str());
      }
      plsys::SystemTools::ReplaceString(var, "${LANG}", lang.c_str());
      if (var != name) {
        continue;
      }
      std::string result = this->Makefile->GetSafeDefinition(var.c_str());
      // Flag variables hold option text, not one path, so they are returned before the path
      // conversion.
      if (name.find("_FLAG") != std::string::npos) {
        return result;
      }
      result = this->ConvertToOutputForExisting(result.c_str());
      // Added after the conversion, so the extra compiler argument does not become part of the
      // converted path.
      if (arg1) {
        result += " ";
        result += arg1;
      }
      return result;
    }
  }
  return name;
}

// A target's own property is used without falling back to the directory; the directory's property
// is read only when there is no target.
const char* plLocalGenerator::GetRuleLauncher(plTarget* target,
                                              const char* prop)
{
  if (target) {
    return target->GetProperty(prop);
  }
  return this->Makefile->GetProperty(prop);
}

// Puts the launcher and one blank before the rule text. A null prop means the rule asks for no
// launcher, and an unset property leaves s unchanged.
void plLocalGenerator::InsertRuleLauncher(std::string& s, plTarget* target,
                                          const char* prop)
{
  if (!prop) {
    return;
  }
  if (const char* value = this->GetRuleLauncher(target, prop)) {
    s = std::string(value) + " " + s;
  }
}

// Turns a dependency name into the path to depend on. The name is first looked up as a target,
// then taken as a full path, then as a known source file, and last as a path below the current
// directory. A false return means that there is no file to depend on, and dep is then left
// untouched.
bool plLocalGenerator::GetRealDependency(const char* inName,
                                         const char* config, std::string& dep)
{
  std::string name = plsys::SystemTools::GetFilenameName(inName);
  if (plsys::SystemTools::GetFilenameLastExtension(name) == ".exe") {
    // Removes the four characters of ".exe", so tool.exe finds the target tool.
    name = name.substr(0, name.size() - 4);
  }
  if (plTarget* target = this->Makefile->FindTargetToUse(name.c_str())) {
    bool fullPath = plsys::SystemTools::FileIsFullPath(inName);
    plTarget::TargetType type = target->GetType();
    bool hasFile = type == plTarget::EXECUTABLE ||
      type == plTarget::STATIC_LIBRARY || type == plTarget::SHARED_LIBRARY ||
      type == plTarget::MODULE_LIBRARY;
    if (fullPath) {
      // A full path only named like the target's file is that path.
      std::string tdir;
      if (hasFile) {
        tdir = plsys::SystemTools::CollapseFullPath(
          plsys::SystemTools::GetFilenamePath(target->GetLocation(config))
            .c_str());
      }
      std::string inDir = plsys::SystemTools::CollapseFullPath(
        plsys::SystemTools::GetFilenamePath(inName).c_str());
      // For a target without a file of its own tdir is still empty, so a full path differs from it
      // and is kept as a plain path.
      if (tdir != inDir) {
        dep = inName;
        return true;
      }
    }
    switch (type) {
      case plTarget::EXECUTABLE:
      case plTarget::STATIC_LIBRARY:
      case plTarget::SHARED_LIBRARY:
      case plTarget::MODULE_LIBRARY:
      case plTarget::UNKNOWN_LIBRARY:
        // Without a location the code leaves the switch and treats the name as an ordinary file.
        if (const char* location = target->GetLocation(config)) {
          dep = location;
          return true;
        }
        break;
      case plTarget::UTILITY:
      case plTarget::GLOBAL_TARGET:
        // These targets produce no file that a rule could depend on.
        return false;
      default:
        break;
    }
  }
  if (plsys::SystemTools::FileIsFullPath(inName)) {
    dep = inName;
    return true;
  }
  if (plSourceFile* sf = this->Makefile->GetSource(inName)) {
    dep = sf->GetFullPath();
    return true;
  }
  dep = this->Makefile->GetCurrentDirectory();
  dep += "/";
  dep += inName;
  return true;
}

// An explicit comment wins, even an empty one. Otherwise the outputs are listed relative to the
// current binary directory, as in "Generating a.c, b.h". The default is used only when there are
// no outputs, and must not be null then.
std::string plLocalGenerator::ConstructComment(plCustomCommand const& cc,
                                               const char* defaultComment)
{
  if (const char* comment = cc.GetComment()) {
    return comment;
  }
  std::vector<std::string> const& outputs = cc.GetOutputs();
  if (outputs.empty()) {
    return defaultComment;
  }
  std::string comment = "Generating ";
  const char* sep = "";
  for (std::string const& output : outputs) {
    comment += sep;
    comment += this->Convert(output.c_str(), RootCurrentBinary);
    sep = ", ";
  }
  return comment;
}

