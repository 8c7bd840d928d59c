#include "System/plSystemTools.h"

#include "System/plELF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

bool HaveTool(const char* name)
{
  std::string cmd = std::string(name) + " --version >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string ReadFile(std::string const& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// (tag, value) pairs of the dynamic table up to its first NULL, as readelf
// shows them.
std::vector<std::pair<std::string, std::string>> DynamicTags(
  std::string const& file)
{
  std::vector<std::pair<std::string, std::string>> tags;
  std::string cmd = "readelf -d '" + file + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    return tags;
  }
  char line[1024];
  while (fgets(line, sizeof(line), p)) {
    std::string l = line;
    std::string::size_type open = l.find(" (");
    std::string::size_type close = l.find(')', open);
    if (l.find(" 0x") != 0 || open == std::string::npos ||
        close == std::string::npos) {
      continue;
    }
    std::string value = l.substr(close + 1);
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of("\n ") + 1);
    tags.emplace_back(l.substr(open + 2, close - open - 2), value);
  }
  pclose(p);
  return tags;
}

class RPath : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    if (!HaveTool("gcc") || !HaveTool("readelf")) {
      return;
    }
    char tmpl[] = "/tmp/plrpathXXXXXX";
    if (!mkdtemp(tmpl)) {
      return;
    }
    Libs = tmpl;
    std::ofstream(Libs + "/x.c") << "int f(void) { return 1; }\n";
    Build("rpath.so", "-Wl,--disable-new-dtags -Wl,-rpath,/build/lib:/usr/lib");
    Build("runpath.so", "-Wl,--enable-new-dtags -Wl,-rpath,/build/lib:/usr/lib");
    Build("none.so", "");
    Build("special.so", "-Wl,--enable-new-dtags -Wl,-rpath,/a.b:/c+d");
    Build("plain.so", "-Wl,--enable-new-dtags -Wl,-rpath,/aXb:/cccd");
  }
  static void TearDownTestSuite()
  {
    if (!Libs.empty()) {
      std::filesystem::remove_all(Libs);
    }
  }
  static void Build(const char* name, const char* flags)
  {
    std::string cmd = "gcc -shared -fPIC -o '" + Libs + "/" + name + "' '" +
      Libs + "/x.c' -Wl,-soname,libx.so.1 -Wl,--no-as-needed -lm " + flags +
      " >/dev/null 2>&1";
    Built = std::system(cmd.c_str()) == 0 && Built;
  }

  void SetUp() override
  {
    if (Libs.empty() || !Built) {
      GTEST_SKIP() << "gcc or readelf not available";
    }
  }
  void TearDown() override
  {
    for (std::string const& f : this->Copies) {
      std::remove(f.c_str());
    }
  }

  // A fresh copy of a built library, edited by the test.
  std::string Copy(const char* name)
  {
    std::string to = Libs + "/copy" + std::to_string(this->Copies.size()) +
      "-" + name;
    std::filesystem::copy_file(Libs + "/" + name, to,
                               std::filesystem::copy_options::overwrite_existing);
    this->Copies.push_back(to);
    return to;
  }

  static plELF::StringEntry Entry(std::string const& file, bool rpath)
  {
    plELF elf(file);
    plELF::StringEntry const* se = rpath ? elf.GetRPath() : elf.GetRunPath();
    return se ? *se : plELF::StringEntry{ "<none>", 0, 0, -1 };
  }

  static std::string Libs;
  static bool Built;
  std::vector<std::string> Copies;
};

std::string RPath::Libs;
bool RPath::Built = true;

