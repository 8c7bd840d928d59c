// The build-model half of the directory state: custom rules.
#include "Language/plMakefile.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "System/plSystemTools.h"
#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"

#include <cstring>

namespace {

// Gives the key of RuleOutputIndex: "/b/gen/a.c" and "a.c" both give "a.c", and "gen/" gives an
// empty string. AddCustomCommandToOutput and GetSourceFileWithOutput must both form their keys
// this way, or lookups miss.
std::string LastComponent(std::string const& path)
{
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the rule of the record lists an output that the name ends, as a
// whole last part of its path.
bool RuleProduces(plSourceFile const& sf, std::string const& name)
{
  plCustomCommand const* cc = sf.GetCustomCommand();
  if (!cc) {
    return false;
  }
  for (std::string const& out : cc->GetOutputs()) {
    // With the output "/b/gen/a.c" of 10 characters, "a.c" is found at 7 = 10 - 3 after a slash
    // and matches; ".c" is found at 8 = 10 - 2 after an "a" and does not. A name longer than the
    // output gives npos, so the subtraction is never reached with a larger second operand.
    std::string::size_type pos = out.rfind(name);
    if (pos != std::string::npos && pos == out.size() - name.size() &&
        (pos == 0 || out[pos - 1] == '/')) {
      return true;
    }
  }
  return false;
}

// Walks every source record in order, which is slow but settles which of several matches comes
// first.
plSourceFile* FirstWithOutput(
  std::vector<std::unique_ptr<plSourceFile>> const& sources,
  std::string const& name)
{
  for (auto const& sf : sources) {
    if (RuleProduces(*sf, name)) {
      return sf.get();
    }
  }
  return nullptr;
}

} // namespace

void plMakefile::AddCustomCommandToTarget(
  const char* target, const std::vector<std::string>& depends,
  const plCustomCommandLines& commandLines, plTarget::CustomCommandType type,
  const char* comment, const char* workingDir, bool escapeOldStyle)
{
  // An unknown target is passed over without a message; a caller that wants an error must check
  // first.
  plTarget* t = this->FindTarget(target);
  if (!t) {
    return;
  }
  // A command tied to a target has no outputs, so it never enters RuleOutputIndex and
  // GetSourceFileWithOutput cannot find it.
  std::vector<std::string> no_output;
  plCustomCommand cc(this, no_output, depends, commandLines, comment,
                     workingDir);
  cc.SetEscapeOldStyle(escapeOldStyle);
  cc.SetEscapeAllowMakeVars(true);
  switch (type) {
    case plTarget::PRE_BUILD:
      t->GetPreBuildCommands().push_back(cc);
      break;
    case plTarget::PRE_LINK:
      t->GetPreLinkCommands().push_back(cc);
      break;
    case plTarget::POST_BUILD:
      t->GetPostBuildCommands().push_back(cc);
      break;
  }
}

// Chooses the source record that carries the rule, marks the outputs as generated, attaches the
// rule and indexes it. The record is the main dependency if that is given and free, otherwise one
// named after the first output: "/b/a.c" gives "/b/a.c.rule". The early returns come before
// anything is marked or attached, so a refused rule leaves the existing one as it was.
void plMakefile::AddCustomCommandToOutput(
  const std::vector<std::string>& outputs,
  const std::vector<std::string>& depends, const char* main_dependency,
  const plCustomCommandLines& commandLines, const char* comment,
  const char* workingDir, bool replace, bool escapeOldStyle)
{
  if (outputs.empty()) {
    plSystemTools::Error("Attempt to add a custom rule with no output!");
    return;
  }

  bool haveMain = main_dependency && main_dependency[0] != '\0';
  plSourceFile* file = nullptr;
  if (haveMain) {
    file = this->GetSource(main_dependency);
    // A record without a rule, or any record when replace is set, is kept and receives the new
    // rule below.
    if (file && file->GetCustomCommand() && !replace) {
      // The same rule is already there.
      if (commandLines == file->GetCustomCommand()->GetCommandLines()) {
        // Only the command lines are compared; different outputs, depends or comment do not make
        // it another rule.
        return;
      }
      // Another rule: this one goes onto a rule file.
      file = nullptr;
    } else if (!file) {
      file = this->GetOrCreateSource(main_dependency);
    }
  }

  if (!file) {
    std::string outName = outputs[0];
    outName += ".rule";
    const char* cfgInt = this->LocalGenerator->GetGlobalGenerator()
                           ->GetPlimoCFGInitDirectory();
    // A directory text that starts with "$" is a reference, not a real path, and is taken out of
    // the rule's name. With "$(X)", the output "/b/$(X)/a.c" gives "/b//PlimoFiles/a.c.rule". The
    // outputs themselves keep the reference.
    if (cfgInt && *cfgInt == '$') {
      plsys::SystemTools::ReplaceString(outName, cfgInt, "/PlimoFiles");
    }
    file = this->GetSource(outName.c_str());
    if (file && file->GetCustomCommand() && !replace) {
      // Repeating the same command lines is silently accepted; only different ones are an error.
      // Either way the first rule stays.
      if (commandLines != file->GetCustomCommand()->GetCommandLines()) {
        plSystemTools::Error("Attempt to add a custom rule to output \"",
                             outName.c_str(),
                             "\" which already has a custom rule.");
      }
      return;
    }
    file = this->GetOrCreateSource(outName.c_str(), true);
  }

  for (std::string const& output : outputs) {
    if (plSourceFile* out = this->GetOrCreateSource(output.c_str(), true)) {
      out->SetProperty("GENERATED", "1");
    }
  }

  // The main dependency comes last.
  std::vector<std::string> depends2(depends);
  // Done also when the rule went onto a rule file, so the main dependency is a dependency wherever
  // the rule is kept.
  if (haveMain) {
    depends2.push_back(main_dependency);
  }

  plCustomCommand* cc = new plCustomCommand(this, outputs, depends2,
                                            commandLines, comment, workingDir);
  cc->SetEscapeOldStyle(escapeOldStyle);
  cc->SetEscapeAllowMakeVars(true);
  file->SetCustomCommand(cc);
  // One entry per output, so a file appears twice under a key if two of its outputs share a last
  // component. Replacing a rule does not remove its old entries; the lookup therefore checks each
  // candidate's current rule.
  for (std::string const& output : outputs) {
    this->RuleOutputIndex[LastComponent(output)].push_back(file);
  }
}

void plMakefile::AddCustomCommandToOutput(
  const char* output, const std::vector<std::string>& depends,
  const char* main_dependency, const plCustomCommandLines& commandLines,
  const char* comment, const char* workingDir, bool replace,
  bool escapeOldStyle)
{
  std::vector<std::string> outputs(1, output);
  this->AddCustomCommandToOutput(outputs, depends, main_dependency,
                                 commandLines, comment, workingDir, replace,
                                 escapeOldStyle);
}

void plMakefile::AddCustomCommandOldStyle(
  const char* target, const std::vector<std::string>& outputs,
  const std::vector<std::string>& depends, const char* source,
  const plCustomCommandLines& commandLines, const char* comment)
{
  // A source equal to the target's name means a command to run after that target is built; the
  // outputs are not used then. Neither text may be null.
  if (strcmp(source, target) == 0) {
    this->AddCustomCommandToTarget(target, depends, commandLines,
                                   plTarget::POST_BUILD, comment, nullptr);
    return;
  }

  // The pattern is tied to the end of the name and is case-sensitive: "x.cpp" counts as a source
  // file, "x.CPP" and "x.cpp.txt" do not.
  plsys::RegularExpression sourceFiles(
    "\\.(C|M|c|c\\+\\+|cc|cpp|cxx|m|mm|rc|def|r|odl|idl|hpj|bat|h|h\\+\\+|"
    "hm|hpp|hxx|in|txx|inl)$");
  for (std::string const& output : outputs) {
    if (sourceFiles.find(source)) {
      this->AddCustomCommandToOutput(output.c_str(), depends, source,
                                     commandLines, comment, nullptr);
    } else {
      // Any other source becomes an ordinary dependency. With no main dependency, the rule goes
      // onto the file named after the output.
      std::vector<std::string> depends2 = depends;
      depends2.push_back(source);
      this->AddCustomCommandToOutput(output.c_str(), depends2, nullptr,
                                     commandLines, comment, nullptr);
    }

    // When the rule went onto the source, the target lists the source.
    std::string sname = output;
    sname += ".rule";
    if (!this->GetSource(sname.c_str())) {
      if (plTarget* t = this->FindTarget(target)) {
        t->AddSource(source);
      } else {
        plSystemTools::Error("Attempt to add a custom rule to a target "
                             "that does not exist yet for target ",
                             target);
        // Outputs after this one get no rule, while those already handled keep theirs.
        return;
      }
    }
  }
}

// Builds a target that exists only to run commands: a UTILITY target whose single source is the
// output of a custom rule.
plTarget* plMakefile::AddUtilityCommand(
  const char* utilityName, bool excludeFromAll, const char* workingDirectory,
  const std::vector<std::string>& depends,
  const plCustomCommandLines& commandLines, bool escapeOldStyle,
  const char* comment)
{
  plTarget* target = this->AddNewTarget(plTarget::UTILITY, utilityName);
  if (excludeFromAll) {
    target->SetProperty("EXCLUDE_FROM_ALL", "TRUE");
  }
  // Given but empty: no generated default comment.
  if (!comment) {
    comment = "";
  }

  // For the start directory "/b" and the name "docs" this gives "/b/PlimoFiles/docs". With no main
  // dependency, the rule itself goes onto "/b/PlimoFiles/docs.rule".
  std::string force = this->GetStartOutputDirectory();
  force += "/PlimoFiles";
  force += "/";
  force += utilityName;
  this->AddCustomCommandToOutput(force.c_str(), depends, nullptr,
                                 commandLines, comment, workingDirectory,
                                 false, escapeOldStyle);
  if (plSourceFile* sf = target->AddSource(force.c_str())) {
    // The name only stands for the rule; no such file is made.
    sf->SetProperty("SYMBOLIC", "1");
  } else {
    plSystemTools::Error("Could not get source file entry for ",
                         force.c_str());
  }
  return target;
}

void plMakefile::AddUtilityCommand(const char* utilityName,
                                   bool excludeFromAll,
                                   const std::vector<std::string>& depends,
                                   const char* workingDirectory,
                                   const char* command, const char* arg1,
                                   const char* arg2, const char* arg3,
                                   const char* arg4)
{
  plCustomCommandLine commandLine;
  commandLine.push_back(command);
  for (const char* arg : { arg1, arg2, arg3, arg4 }) {
    // A null argument is skipped and does not end the list, so a later one still counts. An empty
    // string is kept as a word of its own. The command itself must not be null.
    if (arg) {
      commandLine.push_back(arg);
    }
  }
  plCustomCommandLines commandLines;
  commandLines.push_back(commandLine);
  this->AddUtilityCommand(utilityName, excludeFromAll, workingDirectory,
                          depends, commandLines);
}

// Finds the record whose rule produces cname, which may be just the tail of an output's path. For
// "gen/a.c" the index offers all rules filed under "a.c", and RuleProduces keeps "/b/gen/a.c" but
// refuses "/b/other/a.c". Null when no rule fits.
plSourceFile* plMakefile::GetSourceFileWithOutput(const char* cname) const
{
  std::string name = cname;
  std::string last = LastComponent(name);
  // Only a name ending in a slash can match an output of another last
  // component.
  if (last.empty()) {
    return FirstWithOutput(this->SourceFiles, name);
  }
  auto i = this->RuleOutputIndex.find(last);
  if (i == this->RuleOutputIndex.end()) {
    return nullptr;
  }
  plSourceFile* found = nullptr;
  for (plSourceFile* sf : i->second) {
    // The test against found skips a record listed twice under this key, which is not a second
    // rule. The index follows the order in which rules were added; a record may be older than its
    // rule, so a real tie needs the full walk.
    if (sf != found && RuleProduces(*sf, name)) {
      if (found) {
        // Two rules list the output: the first record in creation order
        // wins.
        return FirstWithOutput(this->SourceFiles, name);
      }
      found = sf;
    }
  }
  return found;
}
