/*
 * Runs small custom configuration files through the driver and checks which of them are read and
 * what becomes of the variables they set. The scripts run in the makefile of a scratch
 * interpreter: a test writes files, calls Read on a directory and looks up the results with Var.
 * Console text and the global error flag are checked too, so options and flag resets come before
 * the read they concern.
 */
#include "Vardo/plVardo.h"

#include "Language/plMakefile.h"
#include "VardoTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Custom : public VardoFixture
{
protected:
  void SetUp() override
  {
    VardoFixture::SetUp();
    this->Interpreter.reset(new VardoScratchInterpreter);
    this->Mf = this->Interpreter->Mf;
  }
  void TearDown() override
  {
    this->Interpreter.reset();
    VardoFixture::TearDown();
  }
  int Read(const std::string& dir = "")
  {
    std::string d = dir.empty() ? this->Dir : this->Path(dir);
    return this->Vardo->ReadCustomConfigurationFileTree(d.c_str(), this->Mf);
  }
  std::string Var(const char* name)
  {
    return this->Mf->GetSafeDefinition(name);
  }

  std::unique_ptr<VardoScratchInterpreter> Interpreter;
  plMakefile* Mf = nullptr;
};

TEST_F(Custom, ThePlimoFileWinsOverTheVardoFiles)
{
  this->Write("VardoCustom.plimo", "set(FROM plimo)\n");
  this->Write("VardoCustom.vardo", "set(FROM vardo)\n");
  EXPECT_EQ(this->Read(), 1);
  EXPECT_EQ(this->Var("FROM"), "plimo");
}

TEST_F(Custom, VardoFilesAreSearchedBelowOnlyWhenOneIsAtTheTop)
{
  this->Write("VardoCustom.vardo", "list(APPEND SEEN top)\n");
  this->Write("sub/VardoCustom.vardo", "list(APPEND SEEN sub)\n");
  this->Read();
  std::string seen = this->Var("SEEN");
  // Either order of the two directories is accepted.
  EXPECT_TRUE(seen == "top;sub" || seen == "sub;top") << seen;

  // The same makefile serves the next read, so a leftover SEEN would hide that nothing was set.
  this->Mf->RemoveDefinition("SEEN");
  this->Write("only/deeper/VardoCustom.vardo", "set(SEEN deep)\n");
  this->Options({ "--debug" });
  this->Read("only");
  EXPECT_EQ(this->Var("SEEN"), "");
  EXPECT_EQ(this->Out.str().find("vectors for handler"), std::string::npos);
}

TEST_F(Custom, EveryHandlerIsAskedWhenAFileWasRead)
{
  // An empty file still counts as read, so the handlers get their turn.
  this->Write("VardoCustom.plimo", "");
  this->Options({ "--debug" });
  this->Read();
  std::string out = this->Out.str();
  size_t build = out.find("custom Vardo configuration vectors for handler: "
                          "build (");
  size_t update = out.find("custom Vardo configuration vectors for handler: "
                           "update (");
  EXPECT_NE(build, std::string::npos);
  EXPECT_LT(build, update);
}

TEST_F(Custom, ErrorFlagsAroundTheFiles)
{
  this->Write("VardoCustom.plimo", "set(OK 1)\n");
  // An error raised earlier must neither be blamed on the file nor be lost by the read.
  plSystemTools::SetErrorFlag();
  this->Read();
  EXPECT_EQ(this->Err.str(), "");
  EXPECT_TRUE(plSystemTools::GetErrorFlag());

  plSystemTools::ResetErrorFlags();
  this->Write("VardoCustom.plimo", "message(SEND_ERROR \"bad\")\nset(GO on)\n");
  this->Read();
  EXPECT_EQ(this->Err.str(), "Problem reading custom configuration: " +
              this->Dir + "/VardoCustom.plimo\n");
  // SEND_ERROR does not stop the script: the set() after it still ran.
  EXPECT_EQ(this->Var("GO"), "on");
}

TEST_F(Custom, VectorsAndIntegers)
{
  this->Mf->AddDefinition("LIST", "a;b;;c");
  this->Mf->AddDefinition("EMPTY", "");
  this->Mf->AddDefinition("NUM", "12abc");
  this->Mf->AddDefinition("TEXT", "abc");
  std::vector<std::string> v = { "builtin" };
  this->Options({ "--debug" });
  plVardo& d = *this->Vardo;
  // The list "a;b;;c" adds a, b and c behind "builtin"; its empty element is dropped. The three
  // calls that follow add nothing.
  d.PopulateCustomVector(this->Mf, "LIST", v);
  d.PopulateCustomVector(this->Mf, "EMPTY", v);
  d.PopulateCustomVector(this->Mf, "UNDEFINED", v);
  d.PopulateCustomVector(this->Mf, nullptr, v);
  EXPECT_EQ(v, (std::vector<std::string>{ "builtin", "a", "b", "c" }));
  EXPECT_NE(this->Out.str().find("PopulateCustomVector: EMPTY"),
            std::string::npos);
  int n = 7;
  d.PopulateCustomInteger(this->Mf, "UNDEFINED", n);
  EXPECT_EQ(n, 7);
  // Leading digits count, so "12abc" gives 12 and "abc" gives 0, while the undefined variable left
  // the 7 alone.
  d.PopulateCustomInteger(this->Mf, "NUM", n);
  EXPECT_EQ(n, 12);
  d.PopulateCustomInteger(this->Mf, "TEXT", n);
  EXPECT_EQ(n, 0);
}

} // namespace
