#ifndef VardoTestSupport_h
#define VardoTestSupport_h

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// An interpreter of the kind scripts run in: a driver, the plain
// generator and one directory state.
struct VardoScratchInterpreter
{
  VardoScratchInterpreter()
  {
    this->Gg.SetPlimoInstance(&this->Cm);
    this->Lg.reset(this->Gg.CreateLocalGenerator());
    this->Mf = this->Lg->GetMakefile();
  }

  plimo Cm;
  plGlobalGenerator Gg;
  std::unique_ptr<plLocalGenerator> Lg;
  plMakefile* Mf;
};

// A driver whose console streams are captured, working in a fresh
// directory; messages of plSystemTools are collected.
class VardoFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plvardoXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    this->OldCwd = cwd;
    ASSERT_EQ(chdir(this->Dir.c_str()), 0);
    this->Environment.reset(new plSystemTools::SaveRestoreEnvironment);
    plSystemTools::SetErrorCallback(&Collect, &this->Messages);
    this->NewDriver();
  }
  void TearDown() override
  {
    plSystemTools::FindExecutableDirectory("/proc/self/exe");
    this->Vardo.reset();
    this->Environment.reset();
    EXPECT_EQ(chdir(this->OldCwd.c_str()), 0);
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
    std::filesystem::remove_all(this->Dir);
  }

  void NewDriver()
  {
    this->Vardo.reset(new plVardo);
    this->Vardo->SetStreams(&this->Out, &this->Err);
    this->Out.str("");
    this->Err.str("");
  }

  // Lets the driver find the built programs and the module directory
  // beside them; false when they are not built.
  bool FindPrograms()
  {
    std::string vardo = PLIMO_TEST_BIN_DIR "/vardo";
    if (!std::filesystem::exists(vardo)) {
      return false;
    }
    plSystemTools::FindExecutableDirectory(vardo.c_str());
    this->Vardo->FindRunningPlimo();
    return true;
  }

  // Applies the driver's simple options, as the parsing loop does.
  void Options(std::vector<std::string> args)
  {
    args.insert(args.begin(), "vardo");
    for (size_t i = 1; i < args.size(); ++i) {
      this->Vardo->HandleCommandLineArguments(i, args);
    }
  }

  int Run(std::vector<std::string> args)
  {
    args.insert(args.begin(), "vardo");
    std::string output;
    return this->Vardo->Run(args, &output);
  }

  std::string Path(const std::string& name) const
  {
    return this->Dir + "/" + name;
  }
  void Write(const std::string& name, const std::string& text) const
  {
    std::filesystem::path p(this->Path(name));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  static void Collect(const char* m, const char*, bool&, void* cd)
  {
    static_cast<std::vector<std::string>*>(cd)->push_back(m);
  }

  std::string Dir;
  std::string OldCwd;
  // The driver marks the environment of its children.
  std::unique_ptr<plSystemTools::SaveRestoreEnvironment> Environment;
  std::unique_ptr<plVardo> Vardo;
  std::ostringstream Out;
  std::ostringstream Err;
  std::vector<std::string> Messages;
};

#endif
