// The rules that compile sources and copy bundle content.  Only the
// compiling kinds of target reach them with sources they act on.
#include "Generators/plMakefileTargetGenerator.h"

#include "Generators/plGlobalUnixMakefileGenerator3.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/RegularExpression.h"

// Takes one source from object name to finished rules: WriteObjectBuildFile writes the compile
// rule, then the object is registered for implicit dependencies and in the local generator's table
// of objects. Both early returns come before the first list is changed, so a skipped source leaves
// nothing in Objects or CleanFiles.
void plMakefileTargetGenerator::WriteObjectRuleFiles(plSourceFile& source)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  // A source without a language gets no rule and no object.
  const char* lang = lg->GetSourceFileLanguage(source);
  if (!lang || !*lang) {
    return;
  }
  std::string objNoTargetDir;
  bool hasSourceExtension = false;
  std::string obj = lg->GetObjectFileName(*this->Target, source,
                                          &objNoTargetDir,
                                          &hasSourceExtension);
  // The set is keyed by object name, not by source path. The first source to claim a name gets the
  // rule; a later one with the same name only produces the warning, since a second rule for one
  // object would clash with the first.
  if (!this->ObjectNames.insert(obj).second) {
    std::string msg = "Warning: Source file \"";
    msg += source.GetFullPath();
    msg += "\" is listed multiple times for target \"";
    msg += this->Target->GetName();
    msg += "\".";
    plSystemTools::Message(msg.c_str(), "Warning");
    return;
  }
  std::string dir = plsys::SystemTools::GetFilenamePath(obj);
  // The directory is made while generating, because the rules written here add no step of their
  // own that would create it before the compiler runs.
  plsys::SystemTools::MakeDirectory(lg->ConvertToFullPath(dir).c_str());
  this->Objects.push_back(obj);
  this->CleanFiles.push_back(obj);

  std::vector<std::string> depends;
  this->WriteObjectBuildFile(obj, lang, source, depends);

  std::string objFullPath = this->Makefile->GetCurrentOutputDirectory();
  objFullPath += "/";
  objFullPath += obj;
  objFullPath = lg->Convert(objFullPath.c_str(), plLocalGenerator::RootFull);
  std::string srcFullPath =
    lg->Convert(source.GetFullPath().c_str(), plLocalGenerator::RootFull);
  lg->AddImplicitDepends(*this->Target, lang, objFullPath.c_str(),
                         srcFullPath.c_str());

  // A full path cannot serve as a name local to the directory, so only its last component is kept
  // as the table key.
  if (plsys::SystemTools::FileIsFullPath(objNoTargetDir.c_str())) {
    objNoTargetDir = plsys::SystemTools::GetFilenameName(objNoTargetDir);
  }
  // The reference matters: the entry in the generator's own table is changed, not a copy. Targets
  // that arrive at the same key share one record and each adds an entry, so two targets with the
  // key "a.c.o" give one record with two entries.
  plLocalUnixMakefileGenerator3::LocalObjectInfo& info =
    lg->GetLocalObjectFiles()[objNoTargetDir];
  info.HasSourceExtension = hasSourceExtension;
  info.Entries.push_back(
    plLocalUnixMakefileGenerator3::LocalObjectEntry(this->Target, lang));
}

void plMakefileTargetGenerator::WriteObjectDependRules(
  plSourceFile& source, std::vector<std::string>& depends)
{
  depends.push_back(source.GetFullPath());
  if (const char* objectDeps = source.GetProperty("OBJECT_DEPENDS")) {
    plSystemTools::ExpandListArgument(objectDeps, depends);
  }
}

