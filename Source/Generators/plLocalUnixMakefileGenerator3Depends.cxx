// Implicit dependencies: the languages and files of a target's
// DependInfo.plimo, and at build time the update and clearing of the
// dependency files.
#include "Generators/plLocalUnixMakefileGenerator3.h"

#include "Driver/plimo.h"
#include "Generators/plDependsC.h"
#include "Generators/plDependsFortran.h"
#include "Generators/plDependsHeaderRules.h"
#include "Generators/plDependsInternal.h"
#include "Generators/plDependsJava.h"
#include "Generators/plDependsRewrite.h"
#include "Generators/plDependsTarget.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plScriptGenerator.h"
#include "Language/plMakefile.h"
#include "Language/plSetScriptReader.h"
#include "Model/plTarget.h"
#include "System/plFileTimeComparison.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include "ostra/Terminal.h"

#include <memory>
#include <ostream>
#include <sstream>

namespace {

bool ReadScript(plMakefile* mf, std::string const& file)
{
  // The generated form is read without the interpreter, a file of any
  // other form through it.
  plSetScriptReader reader;
  if (reader.Read(file, mf)) {
    return true;
  }
  return mf->ReadListFile(nullptr, file.c_str()) &&
    !plSystemTools::GetErrorFlag() && !plSystemTools::GetFatalErrorFlag();
}

// True, after the verbose report, when the internal file is not newer
// than the dependee or either is missing: a dependee of the same tick may
// have been written after the internal file was.
bool NotNewer(plFileTimeComparison* ftc, std::string const& internalFile,
              std::string const& dependee, bool verbose)
{
  int result = 0;
  if (ftc->FileTimeCompare(internalFile, dependee, &result) && result > 0) {
    return false;
  }
  if (verbose) {
    std::string msg = "Dependee \"" + dependee +
      "\" is newer than depender \"" + internalFile + "\".\n";
    plSystemTools::Stdout(msg.c_str());
  }
  return true;
}

} // namespace

bool plLocalUnixMakefileGenerator3::RecordsLists(std::string const& lang)
{
  return lang == "C" || lang == "CXX" || lang == "RC" || lang == "ASM" ||
    lang == "Fortran";
}

bool plLocalUnixMakefileGenerator3::UpdateDependencies(const char* tgtInfo,
                                                       bool verbose,
                                                       bool color)
{
  // An unreadable information file says nothing about the target: keep
  // the dependency files as they are.
  if (!ReadScript(this->Makefile.get(), tgtInfo)) {
    plSystemTools::Error("Target DependInfo.plimo file not found");
    return false;
  }
  this->CheckMultipleOutputs(verbose);

  DependFiles files;
  files.Info = tgtInfo;
  files.Directory = plsys::SystemTools::GetFilenamePath(tgtInfo);
  files.Internal = files.Directory + "/depend.internal";
  files.Make = files.Directory + "/depend.make";
  plFileTimeComparison* ftc =
    this->GlobalGenerator->GetPlimoInstance()->GetFileComparison();
  files.InfoNewer = NotNewer(ftc, files.Internal, tgtInfo, verbose);
  std::string dirInfoFile = this->Makefile->GetStartOutputDirectory();
  dirInfoFile += "/PlimoFiles/PlimoDirectoryInformation.plimo";
  files.DirInfoNewer = NotNewer(ftc, files.Internal, dirInfoFile, verbose);

  // A new directory information file has every list scanned again.
  plDependsC checker;
  checker.SetVerbose(verbose);
  checker.SetFileTimeComparer(ftc);
  bool valid = files.DirInfoNewer || checker.Check(files.Internal.c_str());
  plDependsTarget target(this, files.Directory, ftc, verbose);
  // An object without a block is scanned, whatever the times say.
  if (!files.InfoNewer && !files.DirInfoNewer &&
      checker.GetChecked().WasRead()) {
    bool inOrder = false;
    files.Complete = target.AllHaveBlocks(checker.GetChecked(), inOrder);
    files.InOrder = inOrder;
    if (valid && files.Complete) {
      return true;
    }
  }
  return this->RenewDependencies(files, checker, valid, target, color);
}

bool plLocalUnixMakefileGenerator3::PrepareRenewal(DependFiles const& files,
                                                   plDepends& checker,
                                                   bool valid,
                                                   plDependsTarget& target,
                                                   std::string& oldMake)
{
  std::string misplaced;
  if (!target.PairsInStep(misplaced)) {
    // Removing a product of the generate step has the next build generate
    // the files again; nothing is removed on the word of such a list.
    plSystemTools::Error(
      ("The pairs of sources and objects in " + files.Info +
       " are out of step: the source \"" + misplaced +
       "\" lies among the objects.  The next build generates the build "
       "files again.")
        .c_str());
    plsys::SystemTools::RemoveFile(files.Info.c_str());
    return false;
  }
  target.RemoveStaleObjects(checker.GetChecked(), checker.GetVerdicts());
  if (!plsys::SystemTools::ReadWholeFile(files.Make.c_str(), oldMake)) {
    oldMake.clear();
  }
  if (!valid) {
    checker.Clear(files.Make.c_str());
    plsys::SystemTools::RemoveFile(files.Internal.c_str());
  }
  return true;
}

