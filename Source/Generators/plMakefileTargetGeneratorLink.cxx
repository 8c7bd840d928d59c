// The objects of a link rule: the object variables of build.make, object
// strings of bounded length, response files and link scripts.
#include "Generators/plMakefileTargetGenerator.h"

#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <cstdio>
#include <sstream>

namespace {

// Fills strings of objects, each no longer than the limit unless one object
// alone is longer.
class plMakefileTargetGeneratorObjectStrings
{
public:
  plMakefileTargetGeneratorObjectStrings(std::vector<std::string>& strings,
                                         plLocalUnixMakefileGenerator3* lg,
                                         std::string::size_type limit)
    : Strings(strings)
    , LocalGenerator(lg)
    , LengthLimit(limit)
  {
  }
  // Objects are kept in the order they are fed. A string reaches the result only when the next
  // object does not fit or when Done is called, so Done must follow the last Feed.
  void Feed(std::string const& obj)
  {
    this->NextObject = this->LocalGenerator->Convert(
      obj.c_str(), plLocalGenerator::RootCurrentBinary,
      plLocalGenerator::FormatResponse);
    // The separator counts also before the first object of a string.
    if (this->LengthLimit != std::string::npos &&
        this->CurrentString.length() + 1 + this->NextObject.length() >
          this->LengthLimit) {
      // With a limit of 10, "ab.o cd.o" has 9 characters; adding "ef.o" would make 9 + 1 + 4 = 14,
      // so the string is stored and "ef.o" starts the next one.
      this->Strings.push_back(this->CurrentString);
      this->CurrentString.clear();
      // A new string must not start with the separator of the one before.
      this->Space = "";
    }
    this->CurrentString += this->Space;
    this->Space = " ";
    this->CurrentString += this->NextObject;
  }
  // Pushes the last string even if it is empty, so the result has at least one element without any
  // objects. WriteObjectsString and the archive loop of ExpandLinkRules build on this.
  void Done() { this->Strings.push_back(this->CurrentString); }

private:
  // Owned by the caller, which must keep it alive while the helper is in use; strings are added to
  // what it already holds.
  std::vector<std::string>& Strings;
  plLocalUnixMakefileGenerator3* LocalGenerator; // not owned
  std::string::size_type LengthLimit; // npos: no limit
  std::string CurrentString;
  std::string NextObject;
  const char* Space = "";
};

} // namespace

// Writes both variables to the rule file and hands their names back, so the caller can refer to
// them in its rules.
void plMakefileTargetGenerator::WriteObjectsVariable(
  std::string& variableName, std::string& variableNameExternal)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  std::ostream& os = *this->RuleFileStream;
  variableName = lg->CreateMakeVariable(this->Target->GetName(), "_OBJECTS");
  variableNameExternal =
    lg->CreateMakeVariable(this->Target->GetName(), "_EXTERNAL_OBJECTS");
  // The pointer is turned into a bool, so the presence of the definition decides and not its
  // value.
  bool unquoted = this->Makefile->GetDefinition("PLIMO_NO_QUOTED_OBJECTS");
  const char* lineContinue =
    this->Makefile->GetDefinition("PLIMO_MAKE_LINE_CONTINUE");
  if (!lineContinue) {
    lineContinue = "\\";
  }
  auto objectText = [lg, unquoted](std::string const& obj) {
    return unquoted
      ? lg->Convert(obj.c_str(), plLocalGenerator::RootCurrentBinary,
                    plLocalGenerator::FormatMakefile)
      : plLocalUnixMakefileGenerator3::ConvertToQuotedOutputPath(obj.c_str());
  };

  os << "# Object files for target " << this->Target->GetName() << "\n"
     << variableName << " =";
  for (std::string const& obj : this->Objects) {
    // The continuation is written before an object rather than after it. The last object therefore
    // ends the assignment, and an empty list leaves just "name =" with nothing to continue.
    os << " " << lineContinue << "\n" << objectText(obj);
  }
  os << "\n\n";

  const char* objName = this->Makefile->GetDefinition("PLIMO_OBJECT_NAME");
  os << "# External object files for target " << this->Target->GetName()
     << "\n"
     << variableNameExternal << " =";
  for (std::string const& obj : this->ExternalObjects) {
    os << " " << lineContinue << "\n"
       << (objName ? objName : "") << objectText(obj);
  }
  os << "\n\n";
}

// The target's own objects come before the external ones, and both share the strings: a string may
// end with the former and go on with the latter.
void plMakefileTargetGenerator::WriteObjectsStrings(
  std::vector<std::string>& objStrings, std::string::size_type limit)
{
  plMakefileTargetGeneratorObjectStrings helper(objStrings,
                                                this->LocalGenerator, limit);
  for (std::string const& obj : this->Objects) {
    helper.Feed(obj);
  }
  for (std::string const& obj : this->ExternalObjects) {
    helper.Feed(obj);
  }
  helper.Done();
}

