// qt_wrap_cpp(), qt_wrap_ui() and fltk_wrap_ui(): the rules they add and
// the variables they set.
#include "CommandsTest.h"

#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"

namespace {

// Compares the rules as text. The tool paths set here need not exist, because the commands only
// record them; only RulesRunTheTools executes anything, and it sets real paths first.
class WrapperCommandsTest : public CommandsTest
{
protected:
  void SetUp() override
  {
    CommandsTest::SetUp();
    this->MF->AddDefinition("QT_MOC_EXECUTABLE", "/q/moc");
    this->MF->AddDefinition("QT_UIC_EXECUTABLE", "/q/uic");
    this->MF->AddDefinition("FLTK_FLUID_EXECUTABLE", "/f/fluid");
  }

  // The rule of the output: its one line, " <- " and its depends, with the
  // directories written <S> and <B>.
  std::string Rule(std::string const& output)
  {
    // Finds the rule through the source file that has this output, and returns "-" when there is
    // no such file or it has no custom command.
    std::string out = this->B(output);
    plSourceFile* sf = this->MF->GetSourceFileWithOutput(out.c_str());
    plCustomCommand const* cc = sf ? sf->GetCustomCommand() : nullptr;
    if (!cc) {
      return "-";
    }
    std::string d;
    for (plCustomCommandLine const& line : cc->GetCommandLines()) {
      // Each word is followed by a space, so an empty program name shows up as a leading space in
      // the result.
      for (std::string const& w : line) {
        d += w + " ";
      }
    }
    d += "<-";
    for (std::string const& dep : cc->GetDepends()) {
      d += " " + dep;
    }
    // The comment is added only when the rule has one: the qt_wrap_cpp() rules end in "#Qt Wrapped
    // File", the others have no such ending.
    if (cc->GetComment()) {
      d += std::string(" #") + cc->GetComment();
    }
    return this->Short(d);
  }

  std::string Short(std::string text) const
  {
    // The build directory lies inside the source directory and has to be replaced first; the other
    // way round, its paths would come out as <S>/build.
    plsys::SystemTools::ReplaceString(text, (this->Dir + "/build").c_str(),
                                      "<B>");
    plsys::SystemTools::ReplaceString(text, this->Dir.c_str(), "<S>");
    return text;
  }
  std::string B(std::string const& name) const
  {
    return this->Dir + "/build/" + name;
  }
  // Returns "(unset)" for an undefined variable, which keeps it apart from one that is set but
  // empty.
  std::string Var(const char* name)
  {
    const char* v = this->MF->GetDefinition(name);
    return v ? this->Short(v) : "(unset)";
  }
};

TEST_F(WrapperCommandsTest, QtWrapCpp)
{
  // MOC starts with a value to show that new files are appended to it. ALL is given only an
  // excluded header and must keep its old value.
  this->Run("set(MOC a.cxx)\n"
            "set_source_files_properties(skip.h PROPERTIES WRAP_EXCLUDE 1)\n"
            "set_source_files_properties(gen.h PROPERTIES GENERATED 1 "
            "ABSTRACT 1)\n"
            "qt_wrap_cpp(lib MOC include/w.h x.tab.h skip.h gen.h /abs/z.h)\n"
            "set_source_files_properties(skip.h PROPERTIES WRAP_EXCLUDE 1)\n"
            "set(ALL old)\nqt_wrap_cpp(lib ALL skip.h)\n");
  EXPECT_EQ(this->Reported(), "");
  // The directory and the last extension are dropped and "moc_" is put in front: include/w.h gives
  // moc_w.cxx, and x.tab.h gives moc_x.tab.cxx. The excluded skip.h has no entry.
  EXPECT_EQ(this->Var("MOC"), "a.cxx;<B>/moc_w.cxx;<B>/moc_x.tab.cxx;"
                              "<B>/moc_gen.cxx;<B>/moc_z.cxx");
  EXPECT_EQ(this->Var("ALL"), "old");
  EXPECT_EQ(this->Rule("moc_w.cxx"),
            "/q/moc -o <B>/moc_w.cxx <S>/include/w.h <- /q/moc "
            "<S>/include/w.h #Qt Wrapped File");
  // A header marked GENERATED is looked for in the build directory, whereas w.h above is taken
  // from the source directory.
  EXPECT_EQ(this->Rule("moc_gen.cxx"),
            "/q/moc -o <B>/moc_gen.cxx <B>/gen.h <- /q/moc <B>/gen.h "
            "#Qt Wrapped File");
  EXPECT_EQ(this->Rule("moc_z.cxx"),
            "/q/moc -o <B>/moc_z.cxx /abs/z.h <- /q/moc /abs/z.h "
            "#Qt Wrapped File");
  EXPECT_EQ(this->Rule("moc_skip.cxx"), "-");
  plSourceFile* out = this->MF->GetSource(this->B("moc_w.cxx").c_str());
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->GetPropertyAsBool("GENERATED"));
  // The ABSTRACT property of the header is passed on to the file generated from it.
  EXPECT_STREQ(
    this->MF->GetSource(this->B("moc_gen.cxx").c_str())->GetProperty("ABSTRACT"),
    "1");
  this->Run("qt_wrap_cpp(lib MOC)\n");
  EXPECT_NE(Flat(this->Reported())
              .find("qt_wrap_cpp called with incorrect number of arguments"),
            std::string::npos);
}

