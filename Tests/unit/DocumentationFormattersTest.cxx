/*
 * Prints sample sections through the man, HTML and DocBook formatters and compares whole outputs,
 * so that escaping, links, block markup and empty lines are all fixed by the tests. Fill builds
 * the common sample and Section prints it to a string. DocBook needs more help: repeated names get
 * numbers from counters that outlive a formatter object, so Ids and Counter read the numbers from
 * the first output and later expectations are built from them. A change to the sample therefore
 * affects the expected text of all three formats.
 */
#include "Documentation/plDocumentationFormatterDocbook.h"
#include "Documentation/plDocumentationFormatterHTML.h"
#include "Documentation/plDocumentationFormatterMan.h"
#include "Documentation/plDocumentationSection.h"
#include "System/plVersion.h"

#include "ostra/SystemTools.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Named, unnamed and named entries; a paragraph, a preformatted block and
// a link; a name that comes twice.
void Fill(plDocumentationSection& s)
{
  // The brief holds characters that the markup formats must escape, one of them inside the link.
  // The full text puts a block of two preformatted lines with a backslash between two paragraphs.
  s.Append("a-b", "Brief <x> & y, see http://h.example.org/p?a=1&b=2. end",
           "Para one.\n  pre \\ line\n  two\nPara two.");
  s.Append(nullptr, "Plain-text.", nullptr);
  s.Append("c", "C.", nullptr);
  s.Append("a-b", "Again.", nullptr);
}

// The name is passed apart from the section because it decides on the heading: for DocBook a null
// name leaves out the sect1 element and its title.
template <typename F>
std::string Section(F& f, const plDocumentationSection& s, const char* name)
{
  std::ostringstream os;
  f.PrintSection(os, s, name);
  return os.str();
}

TEST(DocumentationFormatterMan, Section)
{
  plDocumentationSection s("Sample Commands", "SAMPLE");
  Fill(s);
  plDocumentationFormatterMan f;
  // Angle brackets and ampersands mean nothing here and stay as they are, while a backslash is
  // doubled even in preformatted text. The hyphen is escaped in the paragraph "Plain-text." but
  // not in an entry name. "Para one." brings its own newline, hence one more empty line than after
  // "Para two.".
  EXPECT_EQ(".SH SAMPLE\n"
            ".TP\n.B a-b\n"
            "Brief <x> & y, see http://h.example.org/p?a=1&b=2. end\n\n"
            "Para one.\n\n\n"
            ".nf\n  pre \\\\ line\n  two\n.fi\n\n"
            "Para two.\n\n"
            ".PP\nPlain\\-text.\n\n"
            ".TP\n.B c\nC.\n\n"
            ".TP\n.B a-b\nAgain.\n\n",
            Section(f, s, "SAMPLE"));
}

TEST(DocumentationFormatterMan, EscapesAndHeader)
{
  plDocumentationFormatterMan f;
  // EscapeText changes the string in place.
  std::string text = "a-b\\c";
  f.EscapeText(text);
  EXPECT_EQ("a\\-b\\\\c", text);

  struct Case
  {
    const char* Text;
    bool Preformatted;
    const char* Expected;
  };
  // A paragraph gets two newlines after its text, so "x-y" with its own newline ends in three, and
  // a leading dot passes unchanged. Preformatted text gets a newline only where one is missing:
  // with or without it, "  one" prints the same. Empty text leaves just the .nf and .fi pair.
  const Case cases[] = {
    { "x-y\n", false, "x\\-y\n\n\n" },
    { ".B lead stays", false, ".B lead stays\n\n" },
    { "  one\n", true, ".nf\n  one\n.fi\n\n" },
    { "  one", true, ".nf\n  one\n.fi\n\n" },
    { "", true, ".nf\n.fi\n\n" },
  };
  for (Case const& c : cases) {
    std::ostringstream os;
    if (c.Preformatted) {
      f.PrintPreformatted(os, c.Text);
    } else {
      f.PrintParagraph(os, c.Text);
    }
    EXPECT_EQ(c.Expected, os.str()) << c.Text;
  }

  std::ostringstream head;
  // The date is taken before and after the header is printed, and either may match, so the test
  // also passes when midnight falls in between.
  std::string date = plsys::SystemTools::GetCurrentDateTime("%B %d, %Y");
  f.PrintHeader("plimo-x", "my-app", head);
  std::string again = plsys::SystemTools::GetCurrentDateTime("%B %d, %Y");
  std::string version = plVersion::GetPlimoVersion();
  EXPECT_TRUE(head.str() == ".TH plimo\\-x 1 \"" + date + "\" \"my\\-app " +
                  version + "\"\n" ||
                head.str() == ".TH plimo\\-x 1 \"" + again +
                  "\" \"my\\-app " + version + "\"\n")
    << head.str();
  std::ostringstream none;
  f.PrintFooter(none);
  std::vector<const plDocumentationSection*> sections;
  f.PrintIndex(none, sections);
  EXPECT_EQ("", none.str());

  // The single item reaches the manual page with an empty title.
  plDocumentationSection single("SingleItem", "");
  EXPECT_EQ(".SH \n", Section(f, single, single.GetName(f.GetForm())));
}

