/*
 * Writes small projects to disk, configures them, runs plComputeTargetDepends on the result and
 * compares the final graph with text. Depends does this in one call; Analyze is the second half
 * alone, for tests that change targets between configuring and analysing. In the expectations
 * "util" stands for strong edges, from add_dependencies or AddUtility, and "link" for weak ones,
 * from target_link_libraries or from chaining a component. Weak edges inside a cycle of static
 * libraries may be dropped, strong ones may not. A forbidden cycle gives an empty result plus an
 * error message.
 */
#include "Generators/plComputeTargetDepends.h"

#include "Generators/plTargetDepend.h"
#include "LinkProjectTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ComputeTargetDependsTest : public LinkProjectTest
{
protected:
  // Configures the tree, runs the analysis and describes every target's
  // final direct dependencies, one line per target, dependencies by name:
  // "a: b(link) c(util,link)".  Empty after a failed analysis.
  std::string Depends(std::string const& lists)
  {
    this->Write("PlimoLists.txt", "project(P NONE)\n" + lists);
    // An ASSERT_ macro cannot be used in a function that returns a value, so a failed configure is
    // recorded here and the analysis still runs.
    EXPECT_EQ(this->Configure(), 0) << this->Errors();
    return this->Analyze();
  }

  // Needs a configured tree. Targets keep the order of GetTargets, which the expectations show to
  // be by name and not by declaration: in EdgesFromNamesAndKinds a_exe is declared last and
  // printed second.
  std::string Analyze()
  {
    plComputeTargetDepends ctd(this->GlobalGenerator());
    // A tree without targets would give an empty string too, so a test that expects failure has to
    // look at the errors as well.
    if (!ctd.Compute()) {
      return std::string();
    }
    std::string out;
    for (plTarget* t : ctd.GetTargets()) {
      plTargetDependSet deps;
      ctd.GetTargetDirectDepends(t, deps);
      std::vector<std::string> names;
      for (plTargetDepend const& d : deps) {
        std::string kind;
        if (d.IsUtil()) {
          kind = "util";
        }
        // The flags are independent, so one entry can read "util,link", with "util" first whatever
        // order the edges were added in.
        if (d.IsLink()) {
          kind += kind.empty() ? "link" : ",link";
        }
        names.push_back(std::string(d->GetName()) + "(" + kind + ")");
      }
      // Sorting frees the expected text from the iteration order of the set.
      std::sort(names.begin(), names.end());
      out += t->GetName();
      out += ":";
      for (std::string const& n : names) {
        out += " " + n;
      }
      out += "\n";
    }
    return out;
  }
};

// main links libb but waits on liba, because an edge into a component is led to its head. From
// there liba -> libb covers both libraries; an edge to the tail libb would let main link before
// liba is built.
TEST_F(ComputeTargetDependsTest, MutualStaticLibrariesFormAChain)
{
  // liba (0) and libb (1) link each other: the walk starts at libb, which
  // becomes the tail; liba is the head, and main waits on liba only.
  EXPECT_EQ("liba: libb(link)\n"
            "libb:\n"
            "main: liba(link)\n",
            this->Depends("add_library(liba STATIC a.c)\n"
                          "add_library(libb STATIC b.c)\n"
                          "add_executable(main main.c)\n"
                          "target_link_libraries(liba libb)\n"
                          "target_link_libraries(libb liba)\n"
                          "target_link_libraries(main libb)\n"));
}

