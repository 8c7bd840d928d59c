// Source groups of a directory and the choice of a source's group.
#include "MakefileTestCommand.h"

#include "Model/plSourceGroup.h"

namespace {

// Checks which source group a file name falls into, for the default groups and for those a project
// adds. GroupOf asks the makefile for the group of a path and returns its full name, with nested
// levels joined by backslashes. The tests build up groups step by step, so later checks rely on
// the groups and expressions set before them. The last test works on group objects alone and shows
// that a copy shares nothing with its original.
class SourceGroupTest : public MakefileTest
{
protected:
  std::string GroupOf(const char* path)
  {
    plSourceGroup* sg =
      this->MF->FindSourceGroup(path, this->MF->GetSourceGroups());
    return sg ? sg->GetFullName() : "<none>";
  }
};

TEST_F(SourceGroupTest, DefaultGroups)
{
  std::vector<plSourceGroup> const& groups = this->MF->GetSourceGroups();
  ASSERT_EQ(groups.size(), 5u);
  const char* names[] = { "", "Source Files", "Header Files", "Plimo Rules",
                          "Resources" };
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(groups[i].GetName(), names[i]);
  }
  // Names that fit no other expression, such as foo.txt, land in the unnamed first group.
  const char* cases[][2] = {
    { "/a/foo.cxx", "Source Files" }, { "foo.hxx", "Header Files" },
    { "b/foo.rule", "Plimo Rules" },  { "Info.plist", "Resources" },
    { "foo.txt", "" },                { "foo.F90", "" },
  };
  for (auto const& c : cases) {
    EXPECT_EQ(this->GroupOf(c[0]), c[1]) << c[0];
  }
  std::vector<plSourceGroup> none;
  EXPECT_EQ(this->MF->FindSourceGroup("x.c", none), nullptr);
}

TEST_F(SourceGroupTest, ProjectGroups)
{
  this->MF->AddSourceGroup("Mine", "\\.c$");
  // Both "Mine" and "Source Files" match x.c; the group added later wins.
  EXPECT_EQ(this->GroupOf("x.c"), "Mine");
  EXPECT_EQ(this->GroupOf("x.cxx"), "Source Files");

  // An explicit file wins over any expression of a later group.
  this->MF->GetSourceGroup({ "Header Files" })->AddGroupFile("special.c");
  this->MF->AddSourceGroup("Later", "special");
  EXPECT_EQ(this->GroupOf("special.c"), "Header Files");

  // A path of groups: the missing levels are made.
  this->MF->AddSourceGroup({ "A" }, "^$");
  this->MF->AddSourceGroup({ "A", "B", "C" }, "\\.cc$");
  plSourceGroup* c = this->MF->GetSourceGroup({ "A", "B", "C" });
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->GetFullName(), "A\\B\\C");
  plSourceGroup* b = this->MF->GetSourceGroup({ "A", "B" });
  EXPECT_STREQ(b->GetFullName(), "A\\B");
  // B was made on the way to C. It does not match x.cc but does match the empty string, so it
  // takes no ordinary file name away from C.
  EXPECT_FALSE(b->MatchesRegex("x.cc"));
  EXPECT_TRUE(b->MatchesRegex(""));
  EXPECT_EQ(this->GroupOf("x.cc"), "A\\B\\C");
  // A lookup makes no missing levels, and C is found only through its parents, not at the top.
  EXPECT_EQ(this->MF->GetSourceGroup({ "A", "X", "C" }), nullptr);
  EXPECT_EQ(this->MF->GetSourceGroup({ "C" }), nullptr);

  // An existing path keeps its expression unless a new one is given.
  this->MF->AddSourceGroup({ "A", "B", "C" }, nullptr);
  EXPECT_TRUE(c->MatchesRegex("y.cc"));
  this->MF->AddSourceGroup({ "A", "B", "C" }, "\\.hh$");
  EXPECT_FALSE(c->MatchesRegex("y.cc"));
  EXPECT_TRUE(c->MatchesRegex("y.hh"));

  // Within a tree the matching parent wins over its children.
  b->SetGroupRegex("\\.hh$");
  EXPECT_EQ(this->GroupOf("y.hh"), "A\\B");
  this->MF->AddSourceGroup(nullptr, "x");
  // Five default groups plus Mine, Later and A. B and C are children of A and do not count, and
  // the null name above added nothing.
  EXPECT_EQ(this->MF->GetSourceGroups().size(), 8u);
}

TEST_F(SourceGroupTest, GroupsAreCopiedDeeply)
{
  plSourceGroup top("top", nullptr);
  top.AddChild(plSourceGroup("kid", "\\.k$", "top"));
  plSourceGroup copy(top);
  copy.lookupChild("kid")->SetGroupRegex("\\.z$");
  EXPECT_TRUE(top.lookupChild("kid")->MatchesRegex("a.k"));
  // The result must be the child owned by the copy, so the pointers are compared and not just the
  // names.
  EXPECT_EQ(copy.MatchChildrenRegex("a.z"), copy.lookupChild("kid"));
  EXPECT_EQ(top.MatchChildrenRegex("a.z"), nullptr);
  EXPECT_EQ(top.lookupChild("none"), nullptr);
  copy.AddGroupFile("f");
  copy.AddGroupFile("f");
  EXPECT_TRUE(copy.MatchesFiles("f"));
  // The search begins with the group itself, so a file listed there returns the group and not a
  // child.
  EXPECT_EQ(copy.MatchChildrenFiles("f"), &copy);
  EXPECT_EQ(top.GetGroupChildren().size(), 1u);
  EXPECT_EQ(top.GetSourceFiles().size(), 0u);
}

} // namespace
