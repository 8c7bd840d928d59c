// The plug-in function table, called the way a module calls it.
#include "MakefileTestCommand.h"

#include "Commands/plPluginAPI.h"
#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"

#include "ostra/SystemTools.h"

#include <cstdlib>

namespace {

// Calls the function table plStaticCAPI with what a module has at hand, namely untyped handles, C
// strings and arrays with a count, and checks the effects on the C++ objects behind it. Directory
// effects are read through MF, cache entries through Plimo and reported errors through Messages.
// Texts handed out by the table belong to the caller and go through Take. Source-file handles
// start out on their own; plAddSource turns their content into a record of the directory and
// returns a handle bound to it.
class PluginAPITest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Api = &plStaticCAPI;
  }

  // Takes a text the table handed out and releases it.
  std::string Take(char* text)
  {
    // The copy has to be made before the release, and the text must not be null, because
    // std::string cannot be built from a null pointer.
    std::string s = text;
    this->Api->plFree(text);
    return s;
  }

  // Static, so that it can be passed as a plain function pointer; the fixture comes back through
  // data. The progress is cut to a whole number, so -1 with "working" is stored as "working@-1".
  static void Progress(const char* msg, float progress, void* data)
  {
    static_cast<PluginAPITest*>(data)->Status.push_back(
      std::string(msg) + "@" + std::to_string(static_cast<int>(progress)));
  }

  plCAPI* Api = nullptr;
  std::vector<std::string> Status;
};

TEST_F(PluginAPITest, RecordAndArguments)
{
  // Zero-initialised, so that Error starts as null and not as an indeterminate pointer.
  plLoadedCommandRecord record = {};
  int data = 0;
  this->Api->plSetClientData(&record, &data);
  EXPECT_EQ(this->Api->plGetClientData(&record), &data);
  this->Api->plSetError(&record, "first");
  this->Api->plSetError(&record, "second");
  EXPECT_STREQ(record.Error, "second");
  // The second error replaced the first, and the record still holds its text, which is released
  // here with free and not with delete.
  free(record.Error);

  char ab[] = "ab";
  char c[] = "c";
  char* argv[] = { ab, nullptr, c };
  // The sum is 2 for "ab", 0 for the null entry and 1 for "c": terminators are not counted and
  // null entries are allowed.
  EXPECT_EQ(this->Api->plGetTotalArgumentSize(3, argv), 3);
  // A count of zero together with a null array must be accepted; the call has no result to check.
  this->Api->plFreeArguments(0, nullptr);
}

TEST_F(PluginAPITest, DirectoryState)
{
  this->MF->AddDefinition("ON_VAR", "yes");
  this->MF->AddDefinition("PATH_VAR", "/p");
  this->MF->SetProjectName("Proj");
  void* mf = this->MF;
  EXPECT_STREQ(this->Api->plGetDefinition(mf, "PATH_VAR"), "/p");
  EXPECT_EQ(this->Api->plGetDefinition(mf, "NONE"), nullptr);
  EXPECT_EQ(this->Api->plIsOn(mf, "ON_VAR"), 1);
  // Being defined is not enough to be on: "/p" is no true value, while "yes" is.
  EXPECT_EQ(this->Api->plIsOn(mf, "PATH_VAR"), 0);
  // The version functions are called with a null handle, so their answer cannot depend on a
  // directory.
  EXPECT_EQ(this->Api->plGetMajorVersion(nullptr), 2u);
  EXPECT_EQ(this->Api->plGetMinorVersion(nullptr), 8u);
  EXPECT_STREQ(this->Api->plGetCurrentDirectory(mf), this->Dir.c_str());
  EXPECT_STREQ(this->Api->plGetStartDirectory(mf), this->Dir.c_str());
  EXPECT_STREQ(this->Api->plGetCurrentOutputDirectory(mf),
               (this->Dir + "/build").c_str());
  EXPECT_STREQ(this->Api->plGetStartOutputDirectory(mf),
               (this->Dir + "/build").c_str());
  EXPECT_STREQ(this->Api->plGetProjectName(mf), "Proj");
  EXPECT_EQ(this->Api->plGetCacheMajorVersion(mf), 0u);
  // Upper case finds the command that ExecuteCommandKeepsListsWhole runs as "set", so letter case
  // does not matter for the lookup.
  EXPECT_EQ(this->Api->plCommandExists(mf, "SET"), 1);
  EXPECT_EQ(this->Api->plCommandExists(mf, "nothing_here"), 0);

  this->Api->plAddDefinition(mf, "FROM_MODULE", "v");
  EXPECT_STREQ(this->MF->GetDefinition("FROM_MODULE"), "v");
}

