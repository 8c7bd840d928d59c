/*
 * Resolves the file names of an old-style install call and hands them to the makefile as one
 * plInstallFilesGenerator. InitialPass splits the work: the FILES form finds its files and creates
 * the generator at once, while the extension and expression forms keep their words in FinalArgs
 * for FinalPass. Both routes fill Files and end in CreateInstallGenerator, which needs Destination
 * and Files to be set by then. The static helpers hold no state and serve the other old install
 * commands too.
 */
#include "Commands/plInstallFilesCommand.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plInstallFilesGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

plGlobalGenerator* plInstallFilesCommand::StartCall(
  plCommand& command, std::vector<std::string> const& args)
{
  if (args.size() < 2) {
    command.SetError("called with incorrect number of arguments");
    return nullptr;
  }
  plGlobalGenerator* gg =
    command.GetMakefile()->GetLocalGenerator()->GetGlobalGenerator();
  // Runs before the caller looks at its remaining words, so the install target stays enabled even
  // when the caller fails later.
  gg->EnableInstallTarget();
  return gg;
}

bool plInstallFilesCommand::InitialPass(std::vector<std::string> const& args,
                                        plExecutionStatus&)
{
  plGlobalGenerator* gg = StartCall(*this, args);
  if (!gg) {
    return false;
  }

  std::vector<std::string> words;
  this->Makefile->ExpandSourceListArguments(args, words, 2);
  this->Destination = words[0];
  this->IsFilesForm = words[1] == "FILES";
  // The existence checks of this form run now, not in the final pass; a file that appears in
  // neither tree until later gets its build-tree path.
  if (this->IsFilesForm) {
    for (std::size_t i = 2; i < words.size(); ++i) {
      this->Files.push_back(
        FindInstallSource(this->Makefile, words[i].c_str()));
    }
    this->CreateInstallGenerator();
  } else {
    // Only the destination is dropped. For install_files(/include .h a.cxx sub/b.cxx) this holds
    // ".h", "a.cxx" and "sub/b.cxx"; element 0 is the extension or the expression, and FinalPass
    // reads it without a size check.
    this->FinalArgs.assign(words.begin() + 1, words.end());
  }
  gg->AddInstallComponent("Unspecified");
  return true;
}

void plInstallFilesCommand::FinalPass()
{
  // The FILES form leaves FinalArgs empty and has its generator already, so going on would read a
  // missing element and add a second generator.
  if (this->IsFilesForm) {
    return;
  }
  std::string const& ext = this->FinalArgs[0];
  // A single word is an expression; with more words, the first is an extension and the rest are
  // file names.
  if (this->FinalArgs.size() > 1) {
    // Each name gets the extension in place of its last one.
    for (std::size_t i = 1; i < this->FinalArgs.size(); ++i) {
      std::string const& word = this->FinalArgs[i];
      std::string name;
      std::string dir = plsys::SystemTools::GetFilenamePath(word);
      if (!dir.empty()) {
        name = dir + "/";
      }
      // With ".h", "sub/b.cxx" becomes "sub/" + "b" + ".h". The extension must bring its own dot,
      // since none is added here.
      name += plsys::SystemTools::GetFilenameWithoutLastExtension(word) + ext;
      this->Files.push_back(FindInstallSource(this->Makefile, name.c_str()));
    }
  } else {
    std::vector<std::string> names;
    GlobSourceDirectory(this->Makefile, ext, names);
    for (std::string const& name : names) {
      this->Files.push_back(FindInstallSource(this->Makefile, name.c_str()));
    }
  }
  this->CreateInstallGenerator();
}

void plInstallFilesCommand::CreateInstallGenerator() const
{
  std::string dest = RelativeDestination(this->Destination);
  this->Makefile->AddInstallGenerator(new plInstallFilesGenerator(
    this->Files, dest.c_str(), false, "", std::vector<std::string>(),
    "Unspecified", ""));
}

std::string plInstallFilesCommand::FindInstallSource(plMakefile* mf,
                                                     const char* name)
{
  if (plsys::SystemTools::FileIsFullPath(name)) {
    return name;
  }
  std::string tb = mf->GetCurrentOutputDirectory();
  tb += "/";
  tb += name;
  std::string ts = mf->GetCurrentDirectory();
  ts += "/";
  ts += name;
  // The build tree is tested first, so a generated file wins over a source file of the same name.
  if (plsys::SystemTools::FileExists(tb.c_str())) {
    return tb;
  }
  if (plsys::SystemTools::FileExists(ts.c_str())) {
    return ts;
  }
  // Expected to be generated there before the install.
  return tb;
}

std::string plInstallFilesCommand::RelativeDestination(
  std::string const& dest)
{
  // The old commands write the destination with a leading slash; a
  // destination without one is used whole.
  std::string result = dest;
  // "/include" becomes "include", and "/" becomes empty and then ".".
  if (!result.empty() && result[0] == '/') {
    result.erase(0, 1);
  }
  plsys::SystemTools::ConvertToUnixSlashes(result);
  if (result.empty()) {
    result = ".";
  }
  return result;
}

void plInstallFilesCommand::GlobSourceDirectory(
  plMakefile* mf, std::string const& regex, std::vector<std::string>& names)
{
  std::vector<std::string> entries;
  plSystemTools::Glob(mf->GetCurrentDirectory(), regex.c_str(), entries);
  for (std::string const& entry : entries) {
    if (entry != "." && entry != "..") {
      names.push_back(entry);
    }
  }
}

const char* plInstallFilesCommand::GetFullDocumentation()
{
  return "This command has been superceded by the install command.  It is "
         "provided for compatibility with older Plimo code.  The FILES form "
         "is directly replaced by the FILES form of the install command.  "
         "The regexp form can be expressed more clearly using the GLOB form "
         "of the file command.\n"
         "  install_files(<dir> extension file file ...)\n"
         "Installs the named files of the current source directory, or of "
         "its place in the build tree, with their last extension replaced "
         "by the one given.  The files go to <dir> under the install "
         "prefix held in PLIMO_INSTALL_PREFIX.\n"
         "  install_files(<dir> regexp)\n"
         "Installs every file of the current source directory whose name "
         "matches the regular expression.\n"
         "  install_files(<dir> FILES file file ...)\n"
         "Installs the files as named; a relative name is taken from the "
         "build tree when it exists there, else from the source tree, and "
         "full paths are allowed.\n"
         "The directory <dir> is relative to the installation prefix.";
}
