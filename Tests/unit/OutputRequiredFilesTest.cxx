// output_required_files() and the include walkers behind it.
#include "CommandsTest.h"

#include "Commands/plLBDepend.h"
#include "Generators/plDependInformation.h"
#include "Generators/plMakeDepend.h"

namespace {

// Tests drive either the script command, reading the list it writes to out.txt, or the
// plMakeDepend walker directly, reading the dependency objects.
class OutputRequiredFilesTest : public CommandsTest
{
protected:
  // Returns the whole list with the scratch path shortened to <DIR>. A file that cannot be opened
  // also reads as an empty string, so an empty result alone does not prove that the file was
  // written.
  std::string Output() const
  {
    std::ifstream in((this->Dir + "/out.txt").c_str());
    std::string all((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
    plsys::SystemTools::ReplaceString(all, this->Dir.c_str(), "<DIR>");
    return all;
  }
};

TEST_F(OutputRequiredFilesTest, HeadersAndImplementations)
{
  plsys::SystemTools::MakeDirectory((this->Dir + "/inc").c_str());
  // The third and fourth lines are not taken as includes because of the blank before or after the
  // #. Both headers are created below, so being absent cannot be the reason they have no effect.
  this->Write("main.c", "#include \"x.h\"\n"
                        "#include <y.hpp>\n"
                        "  #include \"skipped.h\"\n"
                        "# include \"skipped2.h\"\n"
                        "#include \"missing.h\"\n");
  // Leads back to the starting file, so the walk has to cope with a cycle.
  this->Write("x.h", "#include \"main.c\"\n");
  // This implementation is reached only through x.h, which shares its base name, and it brings in
  // y.hpp before main.c's own include of it is followed.
  this->Write("x.cxx", "#include \"y.hpp\"\n#include \"x.h\"\n");
  this->Write("y.hpp", "\n");
  this->Write("inc/z.h", "\n");
  this->Write("inc/z.cpp", "\n");
  this->Write("inc/z.c", "\n");
  this->Write("w.h", "#include <z.h>\n");
  this->Write("skipped.h", "\n");
  this->Write("skipped2.h", "\n");
  // Without this directory, <z.h> in w.h would not be found.
  this->MF->AddIncludeDirectory((this->Dir + "/inc").c_str());
  this->Write("main2.c", "#include \"w.h\"\n");
  this->MF->AddDefinition("D", this->Dir.c_str());
  this->Run("output_required_files(${D}/main.c ${D}/out.txt)\n");
  EXPECT_EQ(this->Reported(), "");
  // Depth first in creation order; the start and plain .h files are not
  // written, nor a file found nowhere; y.hpp is written once.
  EXPECT_EQ(this->Output(), "<DIR>/x.cxx\n<DIR>/y.hpp\n");
  // The path runs from main2.c through w.h and z.h to z.cpp. The list of the first run is
  // replaced, not extended.
  this->Run("output_required_files(${D}/main2.c ${D}/out.txt)\n");
  // Only the first implementation suffix found counts.
  EXPECT_EQ(this->Output(), "<DIR>/inc/z.cpp\n");
}

TEST_F(OutputRequiredFilesTest, SameOutputOnEveryRun)
{
  std::string includes;
  // With twenty names, creation order differs from alphabetical order, which would put h10 before
  // h2; a sorted list would fail the comparison.
  for (int i = 0; i < 20; ++i) {
    std::string name = "h" + std::to_string(i);
    this->Write(name + ".hpp", "\n");
    includes += "#include \"" + name + ".hpp\"\n";
  }
  this->Write("main.c", includes);
  this->MF->AddDefinition("D", this->Dir.c_str());
  this->Run("output_required_files(${D}/main.c ${D}/out.txt)\n");
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    expected += "<DIR>/h" + std::to_string(i) + ".hpp\n";
  }
  EXPECT_EQ(this->Output(), expected);
}

TEST_F(OutputRequiredFilesTest, Errors)
{
  this->MF->AddDefinition("D", this->Dir.c_str());
  this->Write("bad.c", "#include x.h\n");
  // The first call fails for its argument count, yet the second still runs and writes its list.
  this->Run("output_required_files(a.c)\n"
            "output_required_files(${D}/none.c ${D}/out.txt)\n");
  EXPECT_NE(Flat(this->Reported())
              .find("output_required_files called with incorrect number of "
                    "arguments"),
            std::string::npos);
  // A missing source gives an empty list.
  EXPECT_TRUE(plsys::SystemTools::FileExists((this->Dir + "/out.txt").c_str()));
  EXPECT_EQ(this->Output(), "");
  // One call has to report two separate problems: the include line without quotes or brackets, and
  // the output path in a directory that does not exist.
  this->Run("output_required_files(${D}/bad.c ${D}/nodir/out.txt)\n");
  std::string e = Flat(this->Reported());
  EXPECT_NE(e.find("unknown include directive #include x.h"),
            std::string::npos)
    << e;
  EXPECT_NE(e.find("output_required_files Can not open output file: "
                   "<DIR>/nodir/out.txt"),
            std::string::npos)
    << e;
}

TEST_F(OutputRequiredFilesTest, WalkerSearchOrderAndCycles)
{
  plsys::SystemTools::MakeDirectory((this->Dir + "/inc").c_str());
  plsys::SystemTools::MakeDirectory((this->Dir + "/src").c_str());
  this->Write("src/a.c", "#include \"b.h\"\n#include <x.h>\n"
                         "#include \"a.c\"\n/*\n#include \"gone.h\"\n*/\n");
  this->Write("src/b.h", "#include \"a.c\"\n");
  // There are two files named x.h, one beside a.c and one in the search directory, so the resolved
  // path shows which place is looked in first.
  this->Write("src/x.h", "\n");
  this->Write("inc/x.h", "\n");
  this->MF->AddIncludeDirectory((this->Dir + "/inc").c_str());
  plMakeDepend walker;
  walker.SetMakefile(this->MF);
  plDependInformation const* a =
    walker.FindDependencies((this->Dir + "/src/a.c").c_str());
  std::string deps;
  for (plDependInformation const* d : a->Dependencies) {
    // Each entry adds its path and a bar, so the "||" at the end of the expected text shows a
    // third entry whose path is empty.
    deps += d->ResolvedPath + "|";
  }
  plsys::SystemTools::ReplaceString(deps, this->Dir.c_str(), "<DIR>");
  // b.h beside the file, x.h from the search directory before the file's
  // own directory, never a.c itself; gone.h, read inside a comment, is
  // dropped silently.
  EXPECT_EQ(deps, "<DIR>/src/b.h|<DIR>/inc/x.h||");
  plDependInformation const* b = *a->Dependencies.begin();
  ASSERT_EQ(b->Dependencies.size(), 1u);
  // Compares pointers: the entry for a.c under b.h is the same object that the walk started from,
  // so the cycle closes on it and no second copy is made.
  EXPECT_EQ(*b->Dependencies.begin(), a);
  EXPECT_EQ(this->Reported(), "");

  // With a complain expression that finds every name, the missing include
  // is an error.
  this->MF->SetComplainRegularExpression("^.*$");
  // A new walker is used because the first has already processed a.c; the complain expression is
  // set before this one gets the makefile.
  plMakeDepend strict;
  strict.SetMakefile(this->MF);
  strict.FindDependencies((this->Dir + "/src/a.c").c_str());
  EXPECT_NE(this->Reported().find("error cannot find dependencies for gone.h"),
            std::string::npos)
    << this->Reported();
}

} // namespace
