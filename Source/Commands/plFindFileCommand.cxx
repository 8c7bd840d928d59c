/*
 * Reuses the find_path search but sets ReturnFilePath to get the file itself, and adapts the
 * inherited help.
 */
#include "Commands/plFindFileCommand.h"

#include "ostra/SystemTools.h"

plFindFileCommand::plFindFileCommand()
{
  this->ReturnFilePath = true;
}

void plFindFileCommand::GenerateDocumentation()
{
  this->plFindPathCommand::GenerateDocumentation();
  // These replacements match exact wording, so the inherited text must be generated first.
  std::string& doc = this->FullDocumentation;
  plsys::SystemTools::ReplaceString(doc, "find_path", "find_file");
  plsys::SystemTools::ReplaceString(doc, "directory containing the named file",
                                    "full path to named file");
  plsys::SystemTools::ReplaceString(doc, "file in a directory",
                                    "full path to a file");
}
