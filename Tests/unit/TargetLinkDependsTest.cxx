// Link requests, the <target>_LIB_DEPENDS records and the old-style
// analysis of transitive link dependencies.
#include "MakefileTestCommand.h"

#include "Model/plTarget.h"

namespace {

// Records link requests on targets and runs the analysis that completes a link line from
// <target>_LIB_DEPENDS variables. Analyze plants such records as plain definitions, links a new
// executable to the given names, runs the analysis and prints the working list as one string. The
// other tests look at how the records are written and at the original list, which keeps the
// requests as they were made.
class TargetLinkDependsTest : public MakefileTest
{
protected:
  // The working link list after the analysis: names, "(d)" after debug
  // and "(o)" after optimized entries, joined by blanks.
  std::string Analyze(std::vector<std::string> const& links,
                      std::vector<std::pair<const char*, const char*>> const&
                        records)
  {
    for (auto const& r : records) {
      this->MF->AddDefinition(r.first, r.second);
    }
    // A new executable for each call, so the links of an earlier row are not in the list.
    plTarget* t = this->MF->AddExecutable(
      ("t" + std::to_string(this->Count++)).c_str(), {});
    for (std::string const& l : links) {
      // Each request is GENERAL, so a "(d)" or "(o)" in the result can come only from a record.
      t->AddLinkLibrary(*this->MF, t->GetName(), l.c_str(),
                        plTarget::GENERAL);
    }
    // The analysis extends the working list that the loop below reads, so it has to run first.
    t->AnalyzeLibDependencies(*this->MF);
    std::string line;
    for (plTarget::LibraryID const& lib : t->GetLinkLibraries()) {
      // A blank follows each earlier entry, even if the next name is empty. Such an entry
      // therefore shows as two blanks in a row.
      line += line.empty() ? "" : " ";
      line += lib.first;
      line += lib.second == plTarget::DEBUG
        ? "(d)"
        : lib.second == plTarget::OPTIMIZED ? "(o)" : "";
    }
    // The records are removed again because the rows of a table reuse names such as a_LIB_DEPENDS
    // with other contents.
    for (auto const& r : records) {
      this->MF->RemoveDefinition(r.first);
    }
    return line;
  }
  int Count = 0;
};

TEST_F(TargetLinkDependsTest, Records)
{
  std::vector<std::string> none;
  this->MF->AddLibrary("t", plTarget::STATIC_LIBRARY, none);
  plTarget* t = this->MF->FindTarget("t");
  t->AddLinkLibrary(*this->MF, "t", "a", plTarget::GENERAL);
  t->AddLinkLibrary(*this->MF, "t", "b", plTarget::DEBUG);
  t->AddLinkLibrary(*this->MF, "t", "c", plTarget::OPTIMIZED);
  // A library linked to itself is ignored: it appears neither in the record nor among the three
  // original libraries.
  t->AddLinkLibrary(*this->MF, "t", "t", plTarget::GENERAL);
  EXPECT_STREQ(this->MF->GetDefinition("t_LIB_DEPENDS"),
               "general;a;debug;b;optimized;c;");
  // The record is also a cache entry, of type STATIC.
  plCacheManager::CacheIterator it =
    this->Plimo->GetCacheManager()->GetCacheIterator("t_LIB_DEPENDS");
  ASSERT_FALSE(it.IsAtEnd());
  EXPECT_EQ(it.GetType(), plCacheManager::STATIC);
  EXPECT_EQ(t->GetOriginalLinkLibraries().size(), 3u);

  // Creating the library again starts the record afresh.
  this->MF->SetPolicy(plPolicies::PLP0002, plPolicies::OLD);
  // PLP0002 is set to OLD above so that the name t can be used a second time.
  this->MF->AddLibrary("t", plTarget::STATIC_LIBRARY, none);
  EXPECT_STREQ(this->MF->GetDefinition("t_LIB_DEPENDS"), "");

  plTarget* exe = this->MF->AddExecutable("exe", none);
  exe->AddLinkLibrary(*this->MF, "exe", "a", plTarget::GENERAL);
  // Only libraries keep a record; an executable links without one.
  EXPECT_EQ(this->MF->GetDefinition("exe_LIB_DEPENDS"), nullptr);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  // A stale record of a target that is no library is reported.
  this->MF->AddCacheDefinition("exe_LIB_DEPENDS", "general;x;", "",
                               plCacheManager::STATIC);
  exe->ClearDependencyInformation(*this->MF, "exe");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: Target exe has dependency information when it "
            "shouldn't.\nYour cache is probably stale. Please remove the "
            "entry\n  exe_LIB_DEPENDS\nfrom the cache.");
}