bool plLocalUnixMakefileGenerator3::RenewDependencies(
  DependFiles const& files, plDepends& checker, bool valid,
  plDependsTarget& target, bool color)
{
  std::string oldMake;
  if (!this->PrepareRenewal(files, checker, valid, target, oldMake)) {
    return false;
  }
  // The directory is named after the target with ".dir" behind it.
  std::string targetName = plsys::SystemTools::GetFilenameName(files.Directory);
  targetName = targetName.size() < 4
    ? std::string()
    : targetName.substr(0, targetName.size() - 4);
  std::string message = "Scanning dependencies of target " + targetName;
  plSystemTools::MakefileColorEcho(plsysTerminal_Ink_Magenta |
                                     plsysTerminal_Bold,
                                   message.c_str(), true, color);
  if (!this->ReadDirectoryInformation()) {
    plSystemTools::Error("Directory Information file not found");
  }
  // Every list made from here on was scanned after this moment; without
  // it they count as scanned at the beginning of time.
  long long scanTime = 0;
  plsys::SystemTools::FileSystemTime(files.Internal, &scanTime);
  ScanState scan{ files, checker, oldMake, target, scanTime };
  bool ok = this->RewriteDependencies(scan);
  if (scan.Rewritten) {
    return ok;
  }
  // A new directory information file may name every path anew.
  if (files.DirInfoNewer) {
    oldMake.clear();
  }
  return this->ScanDependencies(scan, files.DirInfoNewer ? nullptr : &checker);
}

bool plLocalUnixMakefileGenerator3::RewriteDependencies(ScanState& scan)
{
  DependFiles const& files = scan.Files;
  // Only the check found lists out of date: the others stay as they are.
  if (files.InfoNewer || files.DirInfoNewer || !files.InOrder) {
    return false;
  }
  plFileTimeComparison* ftc =
    this->GlobalGenerator->GetPlimoInstance()->GetFileComparison();
  plDependsRewrite::Text makeDepends;
  plDependsRewrite::Text internalDepends;
  plDependsRewrite rewrite(this, files.Directory, ftc, scan.ScanTime,
                           &scan.Checker.GetChangedFiles());
  if (!rewrite.Rewrite(scan.Checker.GetChecked(), scan.Checker.GetVerdicts(),
                       scan.OldMake, scan.Target, makeDepends,
                       internalDepends)) {
    return false;
  }
  scan.Rewritten = true;
  scan.Target.RemoveOutdatedObjects(rewrite.GetScanned(), nullptr);
  return this->WriteDependFiles(files.Directory, makeDepends,
                                internalDepends);
}

bool plLocalUnixMakefileGenerator3::ReadDirectoryInformation()
{
  if (this->DirectoryInformationRead) {
    return true;
  }
  std::string dirInfoFile = this->Makefile->GetStartOutputDirectory();
  dirInfoFile += "/PlimoFiles/PlimoDirectoryInformation.plimo";
  if (!ReadScript(this->Makefile.get(), dirInfoFile)) {
    return false;
  }
  this->DirectoryInformationRead = true;
  plMakefile* mf = this->Makefile.get();
  const char* force = mf->GetDefinition("PLIMO_FORCE_UNIX_PATHS");
  if (force && !plSystemTools::IsOff(force)) {
    plSystemTools::s_ForceUnixPaths = true;
  }
  this->RelativeTopsReady = true;
  if (const char* top = mf->GetDefinition("PLIMO_RELATIVE_PATH_TOP_SOURCE")) {
    this->RelativeTopSource = top;
  }
  if (const char* top = mf->GetDefinition("PLIMO_RELATIVE_PATH_TOP_BINARY")) {
    this->RelativeTopBinary = top;
  }
  return true;
}

plDepends* plLocalUnixMakefileGenerator3::NewScanner(
  std::string const& lang, std::string const& dir,
  std::string const* oldMakeDepends)
{
  if (lang == "C" || lang == "CXX" || lang == "RC" || lang == "ASM") {
    return new plDependsC(this, dir.c_str(), lang.c_str(), oldMakeDepends);
  }
  if (lang == "Java") {
    return new plDependsJava();
  }
  if (lang == "Fortran") {
    return new plDependsFortran(this);
  }
  return nullptr;
}