TEST(DocumentationFormatterHTML, Section)
{
  plDocumentationSection s("Sample Commands", "SAMPLE");
  Fill(s);
  plDocumentationFormatterHTML f;
  // A link runs up to the next blank, so the full stop after "b=2" belongs to it, and its
  // ampersand is escaped both in the address and in the visible text. Newlines inside blocks
  // become br tags. The unnamed entry closes the list, and the next named entry opens a new one.
  const std::string body =
    "<ul>\n"
    "  <li>\n"
    "    <a name=\"command:a-b\"><b><code>a-b</code></b></a>: Brief "
    "&lt;x&gt; &amp; y, see <a "
    "href=\"http://h.example.org/p?a=1&amp;b=2.\">"
    "http://h.example.org/p?a=1&amp;b=2.</a> end<br />\n"
    "    <p>Para one.<br /></p>\n"
    "<pre>  pre \\ line<br />  two<br /></pre>\n"
    "    <p>Para two.</p>\n"
    "\n"
    "  </li>\n"
    "</ul>\n"
    "<p>Plain-text.</p>\n"
    "\n"
    "<ul>\n"
    "  <li>\n"
    "    <a name=\"command:c\"><b><code>c</code></b></a>: C.\n"
    "  </li>\n"
    "  <li>\n"
    "    <a name=\"command:a-b\"><b><code>a-b</code></b></a>: Again.\n"
    "  </li>\n"
    "</ul>\n";
  // The section anchor drops the blank of "Sample Commands", while the entry anchors start with
  // the prefix found for that name, "command". The entry index holds just the first a-b; the named
  // entries after the unnamed one do not appear in it.
  EXPECT_EQ("<h2><a name=\"section_SampleCommands\"/>Sample Commands</h2>\n"
            "<ul>\n"
            "    <li><a href=\"#command:a-b\"><b><code>a-b</code></b></a>"
            "</li></ul>\n" +
              body,
            Section(f, s, "Sample Commands"));

  // The single item: no heading and no entry index; its anchors start
  // with the single-item prefix.
  plDocumentationSection single("SingleItem", "");
  single.Append("one", "One.", nullptr);
  EXPECT_EQ("<ul>\n  <li>\n    <a name=\"single_item:one\"><b><code>one"
            "</code></b></a>: One.\n  </li>\n</ul>\n",
            Section(f, single, "SingleItem"));
  std::ostringstream index;
  // With nothing but the single item the whole index is left out, heading included.
  f.PrintIndex(index, { &single });
  EXPECT_EQ("", index.str());
}

