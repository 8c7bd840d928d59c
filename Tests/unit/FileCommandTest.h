#ifndef FileCommandTest_h
#define FileCommandTest_h

// The fixture of the file() tests: one directory (source dir = the
// temporary tree, binary dir = its "build" subdirectory) with the file
// command registered and the status lines collected.

#include "MakefileTestCommand.h"
#include "Commands/plFileCommand.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

class FileCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plFileCommand);
    this->Plimo->SetProgressCallback(&FileCommandTest::Progress, this);
  }

  static void Progress(const char* msg, float, void* data)
  {
    static_cast<FileCommandTest*>(data)->Status.push_back(msg);
  }

  // Runs one call without the interpreter; Error holds its error text.
  bool Call(std::vector<std::string> const& args)
  {
    plFileCommand cmd;
    cmd.SetMakefile(this->MF);
    plExecutionStatus status;
    bool ok = cmd.InitialPass(args, status);
    this->Error = ok ? "" : cmd.GetError();
    return ok;
  }

  // Runs a script; true when it raised no message at all.
  bool Script(std::string const& text)
  {
    this->Messages.clear();
    this->RunScript("t.plimo", text);
    return this->Messages.empty();
  }

  std::string Var(const char* name) const
  {
    return this->MF->GetSafeDefinition(name);
  }
  bool Defined(const char* name) const
  {
    return this->MF->GetDefinition(name) != nullptr;
  }

  std::string Path(std::string const& name) const
  {
    return this->Dir + "/" + name;
  }
  std::string Bin(std::string const& name) const
  {
    return this->Dir + "/build/" + name;
  }

  static std::string Read(std::string const& path)
  {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static bool Exists(std::string const& path)
  {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
  }
  static unsigned int Mode(std::string const& path)
  {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }
  void MakeDir(std::string const& name)
  {
    mkdir(this->Path(name).c_str(), 0755);
  }

  std::string Error;
  std::vector<std::string> Status;
};

#endif
