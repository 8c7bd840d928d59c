#include "DynamicLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plsys {

DynamicLoader::LibraryHandle DynamicLoader::OpenLibrary(const char* libname)
{
  return dlopen(libname, RTLD_LAZY);
}

int DynamicLoader::CloseLibrary(LibraryHandle lib)
{
  if (!lib) {
    return 0;
  }
  return dlclose(lib) == 0 ? 1 : 0;
}

DynamicLoader::SymbolPointer DynamicLoader::GetSymbolAddress(
  LibraryHandle lib, const char* sym)
{
  // A null handle would make dlsym search the whole process.
  if (!lib || !sym) {
    return nullptr;
  }
  void* addr = dlsym(lib, sym);
  // Object and function pointers share a representation where dlsym exists.
  SymbolPointer fn;
  static_assert(sizeof(fn) == sizeof(addr), "function pointer width");
  std::memcpy(&fn, &addr, sizeof(fn));
  return fn;
}

const char* DynamicLoader::LastError()
{
  return dlerror();
}

namespace {

// The loader's reasons for a refused mapping, each after the name of the
// library and ": ".  It names no cause.
const char* const MappingFailures[] = {
  ": failed to map segment from shared object",
  ": cannot map zero-fill pages",
};

// Larger than the segments of any library, so that a program short of room
// for one is short of room for this.
const size_t MappingProbe = size_t(1) << 30;

bool LargeMappingRefused()
{
  void* p = mmap(nullptr, MappingProbe, PROT_NONE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    return errno == ENOMEM;
  }
  munmap(p, MappingProbe);
  return false;
}

// The machine of the program itself, from its own ELF header.
int OwnMachine()
{
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&OwnMachine), &info) ||
      !info.dli_fbase) {
    return EM_NONE;
  }
  return static_cast<const ElfW(Ehdr)*>(info.dli_fbase)->e_machine;
}

// The file at path, open for reading, when it is a library of this
// program's kind, as the loader takes only such a file; else -1.
int OpenOwnKindOfLibrary(const char* path)
{
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  ElfW(Ehdr) eh;
  if (pread(fd, &eh, sizeof eh, 0) != static_cast<ssize_t>(sizeof eh) ||
      std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      eh.e_machine != OwnMachine()) {
    close(fd);
    return -1;
  }
  return fd;
}

// The library file named name, open for reading: name itself when it holds
// a slash, else the first such file in the folders the loader searches for
// this program (LD_LIBRARY_PATH, its run path, the system's folders; not
// the loader's cache of others).  -1 when none is found.
int OpenLibraryFile(const char* name)
{
  if (std::strchr(name, '/')) {
    return OpenOwnKindOfLibrary(name);
  }
  void* self = dlopen(nullptr, RTLD_LAZY);
  Dl_serinfo size;
  if (!self || dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0) {
    return -1;
  }
  Dl_serinfo* folders = static_cast<Dl_serinfo*>(std::malloc(size.dls_size));
  int fd = -1;
  if (folders && dlinfo(self, RTLD_DI_SERINFOSIZE, folders) == 0 &&
      dlinfo(self, RTLD_DI_SERINFO, folders) == 0) {
    for (unsigned i = 0; i < folders->dls_cnt && fd < 0; ++i) {
      char path[PATH_MAX];
      int n = snprintf(path, sizeof path, "%s/%s",
                       folders->dls_serpath[i].dls_name, name);
      if (n > 0 && static_cast<size_t>(n) < sizeof path) {
        fd = OpenOwnKindOfLibrary(path);
      }
    }
  }
  std::free(folders);
  dlclose(self);
  return fd;
}

// The name of the library before the loader's reason at end, the text
// after the last ": " before it; false when it does not fit.
bool NameBefore(const char* error, const char* end, char (&name)[PATH_MAX])
{
  const char* begin = error;
  for (const char* p = error; p + 1 < end; ++p) {
    if (p[0] == ':' && p[1] == ' ') {
      begin = p + 2;
    }
  }
  size_t n = static_cast<size_t>(end - begin);
  if (n == 0 || n >= sizeof name) {
    return false;
  }
  std::memcpy(name, begin, n);
  name[n] = '\0';
  return true;
}

// Whether the mapping the loader was refused at reason was refused for
// want of room.  A file system that forbids running code refuses it the
// same way, and so does one that cannot map files: a page of the library
// mapped as code tells which, whatever room the failed load gave back.
// When the library cannot be found, a large mapping of nothing tells.
bool MappingRefused(const char* error, const char* reason)
{
  char name[PATH_MAX];
  int fd = NameBefore(error, reason, name) ? OpenLibraryFile(name) : -1;
  if (fd < 0) {
    return LargeMappingRefused();
  }
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* p = mmap(nullptr, page, PROT_READ | PROT_EXEC, MAP_PRIVATE, fd, 0);
  int why = errno;
  close(fd);
  if (p == MAP_FAILED) {
    return why == ENOMEM;
  }
  munmap(p, page);
  return true;
}

} // namespace

bool DynamicLoader::IsOutOfMemory(const char* error)
{
  if (!error) {
    return false;
  }
  // The loader says "out of memory" when it cannot even build its message.
  for (const char* failure : MappingFailures) {
    if (const char* reason = std::strstr(error, failure)) {
      return MappingRefused(error, reason);
    }
  }
  return std::strstr(error, "out of memory") ||
    std::strstr(error, std::strerror(ENOMEM));
}

} // namespace plsys
