/*
 * Generates a project twice with the Eclipse extra generator attached and counts the link entries
 * in the written files, then checks the helpers that build names from paths.
 */
#include "UnixMakefileTree.h"

#include "Generators/plExtraEclipseCDT4Generator.h"

#include <gtest/gtest.h>

namespace {

typedef UnixMakefileTree ExtraGenerators;

std::size_t Count(std::string const& text, std::string const& what)
{
  std::size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count too. The text
  // sought must not be empty.
  for (std::size_t pos = text.find(what); pos != std::string::npos;
       pos = text.find(what, pos + 1)) {
    ++n;
  }
  return n;
}

// The cache editor generates again with the same generator: the links of
// the first run are not listed a second time.
TEST_F(ExtraGenerators, EclipseLinksOncePerGenerate)
{
  this->Generator->SetExternalMakefileProjectGenerator(
    plExtraEclipseCDT4Generator::New());
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(this->Plimo->Configure(), 0) << run;
    ASSERT_EQ(this->Plimo->Generate(), 0) << run;
    std::string cproject = this->Read("build/.cproject");
    EXPECT_EQ(Count(cproject, "<pathentry kind=\"src\""), 1u) << run;
    EXPECT_EQ(Count(this->Read("build/.project"), "<link>"), 1u) << run;
  }
}

TEST_F(ExtraGenerators, NamesAndPathsForEclipse)
{
  typedef plExtraEclipseCDT4Generator E;
  // A trailing slash is ignored, and the root alone has an empty base name.
  EXPECT_EQ(E::GetPathBasename("/a/b/"), "b");
  EXPECT_EQ(E::GetPathBasename("b"), "b");
  EXPECT_EQ(E::GetPathBasename("/"), "");
  EXPECT_EQ(E::GenerateProjectName("Hello", "Debug", "build"),
            "Hello-Debug@build");
  // An empty build type drops its dash as well.
  EXPECT_EQ(E::GenerateProjectName("Hello", "", "build"), "Hello@build");
}

} // namespace
