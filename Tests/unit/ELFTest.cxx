/*
 * Builds small ELF images byte by byte, writes them to a temporary directory and checks what plELF
 * reports about their type, dynamic entries and strings. A FixtureContent describes an image,
 * FixtureWriter turns it into bytes, and MakeLibrary supplies a well-formed starting point that
 * the failure tests then damage in one place. The same writer also computes the file offsets that
 * the tests expect back, so its layout and its offset methods must stay in step. A last test
 * repeats the checks on files made by gcc, where the host's own linker decides the layout.
 */
#include "System/plELF.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Dynamic tags used below.
const int64_t kNull = 0, kNeeded = 1, kSOName = 14, kRPath = 15,
              kRunPath = 29;

// What a fixture file holds.  The layout is: file header, dynamic section,
// section headers (null, string table, dynamic), string table.
struct FixtureContent
{
  // Is64 and MSB control how the bytes are really laid out. The defaults describe a 64-bit LSB
  // file of type 3, a shared library.
  bool Is64 = true;
  bool MSB = false;
  // Value written into the identification byte for the data encoding;
  // 0 writes the true one.
  int IdentData = 0;
  // As with IdentData, 0 writes the true class. Another value changes this one byte while all
  // field widths still follow Is64.
  int IdentClass = 0;
  unsigned Type = 3;
  std::string StringTable;
  // Pairs of tag and value, written in this order. Build adds no terminator, so the list must hold
  // its own kNull entry.
  std::vector<std::pair<int64_t, uint64_t>> Dynamic;
  // Overrides, -1 meaning the proper value.
  long long SectionEntrySize = -1;
  long long SectionOffset = -1;
  // The overrides change what the headers claim, not where Build puts the parts. That is how a
  // test gets a header that disagrees with the data.
  long long DynamicEntrySize = -1;
  long long DynamicSize = -1;
  long long DynamicLink = -1;
  long long StringTableSize = -1;
  // Cut the file to this length; -1 keeps it whole.
  long long Length = -1;
};

// Holds its own copy of the content, so later changes to the caller's copy have no effect. The
// offset methods use that copy alone and work without a call to Build.
class FixtureWriter
{
public:
  explicit FixtureWriter(FixtureContent const& content)
    : Content(content)
  {
  }

  std::vector<unsigned char> Build()
  {
    FixtureContent const& s = this->Content;
    // Header, section header and dynamic entry take 64, 64 and 16 bytes in a 64-bit file, and 52,
    // 40 and 8 in a 32-bit one. With six dynamic entries the 64-bit parts start at 64, 64 + 96 =
    // 160 and 160 + 192 = 352; the 32-bit parts start at 52, 100 and 220.
    size_t ehsize = s.Is64 ? 64 : 52;
    size_t shsize = s.Is64 ? 64 : 40;
    size_t dynsize = s.Is64 ? 16 : 8;
    size_t dynOff = ehsize;
    size_t shOff = dynOff + s.Dynamic.size() * dynsize;
    size_t strOff = shOff + 3 * shsize;
    // Zero filling matters: section header 0 is never written and has to be a null section, and
    // skipped fields such as sh_name read as 0. The size must be set before any Put, which does
    // not check bounds.
    this->Bytes.assign(strOff + s.StringTable.size(), 0);

    this->WriteHeader(shOff, shsize);
    for (size_t i = 0; i < s.Dynamic.size(); ++i) {
      size_t at = dynOff + i * dynsize;
      // An entry is two fields of equal width, tag then value, so each takes half of dynsize.
      this->Put(at, s.Dynamic[i].first, dynsize / 2);
      this->Put(at + dynsize / 2, s.Dynamic[i].second, dynsize / 2);
    }
    // The string table becomes section 1 and the dynamic section becomes section 2. The default
    // sh_link of 1 below depends on this order.
    this->WriteSection(shOff + shsize, 3 /* SHT_STRTAB */, strOff,
                       Or(s.StringTableSize, s.StringTable.size()), 0, 0);
    this->WriteSection(shOff + 2 * shsize, 6 /* SHT_DYNAMIC */, dynOff,
                       Or(s.DynamicSize, s.Dynamic.size() * dynsize),
                       Or(s.DynamicLink, 1), Or(s.DynamicEntrySize, dynsize));
    std::memcpy(this->Bytes.data() + strOff, s.StringTable.data(),
                s.StringTable.size());
    // Cutting comes last, so the headers still describe the whole file while its tail is gone.
    if (s.Length >= 0) {
      this->Bytes.resize(static_cast<size_t>(s.Length));
    }
    return this->Bytes;
  }

