#include "ostra/TemporaryName.h"

#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using plsys::SystemTools;
using plsys::TemporaryName;

namespace {

// The random source of the names, as a child process of a test sets it:
// every byte FixedRandom, or refused as by a kernel without the call.
int FixedRandom = -1;
bool RefuseRandom = false;

} // namespace

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int flags)
{
  if (RefuseRandom) {
    errno = ENOSYS;
    return -1;
  }
  if (FixedRandom >= 0) {
    memset(buffer, FixedRandom, length);
    return static_cast<ssize_t>(length);
  }
  return syscall(SYS_getrandom, buffer, length, flags);
}

namespace {

// What body returns, run in a child process: one that draws its own
// random digits, and whose noted files are its own.
std::string InChild(std::function<std::string()> const& body)
{
  int out[2];
  if (pipe(out) != 0) {
    return "no pipe";
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    std::string said = body();
    ssize_t n = write(out[1], said.data(), said.size());
    _exit(n == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  close(out[1]);
  std::string said;
  char buffer[512];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    said.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    said += " (the child failed)";
  }
  return said;
}

// The parts of a temporary name that follow the process id.
unsigned long CountOf(std::string const& name)
{
  std::string::size_type end = name.size() - 4 - 16 - 1;
  std::string::size_type begin = name.rfind('-', end - 1) + 1;
  return std::stoul(name.substr(begin, end - begin));
}
std::string RandomOf(std::string const& name)
{
  return name.size() < 20 ? "" : name.substr(name.size() - 4 - 16, 16);
}

// The name the process is given after next for dest, count steps on,
// where every random digit is fixed as those of next.
std::string NameAfter(std::string const& next, std::string const& dest,
                      unsigned long steps)
{
  return dest + ".plimo-" + TemporaryName::SystemMark() + "-" +
    std::to_string(getpid()) + "-" + std::to_string(CountOf(next) + steps) +
    "-" + RandomOf(next) + ".tmp";
}

std::string LinkTarget(std::string const& link)
{
  std::string target;
  return SystemTools::ReadSymlink(link.c_str(), target) ? target : "";
}

void Write(std::string const& path, const char* text)
{
  std::ofstream(path) << text;
}

std::string Read(std::string const& path)
{
  std::string text;
  SystemTools::ReadWholeFile(path.c_str(), text);
  return text;
}

} // namespace

TEST(TemporaryName, UniqueNamesCarryTheMarkTheProcessAndRandomDigits)
{
  std::string mark = TemporaryName::SystemMark();
  ASSERT_EQ(mark.size(), 16u);
  EXPECT_EQ(mark.find_first_not_of("0123456789abcdef"), std::string::npos);
  if (mark == "0000000000000000") {
    GTEST_SKIP() << "this system cannot be told";
  }
  sttest::TempDir tmp;
  std::string a = TemporaryName::Unique(tmp / "out.txt");
  std::string b = TemporaryName::Unique(tmp / "out.txt");
  EXPECT_NE(a, b);
  std::string name = a.substr(tmp.Path.size() + 1);
  EXPECT_EQ(TemporaryName::Owner(name, "out.txt", mark), getpid()) << name;
  // Each name has digits of its own: one name seen tells nothing of the
  // next, in this process or in a child forked from it.
  EXPECT_NE(RandomOf(a), RandomOf(b));
  std::string child =
    InChild([&tmp] { return RandomOf(TemporaryName::Unique(tmp / "x")); });
  std::string after = RandomOf(TemporaryName::Unique(tmp / "x"));
  EXPECT_EQ(child.size(), 16u) << child;
  EXPECT_NE(child, after);
  // Where the kernel refuses getrandom, the digits still differ.
  std::string refused = InChild([&tmp] {
    RefuseRandom = true;
    std::string first = RandomOf(TemporaryName::Unique(tmp / "x"));
    std::string second = RandomOf(TemporaryName::Unique(tmp / "x"));
    return first != second && first.size() == 16 ? "" : first + " " + second;
  });
  EXPECT_EQ(refused, "");
}

// A destination whose name is near the longest a file name may be has
// temporary names that fit, its name cut short where a character begins;
// they are still its own.
TEST(TemporaryName, LongNamesAreCutShort)
{
  std::string mark = TemporaryName::SystemMark();
  if (mark == "0000000000000000") {
    GTEST_SKIP() << "this system cannot be told";
  }
  sttest::TempDir tmp;
  std::string ascii(255, 'a');
  std::string wide;
  for (int i = 0; i < 127; ++i) {
    wide += "\xc3\xa9";
  }
  for (std::string const& dest : { ascii, wide, std::string(179, 'b') }) {
    std::string name;
    int fd = SystemTools::CreateTemporaryFile(tmp / dest, 0644, name);
    ASSERT_GE(fd, 0) << strerror(errno);
    close(fd);
    std::string last = name.substr(tmp.Path.size() + 1);
    EXPECT_LE(last.size(), 255u);
    EXPECT_EQ(TemporaryName::Owner(last, dest, mark), getpid()) << last;
    std::string part = last.substr(0, last.find(".plimo-"));
    EXPECT_EQ(dest.compare(0, part.size(), part), 0) << last;
    EXPECT_TRUE(part.size() == dest.size() ||
                (static_cast<unsigned char>(dest[part.size()]) & 0xc0) !=
                  0x80)
      << last;
    EXPECT_TRUE(SystemTools::CommitTemporaryFile(name, tmp / dest, true));
    EXPECT_EQ(sttest::TemporariesOf(tmp / dest), "");
  }
}

// The names of a child process whose random digits are all one byte, so
// that what it will be given can be planted beforehand.
class TemporaryNameFixed : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (TemporaryName::SystemMark() == "0000000000000000") {
      GTEST_SKIP() << "this system cannot be told";
    }
  }
  // Runs body in a child with the digits fixed; it returns what went
  // wrong.
  void Check(int byte, std::function<std::string()> const& body)
  {
    EXPECT_EQ(InChild([byte, &body] {
                FixedRandom = byte;
                return body();
              }),
              "");
  }
  sttest::TempDir Tmp;
};

