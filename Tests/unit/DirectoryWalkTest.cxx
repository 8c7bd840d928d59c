#include "ostra/DirectoryWalk.h"
#include "ostra/SystemTools.h"
#include "ostra/TreeRemoval.h"

#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

using plsys::DirectoryWalk;

// Makes name/d/d/... levels deep below dir, with a file "f" on each level.
void MakeChain(std::string const& dir, int levels)
{
  std::string path = dir;
  for (int i = 0; i < levels; ++i) {
    sttest::WriteFile(path + "/f", "");
    path += "/d";
    ASSERT_EQ(0, mkdir(path.c_str(), 0755));
  }
}

int OpenDescriptors()
{
  int count = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) {
      ++count;
    }
    closedir(d);
  }
  return count;
}

std::string Below(std::string path, int levels)
{
  for (int i = 0; i < levels; ++i) {
    path += "/d";
  }
  return path;
}

// Deep below a deep link the walk keeps a few directories open, gets back
// up through ".." and, above the link, down from the root by the names,
// and finds every level.
TEST(DirectoryWalk, DeepTreeThroughLink)
{
  sttest::TempDir tmp;
  ASSERT_EQ(0, mkdir((tmp / "target").c_str(), 0755));
  MakeChain(tmp / "target", 200);
  ASSERT_EQ(0, mkdir((tmp / "root").c_str(), 0755));
  MakeChain(tmp / "root", 60);
  ASSERT_EQ(0, symlink((tmp / "target").c_str(),
                       (Below(tmp / "root", 60) + "/link").c_str()));
  int before = OpenDescriptors();
  DirectoryWalk walk;
  ASSERT_TRUE(walk.Open(tmp / "root", false));
  int files = 0;
  int most = 0;
  for (DirectoryWalk::Step s; (s = walk.Next()) != DirectoryWalk::End;) {
    ASSERT_NE(DirectoryWalk::Failed, s) << walk.GetPath();
    if (s == DirectoryWalk::Entry && walk.IsDirectory()) {
      ASSERT_FALSE(walk.LeadsBack());
      ASSERT_TRUE(walk.Enter(true)) << walk.GetPath();
      int open = OpenDescriptors() - before;
      most = open > most ? open : most;
    } else if (s == DirectoryWalk::Entry) {
      ++files;
      EXPECT_EQ(walk.GetName(), "f");
    }
  }
  EXPECT_EQ(260, files);
  EXPECT_LE(most, 40);
  EXPECT_EQ(before, OpenDescriptors());
}

// A directory the walk cannot get back into (below a link, the way to it
// by names was renamed meanwhile) fails with its path; the walk goes on
// in its parent and ends.
TEST(DirectoryWalk, CannotGetBack)
{
  sttest::TempDir tmp;
  MakeChain(tmp.Path, 60);
  std::string bottom = Below(tmp.Path, 60);
  ASSERT_EQ(0, mkdir((tmp / "elsewhere").c_str(), 0755));
  MakeChain(tmp / "elsewhere", 60);
  ASSERT_EQ(0, symlink((tmp / "elsewhere").c_str(), (bottom + "/l").c_str()));

  DirectoryWalk walk;
  ASSERT_TRUE(walk.Open(tmp.Path, false));
  bool renamed = false;
  int failures = 0;
  std::string failedPath;
  for (DirectoryWalk::Step s; (s = walk.Next()) != DirectoryWalk::End;) {
    if (s == DirectoryWalk::Failed) {
      ++failures;
      failedPath = failedPath.empty() ? walk.GetPath() : failedPath;
      EXPECT_EQ(ENOENT, errno);
    } else if (s == DirectoryWalk::Entry && walk.IsDirectory() &&
               walk.GetName() != "elsewhere") {
      ASSERT_TRUE(walk.Enter(true));
    }
    // Deepest below the link: move a closed directory on the way back.
    if (!renamed && walk.GetPath().size() > bottom.size() + 100) {
      ASSERT_EQ(0, rename((tmp / "d/d").c_str(), (tmp / "d/e").c_str()));
      renamed = true;
    }
  }
  EXPECT_TRUE(renamed);
  // Each directory from the bottom up to the renamed one.
  EXPECT_EQ(59, failures);
  EXPECT_EQ(bottom, failedPath);
}

// A folder swapped for a link between its listing and the descent is not
// entered through the link.
TEST(DirectoryWalk, FolderSwappedForLink)
{
  sttest::TempDir tmp;
  ASSERT_EQ(0, mkdir((tmp / "tree").c_str(), 0755));
  ASSERT_EQ(0, mkdir((tmp / "tree/sub").c_str(), 0755));
  ASSERT_EQ(0, mkdir((tmp / "outside").c_str(), 0755));
  DirectoryWalk walk;
  ASSERT_TRUE(walk.Open(tmp / "tree", false));
  ASSERT_EQ(DirectoryWalk::Entry, walk.Next());
  ASSERT_EQ(plsys::Directory::KindDirectory, walk.GetKind());
  ASSERT_EQ(0, rename((tmp / "tree/sub").c_str(), (tmp / "sub").c_str()));
  ASSERT_EQ(0, symlink("../outside", (tmp / "tree/sub").c_str()));
  EXPECT_FALSE(walk.Enter(false));
  EXPECT_TRUE(errno == ENOTDIR || errno == ELOOP) << errno;
  EXPECT_EQ(0u, walk.GetDepth());
  EXPECT_EQ(DirectoryWalk::End, walk.Next());
}

TEST(DirectoryWalk, RemoveDeepTree)
{
  sttest::TempDir tmp;
  ASSERT_EQ(0, mkdir((tmp / "tree").c_str(), 0755));
  MakeChain(tmp / "tree", 300);
  ASSERT_EQ(0, mkdir((tmp / "kept").c_str(), 0755));
  sttest::WriteFile(tmp / "kept/file", "k");
  ASSERT_EQ(0, symlink("../kept", (tmp / "tree/d/link").c_str()));
  ASSERT_EQ(0, symlink("kept", (tmp / "alias").c_str()));

  // A link given as the tree goes itself, never what it leads to.
  plsys::TreeRemoval::Failure failed;
  EXPECT_TRUE(plsys::TreeRemoval::Remove((tmp / "alias").c_str(), failed));
  EXPECT_FALSE(plsys::SystemTools::FileIsSymlink((tmp / "alias").c_str()));
  EXPECT_TRUE(plsys::TreeRemoval::Remove((tmp / "tree").c_str(), failed))
    << failed.Path << ": " << failed.Reason();
  EXPECT_FALSE(plsys::SystemTools::FileExists((tmp / "tree").c_str()));
  EXPECT_TRUE(plsys::SystemTools::FileExists((tmp / "kept/file").c_str()));
}

} // namespace
