// Rule hashes, the target manifest, directory contents and the summary
// files for the test driver.
#include "Generators/plGlobalGenerator.h"

#include "Driver/plimo.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/Directory.h"
#include "ostra/FileStream.h"

#include <cstring>
#include <fstream>

// Rule hashes -----------------------------------------------------------------

void plGlobalGenerator::AddRuleHash(std::vector<std::string> const& outputs,
                                    std::string const& content)
{
  if (outputs.empty()) {
    return;
  }
  std::string hex = plSystemTools::ComputeStringMD5(content.c_str());
  RuleHash hash;
  memcpy(hash.Data, hex.c_str(), sizeof(hash.Data));
  std::string fname = this->LocalGenerators[0]->Convert(
    outputs[0].c_str(), plLocalGenerator::RootBinaryTop,
    plLocalGenerator::FormatUnchanged);
  this->RuleHashes[fname] = hash;
}

void plGlobalGenerator::CheckRuleHashes()
{
  std::string home = this->PlimoInstance->GetHomeOutputDirectory();
  std::string pfile = home + "/PlimoFiles/PlimoRuleHashes.txt";
  this->CheckRuleHashes(pfile, home);
  this->WriteRuleHashes(pfile);
}

void plGlobalGenerator::CheckRuleHashes(std::string const& pfile,
                                        std::string const& home)
{
  plsys::ifstream fin(pfile.c_str());
  if (!fin) {
    return;
  }
  std::string line;
  std::string fname;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    if (line.size() < 34 || line[0] == '#') {
      continue;
    }
    fname = line.substr(33);
    std::string fpath =
      plsys::SystemTools::CollapseFullPath(fname.c_str(), home.c_str());
    auto rhi = this->RuleHashes.find(fname);
    if (rhi != this->RuleHashes.end()) {
      // The rule changed: remove its output so that it runs again.
      if (strncmp(line.c_str(), rhi->second.Data, 32) != 0) {
        plsys::SystemTools::RemoveFile(fpath.c_str());
      }
    } else if (plsys::SystemTools::FileExists(fpath.c_str())) {
      // Not part of this generation: keep the hash while its output lives.
      RuleHash hash;
      memcpy(hash.Data, line.c_str(), sizeof(hash.Data));
      this->RuleHashes[fname] = hash;
    }
  }
}

void plGlobalGenerator::WriteRuleHashes(std::string const& pfile)
{
  if (this->RuleHashes.empty()) {
    plsys::SystemTools::RemoveFile(pfile.c_str());
    return;
  }
  plGeneratedFileStream fout(pfile.c_str());
  fout.SetCopyIfDifferent(true);
  fout << "# Hashes of file build rules.\n";
  for (auto const& entry : this->RuleHashes) {
    fout.write(entry.second.Data, sizeof(entry.second.Data));
    fout << " " << entry.first << "\n";
  }
}

// The target manifest and directory contents ----------------------------------

void plGlobalGenerator::AddToManifest(const char* config,
                                      std::string const& f)
{
  this->TargetManifest[config ? config : ""].insert(f);
  std::string dir = plsys::SystemTools::GetFilenamePath(f);
  std::string file = plsys::SystemTools::GetFilenameName(f);
  this->DirectoryContentMap[dir].All.insert(file);
}

std::set<std::string> const& plGlobalGenerator::GetDirectoryContent(
  std::string const& dir, bool needDisk)
{
  DirectoryContent& dc = this->DirectoryContentMap[dir];
  if (needDisk && !dc.LoadedFromDisk) {
    plsys::Directory d;
    if (d.Load(dir.c_str())) {
      unsigned long n = d.GetNumberOfFiles();
      for (unsigned long i = 0; i < n; ++i) {
        const char* f = d.GetFile(i);
        if (strcmp(f, ".") != 0 && strcmp(f, "..") != 0) {
          dc.All.insert(f);
        }
      }
    }
    dc.LoadedFromDisk = true;
  }
  return dc.All;
}

void plGlobalGenerator::FileReplacedDuringGenerate(
  std::string const& filename)
{
  this->FilesReplacedDuringGenerate.push_back(filename);
}

void plGlobalGenerator::GetFilesReplacedDuringGenerate(
  std::vector<std::string>& filenames)
{
  filenames.clear();
  filenames = this->FilesReplacedDuringGenerate;
}

// Summary files ---------------------------------------------------------------

void plGlobalGenerator::WriteSummary()
{
  std::string fname = this->LocalGenerators[0]->GetMakefile()
                        ->GetHomeOutputDirectory();
  fname += "/PlimoFiles/TargetDirectories.txt";
  plGeneratedFileStream fout(fname.c_str());
  fout.SetCopyIfDifferent(true);
  this->LocalGenerators[0]->AddGeneratedFile(fname);
  for (auto const& entry : this->TotalTargets) {
    this->WriteSummary(entry.second);
    fout << entry.second->GetSupportDirectory() << "\n";
  }
}

void plGlobalGenerator::WriteSummary(plTarget* target)
{
  std::string dir = target->GetSupportDirectory();
  std::string file = dir + "/Labels.txt";
  const char* targetLabels = target->GetProperty("LABELS");
  if (!targetLabels) {
    plsys::SystemTools::RemoveFile(file.c_str());
    return;
  }
  plsys::SystemTools::MakeDirectory(dir.c_str());
  plGeneratedFileStream fout(file.c_str());
  fout.SetCopyIfDifferent(true);
  target->GetMakefile()->GetLocalGenerator()->AddGeneratedFile(file);

  std::vector<std::string> labels;
  plSystemTools::ExpandListArgument(targetLabels, labels);
  if (!labels.empty()) {
    fout << "# Target labels\n";
    for (std::string const& label : labels) {
      fout << " " << label << "\n";
    }
  }
  fout << "# Source files and their labels\n";
  for (plSourceFile* sf : target->GetSourceFiles()) {
    fout << sf->GetFullPath() << "\n";
    if (const char* svalue = sf->GetProperty("LABELS")) {
      labels.clear();
      plSystemTools::ExpandListArgument(svalue, labels);
      for (std::string const& label : labels) {
        fout << " " << label << "\n";
      }
    }
  }
}