TEST_F(WrapperCommandsTest, QtWrapUi)
{
  // Only the last extension is removed, so main.form.ui gives main.form. H receives the header, S
  // the implementation and the moc output.
  this->Run("qt_wrap_ui(lib H S dlg/main.form.ui)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Var("H"), "<B>/main.form.h");
  EXPECT_EQ(this->Var("S"), "<B>/main.form.cxx;<B>/moc_main.form.cxx");
  EXPECT_EQ(this->Rule("main.form.h"),
            "/q/uic -o <B>/main.form.h <S>/dlg/main.form.ui <- "
            "<S>/dlg/main.form.ui");
  // The three rules form a chain: the header is made from the .ui file, and the implementation and
  // the moc file both depend on that header. The tools themselves are not among the depends,
  // unlike in qt_wrap_cpp().
  EXPECT_EQ(this->Rule("main.form.cxx"),
            "/q/uic -impl <B>/main.form.h -o <B>/main.form.cxx "
            "<S>/dlg/main.form.ui <- <S>/dlg/main.form.ui <B>/main.form.h");
  EXPECT_EQ(this->Rule("moc_main.form.cxx"),
            "/q/moc -o <B>/moc_main.form.cxx <B>/main.form.h <- "
            "<B>/main.form.h");

  // A missing program is reported; the rules name an empty program.
  this->MF->RemoveDefinition("QT_UIC_EXECUTABLE");
  this->Run("qt_wrap_ui(lib H2 S2 f.ui)\n");
  EXPECT_NE(this->Reported().find("Missing variable is:\nQT_UIC_EXECUTABLE"),
            std::string::npos)
    << this->Reported();
  // The rule starts with a space because its first word, the program, is empty.
  EXPECT_EQ(this->Rule("f.h"), " -o <B>/f.h <S>/f.ui <- <S>/f.ui");
  this->Run("qt_wrap_ui(lib H S)\n");
  EXPECT_NE(Flat(this->Reported())
              .find("qt_wrap_ui called with incorrect number of arguments"),
            std::string::npos);
}

TEST_F(WrapperCommandsTest, FltkWrapUiRules)
{
  // Names are cut at the first dot here, so dlg.alt.fl gives dlg.cxx, where the Qt commands would
  // keep dlg.alt.
  this->Run("fltk_wrap_ui(App ui/main.fl dlg.alt.fl /abs/full.fl)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Var("App_FLTK_UI_SRCS"),
            "<B>/main.cxx;<B>/dlg.cxx;<B>/full.cxx");
  // One fluid call writes both the header and the source, so the same rule is expected under
  // either output.
  std::string rule = "/f/fluid -c -h <B>/main.h -o <B>/main.cxx "
                     "<S>/ui/main.fl <- <S>/ui/main.fl /f/fluid";
  EXPECT_EQ(this->Rule("main.cxx"), rule);
  EXPECT_EQ(this->Rule("main.h"), rule);
  // A full path is used as written.
  EXPECT_EQ(this->Rule("full.cxx"),
            "/f/fluid -c -h <B>/full.h -o <B>/full.cxx /abs/full.fl <- "
            "/abs/full.fl /f/fluid");
  plSourceFile* cxx = this->MF->GetSource(this->B("main.cxx").c_str());
  ASSERT_NE(cxx, nullptr);
  // The source file also depends on its header, and that entry comes before the .fl file.
  EXPECT_EQ(this->Short(cxx->GetDepends()[0]), "<B>/main.h");
  EXPECT_EQ(this->Short(cxx->GetDepends()[1]), "<S>/ui/main.fl");
  std::vector<std::string> const& inc = this->MF->GetIncludeDirectories();
  // The build directory, where the headers are written, is added once and not once for each of the
  // three files.
  ASSERT_EQ(inc.size(), 1u);
  EXPECT_EQ(inc[0], this->Dir + "/build");
  this->Run("fltk_wrap_ui(App)\n");
  EXPECT_NE(Flat(this->Reported())
              .find("fltk_wrap_ui called with incorrect number of arguments"),
            std::string::npos);
}

TEST_F(WrapperCommandsTest, FltkWrapUiFinalPass)
{
  this->Write("m.cxx", "\n");
  // Four cases: Good lists its generated sources, Forgot has a target that leaves them out, Never
  // has no target at all, and Empty has only an excluded file and so nothing to generate.
  this->Run("fltk_wrap_ui(Good a.fl)\n"
            "add_executable(Good ${Good_FLTK_UI_SRCS} m.cxx)\n"
            "fltk_wrap_ui(Forgot b.fl c.fl)\n"
            "add_executable(Forgot m.cxx)\n"
            "fltk_wrap_ui(Never d.fl)\n"
            "set_source_files_properties(e.fl PROPERTIES WRAP_EXCLUDE 1)\n"
            "fltk_wrap_ui(Empty e.fl)\n"
            "add_executable(Empty m.cxx)\n");
  EXPECT_EQ(this->Reported(), "");
  // The targets are created after or without their fltk_wrap_ui() call, so whether they use the
  // sources can be judged only in the final pass. Until then nothing is reported.
  this->MF->FinalPass();
  std::string e = Flat(this->Reported());
  EXPECT_NE(e.find("FLTK_WRAP_UI was called with a target that was never "
                   "created: Never. The problem was found while processing "
                   "the source directory: <DIR>. This FLTK_WRAP_UI call will "
                   "be ignored."),
            std::string::npos)
    << e;
  EXPECT_NE(e.find("For example FTLK_WRAP_UI(foo src1 src2 src3) will "
                   "create"),
            std::string::npos);
  EXPECT_NE(e.find("In the future this may become an error.The problem was "
                   "found while processing the source directory: <DIR>"),
            std::string::npos);
  // One warning each for Never and Forgot; Good and Empty stay silent.
  EXPECT_EQ(this->Messages.size(), 2u) << e;
  EXPECT_EQ(this->Titles[0], "Warning");
  std::string forgot;
  for (plSourceFile* sf : this->MF->FindTarget("Forgot")->GetSourceFiles()) {
    forgot += sf->GetLocation().GetName() + std::string(" ");
  }
  // Besides the warning, the final pass adds the forgotten sources to the target, behind those it
  // already had.
  EXPECT_EQ(forgot, "m.cxx b.cxx c.cxx ");
  EXPECT_EQ(this->MF->FindTarget("Empty")->GetSourceFiles().size(), 1u);
}

// Runs the one command line of the rule producing the output through the
// shell; its exit status.
int RunRule(plMakefile* mf, std::string const& output)
{
  // Returns -1 when the output has no rule. Otherwise the result is the raw value of system(), so
  // on POSIX an exit code of 1 appears as 256; callers should compare it with 0 only.
  plSourceFile* sf = mf->GetSourceFileWithOutput(output.c_str());
  if (!sf || !sf->GetCustomCommand()) {
    return -1;
  }
  std::string command;
  // Only the first command line is run. Single quotes keep the shell from splitting or expanding a
  // word, which requires that no word contains a single quote itself.
  for (std::string const& w : sf->GetCustomCommand()->GetCommandLines()[0]) {
    command += "'" + w + "' ";
  }
  return system((command + ">/dev/null 2>&1").c_str());
}

// The -impl rule of qt_wrap_ui is left out: Debian's uic has no -impl
// form.  The project test build-qt-wrap-ui runs all three rules under make
// with stand-ins for uic and moc.
TEST_F(WrapperCommandsTest, RulesRunTheTools)
{
  // All three tools are needed; if one is missing, the test is skipped and not failed.
  for (const char* tool : { "/usr/bin/moc", "/usr/bin/uic", "/usr/bin/fluid" }) {
    if (!plsys::SystemTools::FileExists(tool)) {
      GTEST_SKIP() << tool << " is not installed";
    }
  }
  // Replaces the paths from SetUp. This has to happen before the script runs, because the commands
  // put the paths into their rules at that point.
  this->MF->AddDefinition("QT_MOC_EXECUTABLE", "/usr/bin/moc");
  this->MF->AddDefinition("QT_UIC_EXECUTABLE", "/usr/bin/uic");
  this->MF->AddDefinition("FLTK_FLUID_EXECUTABLE", "/usr/bin/fluid");
  // The tools write their results here, so the directory has to exist before the rules are run.
  plsys::SystemTools::MakeDirectory((this->Dir + "/build").c_str());
  // The class needs Q_OBJECT, since moc generates the meta object that is searched for below only
  // for such classes.
  this->Write("w.h", "#include <QObject>\nclass W : public QObject\n{\n"
                     "  Q_OBJECT\n};\n");
  this->Write("f.ui", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<ui version=\"4.0\">\n <class>Form</class>\n"
                      " <widget class=\"QWidget\" name=\"Form\"/>\n"
                      " <resources/>\n <connections/>\n</ui>\n");
  this->Write("main.fl", "# data file for the Fltk User Interface Designer "
                         "(fluid)\nversion 1.0308\nheader_name {.h}\n"
                         "code_name {.cxx}\nFunction {make_window()} {open\n"
                         "} {\n  Fl_Window {} {open\n    xywh {100 100 200 "
                         "100} type Double visible\n  } {}\n}\n");
  this->Run("qt_wrap_cpp(lib MOC w.h)\nqt_wrap_ui(lib H S f.ui)\n"
            "fltk_wrap_ui(App main.fl)\n");
  ASSERT_EQ(this->Reported(), "");
  EXPECT_EQ(RunRule(this->MF, this->B("moc_w.cxx")), 0);
  EXPECT_EQ(RunRule(this->MF, this->B("f.h")), 0);
  // This one rule also has to produce main.h, which is why both files are looked for below.
  EXPECT_EQ(RunRule(this->MF, this->B("main.cxx")), 0);
  std::ifstream moc(this->B("moc_w.cxx").c_str());
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(moc)),
                   std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("W::staticMetaObject"), std::string::npos);
  EXPECT_TRUE(plsys::SystemTools::FileExists(this->B("f.h").c_str()));
  EXPECT_TRUE(plsys::SystemTools::FileExists(this->B("main.h").c_str()));
  EXPECT_TRUE(plsys::SystemTools::FileExists(this->B("main.cxx").c_str()));
}

} // namespace
