// Object file names, and compile and link steps as custom commands.
#include "Generators/plLocalGenerator.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommandLines.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"
#include "ostra/MD5.h"

#include <sstream>

namespace {

std::string plLocalGeneratorMD5(std::string const& input)
{
  // Room for the 32 hex digits and no terminator, which is why the string below is built with an
  // explicit length.
  char md5out[32];
  plsysMD5* md5 = plsysMD5_New();
  plsysMD5_Initialize(md5);
  plsysMD5_Append(md5, reinterpret_cast<unsigned char const*>(input.c_str()),
                  -1);
  plsysMD5_FinalizeHex(md5, md5out);
  plsysMD5_Delete(md5);
  return std::string(md5out, 32);
}

// Replaces the leading directories by their digest so that the name fits.
bool plLocalGeneratorShortenObjectName(std::string& objName,
                                       std::string::size_type max_len)
{
  // Needs objName longer than max_len. The digest takes 32 characters, so the slash must come late
  // enough for the rest to fit. With 300 characters and a limit of 250 the search starts at 82; a
  // slash at 90 leaves 210 characters, 242 with the digest. A limit below 32 starts the search
  // past the end and finds nothing.
  std::string::size_type pos =
    objName.find('/', objName.size() - max_len + 32);
  if (pos == std::string::npos) {
    return false;
  }
  // The digest depends on the directory text alone, so files sharing that leading part keep a
  // common prefix, and a further run gives the same name.
  objName = plLocalGeneratorMD5(objName.substr(0, pos)) + objName.substr(pos);
  return true;
}

// Returns true when the name fits, if need be after shortening it in place. On false the name is
// unchanged and too long for the directory.
bool plLocalGeneratorCheckObjectName(std::string& objName,
                                     std::string::size_type dir_len,
                                     std::string::size_type max_total_len)
{
  // Keeps the unsigned subtraction below from wrapping round to a huge limit.
  if (dir_len >= max_total_len) {
    return false;
  }
  std::string::size_type max_obj_len = max_total_len - dir_len;
  if (objName.size() > max_obj_len) {
    return plLocalGeneratorShortenObjectName(objName, max_obj_len);
  }
  return true;
}

} // namespace

// Puts the number before the last extension: "dir/a.c.o" becomes "dir/a.c_1.o", then
// "dir/a.c_2.o". The result is not recorded here; the caller has to add it to ObjectNamesGiven.
std::string plLocalGenerator::UniqueObjectName(std::string const& name) const
{
  std::string::size_type slash = name.rfind('/');
  std::string::size_type fileStart = slash == std::string::npos ? 0 : slash + 1;
  std::string::size_type dot = name.rfind('.');
  // A dot in a directory name is no extension: "a.b/file" becomes "a.b/file_1", not "a_1.b/file".
  if (dot == std::string::npos || dot < fileStart) {
    dot = name.size();
  }
  // Each try takes a new number and the names given are finite: it ends.
  for (unsigned long n = 1;; ++n) {
    std::ostringstream candidate;
    candidate << name.substr(0, dot) << "_" << n << name.substr(dot);
    if (this->ObjectNamesGiven.count(candidate.str()) == 0) {
      return candidate.str();
    }
  }
}