  // Offsets of the parts, as laid out by Build.
  size_t DynamicOffset() const { return this->Content.Is64 ? 64 : 52; }
  size_t DynamicEntrySize() const { return this->Content.Is64 ? 16 : 8; }
  // Repeats the arithmetic of Build for strOff; a change to the layout there has to be made here
  // as well.
  size_t StringTableOffset() const
  {
    return this->DynamicOffset() +
      this->Content.Dynamic.size() * this->DynamicEntrySize() +
      3 * (this->Content.Is64 ? 64 : 40);
  }

private:
  // Zero is a real override, used for an entry size of 0; negative values alone select the proper
  // one.
  static uint64_t Or(long long v, uint64_t proper)
  {
    return v >= 0 ? static_cast<uint64_t>(v) : proper;
  }

  // Stores the low width bytes of v in the byte order of the fixture. The value 3 in two bytes
  // becomes 03 00 for LSB and 00 03 for MSB. Higher bytes of v are dropped, and width must not
  // exceed 8 or the shift would leave the range of the type.
  void Put(size_t at, uint64_t v, size_t width)
  {
    for (size_t i = 0; i < width; ++i) {
      size_t pos = this->Content.MSB ? at + width - 1 - i : at + i;
      this->Bytes[pos] = static_cast<unsigned char>(v >> (8 * i));
    }
  }

  void WriteHeader(size_t shOff, size_t shsize)
  {
    FixtureContent const& s = this->Content;
    const unsigned char magic[4] = { 0x7f, 'E', 'L', 'F' };
    std::memcpy(this->Bytes.data(), magic, 4);
    // An override replaces the identification byte alone; Put goes on using Content.MSB and the
    // widths go on following Is64.
    this->Bytes[4] = s.IdentClass ? s.IdentClass : (s.Is64 ? 2 : 1);
    this->Bytes[5] = s.IdentData ? s.IdentData : (s.MSB ? 2 : 1);
    this->Bytes[6] = 1;
    // Entry point, program header offset and section header offset are 8 bytes wide in 64-bit
    // files and 4 in 32-bit ones, which moves every later field.
    size_t w = s.Is64 ? 8 : 4;
    this->Put(16, s.Type, 2);
    this->Put(18, 62, 2);
    this->Put(20, 1, 4);
    size_t at = 24 + 2 * w; // e_shoff, after e_entry and e_phoff
    this->Put(at, Or(s.SectionOffset, shOff), w);
    // Steps over e_shoff and the four bytes of e_flags to e_ehsize, at 40 + 12 = 52 for 64-bit and
    // 32 + 8 = 40 for 32-bit. The offsets 6, 8 and 10 from there are the section entry size, count
    // and name table index.
    at += w + 4;
    this->Put(at, s.Is64 ? 64 : 52, 2);
    this->Put(at + 6, Or(s.SectionEntrySize, shsize), 2);
    this->Put(at + 8, 3, 2);
    // Index 0 means there is no section name table, so a reader has to find the dynamic section by
    // its type.
    this->Put(at + 10, 0, 2);
  }

  void WriteSection(size_t at, uint32_t type, uint64_t offset, uint64_t size,
                    uint64_t link, uint64_t entsize)
  {
    size_t w = this->Content.Is64 ? 8 : 4;
    this->Put(at + 4, type, 4);
    // Gives 24 for 64-bit and 16 for 32-bit. Size and link follow at steps of w, while the entry
    // size is the last field of the header, at 56 or 36.
    size_t field = 8 + 2 * w; // sh_offset, after sh_flags and sh_addr
    this->Put(at + field, offset, w);
    this->Put(at + field + w, size, w);
    this->Put(at + field + 2 * w, link, 4);
    this->Put(at + (this->Content.Is64 ? 56 : 36), entsize, w);
  }

