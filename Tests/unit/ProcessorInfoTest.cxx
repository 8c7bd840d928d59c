#include "ostra/ProcessorInfo.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Two packages of two cores with two threads each, in the listing order
// the kernel uses (the siblings of a core far apart).
const char* const TwoPackages =
  "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\n"
  "model\t\t: 85\nmodel name\t: Intel(R) Xeon(R) Gold 6130\n"
  "stepping\t: 4\ncpu MHz\t\t: 2100.000\ncache size\t: 22528 KB\n"
  "physical id\t: 0\ncore id\t\t: 0\n\n"
  "processor\t: 1\nvendor_id\t: Other\ncpu family\t: 7\n"
  "physical id\t: 0\ncore id\t\t: 1\n\n"
  "processor\t: 2\nphysical id\t: 1\ncore id\t\t: 0\n\n"
  "processor\t: 3\nphysical id\t: 1\ncore id\t\t: 1\n\n"
  "processor\t: 4\nphysical id\t: 0\ncore id\t\t: 0\n\n"
  "processor\t: 5\nphysical id\t: 0\ncore id\t\t: 1\n\n"
  "processor\t: 6\nphysical id\t: 1\ncore id\t\t: 0\n\n"
  "processor\t: 7\nphysical id\t: 1\ncore id\t\t: 1\n";

TEST(ProcessorInfo, IdentityOfTheFirstProcessorAndItsCores)
{
  std::istringstream in(TwoPackages);
  plsys::ProcessorInfo info;
  ASSERT_TRUE(info.Read(in));
  EXPECT_EQ(info.Vendor, "GenuineIntel");
  EXPECT_EQ(info.Name, "Intel(R) Xeon(R) Gold 6130");
  EXPECT_EQ(info.Family, 6);
  EXPECT_EQ(info.Model, 85);
  EXPECT_EQ(info.Stepping, 4);
  EXPECT_EQ(info.CacheKiB, 22528);
  EXPECT_EQ(info.MHz, 2100.0f);
  ASSERT_EQ(info.Processors.size(), 8u);
  EXPECT_EQ(info.Processors[6].Number, 6);
  EXPECT_EQ(info.CountCores(), 4u);
  // The same core id in another package is another core.
  info.Processors.resize(3);
  EXPECT_EQ(info.CountCores(), 3u);
}

// Listings without the placement of each processor: every processor is a
// core of its own, and missing identity fields keep their defaults.
TEST(ProcessorInfo, ListingsWithoutPlacement)
{
  struct Case
  {
    const char* Name;
    const char* Text;
    size_t Processors;
    unsigned int Cores;
  } cases[] = {
    { "arm64",
      "processor\t: 0\nBogoMIPS\t: 50.00\nFeatures\t: fp asimd\n"
      "CPU implementer\t: 0x41\nCPU part\t: 0xd0c\n\n"
      "processor\t: 1\nBogoMIPS\t: 50.00\n\n",
      2, 2 },
    { "core id only", "processor : 0\ncore id : 0\nprocessor : 1\ncore id : 0\n",
      2, 2 },
    { "physical id only",
      "processor : 0\nphysical id : 0\nprocessor : 1\nphysical id : 0\n", 2,
      2 },
    { "no processor", "MemTotal: 1 kB\nnonsense\n", 0, 0 },
  };
  for (const Case& c : cases) {
    std::istringstream in(c.Text);
    plsys::ProcessorInfo info;
    EXPECT_EQ(info.Read(in), c.Processors > 0) << c.Name;
    EXPECT_EQ(info.Processors.size(), c.Processors) << c.Name;
    EXPECT_EQ(info.CountCores(), c.Cores) << c.Name;
    EXPECT_EQ(info.Vendor, "") << c.Name;
    EXPECT_EQ(info.Family, 0) << c.Name;
    EXPECT_EQ(info.MHz, 0.0f) << c.Name;
  }
}

} // namespace