// A file is created only at a name no entry takes: whatever was planted at
// the names before it (a link to another file, a user's own file) is
// passed over, neither followed, written nor removed, and only the file
// created is removed with the noted ones.
TEST_F(TemporaryNameFixed, CreationPassesOverWhatStandsAtTheNames)
{
  sttest::TempDir const& tmp = this->Tmp;
  this->Check(0xa5, [&tmp]() -> std::string {
    TemporaryName::RemoveOnSignals();
    std::string dest = tmp / "out.txt";
    std::string victim = tmp / "victim";
    Write(victim, "victim");
    std::string next = TemporaryName::Unique(dest);
    std::vector<std::string> planted;
    for (unsigned long i = 1; i <= 3; ++i) {
      planted.push_back(NameAfter(next, dest, i));
    }
    if (symlink(victim.c_str(), planted[0].c_str()) != 0 ||
        symlink((tmp / "missing").c_str(), planted[1].c_str()) != 0) {
      return "cannot plant";
    }
    Write(planted[2], "mine");
    std::string name;
    int fd = SystemTools::CreateTemporaryFile(dest, 0644, name);
    if (fd < 0 || name != NameAfter(next, dest, 4)) {
      return "created " + name + ": " + strerror(errno);
    }
    struct stat st;
    if (write(fd, "new", 3) != 3 || close(fd) != 0 ||
        lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      return "not a new file: " + name;
    }
    // A second file, left to the removal of the noted ones.
    std::string left;
    int other = SystemTools::CreateTemporaryFile(dest, 0644, left);
    close(other);
    if (!SystemTools::CommitTemporaryFile(name, dest, true)) {
      return "not committed";
    }
    // What is planted at a name once committed is not the process's.
    Write(name, "planted after");
    TemporaryName::RemoveNoted();
    std::string wrong;
    if (Read(victim) != "victim" || Read(dest) != "new" ||
        LinkTarget(planted[0]) != victim ||
        LinkTarget(planted[1]) != tmp / "missing" ||
        Read(planted[2]) != "mine" || Read(name) != "planted after") {
      wrong += "a planted entry changed; ";
    }
    if (SystemTools::FileExists(left.c_str())) {
      wrong += "the noted file stays; ";
    }
    return wrong;
  });
}