TEST_F(PluginAPITest, CacheDefinitionTypes)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  this->Api->plAddCacheDefinition(this->MF, "P", "/x", "doc", PL_CACHE_PATH);
  // Type numbers that are not known, probed here from above and below, create no cache entry.
  this->Api->plAddCacheDefinition(this->MF, "NO", "v", "doc", 6);
  this->Api->plAddCacheDefinition(this->MF, "NEG", "v", "doc", -1);
  plCacheManager::CacheIterator p = cache->GetCacheIterator("P");
  ASSERT_FALSE(p.IsAtEnd());
  EXPECT_EQ(p.GetType(), plCacheManager::PATH);
  EXPECT_STREQ(p.GetValue(), "/x");
  EXPECT_TRUE(cache->GetCacheIterator("NO").IsAtEnd());
  EXPECT_TRUE(cache->GetCacheIterator("NEG").IsAtEnd());
}

TEST_F(PluginAPITest, ExecuteCommandKeepsListsWhole)
{
  const char* args[] = { "X", "a;b" };
  EXPECT_EQ(this->Api->plExecuteCommand(this->MF, "set", 2, args), 1);
  EXPECT_STREQ(this->MF->GetDefinition("X"), "a;b");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  // No arguments may be given as a null array. The failure shows up twice, as the result 0 and as
  // a message.
  EXPECT_EQ(this->Api->plExecuteCommand(this->MF, "no_such_command", 0,
                                        nullptr),
            0);
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find("Unknown Plimo command "
                                   "\"no_such_command\"."),
            std::string::npos);
  // The error flags are reached through static calls and belong to no fixture object, so the
  // failure provoked here is cleared before the test ends.
  plSystemTools::ResetErrorFlags();
}

TEST_F(PluginAPITest, ExpandSourceListArgumentsCopiesEverything)
{
  const char* argv[] = { "a.c", "${X}", "c;d" };
  // The count starts at -1 and the result at a non-null address that is no array, so the call has
  // to write both.
  int count = -1;
  char** result = reinterpret_cast<char**>(1);
  this->Api->plExpandSourceListArguments(this->MF, 3, argv, &count, &result,
                                         5);
  ASSERT_EQ(count, 3);
  for (int i = 0; i < 3; ++i) {
    // Equal text at a different address means that each string was copied. Neither "${X}" nor
    // "c;d" is expanded or split, so three entries stay three, and the copies are released
    // together with plFreeArguments.
    EXPECT_STREQ(result[i], argv[i]);
    EXPECT_NE(result[i], argv[i]);
  }
  this->Api->plFreeArguments(count, result);

  this->Api->plExpandSourceListArguments(this->MF, 0, nullptr, &count,
                                         &result, 0);
  // An empty list must overwrite both outputs: the count still held 3 and the result still pointed
  // at the array just released. With a null result there is nothing to free.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(result, nullptr);
}

TEST_F(PluginAPITest, ExpandVariablesInString)
{
  this->MF->AddDefinition("Q", "say \"hi\"");
  EXPECT_EQ(this->Take(this->Api->plExpandVariablesInString(
              this->MF, "<${Q}>", 0, 0)),
            "<say \"hi\">");
  // The first flag escapes quotes inside the value: with 1, say "hi" comes out with a backslash
  // before each quote, with 0 it is inserted as it is.
  EXPECT_EQ(this->Take(this->Api->plExpandVariablesInString(
              this->MF, "<${Q}>", 1, 0)),
            "<say \\\"hi\\\">");
  // A text without references is handed out as a separate string too, so the caller releases it in
  // the same way.
  EXPECT_EQ(this->Take(this->Api->plExpandVariablesInString(
              this->MF, "plain", 0, 0)),
            "plain");
}