  FixtureContent Content;
  std::vector<unsigned char> Bytes;
};

// Temporary directory for the files of one test.
class ELFTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-elf-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    this->Dir = tmpl;
  }
  void TearDown() override
  {
    std::string cmd = "rm -rf '" + this->Dir + "'";
    EXPECT_EQ(0, std::system(cmd.c_str()));
  }

  std::string Write(std::string const& name, std::string const& content)
  {
    std::string path = this->Dir + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string Write(std::string const& name, FixtureContent const& content)
  {
    std::vector<unsigned char> bytes = FixtureWriter(content).Build();
    // The iterator pair keeps the zero bytes of the image; building the string from a character
    // pointer would stop at the first one.
    return this->Write(name, std::string(bytes.begin(), bytes.end()));
  }

  static bool HaveGcc()
  {
    return std::system("gcc --version >/dev/null 2>&1") == 0;
  }
  // Compiles a C file with the given options; returns the output path.
  std::string Compile(std::string const& name, std::string const& flags,
                      std::string const& code)
  {
    std::string src = this->Write(name + ".c", code);
    std::string out = this->Dir + "/" + name;
    std::string cmd = "gcc " + flags + " -o " + out + " " + src + " 2>&1";
    // ASSERT_EQ cannot be used in a function that returns a value. A failed compile is recorded
    // and the path is returned all the same, so the caller continues.
    EXPECT_EQ(0, std::system(cmd.c_str())) << cmd;
    return out;
  }

  std::string Dir;
};

// A shared library with all three strings: SONAME followed directly by the
// RPATH, RPATH followed by zero padding, RUNPATH at the end of the table.
struct Library
{
  FixtureContent Content;
  // Offsets into the string table, not into the file; add StringTableOffset to get a file
  // position.
  uint64_t SOName, RPath, RunPath;
};

// Returns a well-formed library for the given class and byte order, together with the offsets of
// its strings, so that tests can change a single thing.
Library MakeLibrary(bool is64, bool msb)
{
  Library lib;
  std::string& t = lib.Content.StringTable;
  // Offset 0 holds the empty string, as is usual in ELF. The SONAME then starts at 1, the RPATH at
  // 1 + 12 = 13 and the RUNPATH at 13 + 15 = 28, and the table ends at 34.
  t = std::string(1, '\0');
  lib.SOName = t.size();
  t += "libfix.so.2" + std::string(1, '\0');
  lib.RPath = t.size();
  t += "/rp/a:/rp/b" + std::string(4, '\0');
  lib.RunPath = t.size();
  t += "/run" + std::string(2, '\0');
  lib.Content.Is64 = is64;
  lib.Content.MSB = msb;
  // The strings sit at entries 1, 2 and 3 behind kNeeded, so an index that is off by one shows up.
  // Two null entries end the list, which makes six entries with four before the terminator.
  lib.Content.Dynamic = { { kNeeded, 1 },          { kSOName, lib.SOName },
                       { kRPath, lib.RPath },   { kRunPath, lib.RunPath },
                       { kNull, 0 },            { kNull, 0 } };
  return lib;
}

std::string Info(plELF const& elf)
{
  std::ostringstream os;
  elf.PrintInfo(os);
  return os.str();
}

