/*
 * Checks the script step of the driver: how it clears a build tree, which commands its interpreter
 * offers, the time limit a script sets and the codes that script runs return. The tests take the
 * handler that the driver lists as "script" and give it small scripts written below the fixture's
 * directory. The handler carries its interpreter, script list and time limit from call to call,
 * and Initialize drops the interpreter and the limit. Tests that look at commands therefore call
 * CreatePlimo first.
 */
#include "Vardo/plVardoScriptHandler.h"

#include "Documentation/plDocumentationEntry.h"
#include "Driver/plimo.h"
#include "Language/plCommand.h"
#include "Language/plMakefile.h"
#include "VardoTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ScriptHandler : public VardoFixture
{
protected:
  void SetUp() override
  {
    VardoFixture::SetUp();
    if (!this->FindPrograms()) {
      // GTEST_SKIP leaves SetUp here and the test body is not run, so no test meets the null
      // Handler.
      GTEST_SKIP() << "vardo is not built";
    }
    // The cast is not checked, so "script" has to stay the name of a plVardoScriptHandler. The
    // pointer is borrowed from the driver and not deleted here.
    this->Handler =
      static_cast<plVardoScriptHandler*>(this->Vardo->GetHandler("script"));
  }
  plVardoScriptHandler* Handler = nullptr;
};

TEST_F(ScriptHandler, EmptyBinaryDirectoryNeedsTheCacheFile)
{
  EXPECT_FALSE(plVardoScriptHandler::EmptyBinaryDirectory(nullptr));
  EXPECT_FALSE(plVardoScriptHandler::EmptyBinaryDirectory(""));
  EXPECT_FALSE(plVardoScriptHandler::EmptyBinaryDirectory("/"));
  this->Write("plain/keep.txt", "");
  // True does not mean emptied: a directory without PlimoCache.txt is left as it is and still
  // gives true, so the file has to be looked for as well. A directory that does not exist gives
  // true too.
  EXPECT_TRUE(plVardoScriptHandler::EmptyBinaryDirectory(
    this->Path("plain").c_str()));
  EXPECT_TRUE(std::filesystem::exists(this->Path("plain/keep.txt")));
  EXPECT_TRUE(plVardoScriptHandler::EmptyBinaryDirectory(
    this->Path("missing").c_str()));
  this->Write("build/PlimoCache.txt", "");
  this->Write("build/sub/obj.o", "");
  EXPECT_TRUE(plVardoScriptHandler::EmptyBinaryDirectory(
    this->Path("build").c_str()));
  EXPECT_FALSE(std::filesystem::exists(this->Path("build")));
}

TEST_F(ScriptHandler, TheInterpreterHasTheScriptCommands)
{
  this->Handler->CreatePlimo();
  std::vector<plDocumentationEntry> docs;
  this->Handler->GetCommandDocumentation(docs);
  std::vector<std::string> names;
  for (const plDocumentationEntry& e : docs) {
    names.push_back(e.Name);
  }
  for (const char* name : { "vardo_build", "vardo_start", "vardo_update",
                            "message", "set" }) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
      << name;
  }
  // Commands that define a project are not offered to scripts, though general ones such as set
  // are.
  for (const char* name : { "add_executable", "project" }) {
    EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end())
      << name;
  }
}

TEST_F(ScriptHandler, EveryScriptCommandKnowsItsKinds)
{
  this->Handler->CreatePlimo();
  plimo* cm = this->Handler->GetPlimoInstance();
  // name, class, the kinds it is besides plVardoCommand.
  const struct
  {
    const char* Name;
    const char* Class;
    // Empty for a command that is not a plVardoHandlerCommand; the check with empty() in the loop
    // relies on this.
    std::vector<const char*> Kinds;
  } commands[] = {
    { "vardo_build", "plVardoBuildCommand", { "plVardoHandlerCommand" } },
    { "vardo_configure", "plVardoConfigureCommand",
      { "plVardoHandlerCommand" } },
    { "vardo_coverage", "plVardoCoverageCommand",
      { "plVardoHandlerCommand" } },
    { "vardo_memcheck", "plVardoMemCheckCommand",
      { "plVardoHandlerCommand", "plVardoTestCommand" } },
    { "vardo_test", "plVardoTestCommand", { "plVardoHandlerCommand" } },
    { "vardo_update", "plVardoUpdateCommand", { "plVardoHandlerCommand" } },
    { "vardo_submit", "plVardoSubmitCommand", { "plVardoHandlerCommand" } },
    { "vardo_start", "plVardoStartCommand", {} },
    { "vardo_sleep", "plVardoSleepCommand", {} },
    { "vardo_empty_binary_directory", "plVardoEmptyBinaryDirectoryCommand",
      {} },
    { "vardo_read_custom_files", "plVardoReadCustomFilesCommand", {} },
    { "vardo_run_script", "plVardoRunScriptCommand", {} },
  };
  for (const auto& c : commands) {
    plCommand* cmd = cm->GetCommand(c.Name);
    ASSERT_NE(cmd, nullptr) << c.Name;
    EXPECT_STREQ(cmd->GetNameOfClass(), c.Class);
    for (const char* kind : { "plVardoCommand", "plCommand", "plObject" }) {
      EXPECT_TRUE(cmd->IsA(kind)) << c.Name << " " << kind;
    }
    for (const char* kind : c.Kinds) {
      EXPECT_TRUE(cmd->IsA(kind)) << c.Name << " " << kind;
    }
    EXPECT_EQ(cmd->IsA("plVardoHandlerCommand"), !c.Kinds.empty()) << c.Name;
    EXPECT_FALSE(cmd->IsScriptable()) << c.Name;
    std::unique_ptr<plCommand> clone(cmd->Clone());
    EXPECT_STREQ(clone->GetName(), c.Name);
  }
  EXPECT_FALSE(this->Handler->IsA("plVardoGenericHandler"));
  size_t vardoCommands = 0;
  for (const std::string& name : cm->GetCommandNames()) {
    vardoCommands += name.compare(0, 6, "vardo_") == 0;
  }
  // Every row was found above, so equal counts mean that no command with the prefix lacks a row. A
  // thirteenth vardo_ command fails here until it gets one.
  EXPECT_EQ(vardoCommands, sizeof(commands) / sizeof(commands[0]));

  // Help texts kept word for word, oddities included.
  std::string submit = cm->GetCommand("vardo_submit")->GetFullDocumentation();
  EXPECT_EQ(submit.substr(0, submit.find('\n')),
            "  vardo_submit([PARTS ...] [FILES ...] [RETRY_COUNT count]" +
              std::string(16, ' ') +
              "[RETRY_DELAY delay][RETURN_VALUE res])");
  EXPECT_EQ(submit.back(), '\n');
  std::string memcheck =
    cm->GetCommand("vardo_memcheck")->GetFullDocumentation();
  EXPECT_NE(memcheck.find("stores results in MemCheck.xml."),
            std::string::npos);
  EXPECT_EQ(memcheck.find("STOP_TIME"), std::string::npos);
}

