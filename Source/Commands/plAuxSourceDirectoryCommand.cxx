/*
 * Scans one directory, keeps the entries whose extension the makefile knows as a source extension,
 * and registers each as a source file. The same names are joined onto the current value of the
 * list variable, which is written back once after the scan.
 */
#include "Commands/plAuxSourceDirectoryCommand.h"

#include "ostra/Directory.h"
#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"

#include <algorithm>

bool plAuxSourceDirectoryCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() != 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& templateDirectory = args[0];
  this->Makefile->AddExtraDirectory(templateDirectory.c_str());
  // Two spellings are kept: tdir is the full path to read, templateDirectory the text used in the
  // results. With src under /p, /p/src is loaded but the entry is src/a.cxx.
  std::string tdir = templateDirectory;
  if (!plsys::SystemTools::FileIsFullPath(tdir.c_str())) {
    tdir = std::string(this->Makefile->GetCurrentDirectory()) + "/" + tdir;
  }
  std::string sourceListValue = this->Makefile->GetSafeDefinition(
    args[1].c_str());
  std::vector<std::string> const& exts =
    this->Makefile->GetSourceExtensions();
  // Entries come in the order the system lists them.
  plsys::Directory dir;
  if (dir.Load(tdir.c_str())) {
    for (unsigned long i = 0; i < dir.GetNumberOfFiles(); ++i) {
      std::string file = dir.GetFile(i);
      std::string::size_type dot = file.rfind('.');
      // Skips names without a dot and names whose sole dot comes first, such as .profile.
      if (dot == std::string::npos || dot == 0) {
        continue;
      }
      // The text after the last dot counts, so a.b.cxx has the extension cxx; case matters in the
      // comparison.
      std::string ext = file.substr(dot + 1);
      if (std::find(exts.begin(), exts.end(), ext) == exts.end()) {
        continue;
      }
      std::string fullname = templateDirectory + "/" + file;
      plSourceFile* sf = this->Makefile->GetOrCreateSource(fullname.c_str());
      sf->SetProperty("ABSTRACT", "0");
      // Separates entries without leaving an empty first one when the variable started empty.
      if (!sourceListValue.empty()) {
        sourceListValue += ";";
      }
      sourceListValue += fullname;
    }
  }
  // Also runs when nothing matched or the directory did not load, so the variable is set either
  // way.
  this->Makefile->AddDefinition(args[1].c_str(), sourceListValue.c_str());
  return true;
}

const char* plAuxSourceDirectoryCommand::GetFullDocumentation()
{
  return "  aux_source_directory(<dir> <variable>)\n"
         "Appends to <variable> the names of the source files in <dir>, "
         "those whose extension is one of the source extensions (headers "
         "are not collected), each as <dir>/<name>.  The list is made when "
         "the project configures: a file added later is seen only after "
         "configuring again.";
}
