// Source-file records: matching loosely written names and finding files.
#include "MakefileTestCommand.h"

#include "Model/plSourceFile.h"
#include "Model/plSourceFileLocation.h"

namespace {

// Checks how a loosely written source name becomes a record for one file: when two names match,
// where a file is searched for and what is reported if it is missing. Src and Bin build paths in
// the source tree and in the build tree below it, and Touch puts real files there, since the
// outcome depends on what is on disk. Records are changed by use: a match can complete a name, and
// asking for the full path settles the location. The order of calls within a test therefore
// matters.
class SourceFileTest : public MakefileTest
{
protected:
  std::string Src(std::string const& rel) const
  {
    return this->Dir + "/" + rel;
  }
  std::string Bin(std::string const& rel) const
  {
    return this->Dir + "/build/" + rel;
  }
  // Creates the parent directories, then an empty file; an existing file is emptied. The stream is
  // a temporary that closes at the end of the statement, so the file is there when the method
  // returns.
  void Touch(std::string const& path)
  {
    plsys::SystemTools::MakeDirectory(
      plsys::SystemTools::GetFilenamePath(path).c_str());
    std::ofstream(path.c_str()) << "";
  }
};

// One row of the matching test. StoredName is part of it because a successful match may fill in
// what the first name left open, while a failed one must leave the record alone.
struct MatchCase
{
  const char* Existing; // a file below the source directory, or ""
  const char* First;    // the name that creates the record
  const char* Second;   // the name looked up afterwards
  bool Same;
  const char* StoredName; // the record's name after the lookup
};

TEST_F(SourceFileTest, NamesThatDenoteTheSameFile)
{
  // "<S>" stands for the source directory, "<B>" for the binary one.
  static const MatchCase cases[] = {
    { "hello.cxx", "hello", "hello.cxx", true, "hello.cxx" },
    { "hello.cxx", "hello.cxx", "hello", true, "hello.cxx" },
    { "", "hello", "hello", true, "hello" },
    { "", "hello", "hello.c", true, "hello.c" },
    { "", "hello", "hello.xyz", false, "hello" },
    { "hello.xyz", "hello", "hello.xyz", false, "hello" },
    { "", "a.b", "a.b.h", true, "a.b.h" },
    { "", "hello.c", "hello.cxx", false, "hello.c" },
    { "", "src/a.c", "<S>/src/a.c", true, "a.c" },
    { "", "src/a.c", "<B>/src/a.c", true, "a.c" },
    { "", "<S>/src/a.c", "src/a.c", true, "a.c" },
    { "", "src/a.c", "other/a.c", false, "a.c" },
    { "", "<S>/a.c", "<S>/b/a.c", false, "a.c" },
  };
  for (MatchCase const& c : cases) {
    SCOPED_TRACE(std::string(c.First) + " / " + c.Second);
    // Files from earlier rows would change how later names are resolved: a leftover hello.cxx
    // could complete the "hello" that is meant to stay open. The star stands outside the quotes so
    // that the shell expands it.
    std::string cmd = "rm -rf '" + this->Dir + "/src' '" + this->Dir +
      "'/hello.*";
    ASSERT_EQ(system(cmd.c_str()), 0);
    if (*c.Existing) {
      this->Touch(this->Src(c.Existing));
    }
    // The string is taken by value, so the replacement works on a copy and the table keeps its
    // markers.
    auto expand = [this](std::string s) {
      plsys::SystemTools::ReplaceString(s, "<S>", this->Dir.c_str());
      plsys::SystemTools::ReplaceString(s, "<B>",
                                        (this->Dir + "/build").c_str());
      return s;
    };
    plSourceFile sf(this->MF, expand(c.First).c_str());
    plSourceFileLocation other(this->MF, expand(c.Second).c_str());
    // Has to come before the name is read, as the match is what updates it.
    EXPECT_EQ(sf.Matches(other), c.Same);
    EXPECT_STREQ(sf.GetLocation().GetName(), c.StoredName);
  }
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(SourceFileTest, UnknownExtensionOfAnExistingFileIsTakenLiterally)
{
  this->Touch(this->Src("hello.xyz"));
  plSourceFileLocation loc(this->MF, "hello.xyz");
  // Because hello.xyz is on disk, its name is complete and its directory known. The same extension
  // on a file that is not there leaves both open.
  EXPECT_FALSE(loc.ExtensionIsAmbiguous());
  EXPECT_FALSE(loc.DirectoryIsAmbiguous());
  EXPECT_EQ(loc.GetDirectory(), this->Dir);
  plSourceFileLocation missing(this->MF, "other.xyz");
  EXPECT_TRUE(missing.ExtensionIsAmbiguous());
  EXPECT_TRUE(missing.DirectoryIsAmbiguous());
}

TEST_F(SourceFileTest, DirectoryLookupFindsOneRecordPerFile)
{
  this->Touch(this->Src("hello.cxx"));
  plSourceFile* first = this->MF->GetOrCreateSource("hello");
  // The record stays open although hello.cxx exists; the lookup of the full name below finds the
  // same record and settles its extension.
  EXPECT_TRUE(first->GetLocation().ExtensionIsAmbiguous());
  EXPECT_EQ(this->MF->GetOrCreateSource("hello.cxx"), first);
  EXPECT_FALSE(first->GetLocation().ExtensionIsAmbiguous());
  EXPECT_EQ(this->MF->GetOrCreateSource(this->Src("hello.cxx").c_str()),
            first);
  // GetSource only looks and creates nothing, so the count below is still one.
  EXPECT_EQ(this->MF->GetSource("hello.c"), nullptr);
  EXPECT_EQ(this->MF->GetSourceFiles().size(), 1u);
}

TEST_F(SourceFileTest, RelativeNamesOfDifferentDirectoriesCannotBeCompared)
{
  plLocalGenerator* lg = this->GG->CreateLocalGenerator();
  this->GG->AddLocalGenerator(lg);
  plMakefile* other = lg->GetMakefile();
  // Two directories with different start paths are needed: "x.c" could then mean two different
  // files, and Matches returns false with an error instead of choosing.
  other->SetStartDirectory((this->Dir + "/sub").c_str());
  other->SetStartOutputDirectory((this->Dir + "/build/sub").c_str());
  plSourceFile sf(this->MF, "x.c");
  EXPECT_FALSE(sf.Matches(plSourceFileLocation(other, "x.c")));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Titles[0], "Error");
  EXPECT_NE(Flat(this->Messages[0])
              .find("Plimo Internal Error (please report a bug)"),
            std::string::npos);
  EXPECT_NE(
    Flat(this->Messages[0])
      .find("Matches error: Each side has a directory relative to a "
            "different location. This can occur when referencing a source "
            "file from a different directory. This is not yet allowed."),
    std::string::npos)
    << this->Messages[0];
}

TEST_F(SourceFileTest, FullPathSearch)
{
  this->Touch(this->Src("hello.cxx"));
  this->Touch(this->Bin("made.h"));
  this->Touch(this->Src("gen.c"));
  this->Touch(this->Src("obj/a.o"));
  this->Touch(this->Src("~x.c"));
  this->Touch(this->Src("x\\n.c"));
  this->Touch(this->Src("~/y.c"));
  struct Case
  {
    std::string Name;
    bool Generated;
    std::string Path;
    const char* Extension;
  };
  // A name without an extension is completed from the source tree (hello.cxx) or the build tree
  // (made.h). Each name occurs once, because a second request for it would return the record that
  // an earlier row had already resolved.
  const Case cases[] = {
    { "hello", false, this->Src("hello.cxx"), "cxx" },
    { "made", false, this->Bin("made.h"), "h" },
    // A generated file is never looked for, and it lives in the build tree.
    { "gen.c", true, this->Bin("gen.c"), "c" },
    { "later.c", true, this->Bin("later.c"), "c" },
    { this->Src("obj/a.o"), false, this->Src("obj/a.o"), "o" },
    // Names are literal: a "~" is no home directory, a backslash no
    // separator and no escape.
    { "~x.c", false, this->Src("~x.c"), "c" },
    { "x\\n.c", false, this->Src("x\\n.c"), "c" },
    { "~/y.c", false, this->Src("~/y.c"), "c" },
    { "d\\e.c", true, this->Bin("d\\e.c"), "c" },
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.Name);
    plSourceFile* sf =
      this->MF->GetOrCreateSource(c.Name.c_str(), c.Generated);
    // LOCATION is not set until GetFullPath has run, so this check must stay ahead of that call.
    EXPECT_EQ(sf->GetProperty("LOCATION"), nullptr);
    EXPECT_EQ(sf->GetFullPath(), c.Path);
    EXPECT_EQ(sf->GetExtension(), c.Extension);
    EXPECT_STREQ(sf->GetProperty("LOCATION"), c.Path.c_str());
  }
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(SourceFileTest, ObjectFilesAreExternal)
{
  for (const char* ext : { "o", "obj", "lo", "O", "OBJ" }) {
    std::string name = std::string("thing.") + ext;
    this->Touch(this->Src(name));
    plSourceFile* sf = this->MF->GetOrCreateSource(name.c_str());
    // Called for its effect and not for its result: the record has to be resolved before
    // EXTERNAL_OBJECT is read.
    sf->GetFullPath();
    // The match is case-sensitive: o, obj and lo count as object files, O and OBJ do not. The
    // first letter is enough to tell them apart in this list.
    bool external = ext[0] != 'O';
    EXPECT_EQ(sf->GetPropertyAsBool("EXTERNAL_OBJECT"), external) << ext;
  }
}

TEST_F(SourceFileTest, MissingFileIsReportedOnce)
{
  plSourceFile* sf = this->MF->GetOrCreateSource("sub/nofile");
  // Asking for LOCATION starts the search and reports the failure. The two requests after it fail
  // quietly, which leaves one message in all.
  EXPECT_EQ(sf->GetPropertyForUser("LOCATION"), nullptr);
  EXPECT_EQ(sf->GetFullPath(), "");
  EXPECT_EQ(sf->GetLanguage(), nullptr);
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Titles[0], "Error");
  EXPECT_NE(Flat(this->Messages[0])
              .find("Cannot find source file: sub/nofile Tried extensions .c "
                    ".C .c++ .cc .cpp .cxx .m .M .mm .h .hh .h++ .hm .hpp "
                    ".hxx .in .txx"),
            std::string::npos)
    << this->Messages[0];