// Two strong paths lead from d_x to a_w, one through c_y and one through b_z. Meeting a_w the
// second time must not count as a strong cycle: the way back to d_x is the weak edge, which can be
// dropped.
TEST_F(ComputeTargetDependsTest, StrongEdgesMeetingAgainAreNoCycle)
{
  // w=0, z=1, y=2, x=3: strong x->y (through an imported target), x->z,
  // y->w, z->w and weak w->x.
  this->Write("PlimoLists.txt",
              "project(P NONE)\n"
              "set_property(GLOBAL PROPERTY GLOBAL_DEPENDS_DEBUG_MODE 1)\n"
              "add_library(a_w STATIC w.c)\n"
              "add_library(b_z STATIC z.c)\n"
              "add_library(c_y STATIC y.c)\n"
              "add_library(d_x STATIC x.c)\n"
              "add_library(i_y STATIC IMPORTED)\n"
              "target_link_libraries(d_x i_y)\n"
              "add_dependencies(d_x b_z)\n"
              "add_dependencies(c_y a_w)\n"
              "add_dependencies(b_z a_w)\n"
              "target_link_libraries(a_w d_x)\n");
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  // The imported i_y gets no line of its own in the result. Its utility c_y passes to d_x instead,
  // which makes the edge d_x -> c_y strong although the project reaches i_y by a link.
  this->Directory()->FindTargetToUse("i_y")->AddUtility("c_y");
  // Capturing starts after Configure, so the trace holds just what the analysis prints.
  testing::internal::CaptureStderr();
  std::string deps = this->Analyze();
  std::string trace = testing::internal::GetCapturedStderr();
  // The component is chained as a_w, c_y, b_z, d_x, with a weak edge from each target to the one
  // before it. So b_z gains c_y(link), which the project never asked for, and c_y has
  // a_w(util,link) from its own strong edge plus the chain edge. a_w starts the chain and loses
  // its edge to d_x.
  EXPECT_EQ("a_w:\n"
            "b_z: a_w(util) c_y(link)\n"
            "c_y: a_w(util,link)\n"
            "d_x: b_z(util,link) c_y(util)\n",
            deps);
  EXPECT_EQ("The initial target dependency graph is:\n"
            "target 0 is [a_w]\n"
            "  depends on target 3 [d_x] (weak)\n"
            "target 1 is [b_z]\n"
            "  depends on target 0 [a_w] (strong)\n"
            "target 2 is [c_y]\n"
            "  depends on target 0 [a_w] (strong)\n"
            "target 3 is [d_x]\n"
            "  depends on target 2 [c_y] (strong)\n"
            "  depends on target 1 [b_z] (strong)\n"
            "\n"
            "The strongly connected components are:\n"
            "Component (0):\n"
            "  contains target 0 [a_w]\n"
            "  contains target 1 [b_z]\n"
            "  contains target 2 [c_y]\n"
            "  contains target 3 [d_x]\n"
            "\n"
            "The final target dependency graph is:\n"
            "target 0 is [a_w]\n"
            "target 1 is [b_z]\n"
            "  depends on target 0 [a_w] (strong)\n"
            "  depends on target 2 [c_y] (weak)\n"
            "target 2 is [c_y]\n"
            "  depends on target 0 [a_w] (strong)\n"
            "  depends on target 0 [a_w] (weak)\n"
            "target 3 is [d_x]\n"
            "  depends on target 2 [c_y] (strong)\n"
            "  depends on target 1 [b_z] (strong)\n"
            "  depends on target 1 [b_z] (weak)\n"
            "\n",
            trace);
}