// Turns a source's relative or full name into an object name below the object directory.
// ObjectNameMap keeps the first answer for a name, so repeated calls agree, and ObjectNamesGiven
// holds the results handed out so far, so that a clash can be seen.
std::string const& plLocalGenerator::CreateSafeUniqueObjectFileName(
  const char* sin, std::string const& dir_max)
{
  auto known = this->ObjectNameMap.find(sin);
  if (known != this->ObjectNameMap.end()) {
    return known->second;
  }

  std::string ssin = sin;
  // A full path would otherwise leave the object directory: "/usr/a.c.o" becomes "usr/a.c.o". The
  // replacement of "../" below serves the same end, turning "../x/a.c.o" into "__/x/a.c.o".
  ssin.erase(0, ssin.find_first_not_of('/'));
  plsys::SystemTools::ReplaceString(ssin, ":", "_");
  plsys::SystemTools::ReplaceString(ssin, "../", "__/");
  plsys::SystemTools::ReplaceString(ssin, " ", "_");
  // make would read an object's rule name as a file name pattern, and an
  // object named on its command line with a "=" as a variable; a
  // backslash would name a directory where a name is made from it.
  for (char& c : ssin) {
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' ||
        c == '=') {
      c = '_';
    }
  }

  // "a+b.o" becomes "a_p_b.o", or "a_p0_b.o" when the first form is already given.
  if (this->Makefile->IsOn("PLIMO_MANGLE_OBJECT_FILE_NAMES")) {
    plsys::SystemTools::ReplaceString(ssin, "+", "_p_");
    if (this->ObjectNamesGiven.count(ssin)) {
      plsys::SystemTools::ReplaceString(ssin, "_p_", "_p0_");
    }
  }
  // The replacements above can make different names equal: after "a_b.o" the name "a b.o" also
  // arrives as "a_b.o" and becomes "a_b_1.o".
  if (this->ObjectNamesGiven.count(ssin)) {
    // Two sources must never compile to one object.
    ssin = this->UniqueObjectName(ssin);
  }

  // The check stands first because it may also shorten ssin, which has to happen for each new
  // name. The insert succeeds once per directory, so one directory gives one warning however many
  // names fail.
  if (!plLocalGeneratorCheckObjectName(ssin, dir_max.size(),
                                       this->ObjectPathLimit) &&
      this->OverlongObjectDirs.insert(dir_max).second) {
    std::ostringstream m;
    m << "The object file directory\n"
      << "  " << dir_max << "\n"
      << "has " << dir_max.size() << " characters.  "
      << "The maximum full path to an object file is "
      << this->ObjectPathLimit << " characters "
      << "(see PLIMO_OBJECT_PATH_MAX).  "
      << "Object file\n"
      << "  " << ssin << "\n"
      << "cannot be safely placed under this directory.  "
      << "The build may not work correctly.";
    this->Makefile->IssueMessage(plimo::WARNING, m.str());
  }

  this->ObjectNamesGiven.insert(ssin);
  return this->ObjectNameMap[sin] = ssin;
}

// Names the object after the source's path relative to the current source or binary directory,
// preferring the one that contains the file. The name is then made unique by
// CreateSafeUniqueObjectFileName.
std::string plLocalGenerator::GetObjectFileNameWithoutTarget(
  plSourceFile& source, std::string const& dir_max, bool* hasSourceExtension)
{
  std::string const& fullPath = source.GetFullPath();
  std::string relFromSource =
    this->Convert(fullPath.c_str(), RootCurrentSource);
  std::string relFromBinary =
    this->Convert(fullPath.c_str(), RootCurrentBinary);

  bool relSource = !plsys::SystemTools::FileIsFullPath(relFromSource.c_str());
  bool relBinary = !plsys::SystemTools::FileIsFullPath(relFromBinary.c_str());
  // A relative path that begins with "." is taken to lead out of the directory, as "../x/a.c"
  // does.
  bool subSource = relSource && relFromSource[0] != '.';
  bool subBinary = relBinary && relFromBinary[0] != '.';

  std::string objectName;
  // With source directory /p/src and binary directory /p/build in one tree, /p/src/lib/a.c gives
  // "lib/a.c" and "../src/lib/a.c", and the first is taken. A generated /p/build/gen.c takes the
  // branch below.
  if ((relSource && !relBinary) || (subSource && !subBinary)) {
    objectName = relFromSource;
  } else if ((relBinary && !relSource) || (subBinary && !subSource)) {
    objectName = relFromBinary;
  } else {
    // Neither form is better placed, so the shorter one wins; on equal length it is the one from
    // the source directory.
    objectName = relFromBinary.size() < relFromSource.size() ? relFromBinary
                                                             : relFromSource;
  }
  // In a try-compile a source outside both trees is cut to its file name, which keeps the object
  // path short.
  if (plsys::SystemTools::FileIsFullPath(objectName.c_str()) &&
      this->GlobalGenerator->GetPlimoInstance()->GetIsInTryCompile()) {
    objectName = plsys::SystemTools::GetFilenameName(source.GetFullPath());
  }

  bool keptSourceExtension = true;
  // With KEEP_EXTENSION the name stays as it is. Otherwise the output extension is added: with
  // ".o", "a.c" becomes "a.c.o", or "a.o" when the extension is to be replaced.
  if (!source.GetPropertyAsBool("KEEP_EXTENSION")) {
    const char* lang = source.GetLanguage();
    bool replaceExt = this->NeedBackwardsCompatibility(2, 4);
    // A source without a language has no variable to look up and keeps its extension unless the
    // compatibility check has already decided.
    if (!replaceExt && lang) {
      std::string repVar = "PLIMO_";
      repVar += lang;
      repVar += "_OUTPUT_EXTENSION_REPLACE";
      replaceExt = this->Makefile->IsOn(repVar.c_str());
    }
    if (replaceExt) {
      keptSourceExtension = false;
      std::string::size_type dot = objectName.rfind('.');
      if (dot != std::string::npos) {
        objectName = objectName.substr(0, dot);
      }
    }
    objectName += this->GlobalGenerator->GetLanguageOutputExtension(source);
  }
  if (hasSourceExtension) {
    *hasSourceExtension = keptSourceExtension;
  }
  return this->CreateSafeUniqueObjectFileName(objectName.c_str(), dir_max);
}