// Without a flag expression the target's flags are appended whole. With one they are split into
// arguments and each is tested alone: an expression "^-D" applied to "-DA -O2" keeps "-DA" and
// drops "-O2".
void plMakefileTargetGenerator::AppendTargetCompileFlags(std::string& flags,
                                                         const char* lang)
{
  const char* targetFlags = this->Target->GetProperty("COMPILE_FLAGS");
  if (!targetFlags) {
    return;
  }
  std::string regexVar = "PLIMO_";
  regexVar += lang;
  regexVar += "_FLAG_REGEX";
  const char* regex = this->Makefile->GetDefinition(regexVar.c_str());
  if (!regex) {
    this->LocalGenerator->AppendFlags(flags, targetFlags);
    return;
  }
  // The toolchain accepts only the flags its expression matches.
  plsys::RegularExpression r(regex);
  std::vector<std::string> args;
  plSystemTools::ParseWindowsCommandLine(targetFlags, args);
  for (std::string const& arg : args) {
    // The search succeeds on a match anywhere in the argument, so an expression meant to cover the
    // start or the whole of a flag needs its own anchors.
    if (r.find(arg)) {
      this->LocalGenerator->AppendFlags(flags, arg.c_str());
    }
  }
}

// Adds the source's general definitions first and then those of the current configuration; one set
// does not replace the other. Each is also noted in the flag file, on which the object depends, so
// a change in a per-source value shows up in a file that make compares.
void plMakefileTargetGenerator::AppendSourceDefines(std::string& defines,
                                                    plSourceFile& source,
                                                    const char* lang,
                                                    std::string const&
                                                      relativeObj)
{
  std::ostream& flagStream = *this->FlagFileStream;
  if (const char* compile_defs = source.GetProperty("COMPILE_DEFINITIONS")) {
    this->LocalGenerator->AppendDefines(defines, compile_defs, lang);
    flagStream << "# Custom defines: " << relativeObj
               << "_DEFINES = " << compile_defs << "\n"
               << "\n";
  }
  // The property name uses the upper-case configuration, so "Debug" reads
  // COMPILE_DEFINITIONS_DEBUG.
  std::string configUpper = plsys::SystemTools::UpperCase(this->ConfigName);
  std::string defPropName = "COMPILE_DEFINITIONS_" + configUpper;
  if (const char* config_compile_defs =
        source.GetProperty(defPropName.c_str())) {
    this->LocalGenerator->AppendDefines(defines, config_compile_defs, lang);
    flagStream << "# Custom defines: " << relativeObj << "_DEFINES_"
               << configUpper << " = " << config_compile_defs << "\n"
               << "\n";
  }
}

