// Configures, in process and with the plain generator, a tree whose list
// file declares one executable of N sources; prints the seconds taken to
// configure and to trace the target's sources.
// Usage: SourceLookup N WORKDIR ROOT   (ROOT: the module directory's parent)
#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The plain generator, with the module that finds the native build tool,
// so that project() runs as in plimo.
class BenchGenerator : public plGlobalGenerator
{
public:
  BenchGenerator() { this->FindMakeProgramFile = "PlimoUnixFindMake.plimo"; }
};

void Quiet(const char*, const char*, bool&, void*)
{
}

} // namespace

int main(int argc, char* argv[])
{
  if (argc != 4) {
    fprintf(stderr, "usage: SourceLookup N WORKDIR ROOT\n");
    return 2;
  }
  int n = atoi(argv[1]);
  std::string work = argv[2];
  std::string src = work + "/src";
  std::string bin = work + "/build";
  plsys::SystemTools::MakeDirectory(src.c_str());
  plsys::SystemTools::MakeDirectory(bin.c_str());
  {
    std::ofstream lists((src + "/PlimoLists.txt").c_str());
    lists << "plimo_minimum_required(VERSION 2.8)\nproject(Big NONE)\n"
          << "add_executable(big";
    for (int i = 0; i < n; ++i) {
      std::string name = "s" + std::to_string(i) + ".c";
      std::ofstream((src + "/" + name).c_str()) << "";
      lists << " " << name;
    }
    lists << ")\n";
  }

  if (!getenv("SOURCE_LOOKUP_VERBOSE")) {
    plSystemTools::SetErrorCallback(&Quiet, nullptr);
  }
  plimo cm;
  cm.AddCacheEntry("PLIMO_ROOT", argv[3], "Path to the module directory",
                   plCacheManager::INTERNAL);
  cm.SetHomeDirectory(src.c_str());
  cm.SetStartDirectory(src.c_str());
  cm.SetHomeOutputDirectory(bin.c_str());
  cm.SetStartOutputDirectory(bin.c_str());
  cm.SetGlobalGenerator(new BenchGenerator);

  auto start = std::chrono::steady_clock::now();
  int result = cm.Configure();
  plTarget* big = cm.GetGlobalGenerator()->FindTarget(nullptr, "big");
  bool ok = result == 0 && big && big->FindSourceFiles();
  std::chrono::duration<double> configured =
    std::chrono::steady_clock::now() - start;
  if (ok) {
    big->TraceDependencies(nullptr);
  }
  std::chrono::duration<double> traced =
    std::chrono::steady_clock::now() - start - configured;
  if (!ok || big->GetSourceFiles().size() != static_cast<std::size_t>(n)) {
    fprintf(stderr, "SourceLookup: configuring failed\n");
    return 1;
  }
  printf("%.6f %.6f\n", configured.count(), traced.count());
  return 0;
}
