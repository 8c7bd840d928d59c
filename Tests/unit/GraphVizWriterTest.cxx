// The dependency graphs of --graphviz and their options file.
#include "GeneratorTestTree.h"

#include "Model/plTarget.h"

namespace {

// Configures a tree of empty directories and then adds the targets to their makefiles by hand.
// They exist until the next Configure, which builds the makefiles anew from the list files.
class GraphVizWriterTest : public GeneratorTree
{
protected:
  void SetUp() override
  {
    GeneratorTree::SetUp();
    // The example: one has app (core, m) and core (m); two has plugin
    // (core).
    this->WriteFile("src/PlimoLists.txt",
                "plimo_minimum_required(VERSION 2.8)\n"
                "add_subdirectory(one)\nadd_subdirectory(two)\n");
    this->WriteFile("src/one/PlimoLists.txt", "");
    this->WriteFile("src/two/PlimoLists.txt", "");
    EXPECT_EQ(this->Configure(), 0) << this->AllMessages();
    // Index 0 is the top directory, so 1 and 2 are the directories one and two in the order they
    // were added.
    plMakefile* one = this->DirectoryAt(1);
    plMakefile* two = this->DirectoryAt(2);
    one->AddNewTarget(plTarget::EXECUTABLE, "app");
    one->AddNewTarget(plTarget::STATIC_LIBRARY, "core");
    two->AddNewTarget(plTarget::MODULE_LIBRARY, "plugin");
    one->AddLinkLibraryForTarget("app", "core", plTarget::GENERAL);
    one->AddLinkLibraryForTarget("app", "m", plTarget::GENERAL);
    one->AddLinkLibraryForTarget("core", "m", plTarget::GENERAL);
    two->AddLinkLibraryForTarget("plugin", "core", plTarget::GENERAL);
  }
  // Writes the options, if given, runs the writer and returns the main graph. The graph of a
  // single target lands beside it as g.dot.NAME. Empty options write no file but do not remove one
  // left by an earlier call.
  std::string Graph(std::string const& options = std::string(),
                    const char* where = "build")
  {
    if (!options.empty()) {
      this->WriteFile(std::string(where) + "/PlimoGraphVizOptions.plimo", options);
    }
    this->Plimo->GenerateGraphViz((this->Dir + "/g.dot").c_str());
    return this->Read("g.dot");
  }
};

// What a graph starts with when no option changes its type, name or header.
std::string const Header = "digraph GG {\nnode [\n  fontsize = \"12\"\n];\n";

TEST_F(GraphVizWriterTest, TheExample)
{
  // The project's targets are numbered first, over both directories, and the outside library m
  // comes after them as node3. A node is written when the walk first reaches it, and core's links
  // are followed before app's next one, so node3 appears before node2.
  EXPECT_EQ(this->Graph(),
            Header + "    \"node0\" [ label=\"app\" shape=\"house\"];\n"
                     "    \"node1\" [ label=\"core\" shape=\"diamond\"];\n"
                     "    \"node0\" -> \"node1\" // app -> core\n"
                     "    \"node3\" [ label=\"m\" shape=\"ellipse\"];\n"
                     "    \"node1\" -> \"node3\" // core -> m\n"
                     "    \"node0\" -> \"node3\" // app -> m\n"
                     "    \"node2\" [ label=\"plugin\" shape=\"octagon\"];\n"
                     "    \"node2\" -> \"node1\" // plugin -> core\n"
                     "}\n");
  // A single target's graph holds what can be reached from it, with the same numbers as the main
  // graph.
  EXPECT_EQ(this->Read("g.dot.core"),
            Header + "    \"node1\" [ label=\"core\" shape=\"diamond\"];\n"
                     "    \"node3\" [ label=\"m\" shape=\"ellipse\"];\n"
                     "    \"node1\" -> \"node3\" // core -> m\n}\n");
  EXPECT_EQ(this->Read("g.dot.plugin"),
            Header + "    \"node2\" [ label=\"plugin\" shape=\"octagon\"];\n"
                     "    \"node1\" [ label=\"core\" shape=\"diamond\"];\n"
                     "    \"node2\" -> \"node1\" // plugin -> core\n"
                     "    \"node3\" [ label=\"m\" shape=\"ellipse\"];\n"
                     "    \"node1\" -> \"node3\" // core -> m\n}\n");
  EXPECT_TRUE(this->Exists("g.dot.app"));
  // m is linked by name and is no target of the project, so it gets no graph of its own.
  EXPECT_FALSE(this->Exists("g.dot.m"));
}

TEST_F(GraphVizWriterTest, Options)
{
  // The build tree's options come first; the project's variables are not
  // seen by the options script.
  this->WriteFile("src/PlimoGraphVizOptions.plimo", "set(GRAPHVIZ_GRAPH_NAME no)\n");
  this->Top()->AddDefinition("GRAPHVIZ_GRAPH_TYPE", "project");
  std::string g = this->Graph("set(GRAPHVIZ_GRAPH_TYPE graph)\n"
                              "set(GRAPHVIZ_GRAPH_HEADER \"h\")\n"
                              "set(GRAPHVIZ_NODE_PREFIX t_)\n"
                              "set(GRAPHVIZ_STATIC_LIBS OFF)\n"
                              "set(GRAPHVIZ_MODULE_LIBS \"\")\n"
                              "set(GRAPHVIZ_IGNORE_TARGETS \"m;;x\")\n");
  // With static libraries off, core gets no graph file and is not a starting point, but it is
  // still drawn because app links it. An empty value switches modules off just like OFF, and the
  // blank item in the ignore list does no harm.
  EXPECT_EQ(g, "graph GG {\nh\n"
               "    \"t_0\" [ label=\"app\" shape=\"house\"];\n"
               "    \"t_1\" [ label=\"core\" shape=\"diamond\"];\n"
               "    \"t_0\" -> \"t_1\" // app -> core\n}\n");
  EXPECT_FALSE(this->Exists("g.dot.core"));
  EXPECT_FALSE(this->Exists("g.dot.plugin"));
}

TEST_F(GraphVizWriterTest, IgnorePatternAndFallback)
{
  std::string g = this->Graph("set(GRAPHVIZ_TARGET_IGNORE_REGEX \"^c\")\n"
                              "set(GRAPHVIZ_EXECUTABLES 0)\n",
                              "src");
  // app is not drawn, but it still takes number 0, so plugin is node1.
  EXPECT_EQ(g, Header + "    \"node1\" [ label=\"plugin\" shape=\"octagon\"];\n"
                        "}\n");
  // An ignored target gets no number, and what only it links is left out.
  EXPECT_EQ(this->Read("g.dot.plugin"),
            Header + "    \"node1\" [ label=\"plugin\" shape=\"octagon\"];\n}\n");
}

TEST_F(GraphVizWriterTest, CyclesAndEmptyProjects)
{
  plMakefile* one = this->DirectoryAt(1);
  one->AddLinkLibraryForTarget("core", "app", plTarget::GENERAL);
  // SetUp has linked m to core already, so this makes the link a duplicate.
  one->AddLinkLibraryForTarget("core", "m", plTarget::GENERAL);
  std::string g = this->Graph();
  // core -> app closes a cycle: every edge once, and the walk ends.
  EXPECT_EQ(g.find("// core -> app"), g.rfind("// core -> app"));
  EXPECT_EQ(g.find("// core -> m"), g.rfind("// core -> m"));

  // A bad pattern is reported and only the ignored names apply.
  this->Graph("set(GRAPHVIZ_TARGET_IGNORE_REGEX \"(\")\n");
  EXPECT_NE(this->Read("g.dot").find("app"), std::string::npos);

  // Linking the executable was reported; the edge is drawn all the same.
  plSystemTools::ResetErrorFlags();
  // Configuring again drops the targets added by hand, and the empty list files make no new ones.
  // With the options file removed as well, the default header and the closing brace remain.
  ASSERT_EQ(this->Configure(), 0);
  plsys::SystemTools::RemoveFile((this->Binary + "/PlimoGraphVizOptions.plimo").c_str());
  EXPECT_EQ(this->Graph(), Header + "}\n");
}

TEST_F(GraphVizWriterTest, OptionsFileThatFails)
{
  // The closing parenthesis is missing, so the file cannot be parsed. The failure is reported and
  // the graph is still written, with the default header.
  this->WriteFile("build/PlimoGraphVizOptions.plimo", "set(GRAPHVIZ_GRAPH_NAME X\n");
  std::string g = this->Graph();
  EXPECT_EQ(g.substr(0, Header.size()), Header);
  EXPECT_NE(this->Norm(this->AllMessages()).find(
              "Plimo Error: Problem opening GraphViz options file: "
              "<DIR>/build/PlimoGraphVizOptions.plimo"),
            std::string::npos)
    << this->AllMessages();
}

} // namespace
