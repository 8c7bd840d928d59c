#include "ProcessStat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  while (n < sizeof(line) - 1) {
    ssize_t r = read(fd, line + n, sizeof(line) - 1 - n);
    if (r < 0 && errno == EINTR) {
      continue;
    }
    if (r <= 0) {
      break;
    }
    n += static_cast<size_t>(r);
  }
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
  FILE* f = fopen(path, "re");
  if (!f) {
    return -1;
  }
  char* item = nullptr;
  size_t size = 0;
  int found = -1;
  size_t length = strlen(entry);
  while (found != 1 && getdelim(&item, &size, '\0', f) > 0) {
    found = prefix ? strncmp(item, entry, length) == 0
                   : strcmp(item, entry) == 0;
  }
  free(item);
  fclose(f);
  return found;
}

} // namespace plsys
