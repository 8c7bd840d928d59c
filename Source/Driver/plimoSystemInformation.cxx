// "plimo --system-information": configures and generates a throw-away
// project whose list file is the module SystemInformation.plimo, and hands
// on the report that script writes.
#include "Driver/plimo.h"

#include "Driver/plCacheManager.h"
#include "System/plSystemTools.h"
#include "ostra/FileStream.h"

#include <fstream>
#include <iostream>

namespace {

const char* const ScratchName = "/__plimo_systeminformation";

// Copies the file unchanged, flushing after every block; nothing when it
// cannot be opened.
void CopyToStdout(std::string const& path)
{
  plsys::ifstream fin(path.c_str(), std::ios::in | std::ios::binary);
  if (!fin) {
    return;
  }
  char buffer[4096];
  while (fin.read(buffer, sizeof(buffer)) || fin.gcount() > 0) {
    std::cout.write(buffer, fin.gcount());
    std::cout.flush();
  }
}

// Removes the scratch directory; a symbolic link in its place is removed
// itself, never followed into what it points at.
void RemoveScratchDirectory(std::string const& dir)
{
  if (plsys::SystemTools::FileIsSymlink(dir.c_str())) {
    plsys::SystemTools::RemoveFile(dir.c_str());
  } else if (plsys::SystemTools::FileIsDirectory(dir.c_str())) {
    plsys::SystemTools::RemoveADirectory(dir.c_str());
  }
}

// A fresh, empty scratch directory; false when it cannot be made.
bool MakeScratchDirectory(std::string const& dir)
{
  RemoveScratchDirectory(dir);
  return plsys::SystemTools::MakeDirectory(dir.c_str());
}

} // namespace

int plimo::GetSystemInformation(std::vector<std::string> const& args)
{
  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  std::string scratch = cwd + ScratchName;
  if (!MakeScratchDirectory(scratch)) {
    std::cerr << "Error: --system-information must be run from a writable "
                 "directory!\n";
    return 1;
  }

  std::string resultFile;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    if (arg.compare(0, 2, "-V") == 0) {
      // The verbose option; accepted without effect.
    } else if (arg.compare(0, 2, "-G") == 0) {
      std::string name = arg.substr(2);
      if (name.empty() && i + 1 < args.size()) {
        name = args[++i];
      }
      if (name.empty()) {
        plSystemTools::Error("No generator specified for -G");
        return -1;
      }
      plGlobalGenerator* gen = this->CreateGlobalGenerator(name.c_str());
      if (!gen) {
        // Sets the error flag, which stops the run below.
        plSystemTools::Error("Could not create named generator ",
                             name.c_str());
      } else {
        this->SetGlobalGenerator(gen);
      }
    } else {
      // A later file word replaces an earlier one.
      resultFile = plsys::SystemTools::FileIsFullPath(arg.c_str())
        ? arg
        : cwd + "/" + arg;
    }
  }
  bool toStdout = resultFile.empty();

  this->AddPlimoPaths();
  const char* root = this->CacheManager->GetCacheValue("PLIMO_ROOT");
  if (!root) {
    // AddPlimoPaths has said why; there is no module script to copy.
    RemoveScratchDirectory(scratch);
    return 1;
  }
  std::string module = root;
  module += "/Modules/SystemInformation.plimo";
  std::string listFile = scratch + "/PlimoLists.txt";
  if (!plSystemTools::plCopyFile(module.c_str(), listFile.c_str())) {
    std::cerr << "Error copying file \"" << module << "\" to \"" << listFile
              << "\".\n";
    return 1;
  }
  if (toStdout) {
    resultFile = scratch + "/results.txt";
  }

  plsys::SystemTools::ChangeDirectory(scratch.c_str());
  std::vector<std::string> runArgs;
  runArgs.push_back(args.empty() ? std::string() : args[0]);
  runArgs.push_back(scratch);
  runArgs.push_back("-DRESULT_FILE=" + resultFile);
  int res = this->Run(runArgs, false);
  if (res != 0) {
    // The scratch tree stays behind for inspection.
    std::cerr << "Error: --system-information failed on internal Plimo!\n";
    return res;
  }
  plsys::SystemTools::ChangeDirectory(cwd.c_str());

  if (toStdout) {
    CopyToStdout(resultFile);
  }
  RemoveScratchDirectory(scratch);
  return 0;
}
