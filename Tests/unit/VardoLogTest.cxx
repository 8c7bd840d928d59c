/*
 * Checks where log messages of the different types go: to the console streams, to a log file or
 * nowhere. Switches set the level of detail, and "-O" names a file with a layout of its own. Tests
 * that read the log file first call NewDriver, which ends the old driver and so closes the file.
 */
#include "Vardo/plVardo.h"

#include "VardoTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Log = VardoFixture;

void LogAll(plVardo& v)
{
  // The number of the type is part of the text, so the output shows which types passed: -V lets m1
  // and m2 out, -VV also m3, and -Q silences both streams.
  for (int type = plVardo::DEBUG; type <= plVardo::ERROR_MESSAGE; ++type) {
    std::string msg = "m" + std::to_string(type) + "\n";
    v.Log(type, "f.cxx", 7, msg.c_str());
  }
}

TEST_F(Log, ConsoleRoutingBySwitches)
{
  struct
  {
    std::vector<std::string> Options;
    const char* Out;
    const char* Err;
  } cases[] = {
    { {}, "", "m4\nm5\n" },
    { { "-V" }, "m1\nm2\n", "m4\nm5\n" },
    { { "-VV" }, "m1\nm2\nm3\n", "m4\nm5\n" },
    { { "-Q" }, "", "" },
    { { "-Q", "-VV" }, "", "" },
  };
  for (const auto& c : cases) {
    this->NewDriver();
    this->Options(c.Options);
    // The previous round left the flag set.
    plSystemTools::ResetErrorFlags();
    LogAll(*this->Vardo);
    EXPECT_EQ(this->Out.str(), c.Out);
    EXPECT_EQ(this->Err.str(), c.Err);
    // Errors count in quiet mode too.
    EXPECT_TRUE(plSystemTools::GetErrorFlag());
  }
}

TEST_F(Log, DebugShowsThePosition)
{
  this->Options({ "--debug" });
  this->Vardo->Log(plVardo::DEBUG, "f.cxx", 7, "trace");
  this->Vardo->Log(7, "g.cxx", 9, "other\n");
  // A newline goes in front of each position, hence the leading one and the one after "trace".
  EXPECT_EQ(this->Out.str(), "\nf.cxx:7 trace\ng.cxx:9 other\n");
}

TEST_F(Log, EmptyMessagesWriteNothing)
{
  this->Options({ "-O", "log.txt" });
  plSystemTools::ResetErrorFlags();
  this->Vardo->Log(plVardo::ERROR_MESSAGE, "f", 1, "");
  this->Vardo->Log(plVardo::ERROR_MESSAGE, "f", 1, nullptr);
  // A number that is no known type is filed under OTHER.
  this->Vardo->Log(7, "f", 1, "x");
  this->NewDriver();
  EXPECT_EQ(this->Err.str(), "");
  EXPECT_FALSE(plSystemTools::GetErrorFlag());
  EXPECT_EQ(Read(this->Path("log.txt")), "[OTHER] \nx\n");
}

TEST_F(Log, LogFileLayout)
{
  this->Options({ "-Q", "-O", "log.txt" });
  plVardo& v = *this->Vardo;
  v.Log(plVardo::OUTPUT, "f", 1, "a\n");
  v.Log(plVardo::OUTPUT, "f", 1, "b\n");
  v.Log(plVardo::DEBUG, "f", 1, "hidden\n");
  v.Log(plVardo::HANDLER_VERBOSE_OUTPUT, "f", 1, "hidden\n");
  v.Log(plVardo::WARNING, "f", 1, "w\n");
  v.Log(plVardo::ERROR_MESSAGE, "f", 1, "e\n");
  // The file takes its name when it is closed.
  EXPECT_FALSE(std::filesystem::exists(this->Path("log.txt")));
  this->NewDriver();
  // The first message after a change of type gets a tag line before it and an extra newline behind
  // it; "b" follows "a" with the same type and gets neither. -Q does not silence the file.
  EXPECT_EQ(Read(this->Path("log.txt")),
            "[OUTPUT] \na\n\nb\n[WARNING] \nw\n\n[ERROR_MESSAGE] \ne\n\n");
}

TEST_F(Log, LogFileTakesDetailWithTheSwitches)
{
  this->Options({ "-Q", "-VV", "-O", "log.txt" });
  this->Vardo->Log(plVardo::HANDLER_VERBOSE_OUTPUT, "f", 1, "v\n");
  // DEBUG stays out of the file even with -VV.
  this->Vardo->Log(plVardo::DEBUG, "f", 1, "d\n");
  this->NewDriver();
  EXPECT_EQ(Read(this->Path("log.txt")), "[HANDLER_VERBOSE_OUTPUT] \nv\n\n");
}

TEST_F(Log, ASecondLogFileKeepsTheLastType)
{
  this->Options({ "-O", "one.txt" });
  this->Vardo->Log(plVardo::WARNING, "f", 1, "1\n");
  this->Options({ "-O", "two.txt" });
  // The last type is still WARNING from the first file, so no tag line is written.
  this->Vardo->Log(plVardo::WARNING, "f", 1, "2\n");
  this->NewDriver();
  EXPECT_EQ(Read(this->Path("one.txt")), "[WARNING] \n1\n\n");
  EXPECT_EQ(Read(this->Path("two.txt")), "2\n");
}

TEST_F(Log, LogFileStaysWhereItWasNamed)
{
  std::filesystem::create_directories(this->Path("elsewhere"));
  this->Options({ "-O", "log.txt" });
  // The relative name was bound to the old directory when the option was read, so closing the file
  // after this change still puts it there.
  ASSERT_EQ(chdir(this->Path("elsewhere").c_str()), 0);
  this->Vardo->Log(plVardo::WARNING, "f", 1, "w\n");
  this->NewDriver();
  EXPECT_TRUE(std::filesystem::exists(this->Path("log.txt")));
  EXPECT_FALSE(std::filesystem::exists(this->Path("elsewhere/log.txt")));
}

} // namespace