void plMakefileTargetGenerator::WriteObjectsString(std::string& buildObjs)
{
  std::vector<std::string> objStrings;
  this->WriteObjectsStrings(objStrings);
  buildObjs = objStrings[0];
}

// Writes the object variables in all cases, then fills buildObjs in one of two ways: with
// references to response files, or with the objects themselves. With archive rules buildObjs stays
// untouched, since ExpandLinkRules splits the objects on its own.
void plMakefileTargetGenerator::CreateObjectLists(
  bool useArchiveRules, bool useResponseFile, std::string& buildObjs,
  std::vector<std::string>& makefile_depends)
{
  std::string variableName;
  std::string variableNameExternal;
  this->WriteObjectsVariable(variableName, variableNameExternal);
  if (useResponseFile) {
    std::vector<std::string> objStrings;
    this->WriteObjectsStrings(objStrings, 131000);
    std::string linkLang = this->LinkLanguage();
    std::string flagVar = "PLIMO_" + linkLang + "_RESPONSE_FILE_LINK_FLAG";
    const char* flag = this->Makefile->GetDefinition(flagVar.c_str());
    // Without a flag for the link language, "@" introduces a response file.
    std::string responseFlag = flag ? flag : "@";
    const char* sep = "";
    for (std::size_t i = 0; i < objStrings.size(); ++i) {
      char rsp[32];
      // Files are numbered from 1, so two strings give objects1.rsp and objects2.rsp. Even a
      // ten-digit number needs only 22 bytes with the terminator, which fits the buffer.
      snprintf(rsp, sizeof(rsp), "objects%u.rsp",
               static_cast<unsigned int>(i + 1));
      std::string objects_rsp =
        this->CreateResponseFile(rsp, objStrings[i], makefile_depends);
      // The separator is empty for the first file, so buildObjs should be empty on entry. Two
      // files then read as "@" and the first path, a space, "@" and the second path.
      buildObjs += sep;
      sep = " ";
      buildObjs += responseFlag;
      buildObjs += this->LocalGenerator->Convert(
        objects_rsp.c_str(), plLocalGenerator::RootNone,
        plLocalGenerator::FormatShell);
    }
  } else if (!useArchiveRules) {
    this->WriteObjectsString(buildObjs);
  }
}

// Puts the full path into the dependencies but returns the name below TargetDirectory, which is
// the form meant for the command line.
std::string plMakefileTargetGenerator::CreateResponseFile(
  const char* name, std::string const& options,
  std::vector<std::string>& makefile_depends)
{
  std::string responseFileNameFull = this->TargetDirectoryPath;
  responseFileNameFull += "/";
  responseFileNameFull += name;
  {
    // The inner block destroys the stream, so that the file is finished before it is registered as
    // generated.
    plGeneratedFileStream responseStream(responseFileNameFull.c_str());
    responseStream.SetCopyIfDifferent(true);
    responseStream << options << "\n";
  }
  this->LocalGenerator->AddGeneratedFile(responseFileNameFull);
  makefile_depends.push_back(responseFileNameFull);
  std::string responseFileName = this->TargetDirectory;
  responseFileName += "/";
  responseFileName += name;
  return responseFileName;
}

// Writes the link commands to a file, one to a line, and adds to the makefile a single command
// that runs them. The script becomes a dependency, so a changed script causes a new link.
void plMakefileTargetGenerator::CreateLinkScript(
  const char* name, std::vector<std::string> const& link_commands,
  std::vector<std::string>& makefile_commands,
  std::vector<std::string>& makefile_depends)
{
  std::string linkScriptName = this->TargetDirectoryPath;
  linkScriptName += "/";
  linkScriptName += name;
  {
    plGeneratedFileStream linkScriptStream(linkScriptName.c_str());
    linkScriptStream.SetCopyIfDifferent(true);
    for (std::string const& cmd : link_commands) {
      // The shell's no-op runs nowhere without a shell.
      if (!cmd.empty() && cmd[0] != ':') {
        linkScriptStream << cmd << "\n";
      }
    }
  }
  this->LocalGenerator->AddGeneratedFile(linkScriptName);
  std::string link_command = "$(PLIMO_COMMAND) -E plimo_link_script ";
  link_command += this->LocalGenerator->Convert(
    linkScriptName.c_str(), plLocalGenerator::RootCurrentBinary,
    plLocalGenerator::FormatShell);
  link_command += " --verbose=$(VERBOSE)";
  makefile_commands.push_back(link_command);
  makefile_depends.push_back(linkScriptName);
}

