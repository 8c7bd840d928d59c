// The packager's log: prefixes, streams, modes and the copy stream.
#include "Kesto/plKestoLog.h"

#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The error flag belongs to plSystemTools and not to the log, so it outlives a test. It is reset
// before and after each one.
class KestoLogTest : public testing::Test
{
protected:
  void SetUp() override
  {
    plSystemTools::ResetErrorFlags();
    this->Log.SetStreams(&this->Out, &this->Err);
    this->Log.SetErrorPrefix("Kesto Error: ");
    this->Log.SetWarningPrefix("Kesto Warning: ");
    this->Log.SetOutputPrefix("Kesto: ");
    this->Log.SetVerbosePrefix("Kesto Verbose: ");
  }
  void TearDown() override { plSystemTools::ResetErrorFlags(); }

  // Passes a full path, so that the expected texts show that only the base name is printed.
  void Write(int level, const char* text)
  {
    this->Log.Log(level, "/some/dir/file.cxx", 12, text);
  }

  plKestoLog Log;
  std::ostringstream Out;
  std::ostringstream Err;
};

TEST_F(KestoLogTest, PrefixAndStreamByLevel)
{
  struct Case
  {
    int Level;
    const char* Out;
    const char* Err;
    bool Flag;
  };
  // Without verbose or debug mode those two levels show nothing. Only an error raises the flag.
  const Case cases[] = {
    { plKestoLog::MSG_OUTPUT, "Kesto: m\n", "", false },
    { plKestoLog::MSG_VERBOSE, "", "", false },
    { plKestoLog::MSG_DEBUG, "", "", false },
    { plKestoLog::MSG_WARNING, "", "Kesto Warning: m\n", false },
    { plKestoLog::MSG_ERROR, "", "Kesto Error: m\n", true },
    // Output and error together: the error's prefix and stream.
    { plKestoLog::MSG_OUTPUT | plKestoLog::MSG_ERROR, "", "Kesto Error: m\n",
      true },
  };
  for (Case const& c : cases) {
    // Called again for its reset of the error flag, which an earlier row may have raised. The
    // streams keep their text, so they are emptied as well.
    this->SetUp();
    this->Out.str("");
    this->Err.str("");
    this->Write(c.Level, "m\n");
    EXPECT_EQ(this->Out.str(), c.Out) << c.Level;
    EXPECT_EQ(this->Err.str(), c.Err) << c.Level;
    EXPECT_EQ(plSystemTools::GetErrorFlag(), c.Flag) << c.Level;
  }
}

TEST_F(KestoLogTest, DebugModeShowsBaseNamePosition)
{
  this->Log.SetDebug(true);
  this->Write(plKestoLog::MSG_OUTPUT, "Enable Debug\n");
  this->Write(plKestoLog::MSG_DEBUG, "d\n");
  // Debug mode does not switch on verbose messages, so this line is in neither stream.
  this->Write(plKestoLog::MSG_VERBOSE, "v\n");
  this->Write(plKestoLog::MSG_ERROR, "e\n");
  EXPECT_EQ(this->Out.str(), "Kesto: file.cxx:12 Enable Debug\nfile.cxx:12 d\n");
  EXPECT_EQ(this->Err.str(), "Kesto Error: file.cxx:12 e\n");
}

TEST_F(KestoLogTest, VerboseModeAndFallbackPrefixes)
{
  this->Log.SetVerbose(true);
  this->Write(plKestoLog::MSG_VERBOSE, "v\n");
  // With no prefix for its level a message takes the general one, and with that empty too it
  // stands alone.
  this->Log.SetVerbosePrefix("");
  this->Log.SetPrefix("any: ");
  this->Write(plKestoLog::MSG_VERBOSE, "w\n");
  this->Log.SetPrefix("");
  this->Write(plKestoLog::MSG_VERBOSE, "x\n");
  EXPECT_EQ(this->Out.str(), "Kesto Verbose: v\nany: w\nx\n");
}

TEST_F(KestoLogTest, CopyStreamHeadersOnLevelChange)
{
  std::ostringstream copy;
  this->Log.SetLogOutputStream(&copy);
  this->Write(plKestoLog::MSG_OUTPUT, "a\n");
  this->Write(plKestoLog::MSG_OUTPUT, "b\n");
  // Not shown on Out, yet it reaches the copy, which takes messages whatever the mode. A new
  // header is written only when the level changes, so "b" follows "a" without one.
  this->Write(plKestoLog::MSG_DEBUG, "hidden\n");
  this->Write(plKestoLog::MSG_ERROR, "c\n");
  // The stream is local and ends before the log does, so it is detached first.
  this->Log.SetLogOutputStream(nullptr);
  EXPECT_EQ(copy.str(), "[file.cxx:12 VERBOSE] a\nb\n"
                        "[file.cxx:12 ] hidden\n"
                        "[file.cxx:12 ERROR] c\n");
  EXPECT_EQ(this->Out.str(), "Kesto: a\nKesto: b\n");
}

TEST_F(KestoLogTest, QuietShowsNothingAndSetsNoFlag)
{
  std::ostringstream copy;
  this->Log.SetLogOutputStream(&copy);
  this->Log.SetQuiet(true);
  this->Write(plKestoLog::MSG_ERROR, "e\n");
  EXPECT_EQ(this->Err.str(), "");
  // Quiet mode keeps the error from the flag as well as from the stream; only the copy has it.
  EXPECT_FALSE(plSystemTools::GetErrorFlag());
  EXPECT_EQ(copy.str(), "[file.cxx:12 ERROR] e\n");
  this->Log.SetLogOutputStream(nullptr);
}

TEST_F(KestoLogTest, LogFile)
{
  // The failed opening is reported on stderr, which is caught to keep the test's output clear.
  // Nothing can be opened below /dev/null, as it is no directory.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(this->Log.SetLogOutputFile("/dev/null/y.log"));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(this->Log.SetLogOutputFile(nullptr));
  EXPECT_TRUE(this->Log.IsA("plKestoLog"));
  EXPECT_TRUE(this->Log.IsA("plObject"));
  EXPECT_FALSE(this->Log.IsA("plKestoGenerator"));
}

} // namespace
