// Comparing a Fortran module file with its stamp, by compiler.
#include "Generators/plDependsFortran.h"

#include "ostra/SystemTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

struct DifferCase
{
  const char* Name;
  const char* Id;
  std::string Module;
  std::string Stamp;
  bool Differ;
  // Whether the module's format is reported.
  bool Message;
};

// The length is given because the text holds zero bytes, at which a plain literal would end. The
// definition must stand above Cases, which copies it during start-up in order of definition.
const std::string Gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8);

// For GNU the comparison starts after the first newline, for Intel after a newline followed by a
// zero byte, so "V 1" and "V 2" over the same body count as equal. A module without that mark
// differs even from an identical stamp, and is reported; a stamp without it differs silently. Gzip
// modules, and files under other ids, "gnu" included, are compared whole.
const DifferCase Cases[] = {
  { "GNU: only the first line differs", "GNU", "V 1\nbody", "V 2\nbody",
    false, false },
  { "GNU: the body differs", "GNU", "h\nbody1", "h\nbody2", true, false },
  { "GNU: a module without a newline", "GNU", "abc", "abc", true, true },
  { "GNU: a stamp without a newline", "GNU", "h\nx", "hx", true, false },
  { "GNU: the same gzip module", "GNU", Gzip + "data", Gzip + "data", false,
    false },
  { "GNU: gzip compared whole", "GNU", Gzip + "a\nsame", Gzip + "b\nsame",
    true, false },
  { "Intel: the mark after its header", "Intel", std::string("a\n\0X", 4),
    std::string("b\n\0X", 4), false, false },
  { "Intel: newline, newline, zero byte is no mark", "Intel",
    std::string("\n\n\0X", 4), std::string("\n\n\0X", 4), true, true },
  { "GNU is case sensitive", "gnu", "V 1\nbody", "V 2\nbody", true, false },
  { "no id: two empty files", "", "", "", false, false },
  { "no id: a prefix of the other", "", "ab", "abc", true, false },
  { "no id: longer than the other", "", "abc", "ab", true, false },
  { "SunPro: the files whole", "SunPro", "same", "same", false, false },
};

class DependsFortranModules : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plfmodXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
  }
  void TearDown() override
  {
    plsys::SystemTools::RemoveADirectory(this->Dir.c_str());
  }
  std::string Write(const char* name, std::string const& text)
  {
    std::string path = this->Dir + "/" + name;
    // The temporary stream closes at the end of the statement, so the file is complete when it is
    // compared; binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Dir;
};

TEST_F(DependsFortranModules, ModulesDiffer)
{
  for (DifferCase const& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::string mod = this->Write("m.mod", c.Module);
    std::string stamp = this->Write("m.mod.stamp", c.Stamp);
    testing::internal::CaptureStderr();
    bool differ =
      plDependsFortran::ModulesDiffer(mod.c_str(), stamp.c_str(), c.Id);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(differ, c.Differ);
    // Where no message is expected, the captured text has to be empty.
    EXPECT_EQ(err,
              c.Message ? std::string(c.Id) + " fortran module " + mod +
                  " has unexpected format.\n"
                        : std::string());
  }
}

// A missing file on either side counts as a difference, with an id and without one.
TEST_F(DependsFortranModules, MissingFilesDiffer)
{
  std::string mod = this->Write("m.mod", "h\nbody");
  std::string none = this->Dir + "/none";
  EXPECT_TRUE(
    plDependsFortran::ModulesDiffer(mod.c_str(), none.c_str(), "GNU"));
  EXPECT_TRUE(
    plDependsFortran::ModulesDiffer(none.c_str(), mod.c_str(), ""));
}

} // namespace