// Collects flags, definitions, paths and the toolchain's rule text, and writes the rule that makes
// one object, followed by its helper rules. The depends list is filled in place and remains with
// the caller.
void plMakefileTargetGenerator::WriteObjectBuildFile(
  std::string const& obj, const char* lang, plSourceFile& source,
  std::vector<std::string>& depends)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  // Flags reach the command partly through make variables, whose changes make does not notice by
  // itself. Depending on the flag file is what causes a recompile when they change.
  lg->AppendRuleDepend(depends, this->FlagFilePath.c_str());
  this->WriteObjectDependRules(source, depends);

  // Two names for one file are used from here on. obj is the path as the commands see it in the
  // directory's build directory; relativeObj is the rule's target name. With the prefix "sub/" and
  // obj "x.o", the rule is for "sub/x.o" while its command writes "x.o".
  std::string relativeObj = lg->GetHomeRelativeOutputPath() + obj;
  // The language's flags stay a make reference such as $(CXX_FLAGS), expanded when make runs.
  // Target flags follow and source flags come last, so a compiler that lets the later option win
  // prefers the more specific setting.
  std::string langFlags = "$(";
  langFlags += lang;
  langFlags += "_FLAGS)";
  std::string flags;
  lg->AppendFlags(flags, langFlags.c_str());
  this->AppendTargetCompileFlags(flags, lang);
  if (const char* cflags = source.GetProperty("COMPILE_FLAGS")) {
    lg->AppendFlags(flags, cflags);
    *this->FlagFileStream << "# Custom flags: " << relativeObj
                          << "_FLAGS = " << cflags << "\n"
                          << "\n";
  }
  std::string defines = "$(";
  defines += lang;
  defines += "_DEFINES)";
  this->AppendSourceDefines(defines, source, lang, relativeObj);

  std::string sourceFile = source.GetFullPath();
  if (lg->GetRelativePathsEnabled()) {
    sourceFile = lg->Convert(sourceFile.c_str(),
                             plLocalGenerator::RootCurrentBinary);
  }
  // Shell formatting is a separate, final step with no change of root, so it applies equally to
  // the full path and to the one made relative above.
  sourceFile = lg->Convert(sourceFile.c_str(), plLocalGenerator::RootNone,
                           plLocalGenerator::FormatShell);

  std::vector<std::string> commands;
  // The mark is requested even when the message is suppressed. An empty mark is passed on as null,
  // which gives an echo without progress.
  std::string mark = this->NextProgressMark();
  if (!this->SuppressRuleMessages) {
    std::string buildEcho = "Building ";
    buildEcho += lang;
    buildEcho += " object ";
    buildEcho += relativeObj;
    lg->AppendEcho(commands, buildEcho,
                   plLocalUnixMakefileGenerator3::EchoBuild,
                   mark.empty() ? nullptr : &mark);
  }

  std::string targetOutPathPDB = this->CompilePDBPath();
  std::string shellObj = lg->Convert(obj.c_str(), plLocalGenerator::RootNone,
                                     plLocalGenerator::FormatShell);
  std::string objectDir = lg->Convert(
    plsys::SystemTools::GetFilenamePath(obj).c_str(),
    plLocalGenerator::RootCurrentBinary, plLocalGenerator::FormatShell);
  // The structure holds bare pointers into the local strings above. Those strings must stay alive
  // and unmodified until the last expansion, including the one inside WriteSourceFormRules.
  plLocalGenerator::RuleVariables vars;
  vars.RuleLauncher = "RULE_LAUNCH_COMPILE";
  vars.TargetObject = this->Target;
  vars.Language = lang;
  vars.TargetPDB = targetOutPathPDB.c_str();
  vars.Source = sourceFile.c_str();
  vars.Object = shellObj.c_str();
  vars.ObjectDir = objectDir.c_str();
  vars.Flags = flags.c_str();
  vars.Defines = defines.c_str();

  std::string compileRuleVar = "PLIMO_";
  compileRuleVar += lang;
  compileRuleVar += "_COMPILE_OBJECT";
  // The expanded commands are appended after the echo already in the list, so the message appears
  // before the compiler starts.
  this->ExpandRuleCommands(
    this->Makefile->GetRequiredDefinition(compileRuleVar.c_str()), vars,
    commands);
  lg->WriteMakeRuleOneLine(*this->RuleFileStream, relativeObj, depends,
                           commands, false);

  if (const char* extra_outputs_str = source.GetProperty("OBJECT_OUTPUTS")) {
    std::vector<std::string> extra_outputs;
    plSystemTools::ExpandListArgument(extra_outputs_str, extra_outputs);
    for (std::string const& out : extra_outputs) {
      this->GenerateExtraOutput(out.c_str(), relativeObj.c_str(), false);
      this->CleanFiles.push_back(out);
    }
  }

  std::string langName = lang;
  // Rules for preprocessed and assembly output are written for these two languages only.
  if (langName == "C" || langName == "CXX") {
    this->WriteSourceFormRules(obj, relativeObj, source, vars);
  }
  this->WriteObjectProvidesRules(relativeObj);
}

// Gives an empty string for target types other than the four listed, so their rules expand with an
// empty TargetPDB. For directory "out" and name "app.pdb" the path before conversion is
// "out/app.pdb".
std::string plMakefileTargetGenerator::CompilePDBPath()
{
  switch (this->Target->GetType()) {
    case plTarget::EXECUTABLE:
    case plTarget::STATIC_LIBRARY:
    case plTarget::SHARED_LIBRARY:
    case plTarget::MODULE_LIBRARY:
      break;
    default:
      return "";
  }
  std::string pdb = this->Target->GetDirectory(this->ConfigName.c_str());
  pdb += "/";
  pdb += this->Target->GetPDBName(this->ConfigName.c_str());
  return this->LocalGenerator->Convert(pdb.c_str(),
                                       plLocalGenerator::RootNone,
                                       plLocalGenerator::FormatShell);
}

