/*
 * Checks plsys::Directory against a temporary directory that is made afresh for each test:
 * loading, listing, entry kinds, clearing and failed loads. SetUp creates the root, Touch adds
 * files and notes their paths, and TearDown removes the noted paths before the root, because rmdir
 * works only on an empty directory. Names turns a loaded listing into a sorted vector, since the
 * system returns entries in no fixed order and the tests compare whole lists.
 */
#include "ostra/Directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DirectoryTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/plimo-dir-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    this->Root = tmpl;
  }
  void TearDown() override
  {
    for (std::string const& f : this->Created) {
      unlink(f.c_str());
    }
    // Not noted in Created, since unlink does not remove a directory. Where a test made no such
    // directory the call just fails and the result is ignored.
    rmdir((this->Root + "/empty").c_str());
    rmdir(this->Root.c_str());
  }
  std::string Touch(std::string const& name)
  {
    std::string path = this->Root + "/" + name;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    EXPECT_GE(fd, 0);
    close(fd);
    this->Created.push_back(path);
    return path;
  }
  std::string Root;
  std::vector<std::string> Created;
};

std::vector<std::string> Names(plsys::Directory const& d)
{
  std::vector<std::string> names;
  for (unsigned long i = 0; i < d.GetNumberOfFiles(); ++i) {
    names.push_back(d.GetFile(i));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DirectoryTest, ListsEveryEntryWithDotAndDotDot)
{
  this->Touch("b.txt");
  this->Touch("a.c");
  plsys::Directory d;
  ASSERT_TRUE(d.Load(this->Root.c_str()));
  EXPECT_EQ((std::vector<std::string>{ ".", "..", "a.c", "b.txt" }),
            Names(d));
  EXPECT_EQ(this->Root, d.GetPath());
  // The count is one past the last valid index, and such an index gives null.
  EXPECT_EQ(nullptr, d.GetFile(d.GetNumberOfFiles()));
  EXPECT_EQ(4u, plsys::Directory::GetNumberOfFilesInDirectory(
                  this->Root.c_str()));
}

TEST_F(DirectoryTest, ReadNamesListsEachNameAfterAnother)
{
  this->Touch("b.txt");
  this->Touch("a.c");
  std::string names = "left over";
  ASSERT_TRUE(plsys::Directory::ReadNames(this->Root.c_str(), names));
  std::vector<std::string> list;
  // Each name ends with a null character: a name "a.c" at 0 has its null at 3, so the next one
  // starts at 4. The last name needs its null too, or find gives npos and the step wraps to 0.
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    list.push_back(names.c_str() + at);
  }
  std::sort(list.begin(), list.end());
  EXPECT_EQ((std::vector<std::string>{ ".", "..", "a.c", "b.txt" }), list);
  EXPECT_FALSE(plsys::Directory::ReadNames(
    (this->Root + "/none").c_str(), names));
  EXPECT_TRUE(names.empty());
}

TEST_F(DirectoryTest, EmptyDirectory)
{
  std::string empty = this->Root + "/empty";
  ASSERT_EQ(0, mkdir(empty.c_str(), 0755));
  plsys::Directory d;
  ASSERT_TRUE(d.Load(empty));
  EXPECT_EQ((std::vector<std::string>{ ".", ".." }), Names(d));
  EXPECT_EQ(2u, plsys::Directory::GetNumberOfFilesInDirectory(empty.c_str()));
}

TEST_F(DirectoryTest, FailedLoadForgetsEarlierListing)
{
  std::string file = this->Touch("plain");
  std::string missing = this->Root + "/missing";
  // A plain file, a missing path and null. The cast gives all three elements one type, which the
  // braced list needs.
  for (const char* bad : { file.c_str(), missing.c_str(),
                           static_cast<const char*>(nullptr) }) {
    plsys::Directory d;
    ASSERT_TRUE(d.Load(this->Root.c_str()));
    ASSERT_GT(d.GetNumberOfFiles(), 0u);
    EXPECT_FALSE(d.Load(bad));
    EXPECT_EQ(0u, d.GetNumberOfFiles());
    EXPECT_STREQ("", d.GetPath());
    EXPECT_EQ(nullptr, d.GetFile(0));
  }
  EXPECT_EQ(0u,
            plsys::Directory::GetNumberOfFilesInDirectory(missing.c_str()));
  EXPECT_EQ(0u, plsys::Directory::GetNumberOfFilesInDirectory(nullptr));
}

// The kinds come from the listing; a file system that gives none leaves
// them unknown, which callers look up themselves.
TEST_F(DirectoryTest, KindsOfEntries)
{
  this->Touch("file");
  std::string sub = this->Root + "/empty";
  ASSERT_EQ(0, mkdir(sub.c_str(), 0755));
  std::string link = this->Root + "/link";
  ASSERT_EQ(0, symlink(sub.c_str(), link.c_str()));
  // Noted by hand, as Touch did not make it; unlink removes the link and leaves its target.
  this->Created.push_back(link);
  plsys::Directory d;
  ASSERT_TRUE(d.Load(this->Root.c_str()));
  for (unsigned long i = 0; i < d.GetNumberOfFiles(); ++i) {
    std::string name = d.GetFile(i);
    plsys::Directory::Kind kind = d.GetFileKind(i);
    if (kind == plsys::Directory::KindUnknown) {
      continue;
    }
    // The link leads to a directory, so KindSymlink shows that links are not followed. Besides
    // "empty", the entries "." and ".." count as directories.
    plsys::Directory::Kind want = name == "link"
      ? plsys::Directory::KindSymlink
      : name == "file" ? plsys::Directory::KindOther
                       : plsys::Directory::KindDirectory;
    EXPECT_EQ(want, kind) << name;
  }
  EXPECT_EQ(plsys::Directory::KindUnknown,
            d.GetFileKind(d.GetNumberOfFiles()));
  d.Clear();
  EXPECT_EQ(plsys::Directory::KindUnknown, d.GetFileKind(0));
}

TEST_F(DirectoryTest, ClearEmptiesPathAndList)
{
  plsys::Directory d;
  ASSERT_TRUE(d.Load(this->Root.c_str()));
  d.Clear();
  EXPECT_EQ(0u, d.GetNumberOfFiles());
  EXPECT_STREQ("", d.GetPath());
}

} // namespace