TEST_F(RPath, ChangeReplacesOneElementInPlace)
{
  struct Case
  {
    const char* Lib;
    bool IsRPath;
    const char* Tag;
  };
  for (Case c : { Case{ "rpath.so", true, "RPATH" },
                  Case{ "runpath.so", false, "RUNPATH" } }) {
    SCOPED_TRACE(c.Lib);
    std::string lib = this->Copy(c.Lib);
    plELF::StringEntry before = Entry(lib, c.IsRPath);
    ASSERT_EQ(before.Text, "/build/lib:/usr/lib");
    std::string::size_type size = ReadFile(lib).size();

    std::string emsg;
    bool changed = false;
    EXPECT_TRUE(plSystemTools::ChangeRPath(lib, "/build/lib", "/opt/lib",
                                           &emsg, &changed));
    EXPECT_EQ(emsg, "");
    EXPECT_TRUE(changed);
    std::string bytes = ReadFile(lib);
    EXPECT_EQ(bytes.size(), size);
    std::string expected = "/opt/lib:/usr/lib";
    expected.resize(before.SpaceAvailable, '\0');
    EXPECT_EQ(bytes.substr(before.FileOffset, before.SpaceAvailable), expected);
    auto tags = DynamicTags(lib);
    EXPECT_NE(std::find(tags.begin(), tags.end(),
                        std::make_pair(std::string(c.Tag),
                                       std::string("Library ") +
                                         (c.IsRPath ? "rpath" : "runpath") +
                                         ": [/opt/lib:/usr/lib]")),
              tags.end());

    // The new element is already there: nothing is written.
    EXPECT_TRUE(
      plSystemTools::ChangeRPath(lib, "/build/lib", "/opt/lib", &emsg, &changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(ReadFile(lib), bytes);
    EXPECT_TRUE(plSystemTools::CheckRPath(lib, "/opt/lib"));
  }
}

TEST_F(RPath, ChangeFailures)
{
  std::string lib = this->Copy("runpath.so");
  std::string original = ReadFile(lib);
  std::string emsg;
  bool changed = true;
  EXPECT_FALSE(
    plSystemTools::ChangeRPath(lib, "/build", "/opt", &emsg, &changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(emsg,
            "The current RUNPATH is:\n"
            "  /build/lib:/usr/lib\n"
            "which does not contain:\n"
            "  /build\n"
            "as was expected.");

  // No room left for the terminating zero byte.
  plELF::StringEntry se = Entry(lib, false);
  std::string tail = ":/usr/lib";
  std::string tooLong(se.SpaceAvailable - tail.size(), 'x');
  tooLong[0] = '/';
  EXPECT_FALSE(plSystemTools::ChangeRPath(lib, "/build/lib", tooLong, &emsg));
  EXPECT_EQ(emsg, "The replacement path is too long for the RUNPATH entry.");
  EXPECT_EQ(ReadFile(lib), original);

  // One byte shorter just fits.
  std::string fits = tooLong.substr(1);
  EXPECT_TRUE(
    plSystemTools::ChangeRPath(lib, "/build/lib", fits, &emsg, &changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(Entry(lib, false).Text, fits + tail);

  // Absent outputs are allowed.
  EXPECT_FALSE(plSystemTools::ChangeRPath(lib, "/nowhere", "/else"));
}

TEST_F(RPath, FileWithoutRunPath)
{
  std::string lib = this->Copy("none.so");
  std::string original = ReadFile(lib);
  std::string emsg;
  bool flag = true;
  EXPECT_TRUE(plSystemTools::ChangeRPath(lib, "/build/lib", "", &emsg, &flag));
  EXPECT_FALSE(flag);
  EXPECT_FALSE(plSystemTools::ChangeRPath(lib, "/build/lib", "/opt", &emsg));
  EXPECT_EQ(emsg, "No valid ELF RPATH or RUNPATH entry exists in the file; ");
  flag = true;
  EXPECT_TRUE(plSystemTools::RemoveRPath(lib, &emsg, &flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(plSystemTools::CheckRPath(lib, ""));
  EXPECT_FALSE(plSystemTools::CheckRPath(lib, "/usr/lib"));
  EXPECT_EQ(ReadFile(lib), original);

  std::string text = Libs + "/x.c";
  EXPECT_FALSE(plSystemTools::ChangeRPath(text, "/a", "/b", &emsg));
  EXPECT_EQ(emsg, "No valid ELF RPATH or RUNPATH entry exists in the file; "
                  "File does not have a valid ELF identification.");
}

TEST_F(RPath, RemoveShiftsTheTableUp)
{
  for (auto c : { std::make_pair("rpath.so", true),
                  std::make_pair("runpath.so", false) }) {
    SCOPED_TRACE(c.first);
    std::string lib = this->Copy(c.first);
    auto before = DynamicTags(lib);
    std::string size = std::to_string(ReadFile(lib).size());
    plELF::StringEntry se = Entry(lib, c.second);
    ASSERT_GT(se.SpaceAvailable, 0u);

    std::string emsg;
    bool removed = false;
    EXPECT_TRUE(plSystemTools::RemoveRPath(lib, &emsg, &removed));
    EXPECT_EQ(emsg, "");
    EXPECT_TRUE(removed);

    std::string bytes = ReadFile(lib);
    EXPECT_EQ(std::to_string(bytes.size()), size);
    EXPECT_EQ(bytes.substr(se.FileOffset, se.SpaceAvailable),
              std::string(se.SpaceAvailable, '\0'));
    auto expected = before;
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](auto const& t) {
                                    return t.first == "RPATH" ||
                                      t.first == "RUNPATH";
                                  }),
                   expected.end());
    EXPECT_EQ(DynamicTags(lib), expected);
    EXPECT_EQ(expected.size() + 1, before.size());
    EXPECT_EQ(expected.front().first, "NEEDED");
    EXPECT_TRUE(plSystemTools::CheckRPath(lib, ""));

    // The edited library still loads.
    void* h = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(h, nullptr) << dlerror();
    if (h) {
      dlclose(h);
    }
  }
}

// Overwrites the tag of the dynamic entry at pos, in the host's layout; a
// zero tag makes the whole entry a DT_NULL.
void PatchTag(std::string const& file, unsigned long pos, uintptr_t tag)
{
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(pos));
  f.write(reinterpret_cast<const char*>(&tag), sizeof(tag));
  if (tag == 0) {
    uintptr_t zero = 0;
    f.write(reinterpret_cast<const char*>(&zero), sizeof(zero));
  }
}

TEST_F(RPath, RemoveRefusesATableItCannotShift)
{
  std::string emsg;
  bool removed = true;

  // A DT_NULL ahead of the RPATH entry.
  std::string early = this->Copy("rpath.so");
  int index = Entry(early, true).EntryIndex;
  ASSERT_GE(index, 2);
  {
    plELF elf(early);
    PatchTag(early, elf.GetDynamicEntryPosition(index - 1), 0);
  }
  std::string original = ReadFile(early);
  EXPECT_FALSE(plSystemTools::RemoveRPath(early, &emsg, &removed));
  EXPECT_FALSE(removed);
  EXPECT_EQ(emsg, "DYNAMIC section has no DT_NULL entry after its RPATH or "
                  "RUNPATH entry.");
  EXPECT_EQ(ReadFile(early), original);

  // No DT_NULL at all.
  std::string endless = this->Copy("rpath.so");
  {
    plELF elf(endless);
    unsigned int n = elf.GetDynamicEntryCount();
    for (unsigned long pos; (pos = elf.GetDynamicEntryPosition(n)) != 0; ++n) {
      PatchTag(endless, pos, 21); // DT_DEBUG
    }
  }
  original = ReadFile(endless);
  emsg.clear();
  EXPECT_FALSE(plSystemTools::RemoveRPath(endless, &emsg, &removed));
  EXPECT_EQ(emsg, "DYNAMIC section has no DT_NULL entry after its RPATH or "
                  "RUNPATH entry.");
  EXPECT_EQ(ReadFile(endless), original);

  // A DT_NULL first of all.
  std::string first = this->Copy("rpath.so");
  {
    plELF elf(first);
    PatchTag(first, elf.GetDynamicEntryPosition(0), 0);
  }
  EXPECT_FALSE(plSystemTools::RemoveRPath(first, &emsg, &removed));
  EXPECT_EQ(emsg, "DYNAMIC section contains a DT_NULL before the end.");
}

TEST_F(RPath, CheckMatchesWholeElementsOnly)
{
  struct Case
  {
    const char* Lib;
    const char* Element;
    bool Found;
  };
  const Case cases[] = {
    { "rpath.so", "/build/lib", true },  { "rpath.so", "/usr/lib", true },
    { "rpath.so", "/build", false },     { "rpath.so", "/usr/li", false },
    { "rpath.so", "build/lib", false },  { "rpath.so", "", false },
    { "runpath.so", "/usr/lib", true },  { "special.so", "/a.b", true },
    { "special.so", "/c+d", true },      { "special.so", "/aXb", false },
    { "plain.so", "/a.b", false },       { "plain.so", "/c+d", false },
    { "plain.so", "/cccd", true },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(plSystemTools::CheckRPath(Libs + "/" + c.Lib, c.Element), c.Found)
      << c.Lib << " " << c.Element;
  }
}

TEST_F(RPath, GuessLibrarySOName)
{
  std::string soname;
  EXPECT_TRUE(plSystemTools::GuessLibrarySOName(Libs + "/rpath.so", soname));
  EXPECT_EQ(soname, "libx.so.1");

  struct Case
  {
    const char* Link;
    const char* Target;
    bool Guessed;
  };
  // Dangling links: only the names tell.
  const Case cases[] = {
    { "libfoo.so", "libfoo.so.1.2", true },
    { "libfoo2.so", "sub/libfoo2.so.1", false },
    { "libbar.so", "libfoo.so.1", false },
    { "libbaz.so", "libbaz.so", false },
  };
  for (Case const& c : cases) {
    std::string link = Libs + "/" + c.Link;
    ASSERT_EQ(symlink(c.Target, link.c_str()), 0);
    this->Copies.push_back(link);
    soname.clear();
    EXPECT_EQ(plSystemTools::GuessLibrarySOName(link, soname), c.Guessed)
      << c.Link;
    if (c.Guessed) {
      EXPECT_EQ(soname, c.Target);
    }
  }
  EXPECT_FALSE(plSystemTools::GuessLibrarySOName(Libs + "/x.c", soname));
}

} // namespace
