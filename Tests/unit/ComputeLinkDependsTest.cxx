/*
 * Checks the order and repetition of link items that plComputeLinkDepends works out for a target.
 * A test writes a small project, configures it, and then runs the analysis on one target; the
 * resulting entries are flattened into a blank-separated string for comparison. Two tests also
 * switch on the debug mode and compare the trace written to stderr. Configuration has to succeed
 * before a target can be looked up, so the helpers keep that order.
 */
#include "Generators/plComputeLinkDepends.h"

#include "LinkProjectTest.h"

#include <string>
#include <vector>

namespace {

class ComputeLinkDependsTest : public LinkProjectTest
{
protected:
  // Configures the tree and returns the final entries of target's link
  // analysis, blank-separated; a shared dependency carries a "*".
  std::string Entries(std::string const& lists, const char* config = nullptr,
                      const char* target = "main")
  {
    // With NONE no language is enabled, so configuring needs no compiler.
    this->Write("PlimoLists.txt", "project(P NONE)\n" + lists);
    EXPECT_EQ(this->Configure(), 0) << this->Errors();
    return this->Analyze(target, config);
  }

  std::string Analyze(const char* target, const char* config)
  {
    // A missing target yields a text that matches no expected result, so the test fails with a
    // readable difference instead of dereferencing null.
    plTarget* t = this->Target(target);
    if (!t) {
      return "no target";
    }
    plComputeLinkDepends cld(t, config);
    std::string out;
    for (plComputeLinkDepends::LinkEntry const& e : cld.Compute()) {
      if (!out.empty()) {
        out += " ";
      }
      out += e.Item;
      if (e.IsSharedDep) {
        out += "*";
      }
    }
    return out;
  }
};

// Static libraries A, B, C and T; X and Y plain names.
const char* kStatic = "add_library(A STATIC a.c)\n"
                      "add_library(B STATIC b.c)\n"
                      "add_library(C STATIC c.c)\n"
                      "add_library(T STATIC t.c)\n"
                      "add_executable(main main.c)\n";

// Static libraries must be followed by what they need, so an item may have to appear again later
// on the line. The rows show when an item is repeated, how often a cycle is written out, and that
// the order of the direct items is preserved.
TEST_F(ComputeLinkDependsTest, Orders)
{
  struct Case
  {
    const char* Lists;
    const char* Result;
    // Rows that leave this out analyse main; the last row names T to look at a library's own
    // dependencies.
    const char* Target = "main";
  };
  // In the first row A needs C, so C goes after the direct items: "A B C". When A and B need each
  // other, the pair is written twice, "A B A B", and a LINK_INTERFACE_MULTIPLICITY of 3 makes it
  // three times. With main linking X Y T and T needing X and Y, the direct order alone would leave
  // them ahead of T, so they are repeated behind it: "X Y T X Y".
  std::vector<Case> cases = {
    { "target_link_libraries(A C)\n"
      "target_link_libraries(main A B)\n",
      "A B C" },
    { "target_link_libraries(A B)\n"
      "target_link_libraries(B A)\n"
      "target_link_libraries(main A)\n",
      "A B A B" },
    { "target_link_libraries(A B)\n"
      "target_link_libraries(B A)\n"
      "set_target_properties(A PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)\n"
      "target_link_libraries(main A)\n",
      "A B A B A B" },
    // The cycle starts with the direct item, then follows entry order.
    { "target_link_libraries(A B)\n"
      "target_link_libraries(B C)\n"
      "target_link_libraries(C A)\n"
      "target_link_libraries(main B)\n",
      "B C A B C A" },
    // C is repeated after B; the direct order stays.
    { "target_link_libraries(A C)\n"
      "target_link_libraries(B C)\n"
      "target_link_libraries(main A C B)\n",
      "A C B C" },
    { "target_link_libraries(T X Y)\n"
      "target_link_libraries(main X Y T)\n",
      "X Y T X Y" },
    // No constraint between X and Y: the earlier entry comes first.
    { "target_link_libraries(T Y X)\n"
      "target_link_libraries(main X Y T)\n",
      "X Y T X Y" },
    // Inference makes X and Y a cycle.
    { "target_link_libraries(main X Y X)\n", "X Y X Y" },
    { "set(X_LIB_DEPENDS Y)\n"
      "target_link_libraries(main Y X)\n",
      "Y X Y" },
    { "", "" },
    { "target_link_libraries(main X X)\n", "X X" },
    // Flags take no part in inference.
    { "target_link_libraries(main X -pthread Y X)\n", "X -pthread Y X Y" },
    // T's own name in an interface is skipped.
    { "target_link_libraries(A T C)\n"
      "target_link_libraries(T A)\n",
      "A C", "T" },
  };
  for (Case const& c : cases) {
    // The framework has already called SetUp() for the first row and will call TearDown() after
    // the last, so tearing down first keeps the calls paired. It gives a row a fresh project, free
    // of the targets and variables of the row before.
    this->TearDown();
    this->SetUp();
    EXPECT_EQ(c.Result,
              this->Entries(std::string(kStatic) + c.Lists, nullptr, c.Target))
      << c.Lists;
  }
}

TEST_F(ComputeLinkDependsTest, LibDependsKeywordsAndLinkTypes)
{
  struct Case
  {
    const char* Config;
    const char* Result;
  };
  // A keyword applies to the one library after it. In v, libd is for debug, libo for optimized and
  // libg for both. The trailing "debug" in k has no library to act on and has no effect. In z the
  // second keyword replaces the first, so libz counts as optimized. For w the type comes from
  // libx_LINK_TYPE instead, which makes libx a debug library.
  const char* lists = "set(v_LIB_DEPENDS debug libd optimized libo libg)\n"
                      "set(w_LIB_DEPENDS libx)\n"
                      "set(libx_LINK_TYPE debug)\n"
                      "set(k_LIB_DEPENDS libk1 debug)\n"
                      "set(z_LIB_DEPENDS debug optimized libz)\n"
                      "add_executable(main main.c)\n"
                      "target_link_libraries(main v w k z)\n";
  std::vector<Case> cases = {
    { "Debug", "v w k z libd libg libx libk1" },
    { "Release", "v w k z libo libg libk1 libz" },
    // Without a configuration the link type is optimized.
    { nullptr, "v w k z libo libg libk1 libz" },
  };
  // The project is configured once and main is then analysed under three configurations; the
  // configuration name matters to the analysis only.
  this->Write("PlimoLists.txt", std::string("project(P NONE)\n") + lists);
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  for (Case const& c : cases) {
    EXPECT_EQ(c.Result, this->Analyze("main", c.Config))
      << (c.Config ? c.Config : "none");
  }
}

// The empty LINK_INTERFACE_LIBRARIES hides d and n from whoever links s1 or s2, so they can be
// reached only as run-time dependencies. main also links n directly, and therefore d alone gets
// the star.
TEST_F(ComputeLinkDependsTest, SharedDependencies)
{
  // s1 and s2 show no link items but need d at run time; d is met first
  // as a shared dependency.  n is a normal item before it is a shared
  // dependency and keeps that.
  EXPECT_EQ("s1 s2 n d*",
            this->Entries("add_library(d SHARED d.c)\n"
                          "add_library(n SHARED n.c)\n"
                          "add_library(s1 SHARED s1.c)\n"
                          "add_library(s2 SHARED s2.c)\n"
                          "add_executable(main main.c)\n"
                          "target_link_libraries(s1 d n)\n"
                          "target_link_libraries(s2 d)\n"
                          "set_target_properties(s1 s2 PROPERTIES"
                          " LINK_INTERFACE_LIBRARIES \"\")\n"
                          "target_link_libraries(main s1 s2 n)\n"));
}

TEST_F(ComputeLinkDependsTest, CyclicSharedDependenciesOfImportedTargets)
{
  // The empty link interfaces leave only the dependent-library lists to follow, and these point at
  // each other. The walk must therefore stop at entries it has already seen.
  this->Write("PlimoLists.txt",
              "project(P NONE)\n"
              "add_library(i1 SHARED IMPORTED)\n"
              "add_library(i2 SHARED IMPORTED)\n"
              "set_target_properties(i1 PROPERTIES"
              " IMPORTED_LOCATION /opt/lib/libi1.so"
              " IMPORTED_LINK_INTERFACE_LIBRARIES \"\""
              " IMPORTED_LINK_DEPENDENT_LIBRARIES i2)\n"
              "set_target_properties(i2 PROPERTIES"
              " IMPORTED_LOCATION /opt/lib/libi2.so"
              " IMPORTED_LINK_INTERFACE_LIBRARIES \"\""
              " IMPORTED_LINK_DEPENDENT_LIBRARIES i1)\n"
              "add_executable(main main.c)\n"
              "set(PLIMO_LINK_DEPENDS_DEBUG_MODE 1)\n"
              "target_link_libraries(main i1)\n");
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  // Capturing starts after configuring, so that only the analysis trace is compared. The capture
  // lasts until GetCapturedStderr() is called, which also returns the text.
  testing::internal::CaptureStderr();
  // Each entry has one edge to the other: repeated visits add edges that
  // the cleaning removes.  The two form a cycle, linked twice.
  EXPECT_EQ("i1 i2* i1 i2*", this->Analyze("main", nullptr));
  // A null configuration shows up in the trace as "noconfig". One "must follow" line per item
  // proves that duplicate edges are gone.
  EXPECT_EQ("------------------------------------------------------------"
            "------------------\n"
            "Link dependency analysis for target main, config noconfig\n"
            "item 0 is [i1]\n"
            "  item 1 must follow it\n"
            "item 1 is [i2]\n"
            "  item 0 must follow it\n"
            "\n"
            "The strongly connected components are:\n"
            "Component (0):\n"
            "  item 0 [i1]\n"
            "  item 1 [i2]\n"
            "  topo order index 0\n"
            "\n"
            "target [main] links to:\n"
            "  target [i1]\n"
            "  target [i2]\n"
            "  target [i1]\n"
            "  target [i2]\n"
            "\n",
            testing::internal::GetCapturedStderr());
}

// X stands alone while A and B need each other, so the trace shows a component of one item and a
// component of two.
TEST_F(ComputeLinkDependsTest, DebugTrace)
{
  this->Write("PlimoLists.txt",
              std::string("project(P NONE)\n") + kStatic +
                "set(PLIMO_LINK_DEPENDS_DEBUG_MODE 1)\n"
                "target_link_libraries(A B)\n"
                "target_link_libraries(B A)\n"
                "target_link_libraries(main X A)\n");
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  testing::internal::CaptureStderr();
  // Component 0 is X and is written once. Component 1 holds A and B, which form a cycle and are
  // written twice, giving five items from three entries.
  EXPECT_EQ("X A B A B", this->Analyze("main", "Debug"));
  // Item numbers follow the order in which the analysis meets the names: X and A from main, then B
  // through A. The edges between A and B appear in both directions, which is what puts them in one
  // component.
  EXPECT_EQ("------------------------------------------------------------"
            "------------------\n"
            "Link dependency analysis for target main, config Debug\n"
            "item 0 is [X]\n"
            "item 1 is [A]\n"
            "  item 2 must follow it\n"
            "item 2 is [B]\n"
            "  item 1 must follow it\n"
            "\n"
            "The strongly connected components are:\n"
            "Component (0):\n"
            "  item 0 [X]\n"
            "  topo order index 0\n"
            "Component (1):\n"
            "  item 1 [A]\n"
            "  item 2 [B]\n"
            "  topo order index 1\n"
            "\n"
            "target [main] links to:\n"
            "  item [X]\n"
            "  target [A]\n"
            "  target [B]\n"
            "  target [A]\n"
            "  target [B]\n"
            "\n",
            testing::internal::GetCapturedStderr());
}

} // namespace
