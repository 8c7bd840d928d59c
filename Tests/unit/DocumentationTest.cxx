#include "Documentation/plDocumentation.h"

#include "System/plVersion.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

typedef plDocumentationEnums E;

std::string Names(const plDocumentationSection* s)
{
  if (!s) {
    return "(none)";
  }
  std::string out;
  for (plDocumentationEntry const& e : s->GetEntries()) {
    out += "[" + e.Name + "|" + e.Brief + "]";
  }
  return out;
}

const char* const TwoRows[][3] = { { "-x", "Option x.", nullptr },
                                   { "-y", "Option y.", nullptr },
                                   { nullptr, nullptr, nullptr } };

TEST(Documentation, Construction)
{
  plDocumentation doc;
  EXPECT_STREQ("Plimo", doc.GetNameString());
  EXPECT_EQ(E::TextForm, doc.GetForm());
  EXPECT_STREQ("Plimo", doc.GetDocName(true));
  EXPECT_EQ(nullptr, doc.GetDocName(false));
  for (const char* key :
       { "Author", "Copyright", "Standard See Also", "Options",
         "Properties Description", "Generators", "Compatibility Commands" }) {
    EXPECT_NE(nullptr, doc.GetSection(key)) << key;
  }
  EXPECT_EQ(nullptr, doc.GetSection("See Also"));
  EXPECT_STREQ("SEE ALSO",
               doc.GetSection("Standard See Also")->GetName(E::ManForm));
  EXPECT_EQ(6u, doc.GetSection("Options")->GetEntries().size());

  doc.SetName("vardo");
  std::ostringstream os;
  EXPECT_TRUE(doc.PrintVersion(os));
  EXPECT_EQ("vardo version " + plVersion::GetPlimoVersion() + "\n", os.str());
  doc.SetName(nullptr);
  EXPECT_STREQ("Plimo", doc.GetNameString());
}

TEST(Documentation, Registry)
{
  plDocumentation doc;
  std::vector<plDocumentationEntry> gens = { { "G1", "First." } };
  doc.AppendSection("Generators", gens);
  EXPECT_EQ("[|The following generators are available on this platform:]"
            "[G1|First.]",
            Names(doc.GetSection("Generators")));
  doc.SetSection("Generators", gens);
  EXPECT_EQ("[G1|First.]", Names(doc.GetSection("Generators")));

  doc.PrependSection("Options", TwoRows);
  const auto& options = doc.GetSection("Options")->GetEntries();
  ASSERT_EQ(8u, options.size());
  EXPECT_EQ("-x", options[0].Name);
  EXPECT_EQ("-y", options[1].Name);
  EXPECT_EQ("--copyright [file]", options[2].Name);

  doc.AppendSection("New One", plDocumentationEntry("A", "a"));
  const plDocumentationSection* created = doc.GetSection("New One");
  EXPECT_EQ("[A|a]", Names(created));
  EXPECT_STREQ("New One", created->GetName(E::TextForm));
  EXPECT_STREQ("NEW ONE", created->GetName(E::ManForm));
  doc.PrependSection("New One", plDocumentationEntry("B", "b"));
  EXPECT_EQ("[B|b][A|a]", Names(doc.GetSection("New One")));

  std::unique_ptr<plDocumentationSection> own(
    new plDocumentationSection("Mine", "MINE"));
  own->Append("M", "m", nullptr);
  doc.SetSection("New One", std::move(own));
  EXPECT_EQ("[M|m]", Names(doc.GetSection("New One")));
  EXPECT_STREQ("Mine", doc.GetSection("New One")->GetName(E::TextForm));

  plDocumentation::SectionMap map;
  map["P1"].reset(new plDocumentationSection("P1", "P1"));
  map["P2"].reset(new plDocumentationSection("P2", "P2"));
  doc.SetSections(map);
  EXPECT_NE(nullptr, doc.GetSection("P1"));
  EXPECT_NE(nullptr, doc.GetSection("P2"));
}

TEST(Documentation, SeeAlsoList)
{
  const char* const three[][3] = { { nullptr, "tplimo", nullptr },
                                   { nullptr, "kesto", nullptr },
                                   { nullptr, "vardo", nullptr },
                                   { nullptr, nullptr, nullptr } };
  const char* const one[][3] = { { nullptr, "plimo", nullptr },
                                 { nullptr, nullptr, nullptr } };
  const char* const none[][3] = { { nullptr, nullptr, nullptr } };
  struct Case
  {
    plDocumentationSection::Table Table;
    const char* First;
  };
  const Case cases[] = {
    { three, ".B tplimo(1), kesto(1), vardo(1)" },
    { one, ".B plimo(1)" },
    { none, ".B " },
  };
  plDocumentation doc;
  for (Case const& c : cases) {
    doc.SetSeeAlsoList(c.Table);
    const plDocumentationSection* s = doc.GetSection("See Also");
    ASSERT_NE(nullptr, s);
    EXPECT_STREQ("SEE ALSO", s->GetName(E::ManForm));
    ASSERT_EQ(7u, s->GetEntries().size());
    EXPECT_EQ(c.First, s->GetEntries()[0].Brief);
    EXPECT_EQ("Home Page", s->GetEntries()[2].Name);
  }
}

