// libFuzzer entry for the list-file reader: the input is written to a file
// and parsed as a directory's top list file and as a script.  Parsing must
// end without a crash whatever the bytes, and every call it gives must have
// a name and a position.
#include "Language/plListFileCache.h"
#include "System/plSystemTools.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

std::string& FileName()
{
  static std::string name;
  return name;
}

void Quiet(const char*, const char*, bool&, void*)
{
}

void RemoveFile()
{
  unlink(FileName().c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  const char* tmp = getenv("TMPDIR");
  FileName() = std::string(tmp ? tmp : "/tmp") + "/plimo-fuzz-" +
    std::to_string(getpid()) + "-PlimoLists.txt";
  atexit(RemoveFile);
  plSystemTools::SetErrorCallback(Quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FILE* f = fopen(FileName().c_str(), "wb");
  if (!f) {
    abort();
  }
  if (size > 0 && fwrite(data, 1, size, f) != size) {
    abort();
  }
  fclose(f);
  for (bool topLevel : { true, false }) {
    plListFile file;
    if (file.ParseFile(FileName().c_str(), topLevel)) {
      for (plListFileFunction const& call : file.Functions) {
        if (call.Name.empty() || call.Line < 0) {
          abort();
        }
      }
    }
    plSystemTools::ResetErrorFlags();
  }
  return 0;
}