  // With an error text the caller gets the reason instead.
  plSourceFile* other = this->MF->GetOrCreateSource("gone.c");
  std::string error;
  EXPECT_EQ(other->GetFullPath(&error), "");
  EXPECT_EQ(error,
            "Cannot find source file:\n  gone.c\nTried extensions .c .C .c++ "
            ".cc .cpp .cxx .m .M .mm .h .hh .h++ .hm .hpp .hxx .in .txx");
  // Still the message of the first record: with an error string passed in, the text went there and
  // nothing was issued.
  EXPECT_EQ(this->Messages.size(), 1u);
}

TEST_F(SourceFileTest, ExplicitLanguageNeverSearches)
{
  plSourceFile* sf = this->MF->GetOrCreateSource("nofile");
  sf->SetProperty("LANGUAGE", "C");
  EXPECT_STREQ(sf->GetLanguage(), "C");
  // The cast selects the const overload, which returns the path known so far, here empty. The
  // non-const one would search for the file and report it missing.
  EXPECT_EQ(static_cast<const plSourceFile*>(sf)->GetFullPath(), "");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(SourceFileTest, Properties)
{
  plSourceFile* sf = this->MF->GetOrCreateSource("p.c");
  sf->SetProperty("A", "1");
  // Appending an empty or null value adds no separator, so the result is "1;2" and not "1;;2".
  sf->AppendProperty("A", "");
  sf->AppendProperty("A", nullptr);
  sf->AppendProperty("A", "2");
  EXPECT_STREQ(sf->GetProperty("A"), "1;2");
  // A null name is ignored when setting or appending and reads as null; a null value removes the
  // property.
  sf->SetProperty(nullptr, "x");
  sf->AppendProperty(nullptr, "x");
  sf->SetProperty("A", nullptr);
  EXPECT_EQ(sf->GetProperty("A"), nullptr);
  EXPECT_FALSE(sf->GetPropertyAsBool("A"));
  EXPECT_EQ(sf->GetProperty(nullptr), nullptr);
}

} // namespace