TEST_F(ELFTest, BothClassesAndByteOrdersReadAlike)
{
  for (bool is64 : { false, true }) {
    for (bool msb : { false, true }) {
      Library lib = MakeLibrary(is64, msb);
      // Used for its offsets alone; Write makes a writer of its own for the bytes.
      FixtureWriter layout(lib.Content);
      std::string path = this->Write("lib.so", lib.Content);
      SCOPED_TRACE(std::string(is64 ? "64" : "32") + (msb ? " MSB" : " LSB"));

      plELF elf(path);
      ASSERT_TRUE(elf.Valid()) << elf.GetErrorText();
      EXPECT_EQ(plELF::SharedLibrary, elf.GetFileType());
      EXPECT_EQ(3u, elf.GetNumberOfSections());
      EXPECT_EQ(std::string("ELF ") + (is64 ? "64-bit" : "32-bit") +
                  (msb ? " MSB" : " LSB") + " shared library\n",
                Info(elf));

      uint64_t table = layout.StringTableOffset();
      struct Expect
      {
        plELF::StringEntry const* entry;
        const char* text;
        uint64_t offset;
        // Counts the text, its terminator and the zeros after it: 11 + 1 = 12 for the SONAME, 11 +
        // 4 = 15 for the RPATH, and 4 + 2 = 6 for the RUNPATH, where the end of the table stops
        // the count.
        unsigned long space;
        int index;
      } const expected[] = {
        { elf.GetSOName(), "libfix.so.2", lib.SOName, 12, 1 },
        { elf.GetRPath(), "/rp/a:/rp/b", lib.RPath, 15, 2 },
        { elf.GetRunPath(), "/run", lib.RunPath, 6, 3 },
      };
      for (Expect const& e : expected) {
        ASSERT_NE(nullptr, e.entry) << e.text;
        EXPECT_EQ(e.text, e.entry->Text);
        EXPECT_EQ(table + e.offset, e.entry->FileOffset) << e.text;
        EXPECT_EQ(e.space, e.entry->SpaceAvailable) << e.text;
        EXPECT_EQ(e.index, e.entry->EntryIndex) << e.text;
      }
      // Strings are cached: the same entry comes back.
      EXPECT_EQ(expected[1].entry, elf.GetRPath());
      std::string soname;
      EXPECT_TRUE(elf.GetSOName(soname));
      EXPECT_EQ("libfix.so.2", soname);

      // The count stops before the first null entry, but positions are given for all six. In the
      // 64-bit file entry 2 is at 64 + 2 * 16 = 96 and entry 5 at 144; an index outside 0 to 5
      // gives 0, which cannot be a real position because the file header is there.
      EXPECT_EQ(4u, elf.GetDynamicEntryCount());
      size_t dyn = layout.DynamicOffset(), step = layout.DynamicEntrySize();
      EXPECT_EQ(dyn + 2 * step, elf.GetDynamicEntryPosition(2));
      EXPECT_EQ(dyn + 5 * step, elf.GetDynamicEntryPosition(5));
      EXPECT_EQ(0u, elf.GetDynamicEntryPosition(6));
      EXPECT_EQ(0u, elf.GetDynamicEntryPosition(-1));

      char buf[4];
      ASSERT_TRUE(elf.ReadBytes(table + lib.RunPath, 4, buf));
      EXPECT_EQ("/run", std::string(buf, 4));
      EXPECT_TRUE(elf.GetErrorText().empty());
    }
  }
}

TEST_F(ELFTest, IdentificationByteThatLiesAboutByteOrder)
{
  for (bool msb : { false, true }) {
    Library lib = MakeLibrary(true, msb);
    // Writes the opposite encoding, 1 for MSB data and 2 for LSB data. The file must still read
    // correctly, so the reader cannot go by this byte alone.
    lib.Content.IdentData = msb ? 1 : 2;
    plELF elf(this->Write("liar.so", lib.Content));
    ASSERT_TRUE(elf.Valid()) << elf.GetErrorText();
    EXPECT_EQ(plELF::SharedLibrary, elf.GetFileType());
    ASSERT_NE(nullptr, elf.GetRPath());
    EXPECT_EQ("/rp/a:/rp/b", elf.GetRPath()->Text);
    EXPECT_EQ(4u, elf.GetDynamicEntryCount());
  }
}

