#include "DynamicLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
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

// For a library that cannot be found: larger than the segments of any
// library, so that a program short of room for one is short of room for
// this.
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
  // Not held by a named pipe put in its place.
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return -1;
  }
  struct stat st;
  ElfW(Ehdr) eh;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      pread(fd, &eh, sizeof eh, 0) != static_cast<ssize_t>(sizeof eh) ||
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
  if (!self) {
    return -1;
  }
  Dl_serinfo size;
  Dl_serinfo* folders = dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0
    ? static_cast<Dl_serinfo*>(std::malloc(size.dls_size))
    : nullptr;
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

// The span of the segments the library file loads, which the loader
// reserves at once; 0 when its headers cannot be read or load nothing.
size_t LoadedSpan(int fd, size_t page)
{
  ElfW(Ehdr) eh;
  if (pread(fd, &eh, sizeof eh, 0) != static_cast<ssize_t>(sizeof eh) ||
      eh.e_phentsize != sizeof(ElfW(Phdr))) {
    return 0;
  }
  ElfW(Addr) start = 0;
  ElfW(Addr) end = 0;
  bool first = true;
  for (unsigned i = 0; i < eh.e_phnum; ++i) {
    ElfW(Phdr) ph;
    off_t at = static_cast<off_t>(eh.e_phoff + i * sizeof ph);
    if (pread(fd, &ph, sizeof ph, at) != static_cast<ssize_t>(sizeof ph)) {
      return 0;
    }
    if (ph.p_type == PT_LOAD) {
      if (first) {
        start = ph.p_vaddr & ~static_cast<ElfW(Addr)>(page - 1);
        first = false;
      }
      end = ph.p_vaddr + ph.p_memsz;
    }
  }
  return end > start ? end - start : 0;
}

// The memory of this machine, its swap space included; the largest size
// when it cannot be told.
size_t MachineMemory()
{
  struct sysinfo info;
  if (sysinfo(&info) != 0) {
    return static_cast<size_t>(-1);
  }
  unsigned long long total =
    (static_cast<unsigned long long>(info.totalram) + info.totalswap) *
    info.mem_unit;
  return total < static_cast<size_t>(-1) ? static_cast<size_t>(total)
                                         : static_cast<size_t>(-1);
}

// Whether the library file fd, refused a mapping, was refused for want of
// room.  A library that asks for more than the machine holds is broken; a
// file system that forbids running code refuses the mapping too, and so
// does one that cannot map files: a page of the library mapped as code
// tells which, whatever room the failed load gave back.
bool RefusedForRoom(int fd)
{
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t span = LoadedSpan(fd, page);
  if (span == 0 || span > MachineMemory()) {
    return false;
  }
  void* p = mmap(nullptr, page, PROT_READ | PROT_EXEC, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) {
    return errno == ENOMEM;
  }
  munmap(p, page);
  return true;
}

// Whether the mapping the loader was refused at reason was refused for
// want of room: RefusedForRoom of the library the error names, or, when it
// cannot be found, a large mapping of nothing refused too.
bool MappingRefused(const char* error, const char* reason)
{
  char name[PATH_MAX];
  int fd = NameBefore(error, reason, name) ? OpenLibraryFile(name) : -1;
  if (fd < 0) {
    return LargeMappingRefused();
  }
  bool refused = RefusedForRoom(fd);
  close(fd);
  return refused;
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
