/*
 * Runs a trial build through the inherited TryCompileCode and then tidies up after it. InitialPass
 * checks only the argument count itself. The build outcome does not affect its return value, so a
 * script learns of a failed trial from the result variable.
 */
#include "Commands/plTryCompileCommand.h"

#include "Driver/plimo.h"
#include "Language/plMakefile.h"

bool plTryCompileCommand::InitialPass(std::vector<std::string> const& argv,
                                      plExecutionStatus&)
{
  // The shortest call has three words, such as R bindir main.c: the result variable, the binary
  // directory and the source. A shorter one fails before anything is built.
  if (argv.size() < 3) {
    return false;
  }
  // The result is in the result entry; errors were reported.
  this->TryCompileCode(argv);
  // This has to follow the trial, whose products it deletes. In the project form the binary
  // directory belongs to the caller and is kept; in the source file form it is kept only when
  // trial debugging is on.
  if (this->SrcFileSignature &&
      !this->Makefile->GetPlimoInstance()->GetDebugTryCompile()) {
    this->CleanupFiles(this->BinaryDirectory.c_str());
  }
  return true;
}

const char* plTryCompileCommand::GetFullDocumentation()
{
  return "  try_compile(RESULT_VAR <bindir> <srcdir>\n"
         "              <projectName> [targetName] [PLIMO_FLAGS flags...]\n"
         "              [OUTPUT_VARIABLE <var>])\n"
         "Builds the complete project in <srcdir>, which must hold its own "
         "PlimoLists.txt, in <bindir>.  Neither directory is deleted "
         "afterwards.  With a target name that target is built instead of "
         "the default one.\n"
         "  try_compile(RESULT_VAR <bindir> <srcfile>\n"
         "              [PLIMO_FLAGS flags...]\n"
         "              [COMPILE_DEFINITIONS flags...]\n"
         "              [OUTPUT_VARIABLE <var>]\n"
         "              [COPY_FILE <fileName>])\n"
         "Builds an executable from the one source file, which must define "
         "main; a PlimoLists.txt is written for it.  COPY_FILE keeps a copy "
         "of the linked executable under the given name.  Everything under "
         "bindir/PlimoFiles/PlimoTmp is removed afterwards unless plimo runs "
         "with --debug-trycompile.  INCLUDE_DIRECTORIES, LINK_DIRECTORIES "
         "and LINK_LIBRARIES may be given as cache definitions after "
         "PLIMO_FLAGS, for example "
         "-DINCLUDE_DIRECTORIES:STRING=/usr/include/foo.  "
         "COMPILE_DEFINITIONS are -D definitions for the compile line.\n"
         "In both forms RESULT_VAR is cached as TRUE or FALSE, and "
         "OUTPUT_VARIABLE receives the output of the build.  PLIMO_FLAGS "
         "passes -DVAR:TYPE=VALUE definitions to the trial run.  The "
         "variable PLIMO_TRY_COMPILE_CONFIGURATION chooses the build "
         "configuration.";
}