TEST_F(PluginAPITest, TextAndFileHelpers)
{
  // Only the first letter of the whole text is raised and the rest is lowered, so the second word
  // starts with a small w.
  EXPECT_EQ(this->Take(this->Api->plCapitalized("hELLO wORLD")),
            "Hello world");
  EXPECT_EQ(this->Take(this->Api->plCapitalized("")), "");
  // The name is cut at its first dot, so "c.tar.gz" gives "c"; the dot in the directory "/a.b"
  // plays no part.
  EXPECT_EQ(
    this->Take(this->Api->plGetFilenameWithoutExtension("/a.b/c.tar.gz")), "c");
  EXPECT_EQ(this->Take(this->Api->plGetFilenamePath("x.c")), "");
  // The root keeps its slash, whereas deeper paths lose the trailing one and a bare name gives an
  // empty text.
  EXPECT_EQ(this->Take(this->Api->plGetFilenamePath("/x.c")), "/");
  EXPECT_EQ(this->Take(this->Api->plGetFilenamePath("/a/b/x.c")), "/a/b");

  std::string from = this->Write("from.txt", "data\n");
  std::string to = this->Dir + "/to.txt";
  // This test has not created to.txt, so a missing target has to count as different.
  this->Api->plCopyFileIfDifferent(from.c_str(), to.c_str());
  EXPECT_FALSE(plsys::SystemTools::FilesDiffer(from.c_str(), to.c_str()));
  this->Api->plRemoveFile(to.c_str());
  EXPECT_FALSE(plsys::SystemTools::FileExists(to.c_str()));
}

TEST_F(PluginAPITest, StatusAndPropertyDefinitions)
{
  this->Plimo->SetProgressCallback(&PluginAPITest::Progress, this);
  this->Api->plDisplayStatus(this->MF, "working");
  ASSERT_EQ(this->Status.size(), 1u);
  EXPECT_EQ(this->Status[0], "working@-1");

  this->Api->DefineSourceFileProperty(this->MF, "MY_PROP", "brief", "full",
                                      1);
  // Defining the same property again with the chained flag 0 does not replace the first
  // definition; it still reads as chained below. The definition holds for source files only, not
  // for targets.
  this->Api->DefineSourceFileProperty(this->MF, "MY_PROP", "other", "other",
                                      0);
  EXPECT_TRUE(
    this->Plimo->IsPropertyDefined("MY_PROP", plProperty::SOURCE_FILE));
  EXPECT_TRUE(
    this->Plimo->IsPropertyChained("MY_PROP", plProperty::SOURCE_FILE));
  EXPECT_FALSE(this->Plimo->IsPropertyDefined("MY_PROP", plProperty::TARGET));
}

TEST_F(PluginAPITest, UnboundHandleProperties)
{
  void* sf = this->Api->plCreateSourceFile();
  // Before any path is set, LOCATION answers with an empty text, while a property that was never
  // set answers null.
  EXPECT_STREQ(this->Api->plSourceFileGetProperty(sf, "LOCATION"), "");
  EXPECT_EQ(this->Api->plSourceFileGetProperty(sf, "P"), nullptr);
  // On a handle without a directory, null is stored as the text "NOTFOUND", which reads as false.
  // A bound handle behaves differently: there null removes the property.
  this->Api->plSourceFileSetProperty(sf, "P", nullptr);
  EXPECT_STREQ(this->Api->plSourceFileGetProperty(sf, "P"), "NOTFOUND");
  EXPECT_EQ(this->Api->plSourceFileGetPropertyAsBool(sf, "P"), 0);
  this->Api->plSourceFileSetProperty(sf, "B", "Yes");
  EXPECT_EQ(this->Api->plSourceFileGetPropertyAsBool(sf, "B"), 1);
  // A null name must be tolerated; the call returns nothing that could be checked.
  this->Api->plSourceFileSetProperty(sf, nullptr, "x");
  this->Api->plSourceFileAddDepend(sf, "dep.h");
  // Without a full path there is nothing to add.
  EXPECT_EQ(this->Api->plAddSource(this->MF, sf), nullptr);
  EXPECT_EQ(this->Api->plGetSource(this->MF, "nothing.c"), nullptr);
  this->Api->plDestroySourceFile(sf);

  // Passing a directory does not add a source to it. The handle starts without properties and is
  // destroyed by the caller like the one above.
  void* linked = this->Api->plCreateNewSourceFile(this->MF);
  EXPECT_EQ(this->Api->plSourceFileGetProperty(linked, "P"), nullptr);
  this->Api->plDestroySourceFile(linked);
}

TEST_F(PluginAPITest, SetName2LooksAtNoFile)
{
  void* sf = this->Api->plCreateSourceFile();
  // An empty extension adds no dot, so the path is "/src/foo" although no such file was made. The
  // last argument turns on HEADER_FILE_ONLY.
  this->Api->plSourceFileSetName2(sf, "foo", "/src", "", 1);
  EXPECT_STREQ(this->Api->plSourceFileGetFullPath(sf), "/src/foo");
  EXPECT_STREQ(this->Api->plSourceFileGetSourceName(sf), "foo");
  EXPECT_STREQ(this->Api->plSourceFileGetProperty(sf, "HEADER_FILE_ONLY"),
               "1");
  EXPECT_STREQ(this->Api->plSourceFileGetProperty(sf, "LOCATION"),
               "/src/foo");
  // The same handle can be named again. The joined path is collapsed, so "/src/sub/../foo" with
  // "cxx" becomes "/src/foo.cxx"; a null extension below acts like an empty one.
  this->Api->plSourceFileSetName2(sf, "sub/../foo", "/src", "cxx", 0);
  EXPECT_STREQ(this->Api->plSourceFileGetFullPath(sf), "/src/foo.cxx");
  this->Api->plSourceFileSetName2(sf, "bar", "/src", nullptr, 0);
  EXPECT_STREQ(this->Api->plSourceFileGetFullPath(sf), "/src/bar");
  this->Api->plDestroySourceFile(sf);
}

