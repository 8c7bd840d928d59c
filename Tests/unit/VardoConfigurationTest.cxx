/*
 * Feeds configuration files, command-line options and script variables to the driver and checks
 * the values it then holds. Tests of the file reader write a file into the fixture directory first
 * and then call ReadConfiguration, which initializes the driver there. Values given with
 * --overwrite take precedence over both the file and later calls of SetVardoConfiguration. Some
 * effects reach the whole process: the working directory, the environment and the error flag of
 * plSystemTools.
 */
#include "Vardo/plVardo.h"

#include "Language/plMakefile.h"
#include "VardoTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Configuration = VardoFixture;

// Reads the configuration file of the fixture directory.
void ReadConfiguration(plVardo& v, const std::string& dir)
{
  // A failed ASSERT leaves only this helper, so the calling test would still run on.
  ASSERT_EQ(v.Initialize(dir.c_str(), nullptr), 1);
}

TEST_F(Configuration, ReaderSyntax)
{
  // Long enough to show that a line is not cut or split; the After entry checks that reading
  // resumes at the right place.
  std::string longValue(3000, 'x');
  this->Write("VardoConfiguration.ini",
              "# a comment\n"
              "Site: a\n"
              "#Site: b\n"
              "Site: c\n"
              "BuildName : spaced\n"
              "Compiler:\n"
              "Joined: one\\\n"
              "     two\\\n"
              "  three\n"
              "Colons: C:/path at 12:30 \r\n"
              "NoColonLine\n"
              "\n"
              "#Comment: continues \\\n"
              "Hidden: yes\n"
              "Long: " + longValue + "\n"
              "After: long\n"
              "Tail: end\\");
  ReadConfiguration(*this->Vardo, this->Dir);
  plVardo& v = *this->Vardo;
  // Of two lines with the same key the later one wins.
  EXPECT_EQ(v.GetVardoConfiguration("Site"), "c");
  // The key is everything before the colon, blanks included, so the entry is found only under the
  // name with the trailing blank.
  EXPECT_EQ(v.GetVardoConfiguration("BuildName"), "");
  EXPECT_EQ(v.GetVardoConfiguration("BuildName "), "spaced");
  EXPECT_EQ(v.GetVardoConfiguration("Compiler"), "");
  // A backslash at the line end joins the next line, whose leading blanks are dropped.
  EXPECT_EQ(v.GetVardoConfiguration("Joined"), "onetwothree");
  // Only the first colon separates key and value; the blank and carriage return at the end are
  // trimmed.
  EXPECT_EQ(v.GetVardoConfiguration("Colons"), "C:/path at 12:30");
  // A comment can be continued too, and here it swallows the Hidden line.
  EXPECT_EQ(v.GetVardoConfiguration("Hidden"), "");
  EXPECT_EQ(v.GetVardoConfiguration("Long"), longValue);
  EXPECT_EQ(v.GetVardoConfiguration("After"), "long");
  // At the end of the file the backslash has nothing to join and is dropped.
  EXPECT_EQ(v.GetVardoConfiguration("Tail"), "end");
}

TEST_F(Configuration, WindowsLineEndsReadTheSame)
{
  this->Write("TolvaConfiguration.tcl",
              "Site: s\r\nJoined: a\\\r\nb\r\nBuildDirectory: \r\n");
  ReadConfiguration(*this->Vardo, this->Dir);
  EXPECT_EQ(this->Vardo->GetVardoConfiguration("Site"), "s");
  EXPECT_EQ(this->Vardo->GetVardoConfiguration("Joined"), "ab");
  // An empty BuildDirectory leaves the directory given to Initialize in place.
  EXPECT_EQ(this->Vardo->GetBinaryDir(), this->Dir);
}

TEST_F(Configuration, TheFirstFileWins)
{
  this->Write("VardoConfiguration.ini", "Site: ini\n");
  this->Write("TolvaConfiguration.tcl", "Site: tcl\nBuildName: tcl\n");
  ReadConfiguration(*this->Vardo, this->Dir);
  EXPECT_EQ(this->Vardo->GetVardoConfiguration("Site"), "ini");
  // The two files are not merged: a key missing from the first stays empty although the second has
  // it.
  EXPECT_EQ(this->Vardo->GetVardoConfiguration("BuildName"), "");
}

TEST_F(Configuration, MissingFileIsAnErrorOnlyForResultFiles)
{
  this->Options({ "-VV" });
  ReadConfiguration(*this->Vardo, this->Dir);
  EXPECT_EQ(this->Err.str(), "");
  EXPECT_NE(this->Out.str().find("UpdateVardoConfiguration  from :" +
                                 this->Dir + "/TolvaConfiguration.tcl\n"),
            std::string::npos);
  // The same missing file, accepted silently by Initialize above, becomes an error once result
  // files are to be produced.
  this->Vardo->SetProduceXML(true);
  EXPECT_FALSE(this->Vardo->UpdateVardoConfiguration());
  EXPECT_EQ(this->Err.str(), "Cannot find file: " + this->Dir +
              "/TolvaConfiguration.tcl\n");
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
}

