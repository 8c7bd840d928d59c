/*
 * Checks the order in which a target's library directories are searched: a directory that holds a
 * needed library has to come before one with a file that could be found in its place. Each test
 * lays out real files in a scratch tree, hands directories and libraries to an orderer, and only
 * then asks for the order. The result is compared as a short list of relative paths, together with
 * the warnings raised when no suitable order exists. Directories without a conflict keep the
 * sequence in which they were added, with user directories ahead of library directories.
 */
#include "Generators/plOrderDirectories.h"

#include "LinkProjectTest.h"

#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Every test starts from a configured project with one executable, t, because an orderer is made
// for a generator and a target.
class OrderDirectoriesTest : public LinkProjectTest
{
protected:
  void SetUp() override
  {
    LinkProjectTest::SetUp();
    this->Write("PlimoLists.txt", "project(P NONE)\n"
                                  "add_executable(t main.c)\n");
    ASSERT_EQ(this->Configure(), 0) << this->Errors();
    // Messages from configuring are dropped so that Warnings returns only what the ordering
    // reports.
    this->ClearMessages();
  }

  // Writes a small text file whose content is its own name. Such a file is no real library, so it
  // has no soname to read.
  std::string File(std::string const& name)
  {
    return this->ScratchFile(name, name + "\n");
  }
  std::string D(std::string const& name) { return this->Dir + "/" + name; }

  // The purpose is words for the warning text, as in "Cannot generate a safe runtime search path".
  // The expression splits a file name into base and extension, libm.so into "libm" and ".so", so
  // that names can be compared without the extension.
  std::unique_ptr<plOrderDirectories> Orderer(const char* purpose)
  {
    std::unique_ptr<plOrderDirectories> od(new plOrderDirectories(
      this->GlobalGenerator(), this->Target("t"), purpose));
    od->SetLinkExtensionInfo({ ".a", ".so" }, "(.*)(\\.a|\\.so)$");
    return od;
  }

  // The ordered directories relative to the scratch tree, blank-separated.
  std::string Ordered(plOrderDirectories& od)
  {
    std::string out;
    for (std::string const& d : od.GetOrderedDirectories()) {
      if (!out.empty()) {
        out += " ";
      }
      // The extra 1 skips the slash after the scratch path, so "<scratch>/a" becomes "a". A
      // directory outside the tree is kept whole.
      out += d.compare(0, this->Dir.size(), this->Dir) == 0
        ? d.substr(this->Dir.size() + 1)
        : d;
    }
    return out;
  }

  // Short puts <T> in place of the scratch path, so the expected text does not depend on where the
  // tree lies.
  std::string Warnings()
  {
    std::string all;
    for (std::string const& m : this->Messages) {
      all += this->Short(m);
    }
    return all;
  }
};

TEST_F(OrderDirectoriesTest, LibraryDirectoryPrecedesOneThatHidesIt)
{
  this->File("u/other");
  std::string x = this->File("a/libx.so");
  std::string y = this->File("b/liby.so");
  this->File("a/liby.so");
  auto od = this->Orderer("linker search path");
  od->AddUserDirectories({ this->D("u") });
  od->AddLinkLibrary(x);
  od->AddLinkLibrary(y);
  // The directories are met as u, a, b. The library y lies in b but a/liby.so could be found
  // instead, so b moves before a; u hides nothing and stays first.
  EXPECT_EQ("u b a", this->Ordered(*od));
  EXPECT_EQ("", this->Warnings());
}

TEST_F(OrderDirectoriesTest, SonameCycleIsReportedOnce)
{
  // The sonames are read from the libraries themselves.
  std::string p = this->SharedLibrary("a/libp.so", "libp.so.1");
  std::string q = this->SharedLibrary("b/libq.so", "libq.so.1");
  // The file carries the soname of b/libq.so, so b has to precede a. The next line sets up the
  // mirror image for libp, and the two demands cannot both be met.
  this->File("a/libq.so.1");
  this->File("b/libp.so.1");
  auto od = this->Orderer("runtime search path");
  od->AddRuntimeLibrary(p);
  od->AddRuntimeLibrary(q);
  // From a the walk goes to b first, finds that b needs a, which is still being visited, and so
  // writes b and then a.
  EXPECT_EQ("b a", this->Ordered(*od));
  // A second request returns the same order and must not warn again: the expected text below holds
  // a single message.
  EXPECT_EQ("b a", this->Ordered(*od));
  // The message formatter wraps the first paragraph.
  EXPECT_EQ("Plimo Warning at PlimoLists.txt:2 (add_executable):\n"
            "  Cannot generate a safe runtime search path for target t "
            "because there is a\n"
            "  cycle in the constraint graph:\n"
            "\n"
            "    dir 0 is [<T>/a]\n"
            "      dir 1 must precede it due to runtime library [libq.so.1]\n"
            "    dir 1 is [<T>/b]\n"
            "      dir 0 must precede it due to runtime library [libp.so.1]\n"
            "\n"
            "  Some of these libraries may not be found correctly.\n\n",
            this->Warnings());
}

