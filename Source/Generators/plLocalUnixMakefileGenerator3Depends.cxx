// Implicit dependencies: the languages and files of a target's
// DependInfo.plimo, and at build time the update and clearing of the
// dependency files.
#include "Generators/plLocalUnixMakefileGenerator3.h"

#include "Driver/plimo.h"
#include "Generators/plDepends.h"
#include "Generators/plDependsStep.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plScriptGenerator.h"
#include "Language/plMakefile.h"
#include "Language/plSetScriptReader.h"
#include "Model/plTarget.h"
#include "System/plFileTimeComparison.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include "ostra/FileContents.h"
#include "ostra/Terminal.h"

#include <memory>
#include <ostream>
#include <sstream>

bool plLocalUnixMakefileGenerator3::ReadInformationText(
  std::string const& file)
{
  // A FIFO or a folder in its place is no file: reading it would wait.
  InformationText read;
  if (!plsys::FileContents::ReadRegular(file.c_str(), read.Text,
                                        read.TextSize, read.Identity)) {
    return false;
  }
  this->InformationRead[file] = std::move(read);
  return true;
}

bool plLocalUnixMakefileGenerator3::ReadInformation(std::string const& file)
{
  if (!this->ReadInformationText(file)) {
    return false;
  }
  // The generated form is read without the interpreter, a file of any
  // other form through it.
  InformationText& read = this->InformationRead[file];
  plMakefile* mf = this->Makefile.get();
  plSetScriptReader reader;
  if (reader.Parse(std::string_view(read.Text.get(), read.TextSize))) {
    reader.Define(mf);
    return true;
  }
  if (!mf->ReadListFile(nullptr, file.c_str()) ||
      plSystemTools::GetErrorFlag() || plSystemTools::GetFatalErrorFlag()) {
    return false;
  }
  // The interpreter read the text read here only from the same file.
  plsys::FileContents::Identity now;
  if (!plsys::FileContents::Identify(file.c_str(), now) ||
      now != read.Identity) {
    read.Text.reset();
  }
  return true;
}

bool plLocalUnixMakefileGenerator3::GetInformationRead(
  std::string const& file, long long& time, long long& size) const
{
  auto read = this->InformationRead.find(file);
  if (read == this->InformationRead.end()) {
    return false;
  }
  time = read->second.Identity.ModifiedNanoseconds;
  size = read->second.Identity.Size;
  return true;
}

std::string plLocalUnixMakefileGenerator3::GetInformationDigest(
  std::string const& file) const
{
  auto read = this->InformationRead.find(file);
  if (read == this->InformationRead.end() || !read->second.Text) {
    return std::string();
  }
  return plSystemTools::ComputeStringMD5(
    std::string_view(read->second.Text.get(), read->second.TextSize));
}

bool plLocalUnixMakefileGenerator3::UpdateDependencies(const char* tgtInfo,
                                                       bool verbose,
                                                       bool color)
{
  // An unreadable information file says nothing about the target: keep
  // the dependency files as they are.
  if (!this->ReadInformation(tgtInfo)) {
    plSystemTools::Error("Target DependInfo.plimo file not found");
    return false;
  }
  this->CheckMultipleOutputs(verbose);
  plDependsStep step(
    this, this->GlobalGenerator->GetPlimoInstance()->GetFileComparison(),
    verbose, color);
  return step.Run(tgtInfo);
}

bool plLocalUnixMakefileGenerator3::ReadDirectoryInformation()
{
  if (this->DirectoryInformationRead) {
    return true;
  }
  std::string dirInfoFile = this->Makefile->GetStartOutputDirectory();
  dirInfoFile += "/PlimoFiles/PlimoDirectoryInformation.plimo";
  if (!this->ReadInformation(dirInfoFile)) {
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