TEST(Documentation, PrintList)
{
  plDocumentation doc;
  doc.SetSection("Usage", TwoRows);
  doc.ClearSections();
  doc.AddSectionToPrint("Usage");
  doc.AddSectionToPrint("Nothing Here");
  doc.AddSectionToPrint("Usage");
  std::ostringstream os;
  doc.Print(E::UsageForm, os);
  const std::string once = "Usage\n"
                           "  -x                          = Option x.\n"
                           "  -y                          = Option y.\n"
                           "\n";
  EXPECT_EQ(once + once, os.str());

  // Replacing a section drops it from the print list.
  doc.SetSection("Usage", TwoRows);
  std::ostringstream after;
  doc.Print(after);
  EXPECT_EQ("", after.str());

  // An introduction needs a document name.
  doc.ClearSections();
  const char* const intro[2] = { "plimocommands", "Reference." };
  doc.AddDocumentIntroToPrint(intro);
  std::ostringstream noName;
  doc.Print(E::UsageForm, noName);
  EXPECT_EQ("", noName.str());
  doc.SetDocName("plimocommands");
  doc.AddDocumentIntroToPrint(intro);
  std::ostringstream man;
  doc.Print(E::ManForm, man);
  EXPECT_EQ(".SH NAME\n.PP\nplimocommands \\- Reference.\n\n", man.str());
}

TEST(Documentation, Copyright)
{
  plDocumentation doc;
  std::ostringstream os;
  EXPECT_TRUE(doc.PrintCopyright(os));
  std::string text = os.str();
  // One wrapped paragraph a row, each on lines of its own.
  EXPECT_EQ(0u, text.find("Copyright 2026 The Plimo Authors."));
  EXPECT_NE(std::string::npos, text.find("\nRedistribution and use"));
  EXPECT_NE(std::string::npos, text.find("\nTHIS SOFTWARE IS PROVIDED"));
  EXPECT_EQ("SUCH DAMAGE.\n", text.substr(text.size() - 13));
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(line.empty());
    EXPECT_LE(line.size(), 77u);
  }
}

struct OptionCase
{
  std::vector<const char*> Args;
  std::string Expected; // type:form:argument:file per item
};

std::string Items(const plDocumentation& doc)
{
  std::string out;
  for (auto const& i : doc.GetRequestedHelpItems()) {
    out += std::to_string(int(i.HelpType)) + ":" +
      std::to_string(int(i.HelpForm)) + ":" + i.Argument + ":" + i.Filename +
      ";";
  }
  return out;
}

TEST(Documentation, CheckOptions)
{
  const OptionCase cases[] = {
    { {}, "1:3::;" },
    { { "--help" }, "1:3::;" },
    { { "--help", "SET" }, "2:3:set:;" },
    { { "-h", "If", "out.html" }, "2:3:if:;" },
    { { "--help", "--version" }, "1:3::;18:3::;" },
    { { "--help-module", "FindFoo" }, "3:0:FindFoo:;" },
    { { "--help-module" }, "3:0::;" },
    { { "--help-command", "out.html" }, "2:0:out.html:;" },
    { { "--help-command", "IF", "if.1" }, "2:2:if:if.1;" },
    { { "--help-full", "a/plimo.html" }, "10:1::a/plimo.html;" },
    { { "--help-full", "plimo.HTM" }, "10:1::plimo.HTM;" },
    { { "--help-full", "plimo.1" }, "10:2::plimo.1;" },
    { { "--help-full", "plimo.0" }, "10:0::plimo.0;" },
    { { "--help-full", "plimo.txt" }, "10:0::plimo.txt;" },
    { { "--help-html", "plimo.txt" }, "10:1::plimo.txt;" },
    { { "--help-man" }, "10:2::;" },
    { { "--help-commands", "c.docbook" }, "15:4::c.docbook;" },
    { { "--help-command-list", "c.html" }, "6:1::c.html;" },
    { { "--help-module-list", "m.3" }, "7:2::m.3;" },
    { { "--help-variable-list" }, "9:0::;" },
    { { "--version", "v.html" }, "18:3::v.html;" },
    { { "/V", "/?" }, "18:3::;1:3::;" },
    { { "--copyright" }, "17:3::;" },
    { { "--help-policy", "PLP0001", "-x" }, "20:0:PLP0001:;" },
    { { "--HELP", "-help-full", "word" }, "" },
    { { "-E", "--help" }, "" },
    { { "--help", "-E", "--version" }, "1:3::;" },
    { { "--help-variables", "--help-properties" }, "12:0::;11:0::;" },
  };
  for (OptionCase const& c : cases) {
    std::vector<const char*> argv = { "plimo" };
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    plDocumentation doc;
    bool found = doc.CheckOptions(int(argv.size()), argv.data(), "-E");
    std::string label = c.Args.empty() ? "(none)" : c.Args[0];
    EXPECT_EQ(!c.Expected.empty(), found) << label;
    EXPECT_EQ(c.Expected, Items(doc)) << label;
  }

  // The exit option plays a part only when given; calls accumulate.
  plDocumentation doc;
  const char* argv[] = { "vardo", "-E", "--help" };
  EXPECT_TRUE(doc.CheckOptions(3, argv));
  EXPECT_TRUE(doc.CheckOptions(1, argv));
  EXPECT_EQ("1:3::;1:3::;", Items(doc));
}

TEST(Documentation, FormFromFilename)
{
  struct Case
  {
    const char* File;
    E::Form Form;
  };
  const Case cases[] = {
    { "", E::TextForm },
    { "plimo", E::TextForm },
    { "plimo.txt", E::TextForm },
    { "plimo.html", E::HTMLForm },
    { "dir.x/plimo.Htm", E::HTMLForm },
    { "plimo.docbook", E::DocbookForm },
    { "plimo.DocBook", E::DocbookForm },
    { "plimo.1", E::ManForm },
    { "plimo.9", E::ManForm },
    { "plimo.0", E::TextForm },
    { "plimo.10", E::TextForm },
    { "plimo.1.gz", E::TextForm },
    { "dir.1/plimo", E::TextForm },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(c.Form, plDocumentation::GetFormFromFilename(c.File)) << c.File;
  }
}

} // namespace
