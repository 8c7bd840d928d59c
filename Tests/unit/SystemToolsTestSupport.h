#ifndef SystemToolsTestSupport_h
#define SystemToolsTestSupport_h

#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace sttest {

// A fresh directory under /tmp, removed with its contents at the end.
class TempDir
{
public:
  TempDir()
  {
    char templ[] = "/tmp/plsys-st-XXXXXX";
    const char* made = mkdtemp(templ);
    this->Path = made ? made : "";
  }
  ~TempDir()
  {
    if (!this->Path.empty()) {
      std::string cmd = "chmod -R u+rwx '" + this->Path + "' 2>/dev/null; "
                        "rm -rf '" + this->Path + "'";
      if (system(cmd.c_str()) != 0) {
        fprintf(stderr, "could not remove %s\n", this->Path.c_str());
      }
    }
  }
  std::string operator/(const std::string& name) const
  {
    return this->Path + "/" + name;
  }
  std::string Path;
};

// Sets or unsets one environment variable, restoring it at the end.
class EnvGuard
{
public:
  EnvGuard(const char* name, const char* value)
    : Name(name)
  {
    const char* old = getenv(name);
    this->HadValue = old != nullptr;
    if (old) {
      this->OldValue = old;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvGuard()
  {
    if (this->HadValue) {
      setenv(this->Name.c_str(), this->OldValue.c_str(), 1);
    } else {
      unsetenv(this->Name.c_str());
    }
  }

private:
  std::string Name;
  std::string OldValue;
  bool HadValue;
};

// Changes the working directory for the guard's lifetime.
class CwdGuard
{
public:
  explicit CwdGuard(const std::string& dir)
    : Old(plsys::SystemTools::GetCurrentWorkingDirectory(false))
  {
    this->Ok = chdir(dir.c_str()) == 0;
  }
  ~CwdGuard()
  {
    if (chdir(this->Old.c_str()) != 0) {
      perror("chdir");
    }
  }
  bool Ok;

private:
  std::string Old;
};

inline void WriteFile(const std::string& path, const std::string& content)
{
  std::ofstream out(path.c_str(), std::ios::binary);
  out << content;
}

inline std::string ReadFile(const std::string& path)
{
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

// Permission tests mean nothing for a user who may read everything.
inline bool RunningAsRoot()
{
  return geteuid() == 0;
}

} // namespace sttest

#endif
