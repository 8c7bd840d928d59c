#include "Commands/plWriteFileCommand.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "ostra/FileStream.h"

#include <cerrno>
#include <cstring>
#include <fstream>

bool plWriteFileCommand::InitialPass(std::vector<std::string> const& args,
                                     plExecutionStatus&)
{
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& fileName = args[0];
  std::string message;
  bool append = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "APPEND") {
      append = true;
    } else {
      message += args[i];
    }
  }
  if (!this->Makefile->CanIWriteThisFile(fileName.c_str())) {
    this->SetError("attempted to write a file: " + fileName +
                   " into a source directory.");
    plSystemTools::SetFatalErrorFlag();
    return false;
  }

  std::string dir = plsys::SystemTools::GetFilenamePath(fileName);
  plsys::SystemTools::MakeDirectory(dir.c_str());
  // A read-only file is made writable for the write and read-only again
  // afterwards.
  unsigned long mode = 0;
  if (plsys::SystemTools::GetPermissions(fileName.c_str(), mode)) {
    plsys::SystemTools::SetPermissions(fileName.c_str(), mode | 0220);
  }
  plsys::ofstream file(fileName.c_str(),
                       append ? std::ios::app : std::ios::out);
  if (!file) {
    // The file must not stay writable when nothing was written.
    if (mode) {
      plsys::SystemTools::SetPermissions(fileName.c_str(), mode);
    }
    this->SetError("Internal Plimo error when trying to open file: " +
                   fileName + " for writing.");
    return false;
  }
  file << message << "\n";
  // The close flushes the last block; errno tells why that failed.
  errno = 0;
  file.close();
  int writeErrno = file.fail() ? errno : 0;
  if (mode) {
    plsys::SystemTools::SetPermissions(fileName.c_str(), mode);
  }
  if (file.fail()) {
    std::string e = "could not write file: " + fileName;
    if (writeErrno) {
      e += ": ";
      e += strerror(writeErrno);
    }
    this->SetError(e);
    return false;
  }
  return true;
}

const char* plWriteFileCommand::GetFullDocumentation()
{
  return "  write_file(filename \"message to write\"... [APPEND])\n"
         "Writes the message, followed by a newline, into the file, "
         "replacing its contents, or with APPEND adding it at the end.  The "
         "pieces of the message are joined without blanks.  Missing "
         "directories of the file are created.  This command is "
         "deprecated; use file(WRITE) and file(APPEND).";
}
