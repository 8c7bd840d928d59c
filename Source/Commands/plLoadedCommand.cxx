#include "Commands/plLoadedCommand.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* plLoadedCommand::LastName = nullptr;

extern "C" {

// Names the crashing command.  The handler is one-shot, so the faulting
// instruction then ends the program by the same signal.
static void TrapsForSignalsCFunction(int sig)
{
  fprintf(stderr, "Plimo loaded command %s crashed with signal: %d.\n",
          plLoadedCommand::LastName, sig);
}

} // extern "C"

namespace {

const int kTrappedSignals[] = { SIGSEGV, SIGBUS, SIGILL };

const char* const kNoDocumentation =
  "LoadedCommand without any additional documentation";

void SetLastName(plLoadedCommandRecord const& info)
{
  plLoadedCommand::LastName = info.Name ? info.Name : "????";
}

// Installs the trap before a module call and restores the default
// action after it, whatever was installed before.
class ModuleCallTrap
{
public:
  explicit ModuleCallTrap(plLoadedCommandRecord const& info)
    : Info(info)
  {
    SetLastName(info);
    struct sigaction trap;
    memset(&trap, 0, sizeof(trap));
    trap.sa_handler = TrapsForSignalsCFunction;
    sigemptyset(&trap.sa_mask);
    trap.sa_flags = SA_RESETHAND;
    for (int sig : kTrappedSignals) {
      sigaction(sig, &trap, nullptr);
    }
  }
  ~ModuleCallTrap()
  {
    SetLastName(this->Info);
    for (int sig : kTrappedSignals) {
      signal(sig, SIG_DFL);
    }
  }
  ModuleCallTrap(const ModuleCallTrap&) = delete;
  ModuleCallTrap& operator=(const ModuleCallTrap&) = delete;

private:
  plLoadedCommandRecord const& Info;
};

// Newly allocated copies, released by plFreeArguments.
char** CopyArguments(std::vector<std::string> const& args)
{
  if (args.empty()) {
    return nullptr;
  }
  char** argv = static_cast<char**>(malloc(args.size() * sizeof(char*)));
  for (std::size_t i = 0; i < args.size(); ++i) {
    argv[i] = static_cast<char*>(malloc(args[i].size() + 1));
    memcpy(argv[i], args[i].c_str(), args[i].size() + 1);
  }
  return argv;
}

} // namespace

plLoadedCommand::plLoadedCommand()
{
  memset(&this->Info, 0, sizeof(this->Info));
  this->Info.Api = &plStaticCAPI;
}

plLoadedCommand::~plLoadedCommand()
{
  if (this->Info.Destructor) {
    ModuleCallTrap trap(this->Info);
    this->Info.Destructor(&this->Info);
  }
  free(this->Info.Error);
}

plCommand* plLoadedCommand::Clone()
{
  plLoadedCommand* copy = new plLoadedCommand;
  copy->Info = this->Info;
  copy->Info.Error = nullptr;
  return copy;
}

bool plLoadedCommand::InitialPass(std::vector<std::string> const& args,
                                  plExecutionStatus&)
{
  if (!this->Info.InitialPass) {
    return true;
  }
  free(this->Info.Error);
  this->Info.Error = nullptr;

  int argc = static_cast<int>(args.size());
  char** argv = CopyArguments(args);
  int result;
  {
    ModuleCallTrap trap(this->Info);
    result = this->Info.InitialPass(&this->Info, this->Makefile, argc, argv);
  }
  plStaticCAPI.plFreeArguments(argc, argv);
  if (result) {
    return true;
  }
  if (this->Info.Error) {
    this->SetError(this->Info.Error);
  }
  return false;
}

void plLoadedCommand::FinalPass()
{
  if (this->Info.FinalPass) {
    ModuleCallTrap trap(this->Info);
    this->Info.FinalPass(&this->Info, this->Makefile);
  }
}

const char* plLoadedCommand::GetTerseDocumentation()
{
  if (!this->Info.GetTerseDocumentation) {
    return kNoDocumentation;
  }
  ModuleCallTrap trap(this->Info);
  return this->Info.GetTerseDocumentation();
}

const char* plLoadedCommand::GetFullDocumentation()
{
  if (!this->Info.GetFullDocumentation) {
    return kNoDocumentation;
  }
  ModuleCallTrap trap(this->Info);
  return this->Info.GetFullDocumentation();
}
