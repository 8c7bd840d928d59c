// The naming of extra (IDE project) generators and their run after the
// main generator's files.
#include "GeneratorTestTree.h"

#include "Documentation/plDocumentationEntry.h"
#include "Generators/plExternalMakefileProjectGenerator.h"

namespace {

// Stands in for an IDE generator: it records the global generator it was attached to when it ran
// and then calls a hook, which lets a test look at the tree at that very moment.
class FakeExtraGenerator : public plExternalMakefileProjectGenerator
{
public:
  FakeExtraGenerator(const char* name, std::vector<std::string> supported,
                     std::function<void()> onGenerate = {})
    : Name(name)
    , OnGenerate(std::move(onGenerate))
  {
    this->SupportedGlobalGenerators = std::move(supported);
  }
  const char* GetName() const override { return this->Name; }
  void GetDocumentation(plDocumentationEntry& entry,
                        const char* fullName) const override
  {
    entry.Name = fullName;
  }
  void Generate() override
  {
    this->Attached = this->GlobalGenerator;
    if (this->OnGenerate) {
      this->OnGenerate();
    }
  }
  // Not copied, so the string must outlive the object; the tests pass literals.
  const char* Name;
  std::function<void()> OnGenerate;
  // Stays null until Generate runs, so a match also proves that the call happened.
  plGlobalGenerator* Attached = nullptr;
};

TEST(ExternalMakefileProjectGenerator, Names)
{
  typedef plExternalMakefileProjectGenerator E;
  EXPECT_EQ(E::CreateFullGeneratorName("Unix Makefiles", "CodeBlocks"),
            "CodeBlocks - Unix Makefiles");
  EXPECT_EQ(E::CreateFullGeneratorName("Unix Makefiles", ""), "Unix Makefiles");
  EXPECT_EQ(E::CreateFullGeneratorName("Unix Makefiles", nullptr),
            "Unix Makefiles");
  // Without a global generator there is no full name, even if an extra name is given.
  EXPECT_EQ(E::CreateFullGeneratorName(nullptr, "CodeBlocks"), "");

  FakeExtraGenerator kdev("KDevelop3", { "Unix Makefiles", "Other" });
  // The bare name selects the first supported generator. A full name must match one of the
  // supported entries, otherwise the result is null.
  EXPECT_STREQ(kdev.GetGlobalGeneratorName("KDevelop3"), "Unix Makefiles");
  EXPECT_STREQ(kdev.GetGlobalGeneratorName("KDevelop3 - Unix Makefiles"),
               "Unix Makefiles");
  EXPECT_STREQ(kdev.GetGlobalGeneratorName("KDevelop3 - Other"), "Other");
  EXPECT_EQ(kdev.GetGlobalGeneratorName("KDevelop3 - NMake"), nullptr);
  EXPECT_EQ(kdev.GetGlobalGeneratorName(nullptr), nullptr);
}

class ExtraGeneratorRun : public GeneratorTree
{
};

TEST_F(ExtraGeneratorRun, RunsAfterTheSummaryFiles)
{
  EXPECT_EQ(this->Generator->GetExtraGeneratorName(), nullptr);
  bool summaryWritten = false;
  // The hook holds summaryWritten by reference and runs inside Generate below, while the local is
  // still alive.
  FakeExtraGenerator* extra = new FakeExtraGenerator(
    "Fake", { "Test Makefiles" }, [this, &summaryWritten] {
      // Checked from within the run, because afterwards the file would exist whichever order was
      // used.
      summaryWritten = this->Exists("build/PlimoFiles/TargetDirectories.txt");
      EXPECT_EQ(this->ProgressText.back(), "Generating");
    });
  this->Generator->SetExternalMakefileProjectGenerator(extra);
  EXPECT_STREQ(this->Generator->GetExtraGeneratorName(), "Fake");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  EXPECT_EQ(extra->Attached, this->Generator);
  EXPECT_TRUE(summaryWritten);
  EXPECT_EQ(this->Reports.back(), "Generating done");
}

} // namespace