bool plLocalUnixMakefileGenerator3::ScanDependencies(ScanState& scan,
                                                     plDepends const* checked)
{
  std::string const& targetDir = scan.Files.Directory;
  std::ostringstream ruleStream;
  std::ostringstream internalRuleStream;
  this->WriteDisclaimer(ruleStream);
  this->WriteDisclaimer(internalRuleStream);

  std::vector<std::string> langs;
  plSystemTools::ExpandListArgument(
    this->Makefile->GetSafeDefinition("PLIMO_DEPENDS_LANGUAGES"), langs);
  plFileTimeComparison* ftc =
    this->GlobalGenerator->GetPlimoInstance()->GetFileComparison();
  for (std::string const& lang : langs) {
    std::unique_ptr<plDepends> scanner(
      this->NewScanner(lang, targetDir, &scan.OldMake));
    if (!scanner) {
      continue;
    }
    scanner->SetLocalGenerator(this);
    scanner->SetFileTimeComparer(ftc);
    scanner->SetLanguage(lang.c_str());
    scanner->SetTargetDirectory(targetDir.c_str());
    scanner->SetScanTime(scan.ScanTime);
    if (checked) {
      scanner->SetPrevious(&checked->GetChecked(), &checked->GetVerdicts());
      scanner->SetChangedFiles(&checked->GetChangedFiles());
    }
    // A failed scan has reported itself; the other languages still run.
    scanner->Write(ruleStream, internalRuleStream);
  }
  plDependsInternal written;
  written.Parse(internalRuleStream.str());
  scan.Target.RemoveOutdatedObjects(written, checked);
  std::string make = ruleStream.str();
  std::vector<std::string_view> dependees;
  plDependsHeaderRules::AddNames(written, dependees);
  plDependsHeaderRules rules(this, scan.Target);
  std::string headers = rules.Write(dependees);
  return this->WriteDependFiles(targetDir, { make, headers },
                                { written.GetText() });
}

bool plLocalUnixMakefileGenerator3::WriteDependFiles(
  std::string const& targetDir,
  std::vector<std::string_view> const& makeDepends,
  std::vector<std::string_view> const& internalDepends)
{
  std::string dependFileName = targetDir + "/depend.make";
  plGeneratedFileStream ruleFileStream(dependFileName.c_str());
  ruleFileStream.SetCopyIfDifferent(true);
  if (!ruleFileStream) {
    return false;
  }
  std::string internalDependFileName = targetDir + "/depend.internal";
  // An empty folder in its place goes; one holding anything stays, and the
  // write fails.
  plsys::SystemTools::RemoveEmptyDirectory(internalDependFileName.c_str());
  plGeneratedFileStream internalRuleFileStream(
    internalDependFileName.c_str());
  if (!internalRuleFileStream) {
    return false;
  }
  for (std::string_view piece : makeDepends) {
    ruleFileStream.write(piece.data(), piece.size());
  }
  for (std::string_view piece : internalDepends) {
    internalRuleFileStream.write(piece.data(), piece.size());
  }
  // A dependency file that could not be written fails the step.
  ruleFileStream.Close();
  internalRuleFileStream.Close();
  return !ruleFileStream.WriteFailed() &&
    !internalRuleFileStream.WriteFailed();
}

void plLocalUnixMakefileGenerator3::CheckMultipleOutputs(bool verbose)
{
  const char* pairs =
    this->Makefile->GetDefinition("PLIMO_MULTIPLE_OUTPUT_PAIRS");
  if (!pairs) {
    return;
  }
  std::vector<std::string> pairList;
  plSystemTools::ExpandListArgument(pairs, pairList, true);
  for (std::size_t i = 0; i + 1 < pairList.size(); i += 2) {
    std::string const& depender = pairList[i];
    std::string const& dependee = pairList[i + 1];
    // The rule must run again to make the missing output.
    if (plsys::SystemTools::FileExists(dependee.c_str()) &&
        !plsys::SystemTools::FileExists(depender.c_str())) {
      if (verbose) {
        std::string msg = "Deleting primary custom command output \"" +
          dependee + "\" because another output \"" + depender +
          "\" does not exist.\n";
        plSystemTools::Stdout(msg.c_str());
      }
      plsys::SystemTools::RemoveFile(dependee.c_str());
    }
  }
}

void plLocalUnixMakefileGenerator3::ClearDependencies(plMakefile* mf,
                                                      bool verbose)
{
  const char* infoDef = mf->GetDefinition("PLIMO_DEPEND_INFO_FILES");
  if (!infoDef) {
    return;
  }
  std::vector<std::string> files;
  plSystemTools::ExpandListArgument(infoDef, files);
  plDepends clearer;
  clearer.SetVerbose(verbose);
  for (std::string const& file : files) {
    std::string dir = plsys::SystemTools::GetFilenamePath(file);
    std::string dependFile = dir + "/depend.make";
    clearer.Clear(dependFile.c_str());
    std::string internalFile = dir + "/depend.internal";
    plsys::SystemTools::RemoveFile(internalFile.c_str());
  }
}