TEST_F(ComputeTargetDependsTest, ForbiddenCyclesAreReportedOnce)
{
  struct Case
  {
    const char* Lists;
    const char* Message;
  };
  const char* head = "Plimo Error: The inter-target dependency graph "
                     "contains the following strongly connected component "
                     "(cycle):\n";
  // The first cycle is refused for its shared library, the second for the global property,
  // although MutualStaticLibrariesFormAChain accepts the same links without it. In the third, a ->
  // b and b -> a are both strong, so dropping the weak a -> b would not break the cycle.
  std::vector<Case> cases = {
    { "add_library(a STATIC a.c)\n"
      "add_library(b SHARED b.c)\n"
      "target_link_libraries(a b)\n"
      "target_link_libraries(b a)\n",
      "  \"a\" of type STATIC_LIBRARY\n"
      "    depends on \"b\" (weak)\n"
      "  \"b\" of type SHARED_LIBRARY\n"
      "    depends on \"a\" (weak)\n"
      "At least one of these targets is not a STATIC_LIBRARY.  "
      "Cyclic dependencies are allowed only among static libraries." },
    { "set_property(GLOBAL PROPERTY GLOBAL_DEPENDS_NO_CYCLES 1)\n"
      "add_library(a STATIC a.c)\n"
      "add_library(b STATIC b.c)\n"
      "target_link_libraries(a b)\n"
      "target_link_libraries(b a)\n",
      "  \"a\" of type STATIC_LIBRARY\n"
      "    depends on \"b\" (weak)\n"
      "  \"b\" of type STATIC_LIBRARY\n"
      "    depends on \"a\" (weak)\n"
      "The GLOBAL_DEPENDS_NO_CYCLES global property is enabled, so "
      "cyclic dependencies are not allowed even among static libraries." },
    { "add_library(a STATIC a.c)\n"
      "add_library(b STATIC b.c)\n"
      "target_link_libraries(a b)\n"
      "add_dependencies(a b)\n"
      "add_dependencies(b a)\n",
      "  \"a\" of type STATIC_LIBRARY\n"
      "    depends on \"b\" (weak)\n"
      "    depends on \"b\" (strong)\n"
      "  \"b\" of type STATIC_LIBRARY\n"
      "    depends on \"a\" (strong)\n"
      "The component contains at least one cycle consisting of strong "
      "dependencies (created by add_dependencies) that cannot be broken." },
  };
  for (Case const& c : cases) {
    // The framework has already run SetUp once, so each round first tears that state down and then
    // builds a new tree. The last SetUp is matched by the framework's own TearDown.
    this->TearDown();
    this->ClearMessages();
    this->SetUp();
    EXPECT_EQ("", this->Depends(c.Lists)) << c.Lists;
    // Comparing the whole error text, not searching in it, is what proves that the cycle is
    // reported a single time.
    EXPECT_EQ(std::string(head) + c.Message + "\n", this->Errors())
      << c.Lists;
    EXPECT_TRUE(plSystemTools::GetErrorFlag());
  }
}

// The link list "a b b m a_exe e_exe c" leaves b, e_exe and c: a is the target itself, m is
// unknown and a_exe has no exports. add_dependencies then adds a_exe(util) and turns c into
// c(util,link).
TEST_F(ComputeTargetDependsTest, EdgesFromNamesAndKinds)
{
  // Self-links and repeated names give no or one edge; a plain executable
  // cannot be linked but may be a utility; one with exports can be linked;
  // link and utility to the same target carry both flags; unknown names
  // add nothing.
  EXPECT_EQ("a: a_exe(util) b(link) c(util,link) e_exe(link)\n"
            "a_exe:\n"
            "b:\n"
            "c:\n"
            "e_exe:\n",
            this->Depends("add_library(a SHARED a.c)\n"
                          "add_library(b STATIC b.c)\n"
                          "add_library(c STATIC c.c)\n"
                          "add_executable(e_exe main.c)\n"
                          "set_target_properties(e_exe PROPERTIES"
                          " ENABLE_EXPORTS 1)\n"
                          "target_link_libraries(a a b b m a_exe e_exe c)\n"
                          // Declared after the link request, which would
                          // otherwise refuse it.
                          "add_executable(a_exe main.c)\n"
                          "add_dependencies(a a a_exe c)\n"));
}

TEST_F(ComputeTargetDependsTest, ImportedTargetsLendTheirUtilities)
{
  this->Write("PlimoLists.txt",
              "project(P NONE)\n"
              "add_library(imp1 SHARED IMPORTED)\n"
              "add_library(imp2 STATIC IMPORTED)\n"
              "add_custom_target(gen)\n"
              "add_custom_target(more)\n"
              "add_executable(main main.c)\n"
              "target_link_libraries(main imp1)\n");
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  // A cycle of utilities among imported targets ends.
  plMakefile* mf = this->Directory();
  // imp1 and imp2 name each other as utilities, so the walk must remember which imported targets
  // it has visited or it would not end. These edges have to be added before Analyze, which reads
  // them.
  mf->FindTargetToUse("imp1")->AddUtility("imp2");
  mf->FindTargetToUse("imp1")->AddUtility("gen");
  mf->FindTargetToUse("imp2")->AddUtility("imp1");
  mf->FindTargetToUse("imp2")->AddUtility("more");
  this->Target("main")->AddUtility("imp2");
  // main reaches imp1 by link and imp2 as a utility, and either route leads to both gen and more.
  // Each is listed once, and as util even when the route starts with a link.
  EXPECT_EQ("gen:\n"
            "main: gen(util) more(util)\n"
            "more:\n",
            this->Analyze());
}

} // namespace