TEST_F(PluginAPITest, SetNameFindsTheFile)
{
  std::string src = this->Dir;
  this->Write("foo.cxx", "");
  this->Write("whole.c", "");
  const char* sources[] = { "c", "cxx" };
  const char* headers[] = { "h" };
  void* sf = this->Api->plCreateSourceFile();

  // There is no foo.c, so the search goes on to the second source extension and finds foo.cxx. The
  // source name stays without the extension.
  this->Api->plSourceFileSetName(sf, "foo", src.c_str(), 2, sources, 1,
                                 headers);
  EXPECT_STREQ(this->Api->plSourceFileGetFullPath(sf),
               (src + "/foo.cxx").c_str());
  EXPECT_STREQ(this->Api->plSourceFileGetSourceName(sf), "foo");

  // The name already matches a file as given, so no extension is added, and the source name drops
  // its ".c". The empty header list may be null.
  this->Api->plSourceFileSetName(sf, "whole.c", src.c_str(), 2, sources, 0,
                                 nullptr);
  EXPECT_STREQ(this->Api->plSourceFileGetFullPath(sf),
               (src + "/whole.c").c_str());
  EXPECT_STREQ(this->Api->plSourceFileGetSourceName(sf), "whole");

  std::string full = src + "/whole.c";
  // A full path does not depend on the directory argument, and it needs no extension lists when
  // the file exists.
  this->Api->plSourceFileSetName(sf, full.c_str(), "/elsewhere", 0, nullptr,
                                 0, nullptr);
  EXPECT_STREQ(this->Api->plSourceFileGetSourceName(sf), "whole");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  this->Api->plSourceFileSetName(sf, "none", src.c_str(), 2, sources, 1,
                                 headers);
  // After a failed search the full path is still the one from the previous call, while the source
  // name has already changed to "none". Callers can tell the failure from the message and the
  // error flag.
  EXPECT_STREQ(this->Api->plSourceFileGetFullPath(sf), full.c_str());
  EXPECT_STREQ(this->Api->plSourceFileGetSourceName(sf), "none");
  ASSERT_EQ(this->Messages.size(), 1u);
  // The extensions are listed in the order given, source extensions before header extensions.
  EXPECT_EQ(this->Messages[0], "Plimo Error: Cannot find source file \"" +
              src + "/none\"\n\nTried extensions .c .cxx .h");
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
  this->Api->plDestroySourceFile(sf);
}

} // namespace