void plMakefileTargetGenerator::ExpandRuleCommands(
  const char* ruleText, plLocalGenerator::RuleVariables const& vars,
  std::vector<std::string>& commands)
{
  // A separate list is needed because the change of directory must wrap only the rule's own
  // commands, not the echo already in the caller's list. Null rule text is treated as empty.
  std::vector<std::string> ruleCommands;
  plSystemTools::ExpandListArgument(ruleText ? ruleText : "", ruleCommands);
  for (std::string& cmd : ruleCommands) {
    this->LocalGenerator->ExpandRuleVariables(cmd, vars);
  }
  // The commands run in the directory's build directory.
  this->LocalGenerator->CreateCDCommand(
    ruleCommands, this->Makefile->GetStartOutputDirectory(),
    plLocalGenerator::RootBinaryTop);
  commands.insert(commands.end(), ruleCommands.begin(), ruleCommands.end());
}

void plMakefileTargetGenerator::WriteSourceFormRule(
  std::string const& ruleName, std::string const& echo, const char* kind,
  std::vector<std::string> const& depends,
  plLocalGenerator::RuleVariables const& vars)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  std::vector<std::string> commands;
  // Written also without rule messages: the rule runs only on request.
  lg->AppendEcho(commands, echo, plLocalUnixMakefileGenerator3::EchoBuild);
  std::string ruleVar = "PLIMO_";
  ruleVar += vars.Language;
  ruleVar += kind;
  // The lookup is optional, so a toolchain without this feature can still be generated for. The
  // fallback command carries the variable name, such as PLIMO_CXX_CREATE_ASSEMBLY_SOURCE, so the
  // person who requests the rule learns what is undefined.
  if (const char* rule = this->Makefile->GetDefinition(ruleVar.c_str())) {
    this->ExpandRuleCommands(rule, vars, commands);
  } else {
    commands.push_back("$(PLIMO_COMMAND) -E plimo_unimplemented_variable " +
                       ruleVar);
  }
  lg->WriteMakeRule(this->ExtraRuleStream(), nullptr, ruleName, depends,
                    commands, false);
}

// Takes vars by value, so the fields set here do not reach the caller's structure. Its other
// pointers still refer to the caller's strings, which outlive this call.
void plMakefileTargetGenerator::WriteSourceFormRules(
  std::string const& obj, std::string const& relativeObj,
  plSourceFile& source, plLocalGenerator::RuleVariables vars)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  // They run on every request, after the source is made when a rule of
  // the project generates it.
  std::vector<std::string> depends(1, "plimo_force");
  this->WriteObjectDependRules(source, depends);
  // Only the last extension is cut: "sub/a.c.o" becomes "sub/a.c", and the rule is named
  // "sub/a.c.i". The base with the prefix names rules, the other names the files the commands
  // write.
  std::string relativeObjBase = relativeObj.substr(0, relativeObj.rfind('.'));
  std::string objBase = obj.substr(0, obj.rfind('.'));
  std::string lang = vars.Language;

  std::string objI = objBase + ".i";
  std::string shellObjI = lg->Convert(objI.c_str(), plLocalGenerator::RootNone,
                                      plLocalGenerator::FormatShell);
  vars.PreprocessedSource = shellObjI.c_str();
  if (!lg->GetSkipPreprocessedSourceRules()) {
    this->WriteSourceFormRule(relativeObjBase + ".i",
                              "Preprocessing " + lang + " source to " + objI,
                              "_CREATE_PREPROCESSED_SOURCE", depends, vars);
  }

  std::string objS = objBase + ".s";
  std::string shellObjS = lg->Convert(objS.c_str(), plLocalGenerator::RootNone,
                                      plLocalGenerator::FormatShell);
  vars.AssemblySource = shellObjS.c_str();
  if (!lg->GetSkipAssemblySourceRules()) {
    this->WriteSourceFormRule(relativeObjBase + ".s",
                              "Compiling " + lang +
                                " source to assembly " + objS,
                              "_CREATE_ASSEMBLY_SOURCE", depends, vars);
  }
}

