// The reader of the generated information files: what it takes it reads
// as the script reader does; anything else it leaves to that reader.
#include "MakefileTestCommand.h"

#include "Commands/plSetCommand.h"
#include "Language/plSetScriptReader.h"

namespace {

class SetScriptReaderTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plSetCommand);
  }

  // The variables X, Y and Z as the text leaves them, X and Z defined
  // before; "-" for an undefined one.
  std::string After(std::string const& text, bool fast)
  {
    this->MF->AddDefinition("X", "old");
    this->MF->RemoveDefinition("Y");
    this->MF->AddDefinition("Z", "kept");
    if (fast) {
      plSetScriptReader reader;
      EXPECT_TRUE(reader.Parse(text)) << text;
      reader.Define(this->MF);
    } else {
      EXPECT_TRUE(this->RunScript("t.plimo", text)) << text;
    }
    std::string values;
    for (const char* name : { "X", "Y", "Z" }) {
      const char* value = this->MF->GetDefinition(name);
      values += std::string(value ? value : "-") + "|";
    }
    return values;
  }
};

TEST_F(SetScriptReaderTest, TakesTheGeneratedFormAsTheScriptReaderDoes)
{
  const char* const texts[] = {
    // A DependInfo.plimo as the generator writes it.
    "# The set of languages for which implicit dependencies are needed:\n"
    "SET(X\n"
    "  \"C\"\n"
    "  )\n"
    "SET(Y\n"
    "  \"/s/a b.c\" \"/b/a b.c.o\"\n"
    "  \"/s/x.c\" \"/b/x.c.o\"\n"
    "  )\n"
    "SET(PLIMO_C_COMPILER_ID \"GNU\")\n"
    "\n"
    "# Targets to which this target links.\n"
    "SET(Z\n"
    "  )\n",
    // The forms written by hand in tests: one line, lower case, blanks.
    "SET(X \"a\" \"b\")\n",
    "  set(Y \"a;b\" \"\")\nSet(X)",
    "SET(Y \"\")\r\n",
    "SET(X \"(a)\" \"#b\")\n",
    // "$" and "@" in a comment alone.
    "# ${X} @Y@\nSET(X\n  \"a\" \"\"\n\n  \"b\"\n  )\n",
  };
  for (const char* text : texts) {
    EXPECT_EQ(this->After(text, false), this->After(text, true)) << text;
  }
}

TEST_F(SetScriptReaderTest, LeavesEveryOtherFormToTheScriptReader)
{
  const char* const texts[] = {
    "SET(X a)\n",                  // unquoted
    "SET(X \"a\" PARENT_SCOPE)\n", // a keyword
    "SET(X \"a\" \"PARENT_SCOPE\")\n",
    "SET(X \"a\" \"CACHE\" \"STRING\" \"\")\n",
    "SET(X \"${Y}\")\n",           // a reference
    "SET(X \"a@Z@b\")\n",          // the other form of one
    "SET(X \"a\\;b\")\n",          // an escape
    "SET(X \"a\"\"b\")\n",         // no blank between the values
    "SET(X\"a\")\n",
    "SET(X \"a\n b\")\n",          // a value over two lines
    "SET(X \"a\"\n",               // not closed
    "SET(X \"a\") # why\n",        // a comment after the call
    "#[[ a comment\nof lines ]]\n",
    "SET(ENV{X} \"a\")\n",
    "SET (X \"a\")\n",
    "message(\"a\")\n",
  };
  for (const char* text : texts) {
    plSetScriptReader reader;
    EXPECT_FALSE(reader.Parse(text)) << text;
  }
}

TEST_F(SetScriptReaderTest, ReadDefinesNothingWhenTheFileIsNotOfTheForm)
{
  plSetScriptReader reader;
  std::string path = this->Write("half.plimo", "SET(Y \"a\")\nSET(Z b)\n");
  EXPECT_FALSE(reader.Read(path, this->MF));
  EXPECT_EQ(this->MF->GetDefinition("Y"), nullptr);
  EXPECT_FALSE(reader.Read(this->Dir + "/missing.plimo", this->MF));
  path = this->Write("whole.plimo", "SET(Y \"a\" \"b\")\n");
  EXPECT_TRUE(reader.Read(path, this->MF));
  EXPECT_STREQ(this->MF->GetDefinition("Y"), "a;b");
}

} // namespace