// Turns a missing language into an empty string, because a std::string cannot be built from null.
// Callers have to test for empty.
std::string plMakefileTargetGenerator::LinkLanguage()
{
  const char* linkLanguage =
    this->Target->GetLinkerLanguage(this->ConfigName.c_str());
  return linkLanguage ? linkLanguage : "";
}

void plMakefileTargetGenerator::ReportNoLinkLanguage()
{
  std::string msg = "Cannot determine link language for target \"";
  msg += this->Target->GetName();
  msg += "\".";
  plSystemTools::Error(msg.c_str());
}

// Fills the Out members from the plain paths, so those must be set first. ExpandLinkRules reads
// PDBOut, RealOut and ImportOut and relies on this call.
void plMakefileTargetGenerator::ConvertLinkNames(LinkNames& names)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  auto out = [lg](std::string const& path) {
    return lg->Convert(path.c_str(), plLocalGenerator::RootCurrentBinary,
                       plLocalGenerator::FormatShell);
  };
  // Unlike the other names, this one is not made relative to the current binary directory.
  names.PDBOut = lg->Convert(names.PDB.c_str(), plLocalGenerator::RootNone,
                             plLocalGenerator::FormatShell);
  names.FullOut = out(names.Full);
  names.RealOut = out(names.Real);
  names.SOOut = out(names.SO);
  names.ImportOut = out(names.Import);
}

std::string plMakefileTargetGenerator::CurrentBinaryRelative(
  std::string const& path)
{
  return this->LocalGenerator->Convert(path.c_str(),
                                       plLocalGenerator::RootCurrentBinary);
}

// Creates the directory and returns it with a trailing slash, so that a file name can be appended
// directly.
std::string plMakefileTargetGenerator::RelinkDirectory()
{
  std::string dir = this->Makefile->GetStartOutputDirectory();
  dir += "/PlimoFiles";
  dir += "/PlimoRelink.dir";
  plsys::SystemTools::MakeDirectory(dir.c_str());
  dir += "/";
  return dir;
}

// Returns a prefix for the import library, or an empty string if there is none; in that case no
// directory is created. A relink uses its own directory, which keeps its result apart from the one
// of the normal build.
std::string plMakefileTargetGenerator::ImportLibraryDirectory(
  bool relink, std::string const& targetNameImport)
{
  if (targetNameImport.empty()) {
    return std::string();
  }
  if (relink) {
    return this->RelinkDirectory();
  }
  std::string dir = this->Target->GetDirectory(this->ConfigName.c_str(), true);
  plsys::SystemTools::MakeDirectory(dir.c_str());
  return dir + "/";
}

// Pre-build commands go before pre-link commands, both at the end of what the caller has gathered
// so far.
void plMakefileTargetGenerator::AppendPreLinkCommands(
  std::vector<std::string>& commands)
{
  this->LocalGenerator->AppendCustomCommands(
    commands, this->Target->GetPreBuildCommands(), this->Target);
  this->LocalGenerator->AppendCustomCommands(
    commands, this->Target->GetPreLinkCommands(), this->Target);
}

void plMakefileTargetGenerator::GetArchiveRules(
  std::string const& linkLanguage, std::string const& staticRuleVar,
  ArchiveRules& archive)
{
  // For the language "C" the variables are PLIMO_C_ARCHIVE_CREATE, PLIMO_C_ARCHIVE_APPEND and
  // PLIMO_C_ARCHIVE_FINISH.
  std::string prefix = "PLIMO_" + linkLanguage + "_ARCHIVE_";
  auto rules = [this, &prefix](const char* kind,
                               std::vector<std::string>& out) {
    if (const char* value =
          this->Makefile->GetDefinition((prefix + kind).c_str())) {
      plSystemTools::ExpandListArgument(value, out);
    }
  };
  rules("CREATE", archive.Create);
  rules("APPEND", archive.Append);
  rules("FINISH", archive.Finish);
  // A single rule that takes every object wins when the toolchain has one.
  archive.Use = !this->Makefile->GetDefinition(staticRuleVar.c_str()) &&
    !archive.Create.empty() && !archive.Append.empty();
}

