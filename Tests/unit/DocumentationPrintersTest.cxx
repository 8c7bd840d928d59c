#include "Documentation/plDocumentation.h"

#include "ostra/SystemTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef plDocumentationEnums E;

// The section titles a printed text shows, in order.
std::vector<std::string> Headings(const std::string& text, E::Form form)
{
  std::vector<std::string> titles;
  std::istringstream lines(text);
  std::string rule(78, '-');
  bool afterRule = false;
  for (std::string line; std::getline(lines, line);) {
    if (form == E::ManForm && line.compare(0, 4, ".SH ") == 0) {
      titles.push_back(line.substr(4));
    } else if (form == E::TextForm && afterRule) {
      titles.push_back(line);
    }
    afterRule = line == rule;
  }
  return titles;
}

std::vector<plDocumentationEntry> Entries(
  std::vector<std::pair<const char*, const char*>> rows)
{
  std::vector<plDocumentationEntry> entries;
  for (auto const& row : rows) {
    entries.push_back(plDocumentationEntry(row.first, row.second));
  }
  return entries;
}

// A small program's documentation.
void Fill(plDocumentation& doc)
{
  doc.SetName("plimo");
  doc.SetSection("Name", Entries({ { nullptr, "  plimo - it." } }));
  doc.SetSection("Usage", Entries({ { nullptr, "  plimo dir" } }));
  doc.SetSection("Commands", Entries({ { "if", "If." }, { "set", "Set." } }));
  doc.AppendSection("Compatibility Commands",
                    Entries({ { "old_one", "Old." } }));
  doc.SetSection("Policies", Entries({ { "PLP0000", "Zero." } }));
  doc.SetSection("Zeta Own", Entries({ { "z", "Z." } }));
  doc.SetSection("Alpha Own", Entries({ { "a", "A." } }));
  doc.SetSection("Properties on Targets", Entries({ { "TYPE", "Type." } }));
  const char* const seeAlso[][3] = { { nullptr, "vardo", nullptr },
                                     { nullptr, nullptr, nullptr } };
  doc.SetSeeAlsoList(seeAlso);
}

// Runs a help command line on a filled documentation object.
std::string Request(std::vector<const char*> args, bool* result = nullptr)
{
  plDocumentation doc;
  Fill(doc);
  args.insert(args.begin(), "plimo");
  doc.CheckOptions(int(args.size()), args.data());
  std::ostringstream os;
  bool ok = doc.PrintRequestedDocumentation(os);
  if (result) {
    *result = ok;
  }
  return os.str();
}

class DocumentationPrinters : public testing::Test
{
protected:
  void SetUp() override { Fill(this->Doc); }

  // Prints one help type in one form.
  std::string Print(E::Type type, E::Form form)
  {
    this->Doc.SetForm(form);
    std::ostringstream os;
    EXPECT_TRUE(this->Doc.PrintDocumentation(type, os));
    return os.str();
  }

  plDocumentation Doc;
};

TEST_F(DocumentationPrinters, FullDocumentationOrder)
{
  std::ostringstream text;
  this->Doc.SetForm(E::TextForm);
  this->Doc.PrintDocumentationFull(text);
  EXPECT_EQ((std::vector<std::string>{
              "Name", "Usage", "Options", "Generators", "Commands",
              "Properties", "Properties on Targets", "Alpha Own",
              "Compatibility Commands", "Standard Plimo Modules", "Policies",
              "Zeta Own", "Copyright", "See Also" }),
            Headings(text.str(), E::TextForm));

  std::ostringstream man;
  this->Doc.SetForm(E::ManForm);
  this->Doc.PrintDocumentationFull(man);
  std::vector<std::string> manTitles = Headings(man.str(), E::ManForm);
  ASSERT_GE(manTitles.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{ "COPYRIGHT", "SEE ALSO", "AUTHOR" }),
            std::vector<std::string>(manTitles.end() - 3, manTitles.end()));
  EXPECT_EQ(0u, man.str().find(".TH plimo 1 \""));
  EXPECT_NE(std::string::npos, man.str().find(".B vardo(1)\n"));
}

TEST_F(DocumentationPrinters, References)
{
  struct Case
  {
    E::Type Type;
    std::vector<std::string> Titles;
  };
  const Case cases[] = {
    { E::Commands,
      { "NAME", "COMMANDS", "COPYRIGHT", "SEE ALSO" } },
    { E::CompatCommands,
      { "NAME", "COMPATIBILITY COMMANDS", "COPYRIGHT", "SEE ALSO" } },
    { E::Policies, { "NAME", "POLICIES", "COPYRIGHT", "SEE ALSO" } },
    { E::Properties,
      { "NAME", "PROPERTIES", "PROPERTIES ON TARGETS", "COPYRIGHT",
        "SEE ALSO" } },
    { E::Variables, { "NAME", "COPYRIGHT", "SEE ALSO" } },
    { E::CustomModules, { "NAME", "SEE ALSO" } },
  };
  for (Case const& c : cases) {
    std::string out = this->Print(c.Type, E::ManForm);
    EXPECT_EQ(c.Titles, Headings(out, E::ManForm)) << c.Type;
    std::string docname = plDocumentation::GetDefaultDocName(c.Type);
    EXPECT_EQ(0u, out.find(".TH " + docname + " 1 ")) << out;
    EXPECT_NE(std::string::npos, out.find("\n" + docname + " \\- Reference"))
      << out;
  }
}