TEST_F(Configuration, DriverSettingsFollowTheFile)
{
  // The directory has to exist, since reading the file makes it the working directory of the
  // process.
  std::filesystem::create_directories(this->Path("build"));
  this->Write("VardoConfiguration.ini",
              "BuildDirectory: " + this->Path("build") +
                "\nTimeOut: 90s\nCompressSubmission: ON\n");
  ReadConfiguration(*this->Vardo, this->Dir);
  EXPECT_EQ(this->Vardo->GetBinaryDir(), this->Path("build"));
  EXPECT_EQ(plsys::SystemTools::GetCurrentWorkingDirectory(),
            this->Path("build"));
  // The number is read up to the first character that does not belong to it, so 90s gives 90.
  EXPECT_EQ(this->Vardo->GetTimeOut(), 90);
}

TEST_F(Configuration, Overwrites)
{
  this->Write("VardoConfiguration.ini", "TimeOut: 30\nSite: file\n");
  // The first equals sign splits key and value, so Site becomes a=b. The last entry has none; it
  // is reported and leaves the earlier TimeOut=5 in force.
  this->Options({ "--overwrite", "TimeOut=5", "--overwrite", "Site=a=b",
                  "--overwrite", "TimeOut" });
  EXPECT_EQ(this->Err.str(),
            "Vardo configuration overwrite specified in the wrong format.\n"
            "Valid format is: --overwrite key=value\n"
            "The specified was: --overwrite TimeOut\n");
  ReadConfiguration(*this->Vardo, this->Dir);
  plVardo& v = *this->Vardo;
  EXPECT_EQ(v.GetTimeOut(), 5);
  EXPECT_EQ(v.GetVardoConfiguration("Site"), "a=b");
  v.SetVardoConfiguration("Site", "script");
  EXPECT_EQ(v.GetVardoConfiguration("Site"), "a=b");
  // Emptying the configuration does not remove the overwrites.
  v.EmptyVardoConfiguration();
  EXPECT_EQ(v.GetVardoConfiguration("Site"), "a=b");
}

TEST_F(Configuration, SetAndRemove)
{
  this->Options({ "-VV" });
  plVardo& v = *this->Vardo;
  v.SetVardoConfiguration("Key", "value");
  v.SetVardoConfiguration("DropSitePassword", "secret");
  // A null value empties the entry, while a null key is ignored and, as the output shows, not even
  // logged.
  v.SetVardoConfiguration("Key", nullptr);
  v.SetVardoConfiguration(nullptr, "ignored");
  EXPECT_EQ(v.GetVardoConfiguration("Key"), "");
  EXPECT_EQ(v.GetVardoConfiguration("DropSitePassword"), "secret");
  // The password is stored in full, but its value is left out of the log.
  EXPECT_EQ(this->Out.str(), "SetVardoConfiguration:Key:value\n"
                             "SetVardoConfiguration:DropSitePassword:\n"
                             "SetVardoConfiguration:Key:(null)\n");
}

TEST_F(Configuration, FromScriptVariables)
{
  VardoScratchInterpreter interpreter;
  plMakefile* mf = interpreter.Mf;
  mf->AddDefinition("EMPTY", "");
  mf->AddDefinition("SITE", "here");
  plVardo& v = *this->Vardo;
  EXPECT_FALSE(v.SetVardoConfigurationFromPlimoVariable(mf, "Site", "NONE"));
  EXPECT_TRUE(v.SetVardoConfigurationFromPlimoVariable(mf, "Site", "SITE"));
  EXPECT_EQ(v.GetVardoConfiguration("Site"), "here");
  // A variable that is defined but empty counts as found and clears the earlier value; an
  // undefined one returns false.
  EXPECT_TRUE(v.SetVardoConfigurationFromPlimoVariable(mf, "Site", "EMPTY"));
  EXPECT_EQ(v.GetVardoConfiguration("Site"), "");
}

TEST_F(Configuration, ConfigTypeReachesTheEnvironment)
{
  // The leading dot and backslash are removed before the name is stored and exported.
  this->Vardo->SetConfigType(".\\Debug");
  EXPECT_EQ(this->Vardo->GetConfigType(), "Debug");
  EXPECT_STREQ(getenv("PLIMO_CONFIG_TYPE"), "Debug");
  this->Vardo->SetConfigType(nullptr);
  EXPECT_EQ(this->Vardo->GetConfigType(), "");
  // Null leaves the variable set but empty instead of removing it. The check must stop the test
  // here, because the next line reads the string.
  ASSERT_NE(getenv("PLIMO_CONFIG_TYPE"), nullptr);
  EXPECT_STREQ(getenv("PLIMO_CONFIG_TYPE"), "");
}

} // namespace
