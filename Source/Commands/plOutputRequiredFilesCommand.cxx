/*
 * Finds what a source file includes and writes the resulting paths to an output file. InitialPass
 * lets plLBDepend build the graph, starting from the current directory as search path, and
 * ListDependencies then walks it, with a shared set of visited nodes.
 */
#include "Commands/plOutputRequiredFilesCommand.h"

#include "Commands/plLBDepend.h"
#include "Language/plMakefile.h"

bool plOutputRequiredFilesCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() != 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  this->File = args[0];
  this->OutputFile = args[1];

  plLBDepend md;
  md.SetMakefile(this->Makefile);
  md.AddSearchPath(this->Makefile->GetCurrentDirectory());
  plDependInformation const* info = md.FindDependencies(this->File.c_str());
  FILE* fout = fopen(this->OutputFile.c_str(), "we");
  if (!fout) {
    this->SetError("Can not open output file: " + this->OutputFile);
    return false;
  }
  std::set<plDependInformation const*> visited;
  // The starting file is only the root of the walk; its own path is not written by this call.
  this->ListDependencies(info, fout, &visited);
  fclose(fout);
  return true;
}

void plOutputRequiredFilesCommand::ListDependencies(
  plDependInformation const* info, FILE* fout,
  std::set<plDependInformation const*>* visited)
{
  // A node is marked before its children are walked, so headers that include each other end the
  // recursion instead of repeating it for ever.
  visited->insert(info);
  for (plDependInformation const* d : info->Dependencies) {
    if (visited->count(d)) {
      continue;
    }
    if (!info->ResolvedPath.empty()) {
      std::string const& path = d->ResolvedPath;
      std::string::size_type dot = path.rfind('.');
      // Only the exact ending ".h" is held back: a.hxx is written, while a path without a dot is
      // not.
      if (dot != std::string::npos && path.substr(dot) != ".h") {
        fprintf(fout, "%s\n", path.c_str());
      }
    }
    this->ListDependencies(d, fout, visited);
  }
}

const char* plOutputRequiredFilesCommand::GetFullDocumentation()
{
  return "  output_required_files(srcfile outputfile)\n"
         "Writes to outputfile the full paths of the files srcfile needs: "
         "the files it includes, directly and through other files, and for "
         "each included header the implementation file of the same name "
         "(.cxx, .cpp, .c or .txx) found on the include path, with what "
         "that includes in turn.  Plain .h files are followed but not "
         "written.  Only include lines that begin with \"#include\" are "
         "read.";
}
