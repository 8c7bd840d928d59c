#include "Documentation/plDocumentation.h"

#include "ostra/SystemTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class DocumentationModules : public testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-modules-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    this->Root = tmpl;
    plsys::SystemTools::MakeDirectory((this->Root + "/Modules").c_str());
    plsys::SystemTools::MakeDirectory((this->Root + "/one").c_str());
    plsys::SystemTools::MakeDirectory((this->Root + "/two").c_str());
  }
  void TearDown() override
  {
    plsys::SystemTools::RemoveADirectory(this->Root.c_str());
  }

  std::string Write(const std::string& name, const std::string& text)
  {
    std::string path = this->Root + "/" + name;
    std::ofstream(path.c_str()) << text;
    return path;
  }

  // The entry one module file gives; "(none)" when it gives none.
  std::string Parse(const std::string& text)
  {
    std::string path = this->Write("one/M.plimo", text);
    plDocumentationSection section("S", "S");
    plDocumentation doc;
    if (!doc.CreateSingleModule(path.c_str(), "M", section)) {
      return "(none)";
    }
    plDocumentationEntry const& e = section.GetEntries().at(0);
    return e.Name + "|" + e.Brief + "|" + e.Full;
  }

  // Runs a help command line with the module root and path set.
  std::string Request(std::vector<const char*> args, bool* result = nullptr)
  {
    plDocumentation doc;
    doc.SetPlimoRoot(this->Root.c_str());
    std::string path = this->Root + "/one;" + this->Root + "/missing;" +
      this->Root + "/two";
    doc.SetPlimoModulePath(path.c_str());
    args.insert(args.begin(), "plimo");
    doc.CheckOptions(int(args.size()), args.data());
    std::ostringstream os;
    bool ok = doc.PrintRequestedDocumentation(os);
    if (result) {
      *result = ok;
    }
    return os.str();
  }

  std::string Root;
};

TEST_F(DocumentationModules, CommentBlock)
{
  struct Case
  {
    const char* Text;
    const char* Expected;
  };
  const Case cases[] = {
    { "# - Find foo\n#\n# Sets FOO_FOUND.\n#  pre line\n", 
      "M|Find foo|\nSets FOO_FOUND.\n  pre line\n" },
    { "# - Brief\n# one\n# two\n#\n# three\n#   deep\n#  next\n# after\n",
      "M|Brief|one two\nthree\n   deep\n  next\nafter" },
    { "# - Brief\r\n#tight\r\n", "M|Brief|tight" },
    { "# - Brief\n\n# - Later\n", "M|Brief|" },
    { "# - First\n# - Second\n", "M|Second|" },
    { "#----------\n", "M|-------|" },
    { "# -\n# text\n", "M||text" },
    { "\n# - Brief\n", "(none)" },
    { "set(X 1)\n# - Brief\n", "(none)" },
    { "# - x\n", "(none)" },
    { "# - xy\n", "M|xy|" },
    { "#\n", "(none)" },
    { "#\n#\n", "M| |\n\n" },
    { "", "(none)" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(c.Expected, this->Parse(c.Text)) << c.Text;
  }

  testing::internal::CaptureStderr();
  plDocumentationSection section("S", "S");
  plDocumentation doc;
  std::string missing = this->Root + "/nothere.plimo";
  EXPECT_FALSE(doc.CreateSingleModule(missing.c_str(), "x", section));
  EXPECT_EQ("Internal error: can not open module." + missing + "\n",
            testing::internal::GetCapturedStderr());
}

TEST_F(DocumentationModules, Sections)
{
  this->Write("Modules/Std.plimo", "# - Standard one.\n");
  this->Write("Modules/Both.plimo", "# - Standard both.\n");
  this->Write("Modules/.plimo", "# - Not a module.\n");
  this->Write("Modules/x.plimo", "# - One letter.\n");
  this->Write("Modules/Quiet.plimo", "set(A 1)\n");
  this->Write("Modules/notes.txt", "# - Not a module.\n");
  this->Write("one/Both.plimo", "set(B 1)\n");
  this->Write("one/Mine.plimo", "# - Custom mine.\n");
  this->Write("two/Mine.plimo", "# - Hidden.\n");
  this->Write("two/Theirs.plimo", "# - Custom theirs.\n");

  // The custom directories come first and hide standard modules of the
  // same name, documented or not.
  EXPECT_EQ("Plimo version 2.8.4\n"
            "Mine\nTheirs\n"
            "Std\nx\n",
            this->Request({ "--help-module-list" }));

  struct Case
  {
    const char* Module;
    bool Result;
    std::string Expected;
  };
  const Case cases[] = {
    { "Mine", true,
      "  Mine\n       Custom mine.\n\n\n       Defined in: " + this->Root +
        "/one/Mine.plimo\n" },
    { "Theirs", true,
      "  Theirs\n       Custom theirs.\n\n\n       Defined in: " +
        this->Root + "/two/Theirs.plimo\n" },
    { "Std", true,
      "  Std\n       Standard one.\n\n\n       Defined in: " + this->Root +
        "/Modules/Std.plimo\n" },
    { "Both", false,
      "Argument \"Both\" to --help-module is not a Plimo module.  "
      "Use --help-module-list to see all modules.\n" },
    { "std", false,
      "Argument \"std\" to --help-module is not a Plimo module.  "
      "Use --help-module-list to see all modules.\n" },
  };
  for (Case const& c : cases) {
    bool ok = !c.Result;
    std::string out = this->Request({ "--help-module", c.Module }, &ok);
    EXPECT_EQ(c.Result, ok) << c.Module;
    EXPECT_EQ("Plimo version 2.8.4\n" + c.Expected, out) << c.Module;
  }

  std::string custom = this->Request({ "--help-custom-modules" });
  EXPECT_NE(std::string::npos, custom.find("Custom Plimo Modules\n"));
  EXPECT_NE(std::string::npos, custom.find("  Theirs\n"));
  EXPECT_EQ(std::string::npos, custom.find("Std"));
  std::string standard = this->Request({ "--help-modules" });
  EXPECT_NE(std::string::npos, standard.find("Standard Plimo Modules\n"));
  EXPECT_NE(std::string::npos, standard.find("  Both\n"));
  EXPECT_NE(std::string::npos, standard.find("  Std\n"));
}

} // namespace