TEST(DocumentationRequests, SingleItems)
{
  struct Case
  {
    std::vector<const char*> Args;
    bool Result;
    std::string Expected;
  };
  const std::string banner = "plimo version 2.8.4\n";
  const std::string notCommand =
    " to --help-command is not a Plimo command.  Use --help-command-list to "
    "see all commands.\n";
  const Case cases[] = {
    { { "--help-command", "SET" }, true, "  set\n       Set.\n\n" },
    { { "--help-command", "old_one" }, true, "  old_one\n       Old.\n\n" },
    { { "--help-command", "nope" }, false, "Argument \"nope\"" + notCommand },
    { { "--help-command" },
      false,
      "Required argument missing.\nRequired argument missing.\n"
      "Argument \"\"" +
        notCommand },
    { { "--help", "If" }, true,
      "SingleItem\n  if                          = If.\n\n" },
    { { "--help-policy", "PLP0000" }, true, "  PLP0000\n       Zero.\n\n" },
    { { "--help-policy", "plp0000" },
      false,
      "Argument \"plp0000\" to --help-policy is not a Plimo policy.\n" },
    { { "--help-property", "TYPE" },
      true,
      "Internal error: Properties of Global Scope list is empty.\n"
      "Internal error: Properties on Directories list is empty.\n"
      "  TYPE\n       Type.\n\n" },
    { { "--help-variable", "X" },
      false,
      "Internal error: Variables that Provide Information list is empty.\n"
      "Internal error: Variables That Change Behavior list is empty.\n"
      "Internal error: Variables That Describe the System list is empty.\n"
      "Internal error: Variables that Control the Build list is empty.\n"
      "Internal error: Variables for Languages list is empty.\n"
      "Argument \"X\" to --help-variable is not a defined variable.  Use "
      "--help-variable-list to see all defined variables.\n" },
    { { "--help-module" },
      false,
      "Argument --help-module needs a module name.\n" },
    { { "--help-module", "Nowhere" },
      false,
      "Argument \"Nowhere\" to --help-module is not a Plimo module.  "
      "Use --help-module-list to see all modules.\n" },
    { { "--help-command-list" }, true, "if\nset\nold_one\n" },
    { { "--help-property-list" },
      true,
      "Internal error: Properties of Global Scope list is empty.\n"
      "Internal error: Properties on Directories list is empty.\n"
      "TYPE\n"
      "Internal error: Properties on Tests list is empty.\n"
      "Internal error: Properties on Source Files list is empty.\n"
      "Internal error: Properties on Cache Entries list is empty.\n" },
    { { "--version", "--copyright" }, true, "" },
  };
  for (Case const& c : cases) {
    bool ok = !c.Result;
    std::string out = Request(c.Args, &ok);
    std::string label = c.Args[0] + std::string(" ") +
      (c.Args.size() > 1 ? c.Args[1] : "");
    EXPECT_EQ(c.Result, ok) << label;
    if (c.Expected.empty()) {
      continue;
    }
    EXPECT_EQ(banner + c.Expected, out) << label;
  }
}

TEST(DocumentationRequests, FilesAndForms)
{
  char tmpl[] = "/tmp/plimo-doc-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  std::string dir = tmpl;
  std::string html = dir + "/plimocmds.v1.html";
  std::string man = dir + "/cmd.1";
  std::string missing = dir + "/no/such.txt";

  // A file that cannot be created fails its item silently; the next item
  // still prints.
  bool ok = true;
  std::string out = Request({ "--help-commands", missing.c_str(),
                              "--help-commands", html.c_str(),
                              "--help-command", "if", man.c_str(),
                              "--help-man" },
                            &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(0u, out.find(".TH plimo 1 \"")) << out;

  std::ifstream h(html.c_str());
  std::string first;
  std::getline(h, first);
  EXPECT_EQ(0u, first.find("<!DOCTYPE html PUBLIC"));
  std::string rest((std::istreambuf_iterator<char>(h)),
                   std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, rest.find("<title>plimocmds.v1 - plimo</title>"));
  EXPECT_NE(std::string::npos,
            rest.find("<p>plimocmds.v1 - Reference of available Plimo "
                      "commands.</p>"));

  std::ifstream m(man.c_str());
  std::string page((std::istreambuf_iterator<char>(m)),
                   std::istreambuf_iterator<char>());
  // A whole page: the title line names the file and its section, the
  // entry stands under the title of the section it was found in.
  EXPECT_EQ(0u, page.find(".TH cmd 1 \"")) << page;
  EXPECT_EQ("\n.SH COMMANDS\n.TP\n.B if\nIf.\n\n",
            page.substr(page.find('\n')));

  plsys::SystemTools::RemoveADirectory(dir.c_str());
}

} // namespace