// The target's dependency information -----------------------------------------

plLocalUnixMakefileGenerator3::ImplicitDependLanguageMap const&
plLocalUnixMakefileGenerator3::GetImplicitDepends(plTarget const& tgt)
{
  return this->ImplicitDepends[tgt.GetName()];
}

void plLocalUnixMakefileGenerator3::AddImplicitDepends(plTarget const& tgt,
                                                       const char* lang,
                                                       const char* obj,
                                                       const char* src)
{
  this->ImplicitDepends[tgt.GetName()][lang][obj] = src;
}

namespace {

// Whether a list item written as QuoteListItem writes it is read back as
// itself, followed by another: a backslash takes the character after it
// along, so one before a semicolon, or at the end, joins two items.
bool ListReadsBack(std::string const& item)
{
  if (item.find('\\') == std::string::npos) {
    return true;
  }
  std::string value = item;
  plsys::SystemTools::ReplaceString(value, ";", "\\;");
  value += ";x";
  std::vector<std::string> items;
  plSystemTools::ExpandListArgument(value, items);
  return items.size() == 2 && items[0] == item;
}

void AppendListProperty(std::vector<std::string>& out, const char* value)
{
  if (value) {
    plSystemTools::ExpandListArgument(value, out);
  }
}

void WriteEscapedList(std::ostream& os, const char* comment, const char* var,
                      std::vector<std::string> const& items)
{
  if (items.empty()) {
    return;
  }
  if (comment) {
    os << "\n" << comment << "\n";
  }
  os << "SET(" << var << "\n";
  for (std::string const& item : items) {
    os << "  " << plScriptGenerator::QuoteListItem(item) << "\n";
  }
  os << "  )\n";
}

} // namespace

void plLocalUnixMakefileGenerator3::WriteDependLanguageInfo(std::ostream& os,
                                                            plTarget& tgt)
{
  ImplicitDependLanguageMap const& implicitLangs =
    this->GetImplicitDepends(tgt);
  os << "# The set of languages for which implicit dependencies are "
        "needed:\n";
  os << "SET(PLIMO_DEPENDS_LANGUAGES\n";
  for (auto const& lang : implicitLangs) {
    os << "  \"" << lang.first << "\"\n";
  }
  os << "  )\n";

  // Script text: each path is one quoted argument.
  os << "# The set of files for implicit dependencies of each language:\n";
  for (auto const& lang : implicitLangs) {
    os << "SET(PLIMO_DEPENDS_CHECK_" << lang.first << "\n";
    for (auto const& pair : lang.second) {
      // A pair the list would read back otherwise would put every later
      // object out of step with its source: it is left out, and its object
      // is built from its source alone.
      if (ListReadsBack(pair.second) && ListReadsBack(pair.first)) {
        os << "  " << plScriptGenerator::QuoteListItem(pair.second) << " "
           << plScriptGenerator::QuoteListItem(pair.first) << "\n";
      }
    }
    os << "  )\n";
    std::string idVar = "PLIMO_" + lang.first + "_COMPILER_ID";
    const char* cid = this->Makefile->GetDefinition(idVar.c_str());
    if (cid && *cid) {
      os << "SET(" << idVar << " \"" << cid << "\")\n";
    }
  }

  std::vector<std::string> defines;
  AppendListProperty(defines,
                     this->Makefile->GetProperty("COMPILE_DEFINITIONS"));
  AppendListProperty(defines, tgt.GetProperty("COMPILE_DEFINITIONS"));
  std::string configProp = "COMPILE_DEFINITIONS_";
  configProp += plsys::SystemTools::UpperCase(this->ConfigurationName);
  AppendListProperty(defines,
                     this->Makefile->GetProperty(configProp.c_str()));
  AppendListProperty(defines, tgt.GetProperty(configProp.c_str()));
  WriteEscapedList(os, "# Preprocessor definitions for this target.",
                   "PLIMO_TARGET_DEFINITIONS", defines);

  // The target's rules come last so that they take precedence.
  std::vector<std::string> transforms;
  AppendListProperty(transforms, this->Makefile->GetProperty(
                                   "IMPLICIT_DEPENDS_INCLUDE_TRANSFORM"));
  AppendListProperty(transforms,
                     tgt.GetProperty("IMPLICIT_DEPENDS_INCLUDE_TRANSFORM"));
  WriteEscapedList(os, nullptr, "PLIMO_INCLUDE_TRANSFORMS", transforms);
}