TEST(DocumentationFormatterHTML, HeaderIndexAndEscapedNames)
{
  plDocumentationFormatterHTML f;
  std::ostringstream os;
  // Header and footer go to one stream, since the footer closes the body and html tags that the
  // header opened.
  f.PrintHeader("a&b", "plimo", os);
  f.PrintFooter(os);
  EXPECT_EQ("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" "
            "lang=\"en\">\n"
            "<head><meta http-equiv=\"Content-Type\" "
            "content=\"text/html;charset=utf-8\" /><title>a&amp;b - plimo"
            "</title></head><body>\n"
            "</body></html>\n",
            os.str());

  // The anchor drops blanks and the characters "<&>", giving section_CommandsMore, while the
  // visible text escapes them. Index and heading must build the same anchor, or the links lead
  // nowhere.
  plDocumentationSection odd("Commands <&> More", "X");
  plDocumentationSection plain("Compatibility Commands", "X");
  std::ostringstream index;
  f.PrintIndex(index, { &plain, &odd });
  const std::string master = "<h2><a name=\"section_Index\">Master Index Plimo " +
    plVersion::GetPlimoVersion() + "</a></h2>\n";
  EXPECT_EQ(master +
              "<ul>\n"
              "  <li><a href=\"#section_CompatibilityCommands\">"
              "<b>Compatibility Commands</b></a></li>\n"
              "  <li><a href=\"#section_CommandsMore\">"
              "<b>Commands &lt;&amp;&gt; More</b></a></li>\n"
              "</ul>\n",
            index.str());
  // An empty list still gets the master heading, unlike a list with only the single item.
  std::ostringstream empty;
  f.PrintIndex(empty, {});
  EXPECT_EQ(master, empty.str());
  EXPECT_EQ("<h2><a name=\"section_CommandsMore\"/>"
            "Commands &lt;&amp;&gt; More</h2>\n",
            Section(f, odd, "Commands <&> More"));
}

// The ids of a DocBook text, in order.
std::vector<std::string> Ids(const std::string& text)
{
  std::vector<std::string> ids;
  // The match ends at the first quote, which works because a quote inside an id is written as
  // &quot;. "linkend=" does not match, so links to an id are not collected.
  std::regex id("id=\"([^\"]*)\"");
  for (std::sregex_iterator i(text.begin(), text.end(), id), end; i != end;
       ++i) {
    ids.push_back((*i)[1]);
  }
  return ids;
}

// The number at the end of an id after its stem; -1 for none.
int Counter(const std::string& id, const std::string& stem)
{
  // An id equal to the stem has no number and is caught here too, as stoi throws on an empty
  // string. With the stem "command_a-b", the id "command_a-b7" gives 7.
  if (id.compare(0, stem.size(), stem) != 0 || id.size() == stem.size()) {
    return -1;
  }
  return std::stoi(id.substr(stem.size()));
}

TEST(DocumentationFormatterDocbook, Section)
{
  plDocumentationSection s("Sample Commands", "SAMPLE");
  Fill(s);
  plDocumentationFormatterDocbook f;
  std::ostringstream header;
  f.PrintHeader("doc", "app", header);
  std::string first = Section(f, s, "Sample Commands");
  std::vector<std::string> ids = Ids(first);
  // One id for the section and one for each of the three named entries; the unnamed entry has
  // none. The last belongs to the repeated a-b. Its number depends on the repeats printed earlier
  // in the same process, so it is put into the expected text as found.
  ASSERT_EQ(4u, ids.size());
  EXPECT_EQ(
    "<sect1 id=\"section_Sample Commands\">\n<title>\nSample Commands"
    "</title>\n"
    "<itemizedlist>\n"
    "    <listitem><link linkend=\"command_a-b\"><emphasis><literal>a-b"
    "</literal></emphasis></link></listitem>\n"
    "    <listitem><link linkend=\"command_c\"><emphasis><literal>c"
    "</literal></emphasis></link></listitem>\n"
    "    <listitem><link linkend=\"command_a-b\"><emphasis><literal>a-b"
    "</literal></emphasis></link></listitem>\n"
    "</itemizedlist>\n"
    "    <para id=\"command_a-b\"><sect2><title>a-b</title></sect2> Brief "
    "&lt;x&gt; &amp; y, see <ulink url=\"http://h.example.org/p?a=1&amp;b=2.\""
    " /> end</para>\n"
    "\n"
    "    <para>Para one.\n</para><literallayout>  pre \\ line\n  two\n"
    "</literallayout>\n"
    "    <para>Para two.</para>\n"
    "<para>Plain-text.</para>\n"
    "    <para id=\"command_c\"><sect2><title>c</title></sect2> C.</para>\n"
    "\n"
    "    <para id=\"" +
      ids[3] +
      "\"><sect2><title>a-b</title></sect2> Again.</para>\n"
      "\n"
      "</sect1>\n",
    first);

  // Repeated names get the next values of the shared counters, also in a
  // second section of the same name; a new header starts the names afresh
  // but not the counters.
  int entry = Counter(ids[3], "command_a-b");
  ASSERT_GT(entry, 0);
  // Now every name is a repeat. The entries share one counter and the section has another: if the
  // first run ended with a-b1, this one gives a-b2, c3 and a-b4.
  std::vector<std::string> again = Ids(Section(f, s, "Sample Commands"));
  int section = Counter(again[0], "section_Sample Commands");
  ASSERT_GT(section, 0);
  EXPECT_EQ((std::vector<std::string>{
              "section_Sample Commands" + std::to_string(section),
              "command_a-b" + std::to_string(entry + 1),
              "command_c" + std::to_string(entry + 2),
              "command_a-b" + std::to_string(entry + 3) }),
            again);
  f.PrintHeader("doc", "app", header);
  // Only the second a-b is a repeat after the header, and it takes entry + 4: names printed
  // without a number use up none.
  EXPECT_EQ((std::vector<std::string>{
              "section_Sample Commands", "command_a-b", "command_c",
              "command_a-b" + std::to_string(entry + 4) }),
            Ids(Section(f, s, "Sample Commands")));

  plDocumentationFormatterDocbook other;
  other.PrintHeader("doc", "app", header);
  // Printed only to make the names known to this formatter, so that the next call repeats them.
  // The number then follows the one given by the first formatter, which shows that the section
  // counter is shared between objects.
  Section(other, s, "Sample Commands");
  EXPECT_EQ("section_Sample Commands" + std::to_string(section + 1),
            Ids(Section(other, s, "Sample Commands"))[0]);
}

