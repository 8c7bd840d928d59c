// Module lookup and template configuration of plMakefile.
#include "Language/plMakefile.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"
#include "System/plSystemTools.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// The first directory of the ';'-list holding the file, or empty.
std::string FindInModulePath(const char* path, const char* name)
{
  std::vector<std::string> dirs;
  plSystemTools::ExpandListArgument(path, dirs);
  for (std::string dir : dirs) {
    plsys::SystemTools::ConvertToUnixSlashes(dir);
    dir += "/";
    dir += name;
    if (plsys::SystemTools::FileExists(dir.c_str())) {
      return dir;
    }
  }
  return std::string();
}

// Moves a finished temporary file over the output unless the two are
// equal, so that an unchanged output keeps its time; 0 when that fails.
int ReplaceConfiguredFile(std::string const& temp, std::string const& out,
                          unsigned long perm)
{
  // The temporary file has the input's mode already.
  if (plsys::SystemTools::FilesDiffer(temp.c_str(), out.c_str())) {
    if (!plsys::SystemTools::CommitTemporaryFile(temp, out, true)) {
      plSystemTools::Error("Could not replace file in copy operation ",
                           out.c_str());
      plSystemTools::ReportLastSystemError("");
      return 0;
    }
    return 1;
  }
  plsys::SystemTools::DiscardTemporaryFile(temp);
  if (perm != 0) {
    plsys::SystemTools::SetRegularFilePermissions(out, perm);
  }
  return 1;
}

// The input copied over the output unless the two are equal, by a copy
// whole beside it and then renamed; 0 when that fails.
int CopyConfiguredFile(const char* infile, std::string const& out,
                       unsigned long perm)
{
  if (!plsys::SystemTools::FilesDiffer(infile, out.c_str())) {
    if (perm != 0) {
      plsys::SystemTools::SetRegularFilePermissions(out, perm);
    }
    return 1;
  }
  // The copy takes the input's mode before it takes the output's name.
  plsys::SystemTools::CopyOptions options;
  options.SourceMode = true;
  if (!plsys::SystemTools::CopyFileIntoPlace(infile, out, options)) {
    plSystemTools::Error("Could not copy file in copy operation ", infile,
                         " to ", out.c_str());
    plSystemTools::ReportLastSystemError("");
    return 0;
  }
  return 1;
}

// The file in the program's own module directory, or empty.
std::string FindInRoot(const char* root, const char* name)
{
  std::string file = root;
  file += "/Modules/";
  file += name;
  plsys::SystemTools::ConvertToUnixSlashes(file);
  if (!plsys::SystemTools::FileExists(file.c_str())) {
    file.clear();
  }
  return file;
}

} // namespace

std::string plMakefile::GetModulesFile(const char* name)
{
  std::string moduleInPath;
  std::string moduleInRoot;
  if (const char* path = this->GetDefinition("PLIMO_MODULE_PATH")) {
    moduleInPath = FindInModulePath(path, name);
  }
  const char* root = this->GetDefinition("PLIMO_ROOT");
  if (root) {
    moduleInRoot = FindInRoot(root, name);
  }
  if (moduleInPath.empty()) {
    return moduleInRoot;
  }
  if (moduleInRoot.empty()) {
    return moduleInPath;
  }

  // A module of the program's own library that includes another module
  // should get its sibling, not a project's file of the same name.
  const char* current = this->GetDefinition("PLIMO_CURRENT_LIST_FILE");
  if (!current || std::string(current).find(root) != 0) {
    return moduleInPath;
  }
  switch (this->GetPolicyStatus(plPolicies::PLP0017)) {
    case plPolicies::OLD:
      return moduleInPath;
    case plPolicies::WARN: {
      std::string msg = "File ";
      msg += current;
      msg += " includes " + moduleInPath;
      msg += " (found via PLIMO_MODULE_PATH) which shadows " + moduleInRoot;
      msg += ". This may cause errors later on .\n";
      if (plPolicies* policies = this->GetPolicies()) {
        msg += policies->GetPolicyWarning(plPolicies::PLP0017);
      }
      this->IssueMessage(plimo::AUTHOR_WARNING, msg);
      return moduleInPath;
    }
    default:
      return moduleInRoot;
  }
}