TEST_F(ELFTest, FileTypesDecideWhichStringsExist)
{
  // Each fixture holds all three strings, so a null result comes from the file type and not from a
  // missing tag. An executable has paths but no SONAME. The four high values are the two ends of
  // the os-specific and the processor-specific range.
  struct Case
  {
    unsigned type;
    plELF::FileType kind;
    const char* info;
    bool soname, rpath;
  } const cases[] = {
    { 1, plELF::RelocatableObject, " relocatable object", false, false },
    { 2, plELF::Executable, " executable", false, true },
    { 3, plELF::SharedLibrary, " shared library", true, true },
    { 4, plELF::CoreFile, " core file", false, false },
    { 0xFE00, plELF::OsSpecific, " os-specific type", false, false },
    { 0xFEFF, plELF::OsSpecific, " os-specific type", false, false },
    { 0xFF00, plELF::ProcessorSpecific, " processor-specific type", false,
      false },
    { 0xFFFF, plELF::ProcessorSpecific, " processor-specific type", false,
      false },
  };
  for (Case const& c : cases) {
    Library lib = MakeLibrary(false, false);
    lib.Content.Type = c.type;
    plELF elf(this->Write("typed", lib.Content));
    SCOPED_TRACE(c.info);
    EXPECT_EQ(c.kind, elf.GetFileType());
    EXPECT_EQ(std::string("ELF 32-bit LSB") + c.info + "\n", Info(elf));
    EXPECT_EQ(c.soname, elf.GetSOName() != nullptr);
    EXPECT_EQ(c.rpath, elf.GetRPath() != nullptr);
    EXPECT_EQ(c.rpath, elf.GetRunPath() != nullptr);
  }
}

TEST_F(ELFTest, MissingTagIsACachedMiss)
{
  Library lib = MakeLibrary(true, false);
  // The path texts stay in the string table, but no tag refers to them any more.
  lib.Content.Dynamic = { { kSOName, lib.SOName }, { kNull, 0 } };
  plELF elf(this->Write("nopath.so", lib.Content));
  // Asks twice because the second answer must match the first. A tag that is absent is no error:
  // the file stays valid and the error text stays empty.
  EXPECT_EQ(nullptr, elf.GetRPath());
  EXPECT_EQ(nullptr, elf.GetRPath());
  EXPECT_EQ(1u, elf.GetDynamicEntryCount());
  EXPECT_TRUE(elf.Valid());
  EXPECT_TRUE(elf.GetErrorText().empty());
}

TEST_F(ELFTest, HeaderFailures)
{
  std::string const missing = this->Dir + "/missing";
  EXPECT_EQ("Error opening input file.", plELF(missing).GetErrorText());
  // The literal is split because \x takes as many hex digits as follow, and the E of ELF would
  // become part of the number. The file ends after the four magic bytes, so the identification is
  // incomplete, whereas the 25 bytes of text below are enough to read and fail on their content.
  EXPECT_EQ("Error reading ELF identification.",
            plELF(this->Write("short", "\x7f" "ELF")).GetErrorText());
  EXPECT_EQ("File does not have a valid ELF identification.",
            plELF(this->Write("text", "just some text in a file\n"))
              .GetErrorText());

  // Length 40 is past the identification but short of the 64-byte header. Type 0x107 is 263 and
  // must not be cut down to its low byte 7. The last length is 64 + 96 + 100 = 260, which ends
  // inside the second section header, since the headers run from 160 to 352.
  struct Case
  {
    const char* error;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*change)(FixtureContent&);
  } const cases[] = {
    { "ELF file is not LSB or MSB encoded.",
      [](FixtureContent& s) { s.IdentData = 3; } },
    { "ELF file class is not 32-bit or 64-bit.",
      [](FixtureContent& s) { s.IdentClass = 7; } },
    { "Failed to read main ELF header.", [](FixtureContent& s) { s.Length = 40; } },
    { "ELF file type is NONE.", [](FixtureContent& s) { s.Type = 0; } },
    { "Unknown ELF file type 7", [](FixtureContent& s) { s.Type = 7; } },
    { "Unknown ELF file type 263", [](FixtureContent& s) { s.Type = 0x107; } },
    { "Failed to load section headers.",
      [](FixtureContent& s) { s.SectionOffset = 1 << 20; } },
    { "Failed to load section headers.",
      [](FixtureContent& s) { s.SectionEntrySize = 0; } },
    { "Failed to load section headers.",
      [](FixtureContent& s) { s.Length = 64 + 6 * 16 + 100; } },
  };
  for (Case const& c : cases) {
    Library lib = MakeLibrary(true, false);
    c.change(lib.Content);
    plELF elf(this->Write("bad", lib.Content));
    EXPECT_EQ(c.error, elf.GetErrorText());
    EXPECT_FALSE(elf.Valid()) << c.error;
    // After a header failure the getters still have to answer, with the invalid type, no sections
    // and null strings.
    EXPECT_EQ(plELF::InvalidFile, elf.GetFileType());
    EXPECT_EQ(0u, elf.GetNumberOfSections());
    EXPECT_EQ(nullptr, elf.GetSOName());
    EXPECT_EQ("Not a valid ELF file.\n", Info(elf));
  }
}