// Builds a chain for an object "x.o": x.o.provides waits for x.o.requires, then starts a second
// make for x.o.provides.build, which depends on x.o. Because the second make starts only after the
// requirements are done, it judges the object against files as they are by then.
void plMakefileTargetGenerator::WriteObjectProvidesRules(
  std::string const& relativeObj)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  std::ostream& os = this->RequiresRuleStream();
  std::vector<std::string> noCommands;
  std::vector<std::string> depends;
  std::string objectRequires = relativeObj + ".requires";
  lg->WriteMakeRule(os, nullptr, objectRequires, depends, noCommands, true);

  std::string objectProvides = relativeObj + ".provides";
  std::string providesBuild = objectProvides + ".build";
  depends.push_back(objectRequires);
  std::vector<std::string> commands(
    1, lg->GetRecursiveMakeCall(
         (lg->GetRelativeTargetDirectory(*this->Target) + "/build.make")
           .c_str(),
         providesBuild));
  lg->WriteMakeRule(os, nullptr, objectProvides, depends, commands, true);

  // The list is replaced, not extended. The inner rule needs the object alone; its requirements
  // were met before the recursive call.
  depends.assign(1, relativeObj);
  lg->WriteMakeRule(os, nullptr, providesBuild, depends, noCommands, false);
}

// Writes a rule that copies one file into the bundle; the file's modification triggers a new copy
// because it is the rule's only dependency. Targets without a bundle content directory are left
// alone.
void plMakefileTargetGenerator::WriteMacOSXContentRules(plSourceFile& source,
                                                        const char* pkgloc)
{
  if (this->BundleContentDirectory.empty()) {
    return;
  }
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  std::string folder = pkgloc ? pkgloc : "";
  // No separator is inserted, so BundleContentDirectory has to end with one for the folder to lie
  // inside it.
  std::string macdir = this->BundleContentDirectory + folder;
  plsys::SystemTools::MakeDirectory(macdir.c_str());
  // Only the top-level folder is recorded: "Resources/en.lproj" adds "Resources", and a name
  // without a slash is kept whole.
  this->BundleContentFolders.insert(folder.substr(0, folder.find('/')));

  std::string input = source.GetFullPath();
  std::string output = macdir + "/";
  output += plsys::SystemTools::GetFilenameName(input);
  // The clean list takes a path relative to the current build directory, while the rule needs one
  // relative to the top. This entry must therefore be derived before output is overwritten below.
  this->CleanFiles.push_back(
    lg->Convert(output.c_str(), plLocalGenerator::RootCurrentBinary));
  output = lg->Convert(output.c_str(), plLocalGenerator::RootBinaryTop);

  std::vector<std::string> commands;
  lg->AppendEcho(commands, "Copying OS X content " + output,
                 plLocalUnixMakefileGenerator3::EchoBuild);
  std::string copyCommand = "$(PLIMO_COMMAND) -E copy ";
  copyCommand += lg->Convert(input.c_str(), plLocalGenerator::RootNone,
                             plLocalGenerator::FormatShell);
  copyCommand += " ";
  copyCommand += lg->Convert(output.c_str(), plLocalGenerator::RootNone,
                             plLocalGenerator::FormatShell);
  commands.push_back(copyCommand);
  std::vector<std::string> depends(1, input);
  lg->WriteMakeRule(*this->RuleFileStream, nullptr, output, depends, commands,
                    false);
  this->ExtraFiles.insert(output);
}
