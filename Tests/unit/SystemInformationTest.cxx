#include "ostra/SystemInformation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Puts a fake statistics program first on PATH: it prints the fixture file
// named after its last argument and exits with the code in "exit".
class SystemInformationProbe : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plsysinfoXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
    this->OldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (this->Dir + ":" + this->OldPath).c_str(), 1);
  }
  void TearDown() override
  {
    setenv("PATH", this->OldPath.c_str(), 1);
    std::filesystem::remove_all(this->Dir);
  }

  void FakeKstat(bool executable = true)
  {
    std::string script = this->Dir + "/kstat";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "for last; do :; done\n"
                          << "cat \"" << this->Dir << "/$last\" 2>/dev/null\n"
                          << "exit $(cat \"" << this->Dir
                          << "/exit\" 2>/dev/null || echo 0)\n";
    std::filesystem::permissions(
      script, executable ? std::filesystem::perms::owner_all
                         : std::filesystem::perms::owner_read);
  }
  void Fixture(const char* name, const char* text)
  {
    std::ofstream(this->Dir + "/" + name) << text;
  }

  std::string Dir;
  std::string OldPath;
};

TEST_F(SystemInformationProbe, DefaultsBeforeAnyCheck)
{
  plsys::SystemInformation info;
  EXPECT_STREQ(info.GetVendorID(), "Unknown Manufacturer");
  EXPECT_STREQ(info.GetVendorString(), "");
  EXPECT_STREQ(info.GetOSName(), "");
  EXPECT_STREQ(info.GetExtendedProcessorName(), "");
  EXPECT_EQ(info.GetFamilyID(), "0");
  EXPECT_EQ(info.GetNumberOfLogicalCPU(), 0u);
  EXPECT_EQ(info.GetTotalPhysicalMemory(), 0u);
  EXPECT_EQ(info.GetLogicalProcessorsPerPhysical(), 0u);
  EXPECT_EQ(info.GetProcessorClockFrequency(), 0.0f);
}

TEST_F(SystemInformationProbe, ReadsTheStatistics)
{
  this->FakeKstat();
  this->Fixture("ncpus", "unix:0:system_misc:ncpus\t4\n");
  this->Fixture("clock_MHz",
                "cpu_info:0:cpu_info0:clock_MHz\t2992\n"
                "cpu_info:1:cpu_info1:clock_MHz\t3000\n");
  this->Fixture("cpu_type", "cpu_info:0:cpu_info0:cpu_type\ti386\n");
  this->Fixture("physmem", "unix:0:system_pages:physmem\t1048576\n");
  plsys::SystemInformation info;
  info.RunCPUCheck();
  info.RunOSCheck();
  info.RunMemoryCheck();
  EXPECT_EQ(info.GetNumberOfPhysicalCPU(), 4u);
  EXPECT_EQ(info.GetNumberOfLogicalCPU(), 4u);
  EXPECT_EQ(info.GetLogicalProcessorsPerPhysical(), 1u);
  EXPECT_EQ(info.GetProcessorClockFrequency(), 3000.0f);
  EXPECT_STREQ(info.GetExtendedProcessorName(), "i386");
  EXPECT_EQ(info.GetTotalPhysicalMemory(), 8192u);
  EXPECT_EQ(info.GetTotalVirtualMemory(), 0u);
  EXPECT_STREQ(info.GetVendorString(), "Sun");
  EXPECT_STREQ(info.GetVendorID(), "Sun Microelectronics");
  EXPECT_EQ(info.GetModelID(), "0");
  EXPECT_EQ(info.GetProcessorCacheSize(), 0);
  EXPECT_FALSE(info.Is64Bits());
  struct utsname u;
  ASSERT_EQ(uname(&u), 0);
  EXPECT_STREQ(info.GetOSName(), u.sysname);
  EXPECT_STREQ(info.GetHostname(), u.nodename);
  EXPECT_STREQ(info.GetOSPlatform(), u.machine);
}

TEST_F(SystemInformationProbe, PhysicalMemoryConversion)
{
  this->FakeKstat();
  struct Case
  {
    const char* Pages;
    unsigned int MiB;
  } cases[] = { { "1048576", 8192 }, { "0x100000", 8192 }, { "1000", 0 },
                { "04000000", 8192 }, { "", 0 }, { "12abc", 0 } };
  for (const Case& c : cases) {
    this->Fixture("physmem", (std::string("x\t") + c.Pages + "\n").c_str());
    plsys::SystemInformation info;
    info.RunMemoryCheck();
    EXPECT_EQ(info.GetTotalPhysicalMemory(), c.MiB) << c.Pages;
  }
}

TEST_F(SystemInformationProbe, EmptyOutputAndFailuresKeepZeros)
{
  this->FakeKstat();
  this->Fixture("exit", "3");
  testing::internal::CaptureStderr();
  plsys::SystemInformation info;
  info.RunCPUCheck();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Error kstat returned :3\nError kstat returned :3\n"
                 "Error kstat returned :3\nError kstat returned :3\n");
  EXPECT_EQ(info.GetNumberOfLogicalCPU(), 0u);
  EXPECT_EQ(info.GetLogicalProcessorsPerPhysical(), 0u);
  EXPECT_STREQ(info.GetExtendedProcessorName(), "");
}

TEST_F(SystemInformationProbe, ProgramThatCannotStart)
{
  this->FakeKstat(false);
  testing::internal::CaptureStderr();
  plsys::SystemInformation info;
  info.RunMemoryCheck();
  std::string err = testing::internal::GetCapturedStderr();
  size_t count = 0;
  for (size_t p = 0; (p = err.find("Error: Could not run kstat:\n", p)) !=
       std::string::npos;
       ++p) {
    ++count;
  }
  EXPECT_EQ(count, 4u) << err;
  EXPECT_EQ(info.GetTotalPhysicalMemory(), 0u);
}

TEST_F(SystemInformationProbe, WithoutTheStatisticsProgram)
{
  setenv("PATH", "/nonexistent", 1);
  plsys::SystemInformation info;
  info.RunCPUCheck();
  info.RunMemoryCheck();
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  EXPECT_EQ(info.GetNumberOfLogicalCPU(), static_cast<unsigned>(online));
  EXPECT_EQ(info.GetLogicalProcessorsPerPhysical(), 1u);
  EXPECT_GT(info.GetTotalPhysicalMemory(), 0u);
  EXPECT_STREQ(info.GetVendorID(), "Sun Microelectronics");
  EXPECT_EQ(info.GetTotalVirtualMemory(), 0u);
}

TEST_F(SystemInformationProbe, CacheQueries)
{
  plsys::SystemInformation info;
  EXPECT_EQ(info.GetProcessorCacheXSize(0x8000), 0);
  EXPECT_EQ(info.GetProcessorCacheXSize(0x10000), 0);
  EXPECT_EQ(info.GetProcessorCacheXSize(0x20000), 0);
  EXPECT_EQ(info.GetProcessorCacheXSize(0x4000), -1);
  EXPECT_TRUE(info.DoesCPUSupportFeature(0x8000));
  EXPECT_TRUE(info.DoesCPUSupportFeature(0x1 | 0x20000));
  EXPECT_FALSE(info.DoesCPUSupportFeature(0x1));
  EXPECT_FALSE(info.DoesCPUSupportFeature(0x100));
  EXPECT_FALSE(info.DoesCPUSupportCPUID());
}

} // namespace