// Every name taken: the creation gives up after a few, creating nothing
// and removing nothing, and a writer reports its usual error.
TEST_F(TemporaryNameFixed, CreationGivesUpWhenEveryNameIsTaken)
{
  sttest::TempDir const& tmp = this->Tmp;
  this->Check(0x3c, [&tmp]() -> std::string {
    std::string dest = tmp / "out.txt";
    std::string next = TemporaryName::Unique(dest);
    std::vector<std::string> planted;
    for (unsigned long i = 1; i <= 32; ++i) {
      planted.push_back(NameAfter(next, dest, i));
      Write(planted.back(), "planted");
    }
    std::string name;
    errno = 0;
    if (SystemTools::CreateTemporaryFile(dest, 0644, name) >= 0 ||
        errno != EEXIST || name != planted[15]) {
      return "created " + name;
    }
    std::vector<std::string> messages;
    plSystemTools::SetErrorCallback(
      [](const char* m, const char*, bool&, void* cd) {
        static_cast<std::vector<std::string>*>(cd)->push_back(m);
      },
      &messages);
    {
      plGeneratedFileStream out(dest.c_str());
      out << "lost";
    }
    plSystemTools::SetErrorCallback(nullptr, nullptr);
    std::string wrong;
    if (messages.size() != 2 ||
        messages[0] != "Plimo Error: Cannot open file for write: " +
            planted[31] ||
        messages[1] != "Plimo Error: : System Error: File exists") {
      wrong += "reported:";
      for (std::string const& m : messages) {
        wrong += " [" + m + "]";
      }
    }
    for (std::string const& p : planted) {
      if (Read(p) != "planted") {
        wrong += " " + p + " changed";
      }
    }
    if (SystemTools::FileExists(dest.c_str())) {
      wrong += " the destination was written";
    }
    return wrong;
  });
}

// Only the names given under the mark, for that destination, have an
// owner: the look-alikes a user or another program writes have none.
TEST(TemporaryName, Owner)
{
  const std::string m = "0123456789abcdef";
  struct Case
  {
    const char* Name;
    const char* Destination;
    long Owner;
  } const cases[] = {
    { "a.txt.plimo-0123456789abcdef-42-1-00c0ffee12345678.tmp", "a.txt", 42 },
    { "a.txt.plimo-0123456789abcdef-2147483647-10-ffffffffffffffff.tmp",
      "a.txt", 2147483647 },
    { "a.txt.plimo-0123456789abcdef-42-1-00c0ffee12345678.tmp", "b.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-1-00c0ffee12345678.tmp", "a", 0 },
    { "a.txt.plimo-fedcba9876543210-42-1-00c0ffee12345678.tmp", "a.txt", 0 },
    { "report.2023-12.tmp", "report", 0 },
    { "notes.1999-1.tmp", "notes", 0 },
    { "a.txt.42-1-00c0ffee12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-1-00c0ffee12345678.tmp.keep", "a.txt",
      0 },
    // The form before the random part.
    { "a.txt.plimo-0123456789abcdef-42-1.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-042-1-00c0ffee12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-01-00c0ffee12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42--00c0ffee12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef--1-00c0ffee12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-00c0ffee12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-4x-1-00c0ffee12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-1x-00c0ffee12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-2147483648-1-00c0ffee12345678.tmp",
      "a.txt", 0 },
    // Fifteen, seventeen and upper-case random digits.
    { "a.txt.plimo-0123456789abcdef-42-1-0c0ffee12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-1-000c0ffee12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-1-00C0FFEE12345678.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-1-00c0ffee1234567g.tmp", "a.txt", 0 },
    { ".plimo-0123456789abcdef-42-1-00c0ffee12345678.tmp", "", 0 },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(TemporaryName::Owner(c.Name, c.Destination, m), c.Owner)
      << c.Name << " for " << c.Destination;
  }
}

// A tree moved to a temporary name passes over what stands at the names
// before it: an empty folder is not replaced, a link not followed.
TEST_F(TemporaryNameFixed, RenamePassesOverWhatStandsAtTheNames)
{
  sttest::TempDir const& tmp = this->Tmp;
  this->Check(0x5a, [&tmp]() -> std::string {
    std::string beside = tmp / ".removed";
    std::string next = TemporaryName::Unique(beside);
    std::string folder = NameAfter(next, beside, 1);
    std::string link = NameAfter(next, beside, 2);
    if (!SystemTools::MakeDirectory((tmp / "tree/inside").c_str()) ||
        !SystemTools::MakeDirectory(folder.c_str()) ||
        !SystemTools::MakeDirectory((tmp / "elsewhere").c_str()) ||
        symlink((tmp / "elsewhere").c_str(), link.c_str()) != 0) {
      return "cannot plant";
    }
    std::string moved;
    if (!SystemTools::RenameToTemporaryName(tmp / "tree", beside, moved)) {
      return std::string("not moved: ") + strerror(errno);
    }
    std::string wrong;
    if (moved != NameAfter(next, beside, 3) ||
        !SystemTools::FileIsDirectory((moved + "/inside").c_str())) {
      wrong += "moved to " + moved + "; ";
    }
    if (!SystemTools::FileIsDirectory(folder.c_str()) ||
        SystemTools::FileExists((folder + "/inside").c_str()) ||
        LinkTarget(link) != tmp / "elsewhere" ||
        SystemTools::FileExists((tmp / "elsewhere/inside").c_str())) {
      wrong += "a planted entry changed";
    }
    return wrong;
  });
}
