// A target's sources, their tracing through custom commands, and their
// placement in bundles.
#include "MakefileTestCommand.h"

#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"

namespace {

// Follows a target's sources from the list given at creation, through the search on disk and the
// tracing of custom commands, to their place in a bundle. Lists are compared as one string of
// names separated by blanks, so order and repeats count too. Custom commands, properties and other
// targets have to be in place before TraceDependencies runs, since it is this call that adds rule
// sources and utilities to the target. The bundle flags are likewise set up completely before the
// first query.
plCustomCommandLines Lines(std::vector<std::string> const& words)
{
  return CommandLinesOf(words);
}

class TargetSourcesTest : public MakefileTest
{
protected:
  // Gives an absolute path in the build directory, used for the outputs of custom commands.
  std::string Out(std::string const& name) const
  {
    return this->Dir + "/build/" + name;
  }
  std::string Sources(plTarget* t)
  {
    std::string names;
    for (plSourceFile* sf : t->GetSourceFiles()) {
      names += names.empty() ? "" : " ";
      // Just the file name is used, without its directory, so a rule for an output in the build
      // directory shows up as "gen.h.rule".
      names += sf->GetLocation().GetName();
    }
    return names;
  }
  std::string Utilities(plTarget* t)
  {
    std::string names;
    for (std::string const& u : t->GetUtilities()) {
      names += names.empty() ? "" : " ";
      names += u;
    }
    return names;
  }
};

TEST_F(TargetSourcesTest, SourcesAreListedOnce)
{
  // A name is taken as given, never expanded again.
  this->MF->AddDefinition("NAME", "b");
  // "a" without an extension matches the "a.c" already there, so three names give two sources.
  plTarget* t = this->MF->AddExecutable("t", { "a.c", "${NAME}.c", "a" });
  EXPECT_EQ(this->Sources(t), "a.c ${NAME}.c");
  t->AddSource("${NAME}.c");
  EXPECT_EQ(t->GetSourceFiles().size(), 2u);
  // A listed source has a dependency record even before tracing. One that the makefile knows but
  // the target does not list gives null.
  EXPECT_NE(t->GetSourceDepends(t->GetSourceFiles()[0]), nullptr);
  plSourceFile* other = this->MF->GetOrCreateSource("other.c");
  EXPECT_EQ(t->GetSourceDepends(other), nullptr);
}

TEST_F(TargetSourcesTest, FindingSourceFiles)
{
  // Of the three sources, a.c alone exists on disk.
  this->Write("a.c", "");
  // The target is created from a script command so that it has a place in a script file for the
  // error message to point at.
  this->AddCommand("declare", [](TestCommand& c, auto const&, auto&) {
    c.GetMakefile()->AddExecutable("t", { "a.c", "missing.c", "z.c" });
    return true;
  });
  this->RunScript("decl.plimo", "declare()\n");
  plTarget* t = this->MF->FindTarget("t");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->FindSourceFiles());
  // The search stops at the first missing file: there is one message, and z.c after it still has
  // an empty full path.
  ASSERT_EQ(this->Messages.size(), 1u);
  std::string m = Flat(this->Messages[0]);
  EXPECT_NE(m.find("Cannot find source file: missing.c"), std::string::npos)
    << m;
  // The message points at the command that created the target.
  EXPECT_NE(m.find("decl.plimo:1 (declare)"), std::string::npos) << m;
  EXPECT_EQ(this->MF->GetSource("z.c")->GetFullPath(), "");
}

TEST_F(TargetSourcesTest, TracingBringsInGeneratedSources)
{
  std::string header = this->Out("gen.h");
  std::string inc = this->Out("inc.h");
  std::string loop1 = this->Out("loop1.h");
  std::string loop2 = this->Out("loop2.h");
  // gen.h needs inc.h, whose own command is declared later. loop1.h and loop2.h need each other,
  // so tracing must not visit a source twice or it would not end.
  this->MF->AddCustomCommandToOutput(header.c_str(), { inc }, nullptr,
                                     Lines({ "mkgen" }), nullptr, nullptr);
  this->MF->AddCustomCommandToOutput(inc.c_str(), {}, nullptr,
                                     Lines({ "mkinc" }), nullptr, nullptr);
  this->MF->AddCustomCommandToOutput(loop1.c_str(), { loop2 }, nullptr,
                                     Lines({ "a" }), nullptr, nullptr);
  this->MF->AddCustomCommandToOutput(loop2.c_str(), { loop1 }, nullptr,
                                     Lines({ "b" }), nullptr, nullptr);
  this->Write("main.c", "");
  plTarget* t = this->MF->AddExecutable("t", { "main.c" });
  plSourceFile* main = t->GetSourceFiles()[0];
  // The two headers are the starting points; inc.h and loop2.h can be reached just through their
  // commands.
  main->SetProperty("OBJECT_DEPENDS", (header + ";" + loop1).c_str());
  t->TraceDependencies(nullptr);
  // The order is breadth first: the two direct dependencies, then what each of them needs. loop2.h
  // leads back to loop1.h, which is already listed, and tracing ends.
  EXPECT_EQ(this->Sources(t),
            "main.c gen.h.rule loop1.h.rule inc.h.rule loop2.h.rule");
  std::vector<plSourceFile*> const* deps = t->GetSourceDepends(main);
  ASSERT_NE(deps, nullptr);
  // Direct dependencies alone are recorded, so main has two although tracing added four rules.
  ASSERT_EQ(deps->size(), 2u);
  EXPECT_STREQ((*deps)[0]->GetLocation().GetName(), "gen.h.rule");

  plTarget* g = this->MF->AddNewTarget(plTarget::GLOBAL_TARGET, "g");
  // The same source with the same OBJECT_DEPENDS adds nothing here, because a global target is not
  // traced.
  g->AddSourceFile(main);
  g->TraceDependencies(nullptr);
  EXPECT_EQ(this->Sources(g), "main.c");

  // An extra name is followed too.
  plTarget* u = this->MF->AddExecutable("u", {});
  u->TraceDependencies(inc.c_str());
  EXPECT_EQ(this->Sources(u), "inc.h.rule");
}