TEST_F(OrderDirectoriesTest, DiamondIsNoCycle)
{
  // d0 needs d1 and d2 first, which both need d3 first.
  std::string l1 = this->File("d1/libl1.so");
  std::string l2 = this->File("d2/libl2.so");
  std::string l3 = this->File("d3/libl3.so");
  this->File("d0/libl1.so");
  this->File("d0/libl2.so");
  this->File("d1/libl3.so");
  this->File("d2/libl3.so");
  auto od = this->Orderer("runtime search path");
  // The user directory comes first, so the walk starts at d0 and the whole diamond hangs from it.
  od->AddUserDirectories({ this->D("d0") });
  // The soname is passed in, since these text files have none of their own.
  od->AddRuntimeLibrary(l1, "libl1.so");
  od->AddRuntimeLibrary(l2, "libl2.so");
  od->AddRuntimeLibrary(l3, "libl3.so");
  // From d0 the walk goes through d1 to d3 and writes d3 and d1; then d2 finds d3 already finished
  // and follows, and d0 comes last. Meeting a finished directory again is not a cycle, so no
  // warning appears.
  EXPECT_EQ("d3 d1 d2 d0", this->Ordered(*od));
  EXPECT_EQ("", this->Warnings());
}

TEST_F(OrderDirectoriesTest, WhatMayHideALibrary)
{
  struct Case
  {
    const char* Name;
    const char* Library; // made in a/
    const char* Other;   // made in u/, the user directory; "" for none
    bool Runtime;
    const char* Result;
  };
  // "a u" means that the file in u/ conflicts and a/ moves ahead; "u a" is the order without a
  // conflict. Link libraries are compared by base name, so libm.a and libm.so clash. The runtime
  // rows compare beginnings: libz.so.1.2.3 starts with libz.so, while libzz and libz.s do not.
  std::vector<Case> cases = {
    { "same name", "libx.so", "libx.so", false, "a u" },
    { "archive hidden by shared library", "libm.a", "libm.so", false,
      "a u" },
    { "shared library hidden by archive", "libm.so", "libm.a", false,
      "a u" },
    { "other base name", "libm.a", "libn.so", false, "u a" },
    // No soname: any file beginning with the library's name.
    { "versioned file", "libz.so", "libz.so.1.2.3", true, "a u" },
    { "unrelated file", "libz.so", "libzz", true, "u a" },
    { "shorter file", "libz.so", "libz.s", true, "u a" },
  };
  for (Case const& c : cases) {
    // Restarting the fixture keeps the files of one case out of the next. A libm.so left in u/ by
    // the second case would turn the "u a" of the fourth into "a u".
    this->TearDown();
    this->SetUp();
    std::string lib = this->File(std::string("a/") + c.Library);
    this->File(std::string("u/") + c.Other);
    auto od = this->Orderer("linker search path");
    od->AddUserDirectories({ this->D("u") });
    if (c.Runtime) {
      // No soname is passed, which selects the comparison by beginning.
      od->AddRuntimeLibrary(lib);
    } else {
      od->AddLinkLibrary(lib);
    }
    EXPECT_EQ(c.Result, this->Ordered(*od)) << c.Name;
  }
}

TEST_F(OrderDirectoriesTest, LinkToTheLibraryItselfDoesNotConflict)
{
  std::string x = this->File("a/libx.so");
  // Needed because symlink does not create the directory that will hold the link.
  plsys::SystemTools::MakeDirectory(this->D("u").c_str());
  ASSERT_EQ(0, symlink(x.c_str(), this->D("u/libx.so").c_str()));
  auto od = this->Orderer("runtime search path");
  od->AddUserDirectories({ this->D("u") });
  od->AddRuntimeLibrary(x, "libx.so");
  // The link in u/ leads to the very library that is wanted, so finding it there does no harm and
  // u keeps its place. A separate file of the same name gives "a u".
  EXPECT_EQ("u a", this->Ordered(*od));
}

TEST_F(OrderDirectoriesTest, FilesTheBuildWillProduceConflict)
{
  std::string x = this->File("a/libx.so");
  plsys::SystemTools::MakeDirectory(this->D("u").c_str());
  // Nothing is written to disk here; the manifest entry alone has to count as a file in u/.
  this->GlobalGenerator()->AddToManifest("", this->D("u/libx.so"));
  auto od = this->Orderer("linker search path");
  od->AddUserDirectories({ this->D("u") });
  od->AddLinkLibrary(x);
  EXPECT_EQ("a u", this->Ordered(*od));
}

TEST_F(OrderDirectoriesTest, ImplicitDirectories)
{
  std::string foo = this->File("imp/libfoo.so");
  std::string bar = this->File("a/libbar.so");
  this->File("u/libfoo.so");
  this->File("l/libfoo.so");
  auto od = this->Orderer("linker search path");
  // A library in an implicit directory cannot be helped by reordering, so imp is left out of the
  // result, and the files that hide libfoo.so lead to a warning instead.
  od->SetImplicitDirectories({ this->D("imp") });
  // Empty, implicit and repeated directories are left out.
  od->AddUserDirectories({ "", this->D("u"), this->D("imp"), this->D("u") });
  od->AddLanguageDirectories({ this->D("l"), "", this->D("imp"),
                               this->D("a") });
  // Each library is added twice to show that the repeat changes neither the order nor the warning.
  od->AddLinkLibrary(foo);
  od->AddLinkLibrary(foo);
  od->AddLinkLibrary(bar);
  od->AddLinkLibrary(bar);
  // The language list names l before a, but a is also the directory of libbar.so, and library
  // directories come before language directories.
  EXPECT_EQ("u a l", this->Ordered(*od));
  // The message formatter joins the blanks between "with" and
  // "libraries".
  EXPECT_EQ("Plimo Warning at PlimoLists.txt:2 (add_executable):\n"
            "  Cannot generate a safe linker search path for target t "
            "because files in\n"
            "  some directories may conflict with libraries in implicit "
            "directories:\n"
            "\n"
            "    link library [libfoo.so] in <T>/imp may be hidden by files "
            "in:\n"
            "      <T>/u\n"
            "      <T>/l\n"
            "\n"
            "  Some of these libraries may not be found correctly.\n\n",
            this->Warnings());
}

} // namespace
