/*
 * Resolves and checks the two paths of configure_file(), reads its options and has the directory
 * state write the file, either at once or at the end of the directory. InitialPass stores paths
 * and options in the members, because a deferred write happens in FinalPass, when the arguments
 * are gone. Immediate decides which pass does the work, and HasFinalPass reports its opposite, so
 * its answer is settled only after InitialPass. Both passes go through ConfigureFile, which leaves
 * substitution and writing to plMakefile.
 */
#include "Commands/plConfigureFileCommand.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

namespace {

// A relative path is taken relative to the given directory; nothing is
// normalised.
std::string FullPathIn(const char* directory, std::string const& path)
{
  if (plsys::SystemTools::FileIsFullPath(path.c_str())) {
    return path;
  }
  // With "/src" and "a/../b.in" the result is "/src/a/../b.in"; the dots stay in the path and in
  // the error texts that quote it.
  return std::string(directory) + "/" + path;
}

} // namespace

bool plConfigureFileCommand::InitialPass(std::vector<std::string> const& args,
                                         plExecutionStatus&)
{
  // Only too few arguments are refused here; whatever follows the second one is read as an option
  // below.
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments, expected 2");
    return false;
  }
  this->InputFile = FullPathIn(this->Makefile->GetCurrentDirectory(), args[0]);
  if (plsys::SystemTools::FileIsDirectory(this->InputFile.c_str())) {
    this->SetError("input location\n  " + this->InputFile +
                   "\nis a directory but a file was expected.");
    return false;
  }
  this->OutputFile =
    FullPathIn(this->Makefile->GetCurrentOutputDirectory(), args[1]);
  // For an existing directory "/bin/out" and the input "sub/a.h.in" the output becomes
  // "/bin/out/a.h.in": the directory part of the input is dropped, its extension is kept.
  if (plsys::SystemTools::FileIsDirectory(this->OutputFile.c_str())) {
    this->OutputFile += "/";
    this->OutputFile += plsys::SystemTools::GetFilenameName(args[0]);
  }
  // Tested after the file name has been appended, so that the path checked is the one that will be
  // written.
  if (!this->Makefile->CanIWriteThisFile(this->OutputFile.c_str())) {
    this->SetError("attempted to configure a file: " + this->OutputFile +
                   " into a source directory.");
    plSystemTools::SetFatalErrorFlag();
    return false;
  }

  this->CopyOnly = false;
  this->EscapeQuotes = false;
  this->AtOnly = false;
  // Projects asking for 2.0 compatibility get the file written at the end.
  this->Immediate = !this->Makefile->NeedBackwardsCompatibility(2, 0, 255);
  // Options may come in any order and be repeated. IMMEDIATE can only turn immediate writing on,
  // and an unknown word is ignored without an error.
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "COPYONLY") {
      this->CopyOnly = true;
    } else if (args[i] == "ESCAPE_QUOTES") {
      this->EscapeQuotes = true;
    } else if (args[i] == "@ONLY") {
      this->AtOnly = true;
    } else if (args[i] == "IMMEDIATE") {
      this->Immediate = true;
    }
  }

  if (this->Immediate && !this->ConfigureFile()) {
    this->SetError("Problem configuring file");
    return false;
  }
  return true;
}

void plConfigureFileCommand::FinalPass()
{
  // Without this test a file already written by InitialPass would be configured a second time.
  if (!this->Immediate) {
    this->ConfigureFile();
  }
}

int plConfigureFileCommand::ConfigureFile()
{
  // CopyOnly, AtOnly and EscapeQuotes go in this order, which is not that of the members. All
  // three are bool, so the compiler would not notice a swap.
  return this->Makefile->ConfigureFile(
    this->InputFile.c_str(), this->OutputFile.c_str(), this->CopyOnly,
    this->AtOnly, this->EscapeQuotes);
}

const char* plConfigureFileCommand::GetFullDocumentation()
{
  return "  configure_file(<input> <output>\n"
         "                 [COPYONLY] [ESCAPE_QUOTES] [@ONLY])\n"
         "Copies the file <input> to <output> and replaces in its contents "
         "the variable references ${VAR} and @VAR@ by the values of the "
         "variables; an undefined variable is replaced by nothing.  A "
         "relative <input> is taken relative to the current source "
         "directory, a relative <output> relative to the current binary "
         "directory; when <output> names an existing directory the file is "
         "written into it under the name of the input.\n"
         "A line of the form\n"
         "  #plimodefine VAR ...\n"
         "becomes \"#define VAR ...\" when VAR is set to a value that is "
         "not false, and \"/* #undef VAR */\" otherwise.  A line of the "
         "form \"#plimodefine01 VAR\" becomes \"#define VAR 1\" or "
         "\"#define VAR 0\".\n"
         "COPYONLY copies the file without changing anything.  "
         "ESCAPE_QUOTES puts a backslash before every double quote of a "
         "substituted value.  @ONLY replaces only @VAR@ references, which "
         "suits scripts that use ${VAR} themselves.\n"
         "The output is rewritten only when its contents change, and a "
         "change of the input makes the build system configure again.";
}
