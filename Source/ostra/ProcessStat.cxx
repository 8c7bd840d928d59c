#include "ProcessStat.h"

#include "FileContents.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace plsys {

bool ProcessStat::Read(long pid)
{
  char path[64];
  snprintf(path, sizeof(path), "/proc/%ld/stat", pid);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  // The fields read come well within the first kilobyte, whatever the
  // name holds.
  char line[1024];
  size_t n = 0;
  FileContents::ReadInto(fd, line, sizeof(line) - 1, n);
  close(fd);
  line[n] = '\0';
  return this->Parse(line);
}

bool ProcessStat::Parse(const char* line)
{
  const char* close = strrchr(line, ')');
  char state = 0;
  long parent = 0;
  long group = 0;
  long session = 0;
  if (!close || !strchr(line, '(') ||
      sscanf(close + 1, " %c %ld %ld %ld", &state, &parent, &group,
             &session) != 4) {
    return false;
  }
  this->State = state;
  this->Parent = parent;
  this->Group = group;
  this->Session = session;
  return true;
}

int ProcessStat::ReadEnvironmentEntry(long pid, const char* entry,
                                      bool prefix)
{
  char path[64];
  snprintf(path, sizeof(path), "/proc/%ld/environ", pid);
  std::string entries;
  if (!FileContents::Read(path, entries)) {
    return -1;
  }
  // The entries end each with a NUL.
  int found = -1;
  size_t length = strlen(entry);
  for (size_t pos = 0; found != 1 && pos < entries.size();) {
    size_t end = entries.find('\0', pos);
    end = end == std::string::npos ? entries.size() : end;
    const char* item = entries.c_str() + pos;
    found = prefix ? strncmp(item, entry, length) == 0
                   : strcmp(item, entry) == 0;
    pos = end + 1;
  }
  return found;
}

} // namespace plsys