const char* plLocalGenerator::GetSourceFileLanguage(plSourceFile& source)
{
  return source.GetLanguage();
}

// Compile and link steps as custom commands -----------------------------------

void plLocalGenerator::ExpandRuleLines(const char* ruleVar,
                                       RuleVariables const& vars,
                                       plCustomCommandLines& lines)
{
  // The rule is a list in which each element is one command, so "a x;b y" gives two command lines.
  const char* rule = this->Makefile->GetRequiredDefinition(ruleVar);
  std::vector<std::string> templates;
  plSystemTools::ExpandListArgument(rule ? rule : "", templates);
  for (std::string line : templates) {
    // Variables are expanded before the line is split into arguments. A value such as the object
    // list can so become several arguments, and a path with blanks has to arrive quoted.
    this->ExpandRuleVariables(line, vars);
    plCustomCommandLine commandLine;
    for (std::string const& arg :
         plSystemTools::ParseArguments(line.c_str())) {
      commandLine.push_back(arg);
    }
    lines.push_back(commandLine);
  }
}

// Adds build rules for the linkable targets whose linker language is not in langs; other target
// types are passed over.
void plLocalGenerator::CreateCustomTargetsAndCommands(
  std::set<std::string> const& langs)
{
  for (auto& entry : this->Makefile->GetTargets()) {
    plTarget& target = entry.second;
    switch (target.GetType()) {
      case plTarget::STATIC_LIBRARY:
      case plTarget::SHARED_LIBRARY:
      case plTarget::MODULE_LIBRARY:
      case plTarget::EXECUTABLE:
        break;
      default:
        continue;
    }
    const char* llang = target.GetLinkerLanguage();
    // Ends the whole loop, so targets after this one get no rules either. The test must come
    // before the lookup, which can not take a null name.
    if (!llang) {
      plSystemTools::Error(
        "Plimo can not determine linker language for target:",
        target.GetName());
      return;
    }
    if (langs.count(llang) == 0) {
      this->AddBuildTargetRule(llang, target);
    }
  }
}