void plMakefile::ConfigureString(const std::string& input,
                                 std::string& output, bool atOnly,
                                 bool escapeQuotes) const
{
  std::string::size_type pos = 0;
  while (pos < input.size()) {
    std::string::size_type lf = input.find('\n', pos);
    bool haveNewline = lf != std::string::npos;
    std::string line =
      input.substr(pos, haveNewline ? lf - pos : std::string::npos);
    pos = haveNewline ? lf + 1 : input.size();

    // Definition lines are decided before any reference is expanded.
    if (this->DefineRegex.find(line)) {
      std::string var = this->DefineRegex.match_text(1);
      if (plSystemTools::IsOff(this->GetDefinition(var.c_str()))) {
        output += "/* #undef " + var + " */";
      } else {
        plsys::SystemTools::ReplaceString(line, "#plimodefine", "#define");
        output += line;
      }
    } else if (this->Define01Regex.find(line)) {
      std::string var = this->Define01Regex.match_text(1);
      bool off = plSystemTools::IsOff(this->GetDefinition(var.c_str()));
      plsys::SystemTools::ReplaceString(line, "#plimodefine01", "#define");
      output += line;
      output += off ? " 0" : " 1";
    } else {
      output += line;
    }
    if (haveNewline) {
      output += "\n";
    }
  }
  this->ExpandVariablesInString(output, escapeQuotes, true, atOnly, nullptr,
                                -1, true, true);
}

int plMakefile::ConfigureFile(const char* infile, const char* outfile,
                              bool copyonly, bool atOnly, bool escapeQuotes)
{
  if (!this->CanIWriteThisFile(outfile)) {
    plSystemTools::Error("Attempt to write file: ", outfile,
                         " into a source directory.");
    return 0;
  }
  if (!plsys::SystemTools::FileExists(infile)) {
    plSystemTools::Error("File ", infile, " does not exist.");
    return 0;
  }
  if (const char* problem = plSystemTools::FileKindProblem(infile)) {
    std::string e = " " + std::string(problem) + ".";
    plSystemTools::Error("File ", infile, e.c_str());
    return 0;
  }
  this->AddPlimoDependFile(infile);

  std::string soutfile = outfile;
  plsys::SystemTools::ConvertToUnixSlashes(soutfile);
  this->ConfiguredFiles.push_back(soutfile);
  unsigned long perm = 0;
  plsys::SystemTools::GetPermissions(infile, perm);
  std::string::size_type slash = soutfile.rfind('/');
  if (slash != std::string::npos) {
    plsys::SystemTools::MakeDirectory(soutfile.substr(0, slash).c_str());
  }

  // The output is replaced by rename: a failed write never leaves it cut
  // short.
  if (copyonly) {
    return CopyConfiguredFile(infile, soutfile, perm);
  }
  std::string tempOutputFile;
  plsys::ofstream fout;
  fout.attach(
    plsys::SystemTools::CreateTemporaryFile(soutfile, 0666, tempOutputFile));
  if (!fout) {
    plSystemTools::Error("Could not open file for write in copy operation ",
                         tempOutputFile.c_str());
    plSystemTools::ReportLastSystemError("");
    return 0;
  }
  // The input's permissions hold before any text is written, so a private
  // input is never readable by others, even while being configured.
  plsys::SystemTools::TakePermissions(fout.descriptor(), infile);
  // Checked again on the open file: one put in the input's place since
  // then must be regular too.
  plsys::ifstream fin(infile, std::ios::in,
                      plsys::SystemTools::ReadRegularOnly);
  if (!fin) {
    plSystemTools::Error("Could not open file for read in copy operation ",
                         infile);
    fout.close();
    plsys::SystemTools::DiscardTemporaryFile(tempOutputFile);
    return 0;
  }

  std::string inLine;
  std::string outLine;
  while (plsys::SystemTools::GetLineFromStream(fin, inLine)) {
    outLine.clear();
    this->ConfigureString(inLine, outLine, atOnly, escapeQuotes);
    fout << outLine << "\n";
  }
  fin.close();
  fout.close();

  if (fout.fail()) {
    // A short temporary file must not replace a good output.
    plSystemTools::Error("Could not write file in copy operation ",
                         tempOutputFile.c_str());
    plSystemTools::ReportLastSystemError("");
    plsys::SystemTools::DiscardTemporaryFile(tempOutputFile);
    return 0;
  }
  return ReplaceConfiguredFile(tempOutputFile, soutfile, perm);
}