TEST_F(ELFTest, DynamicSectionFailures)
{
  struct Case
  {
    const char* error;
    // Takes the whole Library, not just its content, because one case needs the RUNPATH offset.
    void (*change)(Library&);
  } const cases[] = {
    { "Error reading entry from DYNAMIC section.",
      [](Library& l) { l.Content.DynamicEntrySize = 0; } },
    { "Error reading entry from DYNAMIC section.",
      [](Library& l) { l.Content.DynamicEntrySize = 3; } },
    { "Error reading entry from DYNAMIC section.",
      [](Library& l) { l.Content.DynamicSize = 1LL << 40; } },
    { "Section DYNAMIC has invalid string table index.",
      [](Library& l) { l.Content.DynamicLink = 3; } },
    { "Section DYNAMIC references string beyond the end of its string "
      "section.",
      [](Library& l) { l.Content.Dynamic[1].second = l.Content.StringTable.size(); } },
    // The string table claims more than the file holds and the string runs
    // into the end of the file.
    { "Dynamic section specifies unreadable RPATH.",
      [](Library& l) {
        l.Content.StringTableSize = 1000;
        l.Content.Dynamic[1].second = l.RunPath;
        // The cut comes at 352 + 28 + 3 = 383, leaving "/ru" with no terminator before the end of
        // the file. The claimed table size of 1000 lets the string offset pass the bounds check,
        // so the failure has to come from reading.
        l.Content.Length = static_cast<long long>(
          FixtureWriter(l.Content).StringTableOffset() + l.RunPath + 3);
      } },
  };
  for (Case const& c : cases) {
    Library lib = MakeLibrary(true, true);
    c.change(lib);
    plELF elf(this->Write("bad.so", lib.Content));
    // The headers are intact, so opening succeeds. The damage is noticed when the first string is
    // asked for, which is why Valid is checked on both sides of GetSOName.
    ASSERT_TRUE(elf.Valid()) << c.error << ": " << elf.GetErrorText();
    EXPECT_EQ(nullptr, elf.GetSOName());
    EXPECT_EQ(c.error, elf.GetErrorText());
    EXPECT_FALSE(elf.Valid()) << c.error;
    EXPECT_EQ(0u, elf.GetDynamicEntryCount());
    // One bad dynamic section spoils the file for later calls: the count is 0 and the other
    // strings are null as well, even where their own entries are intact.
    EXPECT_EQ(nullptr, elf.GetRPath());
  }
}

// Reads a dynamic tag of a file built for this host.
long long NativeTag(plELF const& elf, int index)
{
  // A tag is as wide as a pointer of the host. The bytes are copied without any swapping, so this
  // works for files in the host's own class and byte order, not for the fixtures in general. A
  // failed read gives -1.
  char buf[sizeof(void*)];
  if (!elf.ReadBytes(elf.GetDynamicEntryPosition(index), sizeof(buf), buf)) {
    return -1;
  }
  if (sizeof(void*) == 8) {
    int64_t t;
    std::memcpy(&t, buf, 8);
    return t;
  }
  int32_t t;
  std::memcpy(&t, buf, 4);
  return t;
}

