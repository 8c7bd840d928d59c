#ifndef SystemToolsTestSupport_h
#define SystemToolsTestSupport_h

#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// Whether name is a temporary name given for dest: dest, ".plimo-", 16
// hexadecimal digits, "-", a process id, "-", a count, "-", 16 hexadecimal
// digits, ".tmp".
inline bool IsTemporaryOf(const std::string& name, const std::string& dest)
{
  std::string head = dest + ".plimo-";
  if (name.compare(0, head.size(), head) != 0 || name.size() < 4) {
    return false;
  }
  const char* hex = "0123456789abcdef";
  std::string rest = name.substr(head.size());
  std::string::size_type at = rest.find_first_not_of(hex);
  if (at != 16 || rest[at] != '-') {
    return false;
  }
  for (int number = 0; number < 2; ++number) {
    std::string::size_type begin = at + 1;
    at = rest.find_first_not_of("0123456789", begin);
    if (at == begin || at == std::string::npos || rest[at] != '-') {
      return false;
    }
  }
  return rest.find_first_not_of(hex, at + 1) == at + 17 &&
    rest.compare(at + 17, std::string::npos, ".tmp") == 0;
}

// The temporary files of dest left in its folder, by name; empty when
// there are none.
inline std::string TemporariesOf(const std::string& dest)
{
  std::string dir = plsys::SystemTools::GetFilenamePath(dest);
  std::string left;
  for (auto const& e : std::filesystem::directory_iterator(dir)) {
    if (IsTemporaryOf(e.path().string(), dest)) {
      left += e.path().filename().string() + " ";
    }
  }
  return left;
}

// Permission tests mean nothing for a user who may read everything.
inline bool RunningAsRoot()
{
  return geteuid() == 0;
}

} // namespace sttest

#endif