// Turns rule templates into finished link commands. A non-null archive selects the create, append
// and finish rules and leaves the rules argument unused. Files that CreateObjectLists writes are
// added to depends.
void plMakefileTargetGenerator::ExpandLinkRules(
  std::vector<std::string> const& rules, LinkNames const& names,
  LinkRuleValues const& values, ArchiveRules const* archive,
  std::vector<std::string>& depends, std::vector<std::string>& linkCommands)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  plTarget::TargetType type = this->Target->GetType();
  // The commands run from a link script: no make, no shell.
  lg->SetCommandsInLinkScript(true);

  std::string linkLibs;
  // A static library is only an archive of objects, so it gets no link libraries.
  if (type != plTarget::STATIC_LIBRARY) {
    std::ostringstream linkLibsStream;
    lg->OutputLinkLibraries(linkLibsStream, *this->Target, values.Relink);
    linkLibs = linkLibsStream.str();
  }
  std::string responseVar =
    "PLIMO_" + values.LinkLanguage + "_USE_RESPONSE_FILE_FOR_OBJECTS";
  // The archive rules keep commands short by splitting the objects, so they do not use response
  // files.
  bool useResponseFile = !archive && this->Makefile->IsOn(responseVar.c_str());
  std::string buildObjs;
  this->CreateObjectLists(archive != nullptr, useResponseFile, buildObjs,
                          depends);

  int major = 0;
  int minor = 0;
  this->Target->GetTargetVersion(major, minor);
  std::string majorText = std::to_string(major);
  std::string minorText = std::to_string(minor);
  std::string objdir =
    lg->Convert(this->TargetDirectory.c_str(),
                plLocalGenerator::RootCurrentBinary,
                plLocalGenerator::FormatShell);

  // The variables hold bare pointers into the strings above and into names and values. Those
  // strings must stay alive and unchanged until the last template is expanded.
  plLocalGenerator::RuleVariables vars;
  vars.TargetObject = this->Target;
  vars.RuleLauncher = "RULE_LAUNCH_LINK";
  vars.TargetPDB = names.PDBOut.c_str();
  vars.TargetVersionMajor = majorText.c_str();
  vars.TargetVersionMinor = minorText.c_str();
  vars.Language = values.LinkLanguage.c_str();
  vars.Objects = buildObjs.c_str();
  vars.ObjectDir = objdir.c_str();
  vars.Target = names.RealOut.c_str();
  vars.LinkLibraries = linkLibs.c_str();
  vars.LinkFlags = values.LinkFlags.c_str();
  // The same flags go into different variables: an executable takes them as Flags, a library as
  // LanguageCompileFlags.
  if (type == plTarget::EXECUTABLE) {
    vars.Flags = values.Flags.c_str();
  } else {
    vars.ObjectsQuoted = buildObjs.c_str();
    vars.TargetSOName = values.SOName.c_str();
    vars.LanguageCompileFlags = values.Flags.c_str();
    if (values.UseInstallNameDir) {
      vars.TargetInstallNameDir = values.InstallNameDir.c_str();
    }
  }

  lg->SetTargetImplib(names.ImportOut);
  auto expand = [lg, &vars, &linkCommands](std::vector<std::string> const&
                                             templates) {
    // Each template is copied on purpose, since the expansion edits the string in place and the
    // rules are const.
    for (std::string cmd : templates) {
      lg->ExpandRuleVariables(cmd, vars);
      linkCommands.push_back(cmd);
    }
  };
  if (archive) {
    std::vector<std::string> objStrings;
    // The limit applies to the objects alone; the rest of the command comes on top of it.
    this->WriteObjectsStrings(objStrings, 30000);
    for (std::size_t i = 0; i < objStrings.size(); ++i) {
      vars.Objects = objStrings[i].c_str();
      // Three object strings give the create rules once and the append rules twice, followed by
      // the finish rules. Without objects, the single empty string still runs the create rules.
      expand(i == 0 ? archive->Create : archive->Append);
    }
    // The finish rules work on the archive as a whole. Clearing the pointer also keeps it from
    // dangling once objStrings is gone.
    vars.Objects = "";
    expand(archive->Finish);
  } else {
    expand(rules);
  }
  lg->SetTargetImplib("");
  lg->SetCommandsInLinkScript(false);
}

void plMakefileTargetGenerator::AppendLinkScript(
  bool relink, std::vector<std::string> const& linkCommands,
  std::vector<std::string>& commands, std::vector<std::string>& depends)
{
  // A separate list makes sure that the directory change is applied to the script command alone
  // and not to what commands already holds.
  std::vector<std::string> scriptCommands;
  // Two names are needed because both scripts lie in the same target directory and one would
  // overwrite the other.
  this->CreateLinkScript(relink ? "relink.txt" : "link.txt", linkCommands,
                         scriptCommands, depends);
  this->LocalGenerator->CreateCDCommand(
    scriptCommands, this->Makefile->GetStartOutputDirectory(),
    plLocalGenerator::RootBinaryTop);
  commands.insert(commands.end(), scriptCommands.begin(),
                  scriptCommands.end());
}
