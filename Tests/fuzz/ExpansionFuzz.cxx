// libFuzzer entry for the expansion of variable references.  The first
// byte chooses the options of ExpandVariablesInString, the rest is the
// text; a few variables, an environment variable and a cache entry are
// there to be found.  Expansion must end without a crash, with or without
// a reported error.
#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include "ostra/SystemTools.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

struct Interpreter
{
  std::string Dir;
  std::unique_ptr<plimo> Driver;
  plMakefile* Makefile = nullptr;
};

Interpreter& State()
{
  static Interpreter state;
  return state;
}

void Quiet(const char*, const char*, bool&, void*)
{
}

void RemoveDirectory()
{
  State().Driver.reset();
  plsys::SystemTools::RemoveADirectory(State().Dir.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  Interpreter& s = State();
  const char* tmp = getenv("TMPDIR");
  std::string tmpl = std::string(tmp ? tmp : "/tmp") + "/plimo-fuzz-XXXXXX";
  if (!mkdtemp(&tmpl[0])) {
    abort();
  }
  s.Dir = tmpl;
  atexit(RemoveDirectory);
  plSystemTools::SetErrorCallback(Quiet);
  s.Driver.reset(new plimo);
  s.Driver->SetHomeDirectory(s.Dir.c_str());
  s.Driver->SetHomeOutputDirectory(s.Dir.c_str());
  s.Driver->SetGlobalGenerator(new plGlobalGenerator);
  plGlobalGenerator* gg = s.Driver->GetGlobalGenerator();
  plLocalGenerator* lg = gg->CreateLocalGenerator();
  gg->AddLocalGenerator(lg);
  s.Makefile = lg->GetMakefile();
  s.Makefile->SetStartDirectory(s.Dir.c_str());
  s.Makefile->SetStartOutputDirectory(s.Dir.c_str());
  s.Makefile->AddDefinition("A", "a");
  s.Makefile->AddDefinition("EMPTY", "");
  s.Makefile->AddDefinition("LIST", "x;y\\;z");
  s.Makefile->AddDefinition("NAME", "A");
  s.Makefile->AddDefinition("REF", "${A}@A@\\n");
  s.Makefile->AddCacheDefinition("CACHED", "c", "doc",
                                 plCacheManager::STRING);
  plsys::SystemTools::PutEnv("PLIMO_FUZZ_ENV=e");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0) {
    return 0;
  }
  unsigned options = data[0];
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  bool atOnly = options & 4;
  plMakefile* mf = State().Makefile;
  mf->ExpandVariablesInString(text, options & 1, (options & 2) || atOnly,
                              atOnly, "fuzz.plimo", 1,
                              (options & 8) || atOnly,
                              (options & 16) || atOnly);
  plSystemTools::ResetErrorFlags();
  return 0;
}