namespace {

TEST_F(PluginAPITest, SourceHandlesBindToTheDirectory)
{
  std::string path = this->Write("gen.c", "");
  void* osf = this->Api->plCreateNewSourceFile(this->MF);
  this->Api->plSourceFileSetName2(osf, "gen", this->Dir.c_str(), "c", 0);
  this->Api->plSourceFileSetProperty(osf, "COMPILE_FLAGS", "-O0");
  this->Api->plSourceFileAddDepend(osf, "gen.h");
  // Adding carries the property and the dependency gathered so far over to the directory's record.
  // The returned handle stands for that record, which is why the first one can be destroyed right
  // afterwards.
  void* bound = this->Api->plAddSource(this->MF, osf);
  this->Api->plDestroySourceFile(osf);
  ASSERT_NE(bound, nullptr);

  plSourceFile* sf = this->MF->GetSource(path.c_str());
  ASSERT_NE(sf, nullptr);
  EXPECT_STREQ(sf->GetProperty("COMPILE_FLAGS"), "-O0");
  EXPECT_EQ(sf->GetDepends(), std::vector<std::string>{ "gen.h" });
  // A bound handle reads and writes the directory's record.
  EXPECT_EQ(this->Api->plGetSource(this->MF, path.c_str()), bound);
  this->Api->plSourceFileSetProperty(bound, "GENERATED", "1");
  EXPECT_EQ(this->Api->plSourceFileGetPropertyAsBool(bound, "GENERATED"), 1);
  // Null removes the property here, so the record answers null and not "NOTFOUND" as a handle
  // without a directory would.
  this->Api->plSourceFileSetProperty(bound, "COMPILE_FLAGS", nullptr);
  EXPECT_EQ(sf->GetProperty("COMPILE_FLAGS"), nullptr);
  this->Api->plSourceFileAddDepend(bound, "more.h");
  EXPECT_EQ(sf->GetDepends().size(), 2u);
  // Destroying a bound handle leaves it usable, as the read that follows relies on: the record
  // stays with the directory.
  this->Api->plDestroySourceFile(bound);
  EXPECT_STREQ(this->Api->plSourceFileGetFullPath(bound), path.c_str());
}

TEST_F(PluginAPITest, TargetsRulesAndSettings)
{
  const char* srcs[] = { "a.c" };
  // The closing 1 makes this a WIN32 executable, and the first 1 in the library call below makes
  // that library shared.
  this->Api->plAddExecutable(this->MF, "tool", 1, srcs, 1);
  this->Api->plAddLibrary(this->MF, "lib", 1, 1, srcs);
  plTarget* tool = this->MF->FindTarget("tool");
  plTarget* lib = this->MF->FindTarget("lib");
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(tool->GetProperty("WIN32_EXECUTABLE"), "ON");
  EXPECT_EQ(lib->GetType(), plTarget::SHARED_LIBRARY);

  this->Api->plAddLinkLibraryForTarget(this->MF, "tool", "lib",
                                       PL_LIBRARY_DEBUG);
  // A link type outside the known ones is dropped without a message being checked; the list
  // compared below holds only "lib" with DEBUG.
  this->Api->plAddLinkLibraryForTarget(this->MF, "tool", "bad", 7);
  this->Api->plAddLinkDirectoryForTarget(this->MF, "tool", "/opt/lib");
  EXPECT_EQ(tool->GetOriginalLinkLibraries(),
            plTarget::LinkLibraryVectorType{
              plTarget::LibraryID("lib", plTarget::DEBUG) });
  EXPECT_EQ(tool->GetLinkDirectories(),
            std::vector<std::string>{ "/opt/lib" });

  // The leading "-D" is taken off, so the flag lands in COMPILE_DEFINITIONS as "FOO".
  this->Api->plAddDefineFlag(this->MF, "-DFOO");
  EXPECT_STREQ(this->MF->GetProperty("COMPILE_DEFINITIONS"), "FOO");

  const char* args[] = { "-o", "${OUT}" };
  this->MF->AddDefinition("OUT", "out.txt");
  // References are expanded when the command is added: "${OUT}" is stored as "out.txt". OUT
  // therefore has to be defined before this call.
  this->Api->plAddCustomCommandToTarget(this->MF, "tool", "echo", 2, args,
                                        PL_PRE_LINK);
  ASSERT_EQ(tool->GetPreLinkCommands().size(), 1u);
  plCustomCommandLine expected;
  expected.push_back("echo");
  expected.push_back("-o");
  expected.push_back("out.txt");
  EXPECT_EQ(tool->GetPreLinkCommands()[0].GetCommandLines()[0], expected);

  std::string out = this->Dir + "/build/x.h";
  // With no source to attach to, the command is carried by a source entry named after the output,
  // "x.h" plus ".rule". The lookup below finds it by the bare file name although a full path was
  // given.
  this->Api->plAddCustomCommandToOutput(this->MF, out.c_str(), "gen", 0,
                                        nullptr, nullptr, 0, nullptr);
  plSourceFile* carrier = this->MF->GetSourceFileWithOutput("x.h");
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->GetLocation().GetName(), std::string("x.h.rule"));

  this->Api->plAddUtilityCommand(this->MF, "docs", "doxygen", "-q a", 0, 0,
                                 nullptr);
  plTarget* docs = this->MF->FindTarget("docs");
  ASSERT_NE(docs, nullptr);
  EXPECT_EQ(docs->GetType(), plTarget::UTILITY);
  // The utility target was added with zeros for its flags and counts, and it stays out of the
  // default build.
  EXPECT_TRUE(docs->GetPropertyAsBool("EXCLUDE_FROM_ALL"));

  const char* outs[] = { "stamp" };
  // With "tool" given as both source and target, the command becomes a post-build step of that
  // target.
  this->Api->plAddCustomCommand(this->MF, "tool", "touch", 0, nullptr, 0,
                                nullptr, 1, outs, "tool");
  EXPECT_EQ(tool->GetPostBuildCommands().size(), 1u);
}

} // namespace