// Adds a compile command for each source that needs one, then a link command that depends on their
// objects. The linked file finally joins the target's sources, which ties that command to the
// target.
void plLocalGenerator::AddBuildTargetRule(const char* llang, plTarget& target)
{
  plMakefile* mf = this->Makefile.get();
  std::string binDir = mf->GetStartOutputDirectory();
  std::string objs;
  // Holds the objects' unconverted paths as dependencies of the link command, while objs holds the
  // same files as text for the rule.
  std::vector<std::string> objVector;
  // Copied: adding the link rule's output may grow the target's list.
  std::vector<plSourceFile*> sources = target.GetSourceFiles();
  for (plSourceFile* sf : sources) {
    // These sources are not compiled here: they have a command of their own, are headers, or are
    // objects already.
    if (sf->GetCustomCommand() || sf->GetPropertyAsBool("HEADER_FILE_ONLY") ||
        sf->GetPropertyAsBool("EXTERNAL_OBJECT")) {
      continue;
    }
    // The slash is passed along so that the directory's length counts in full against the object
    // path limit.
    std::string obj = this->GetObjectFileNameWithoutTarget(*sf, binDir + "/");
    if (obj.empty()) {
      continue;
    }
    std::string ofname = binDir + "/" + obj;
    objVector.push_back(ofname);
    this->AddCustomCommandToCreateObject(ofname.c_str(), llang, *sf, target);
    objs += this->Convert(ofname.c_str(), RootCurrentBinary, FormatMakefile);
    objs += " ";
  }
  std::string createRule = "PLIMO_";
  createRule += llang;
  createRule += target.GetCreateRuleVariable();
  std::string targetName = target.GetFullName();

  std::string linkLibs;
  std::string flags;
  std::string linkFlags;
  this->GetTargetFlags(linkLibs, flags, linkFlags, target);
  std::string langFlags;
  this->AddLanguageFlags(langFlags, llang, nullptr);
  this->AddArchitectureFlags(langFlags, &target, llang, nullptr);

  // The strings behind these pointers are named locals, filled beforehand. They must stay alive
  // and unchanged until ExpandRuleLines has returned.
  RuleVariables vars;
  vars.Language = llang;
  vars.Objects = objs.c_str();
  vars.ObjectDir = ".";
  vars.Target = targetName.c_str();
  vars.LinkLibraries = linkLibs.c_str();
  vars.Flags = flags.c_str();
  vars.LinkFlags = linkFlags.c_str();
  vars.LanguageCompileFlags = langFlags.c_str();
  plCustomCommandLines commandLines;
  this->ExpandRuleLines(createRule.c_str(), vars, commandLines);

  std::string targetFullPath = target.GetFullPath();
  std::string comment = "Linking ";
  comment += llang;
  comment += " target ";
  comment += this->Convert(targetFullPath.c_str(), RootCurrentBinary);
  // The objects are the dependencies, so a rebuilt object leads to a new link. There is no main
  // source, hence the null.
  mf->AddCustomCommandToOutput(targetFullPath.c_str(), objVector, nullptr,
                               commandLines, comment.c_str(),
                               mf->GetStartOutputDirectory());
  target.AddSourceFile(mf->GetSource(targetFullPath.c_str()));
}

// Expands the language's compile rule for one source and registers it as the command that makes
// ofname. Paths in the command are quoted for the shell, while the output and the main dependency
// are passed unconverted.
void plLocalGenerator::AddCustomCommandToCreateObject(const char* ofname,
                                                      const char* lang,
                                                      plSourceFile& source,
                                                      plTarget&)
{
  plMakefile* mf = this->Makefile.get();
  std::string objectDir = this->Convert(
    plsys::SystemTools::GetFilenamePath(ofname).c_str(), RootCurrentBinary,
    FormatShell);
  std::string objectFile = this->Convert(ofname, RootCurrentBinary,
                                         FormatShell);
  // The last argument makes the conversion optional: with relative paths disabled the source keeps
  // its full path, whereas the object's paths above are converted regardless.
  std::string sourceFile = this->Convert(source.GetFullPath().c_str(),
                                         RootCurrentBinary, FormatShell, true);
  std::string varString = "PLIMO_";
  varString += lang;
  varString += "_COMPILE_OBJECT";
  std::string flags = mf->GetSafeDefinition(
    (std::string("PLIMO_") + lang + "_FLAGS").c_str());
  flags += " ";
  flags += this->GetIncludeFlags(lang);

  // Without a value <DEFINES> would reach the compiler as a word.
  std::string defines;
  this->AppendDefines(defines, mf->GetProperty("COMPILE_DEFINITIONS"), lang);

  RuleVariables vars;
  vars.Language = lang;
  vars.Defines = defines.c_str();
  vars.Source = sourceFile.c_str();
  vars.Object = objectFile.c_str();
  vars.ObjectDir = objectDir.c_str();
  vars.Flags = flags.c_str();
  plCustomCommandLines commandLines;
  this->ExpandRuleLines(varString.c_str(), vars, commandLines);

  std::vector<std::string> depends;
  // Adds the files listed in the property to the dependencies. The source itself is passed
  // separately as the main one and need not be listed.
  if (const char* objectDeps = source.GetProperty("OBJECT_DEPENDS")) {
    plSystemTools::ExpandListArgument(objectDeps, depends);
  }
  std::string comment = "Building ";
  comment += lang;
  comment += " object ";
  comment += this->Convert(ofname, RootCurrentBinary);
  mf->AddCustomCommandToOutput(ofname, depends, source.GetFullPath().c_str(),
                               commandLines, comment.c_str(),
                               mf->GetStartOutputDirectory());
}