// A dependency is appended unless it already stands after the library that needs it. With a
// needing b, "a b" is complete, but "b a" becomes "b a b". For a, then b, then c, the list "a c"
// grows to "a c b c", since the first c stands before b. A cycle between a and b ends after "a b
// a".
TEST_F(TargetLinkDependsTest, MissingDependenciesAreAppended)
{
  struct Case
  {
    std::vector<std::string> Links;
    std::vector<std::pair<const char*, const char*>> Records;
    const char* Result;
  };
  // A record is a list of names, each ended by a semicolon and optionally preceded by its type. In
  // "foo;bar" the last name has no semicolon and is not read; the empty item in "foo;;bar;" is
  // skipped. A type holds for the next name only, so "debug;c;b;" gives a debug c and a general b,
  // and of two types in a row the last one counts. The library's own name in its record is passed
  // over.
  const Case cases[] = {
    { { "a" }, { { "a_LIB_DEPENDS", "general;b;general;c;general;b;" } },
      "a b c b" },
    { { "a", "b" }, { { "a_LIB_DEPENDS", "b;" } }, "a b" },
    { { "b", "a" }, { { "a_LIB_DEPENDS", "b;" } }, "b a b" },
    { { "a" },
      { { "a_LIB_DEPENDS", "general;b;" }, { "b_LIB_DEPENDS", "general;a;" } },
      "a b a" },
    { { "a" }, { { "a_LIB_DEPENDS", "foo;bar" } }, "a foo" },
    { { "a" }, { { "a_LIB_DEPENDS", "foo;;bar;" } }, "a foo bar" },
    { { "a" }, { { "a_LIB_DEPENDS", "debug;optimized;x;" } }, "a x(o)" },
    { { "a" }, { { "a_LIB_DEPENDS", "a;debug;b;" } }, "a b(d)" },
    { { "a" },
      { { "a_LIB_DEPENDS", "debug;c;b;" }, { "b_LIB_DEPENDS", "c;" } },
      "a c(d) b c" },
    { { "a", "c" }, { { "a_LIB_DEPENDS", "b;" }, { "b_LIB_DEPENDS", "c;" } },
      "a c b c" },
    { { "x" }, {}, "x" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Analyze(c.Links, c.Records), c.Result)
      << c.Records.size() << " " << c.Result;
  }
}

TEST_F(TargetLinkDependsTest, NamesAreExpandedFirst)
{
  this->MF->AddDefinition("LIBNAME", "a");
  // The record of a is found only because ${LIBNAME} is expanded before the analysis. ${EMPTY} is
  // not defined and expands to an empty name that stays in the list, hence the two blanks in the
  // result.
  EXPECT_EQ(this->Analyze({ "${LIBNAME}", "${EMPTY}" },
                          { { "a_LIB_DEPENDS", "m;" } }),
            "a  m");
}

TEST_F(TargetLinkDependsTest, MergingDirectoryLibraries)
{
  plTarget* t = this->MF->AddExecutable("t", {});
  plTarget::LinkLibraryVectorType dir{ { "a", plTarget::GENERAL } };
  t->MergeLinkLibraries(*this->MF, "t", dir);
  dir.push_back({ "b", plTarget::GENERAL });
  dir.push_back({ "c", plTarget::DEBUG });
  // The directory list has grown from one entry to three. The entry a, merged by the first call,
  // is not added again, so the target's list ends up equal to dir.
  t->MergeLinkLibraries(*this->MF, "t", dir);
  EXPECT_EQ(t->GetOriginalLinkLibraries(), dir);

  t->AddLinkDirectory("/x");
  t->AddLinkDirectory("/y");
  // A repeated directory is dropped and the first position is kept.
  t->AddLinkDirectory("/x");
  EXPECT_EQ(t->GetLinkDirectories(), (std::vector<std::string>{ "/x", "/y" }));
}

TEST_F(TargetLinkDependsTest, FrameworkDirectories)
{
  plTarget* t = this->MF->AddExecutable("t", {});
  // A full path to a .framework contributes its parent directory. The two frameworks share one,
  // which is listed once, and the plain library m adds none.
  t->AddLinkLibrary(*this->MF, "t", "/Library/Frameworks/Foo.framework",
                    plTarget::GENERAL);
  t->AddLinkLibrary(*this->MF, "t", "/Library/Frameworks/Bar.framework",
                    plTarget::GENERAL);
  t->AddLinkLibrary(*this->MF, "t", "m", plTarget::GENERAL);
  EXPECT_EQ(t->GetFrameworks(),
            std::vector<std::string>{ "/Library/Frameworks" });
}

} // namespace