TEST_F(ScriptHandler, RemainingTime)
{
  EXPECT_EQ(this->Handler->GetRemainingTimeAllowed(), 1e7);
  EXPECT_EQ(this->Vardo->GetRemainingTimeAllowed(), 1e7);
  this->Write("s.plimo", "set(VARDO_RUN_CURRENT_SCRIPT OFF)\n");
  this->Handler->AddConfigurationScript("s.plimo", true);
  EXPECT_EQ(this->Handler->ProcessHandler(), 0);
  EXPECT_EQ(this->Handler->GetRemainingTimeAllowed(), 1e7);

  // The handler still has s.plimo in its list, so writing the file anew is enough for the next
  // ProcessHandler to see the limit.
  this->Write("s.plimo", "set(VARDO_TIME_LIMIT 600)\n"
                         "set(VARDO_RUN_CURRENT_SCRIPT OFF)\n");
  EXPECT_EQ(this->Handler->ProcessHandler(), 0);
  double left = this->Vardo->GetRemainingTimeAllowed();
  // Time passes between the script and this question, so 600 is only the upper bound, with 100
  // seconds of slack below.
  EXPECT_GT(left, 500);
  EXPECT_LE(left, 600);

  this->Handler->Initialize();
  EXPECT_EQ(this->Handler->GetRemainingTimeAllowed(), 1e7);
  EXPECT_EQ(this->Handler->GetPlimoInstance(), nullptr);
}

TEST_F(ScriptHandler, ScriptResults)
{
  this->Write("ok.plimo", "set(VARDO_RUN_CURRENT_SCRIPT OFF)\n");
  this->Write("bad.plimo", "message(FATAL_ERROR \"stop\")\n");
  this->Write("classic.plimo", "set(VARDO_SOURCE_DIRECTORY /s)\n");
  EXPECT_EQ(this->Handler->RunConfigurationScript(this->Path("ok.plimo"),
                                                  true),
            0);
  // The codes tell the outcomes apart: 0 for a finished script, 1 for a missing file, 2 for a
  // fatal error and 4 for a script that sets only VARDO_SOURCE_DIRECTORY.
  EXPECT_EQ(this->Handler->RunConfigurationScript(this->Path("nope.plimo"),
                                                  true),
            1);
  EXPECT_EQ(this->Handler->RunConfigurationScript(this->Path("bad.plimo"),
                                                  true),
            2);
  // The error flag is static, so one left set by the failed script would show up in later work of
  // the process.
  EXPECT_FALSE(plSystemTools::GetErrorFlag());
  EXPECT_EQ(this->Handler->RunConfigurationScript(
              this->Path("classic.plimo"), true),
            4);
  // Starts at a value that no run here gives, so that a 0 proves RunScript wrote it.
  int result = 7;
  EXPECT_TRUE(plVardoScriptHandler::RunScript(
    this->Vardo.get(), this->Path("ok.plimo").c_str(), true, &result));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(plVardoScriptHandler::RunScript(
    this->Vardo.get(), this->Path("nope.plimo").c_str(), true, &result));
  // RunScript reports -1 for the missing file where RunConfigurationScript gives 1, and returns
  // true all the same; the outcome is only in result.
  EXPECT_EQ(result, -1);
  EXPECT_NE(this->Err.str().find("Error in read script: " +
                                 this->Path("bad.plimo") + "\n"),
            std::string::npos);
}

} // namespace
