/*
 * Checks what a new SystemInformation object answers before any of its checks has been run.
 */
#include "ostra/SystemInformation.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemInformationProbe, DefaultsBeforeAnyCheck)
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

TEST(SystemInformationProbe, CacheQueries)
{
  plsys::SystemInformation info;
  // The first three codes are accepted and give 0, while -1 marks a code that is not, so the two
  // results must stay distinct.
  EXPECT_EQ(info.GetProcessorCacheXSize(0x8000), 0);
  EXPECT_EQ(info.GetProcessorCacheXSize(0x10000), 0);
  EXPECT_EQ(info.GetProcessorCacheXSize(0x20000), 0);
  EXPECT_EQ(info.GetProcessorCacheXSize(0x4000), -1);
  EXPECT_TRUE(info.DoesCPUSupportFeature(0x8000));
  // 0x1 alone gives false below, so not every bit of a mask has to be supported.
  EXPECT_TRUE(info.DoesCPUSupportFeature(0x1 | 0x20000));
  EXPECT_FALSE(info.DoesCPUSupportFeature(0x1));
  EXPECT_FALSE(info.DoesCPUSupportFeature(0x100));
  EXPECT_FALSE(info.DoesCPUSupportCPUID());
}

} // namespace