TEST(DocumentationFormatterDocbook, HeaderAndEscapedNames)
{
  plDocumentationFormatterDocbook f;
  std::ostringstream os;
  f.PrintHeader("a&b", "plimo", os);
  f.PrintFooter(os);
  EXPECT_EQ("<?xml version=\"1.0\" ?>\n"
            "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook V4.2//EN\" "
            "\"http://www.oasis-open.org/docbook/xml/4.2/docbookx.dtd\" [\n"
            "<!ENTITY % addindex \"IGNORE\">\n"
            "<!ENTITY % English \"INCLUDE\"> ]>\n"
            "<article>\n"
            "<articleinfo>\n"
            "<title>a&amp;b - plimo</title>\n"
            "</articleinfo>\n"
            "</article>\n",
            os.str());

  // A null section name matches no link prefix and warns.
  testing::internal::CaptureStderr();
  plDocumentationSection s("Odd \"&<\" Name", "X");
  s.Append("x\"y&z", "Brief.", nullptr);
  s.Append(nullptr, "Text.", nullptr);
  // Inside an attribute the quote becomes &quot;, but in element text it stays a plain quote;
  // ampersand and angle bracket are escaped in both. The entry ids start with "name" because the
  // title contains "Name".
  EXPECT_EQ("<sect1 id=\"section_Odd &quot;&amp;&lt;&quot; Name\">\n"
            "<title>\nOdd \"&amp;&lt;\" Name</title>\n"
            "<itemizedlist>\n"
            "    <listitem><link linkend=\"name_x&quot;y&amp;z\"><emphasis>"
            "<literal>x\"y&amp;z</literal></emphasis></link></listitem>\n"
            "</itemizedlist>\n"
            "    <para id=\"name_x&quot;y&amp;z\"><sect2><title>x\"y&amp;z"
            "</title></sect2> Brief.</para>\n"
            "\n"
            "<para>Text.</para>\n"
            "</sect1>\n",
            Section(f, s, "Odd \"&<\" Name"));

  // Only unnamed entries: a list without items; no name: no sect1.
  plDocumentationSection unnamed("Notes", "NOTES");
  unnamed.Append(nullptr, "  pre", nullptr);
  EXPECT_EQ("<itemizedlist>\n</itemizedlist>\n"
            "<literallayout>  pre</literallayout>\n    \n",
            Section(f, unnamed, nullptr));
  // Fetched only to end the capture, which would otherwise go on into later tests; the warning
  // text itself is not compared.
  testing::internal::GetCapturedStderr();
}

} // namespace