TEST_F(ELFTest, FilesBuiltByTheCompiler)
{
  // Checked in the test and not in SetUp, so the fixture tests still run on a machine without gcc.
  if (!HaveGcc()) {
    GTEST_SKIP() << "gcc is not available";
  }
  std::string const code = "int plimo_elf_fn(void) { return 1; }\n";
  // No option chooses the tag here; the checks below expect the linker to write RUNPATH by
  // default. The second library asks for the older RPATH with --disable-new-dtags.
  std::string lib = this->Compile(
    "librun.so",
    "-shared -fPIC -Wl,-soname,librun.so.1 -Wl,-rpath,/opt/one:/opt/two",
    code);
  std::string old = this->Compile("librp.so",
                                  "-shared -fPIC -Wl,--disable-new-dtags "
                                  "-Wl,-rpath,/opt/old",
                                  code);
  // Without -no-pie, gcc may build a position-independent executable, whose file type is that of a
  // shared library, and the Executable check below would fail.
  std::string exe = this->Compile(
    "exe", "-no-pie -Wl,-rpath,/opt/exe",
    "int main(void) { return 0; }\n");
  std::string obj = this->Compile("obj.o", "-c", code);

  plELF elf(lib);
  ASSERT_TRUE(elf.Valid()) << elf.GetErrorText();
  EXPECT_EQ(plELF::SharedLibrary, elf.GetFileType());
  std::string soname;
  EXPECT_TRUE(elf.GetSOName(soname));
  EXPECT_EQ("librun.so.1", soname);
  EXPECT_EQ(nullptr, elf.GetRPath());
  plELF::StringEntry const* run = elf.GetRunPath();
  ASSERT_NE(nullptr, run);
  EXPECT_EQ("/opt/one:/opt/two", run->Text);
  // At least the text and its terminator; the real linker may leave more zeros behind it, so no
  // exact number is expected.
  EXPECT_GE(run->SpaceAvailable, run->Text.size() + 1);
  std::string bytes(run->Text.size(), '\0');
  // Ties FileOffset to the file itself: the raw bytes found there must be the text that was
  // reported.
  ASSERT_TRUE(elf.ReadBytes(run->FileOffset, bytes.size(), &bytes[0]));
  EXPECT_EQ(run->Text, bytes);
  EXPECT_EQ(kRunPath, NativeTag(elf, run->EntryIndex));
  EXPECT_EQ(kSOName, NativeTag(elf, elf.GetSOName()->EntryIndex));
  EXPECT_LT(static_cast<unsigned>(run->EntryIndex), elf.GetDynamicEntryCount());
  // The entry just after the counted ones must be the terminator, which shows that the count stops
  // exactly before it.
  EXPECT_EQ(kNull, NativeTag(elf, static_cast<int>(elf.GetDynamicEntryCount())));
  EXPECT_NE(std::string::npos, Info(elf).find(" shared library\n"));

  plELF rp(old);
  ASSERT_NE(nullptr, rp.GetRPath()) << rp.GetErrorText();
  EXPECT_EQ("/opt/old", rp.GetRPath()->Text);
  EXPECT_EQ(nullptr, rp.GetRunPath());
  EXPECT_EQ(nullptr, rp.GetSOName());

  plELF ex(exe);
  EXPECT_EQ(plELF::Executable, ex.GetFileType()) << ex.GetErrorText();
  ASSERT_NE(nullptr, ex.GetRunPath());
  EXPECT_EQ("/opt/exe", ex.GetRunPath()->Text);

  plELF ob(obj);
  EXPECT_EQ(plELF::RelocatableObject, ob.GetFileType()) << ob.GetErrorText();
  EXPECT_EQ(nullptr, ob.GetRPath());
  // An object file has no dynamic section. That gives no entries and no strings, but is not an
  // error.
  EXPECT_EQ(0u, ob.GetDynamicEntryCount());
  EXPECT_TRUE(ob.Valid());
}

} // namespace