TEST_F(TargetSourcesTest, DependenciesThatNameTargets)
{
  plTarget* tool = this->MF->AddExecutable("tool", {});
  // Gives the tool a known location, so that a dependency written as a full path can be compared
  // with it.
  tool->SetProperty("RUNTIME_OUTPUT_DIRECTORY", "/out/bin");
  this->MF->AddLibrary("lib", plTarget::STATIC_LIBRARY, {});
  this->MF->AddUtilityCommand("doc", false, nullptr, {},
                              plCustomCommandLines());
  this->MF->AddExecutable("gen", {});

  struct Case
  {
    std::vector<std::string> Depends;
    std::vector<std::string> Command;
    // The names of the targets that tracing should add, or an empty string for none.
    const char* Utilities;
  };
  // A dependency may name a target with or without ".exe", but a full path must also lie in the
  // target's output directory, so "/elsewhere/tool" is no match. A utility matches by its bare
  // name alone. The first word of a command matches an executable but not the library "lib", which
  // needs a TARGET_FILE expression.
  const Case cases[] = {
    { { "tool" }, { "echo" }, "tool" },
    { { "tool.exe" }, { "echo" }, "tool" },
    { { "/out/bin/tool.exe" }, { "echo" }, "tool" },
    { { "/elsewhere/tool" }, { "echo" }, "" },
    { { "doc" }, { "echo" }, "doc" },
    { { this->Dir + "/build/doc" }, { "echo" }, "" },
    { {}, { "gen", "x" }, "gen" },
    { {}, { "lib" }, "" },
    { {}, { "echo", "$<TARGET_FILE:lib>", "$<BOGUS>" }, "lib" },
  };
  int n = 0;
  for (Case const& c : cases) {
    // Each row gets a new target, as utilities from an earlier row would otherwise remain in the
    // list.
    std::string name = "t" + std::to_string(n++);
    plTarget* t = this->MF->AddExecutable(name.c_str(), {});
    this->MF->AddCustomCommandToTarget(name.c_str(), c.Depends,
                                       Lines(c.Command), plTarget::PRE_BUILD,
                                       nullptr, nullptr);
    t->TraceDependencies(nullptr);
    EXPECT_EQ(this->Utilities(t), c.Utilities) << name;
  }
  // The unknown expression $<BOGUS> is passed over quietly during tracing.
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(TargetSourcesTest, BundlePlacement)
{
  plTarget* fw = this->MF->AddNewTarget(plTarget::SHARED_LIBRARY, "fw");
  fw->AddSources({ "pub.h", "priv.h", "both.h", "icon.png", "data.txt",
                   "plain.c" });
  // This header is known to the makefile but is not a source of the target, and it is still
  // classified. nosuch.h is known to neither and must do no harm.
  this->MF->GetOrCreateSource("outside.h");
  fw->SetProperty("PUBLIC_HEADER", "pub.h;both.h;outside.h;nosuch.h");
  fw->SetProperty("PRIVATE_HEADER", "priv.h");
  // both.h is now a public header and a resource, and the resource wins.
  fw->SetProperty("RESOURCE", "both.h");
  this->MF->GetSource("icon.png")->SetProperty("MACOSX_PACKAGE_LOCATION",
                                               "Resources");
  this->MF->GetSource("data.txt")->SetProperty("MACOSX_PACKAGE_LOCATION",
                                               "Data");
  // A place in the header list beats the source's own package location, so pub.h goes to "Headers"
  // and not "Other".
  this->MF->GetSource("pub.h")->SetProperty("MACOSX_PACKAGE_LOCATION",
                                            "Other");
  struct Case
  {
    const char* Source;
    plTarget::SourceFileType Type;
    // Null for a source that has no place in the bundle.
    const char* Folder;
  };
  // The location "Resources" makes icon.png a resource, while another folder such as "Data" makes
  // plain bundle content.
  static const Case cases[] = {
    { "pub.h", plTarget::SourceFileTypePublicHeader, "Headers" },
    { "priv.h", plTarget::SourceFileTypePrivateHeader, "PrivateHeaders" },
    { "both.h", plTarget::SourceFileTypeResource, "Resources" },
    { "outside.h", plTarget::SourceFileTypePublicHeader, "Headers" },
    { "icon.png", plTarget::SourceFileTypeResource, "Resources" },
    { "data.txt", plTarget::SourceFileTypeMacContent, "Data" },
    { "plain.c", plTarget::SourceFileTypeNormal, nullptr },
  };
  for (Case const& c : cases) {
    plTarget::SourceFileFlags flags =
      fw->GetTargetSourceFileFlags(this->MF->GetSource(c.Source));
    EXPECT_EQ(flags.Type, c.Type) << c.Source;
    EXPECT_STREQ(flags.MacFolder, c.Folder) << c.Source;
  }
  // Built once: later changes are not seen.
  fw->SetProperty("RESOURCE", "plain.c");
  EXPECT_EQ(fw->GetTargetSourceFileFlags(this->MF->GetSource("plain.c")).Type,
            plTarget::SourceFileTypeNormal);
}

} // namespace
