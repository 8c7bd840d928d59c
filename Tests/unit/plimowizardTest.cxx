// The wizard's passes: which entries each pass asks about.  Configure
// cannot run here (the cached generator cannot be made), so a fake plays
// its part by editing the saved cache between the configure and the
// reload of each pass.
#include "Driver/plCacheManager.h"
#include "System/plSystemTools.h"
#include "Driver/plimowizard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class FakeWizard : public plimowizard
{
public:
  bool Advanced = false;
  int Pass = 0;
  // "pass:key" for every question, in order.
  std::vector<std::string> Asked;
  // Runs after configure in each pass, with the pass number.
  std::function<void(int)> AfterConfigure;

  bool AskAdvanced() override { return this->Advanced; }
  void AskUser(const char* key, plCacheManager::CacheIterator&) override
  {
    this->Asked.push_back(std::to_string(this->Pass) + ":" + key);
  }
  void ShowMessage(const char* msg) override
  {
    if (std::string(msg) != "\n") {
      ++this->Pass;
    } else if (this->AfterConfigure) {
      this->AfterConfigure(this->Pass);
    }
  }
};

class WizardTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-wizard-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = plsys::SystemTools::GetRealPath(tmpl);
    this->Binary = this->Dir + "/build";
    plsys::SystemTools::MakeDirectory((this->Dir + "/src").c_str());
    plsys::SystemTools::MakeDirectory(this->Binary.c_str());
    std::ofstream((this->Dir + "/src/PlimoLists.txt").c_str());
    plSystemTools::ResetErrorFlags();
    plSystemTools::SetErrorCallback(&WizardTest::Ignore, this);
    this->Edit([this](plCacheManager& cache) {
      cache.AddCacheEntry("PLIMO_HOME_DIRECTORY",
                          (this->Dir + "/src").c_str(), "",
                          plCacheManager::INTERNAL);
      cache.AddCacheEntry("PLIMO_GENERATOR", "Nosuch", "",
                          plCacheManager::INTERNAL);
      cache.AddCacheEntry("A", "1", "first", plCacheManager::STRING);
      cache.AddCacheEntry("B", "2", "second", plCacheManager::STRING);
      cache.AddCacheEntry("H", "3", "hidden", plCacheManager::STRING);
      cache.GetCacheIterator("H").SetProperty("ADVANCED", "1");
    });
  }
  void TearDown() override
  {
    plSystemTools::s_DisableRunCommandOutput = false;
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
    std::string cmd = "rm -rf '" + this->Dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  static void Ignore(const char*, const char*, bool&, void*) {}

  // Changes the cache file as a configure would have saved it.
  void Edit(std::function<void(plCacheManager&)> change)
  {
    plCacheManager cache;
    cache.LoadCache(this->Binary.c_str());
    change(cache);
    cache.SaveCache(this->Binary.c_str());
  }
  int Run(FakeWizard& wizard)
  {
    std::vector<std::string> args = { PLIMO_TEST_HELPER_DIR "/plimo",
                                      this->Binary };
    return wizard.RunWizard(args);
  }

  std::string Dir;
  std::string Binary;
};

// Pass 2 sees a changed value, an unchanged one and a new entry; pass 3
// finds nothing left to ask and the wizard generates (which fails here).
TEST_F(WizardTest, AsksAgainOnlyAboutChangedAndNewEntries)
{
  FakeWizard wizard;
  wizard.AfterConfigure = [this](int pass) {
    if (pass == 2) {
      this->Edit([](plCacheManager& cache) {
        cache.GetCacheIterator("A").SetValue("changed");
        cache.AddCacheEntry("C", "new", "", plCacheManager::BOOL);
        cache.AddCacheEntry("I", "x", "", plCacheManager::INTERNAL);
        cache.GetCacheIterator("H").SetValue("4");
      });
    }
  };
  EXPECT_EQ(this->Run(wizard), 1);
  std::vector<std::string> expected = { "1:A", "1:B", "2:A", "2:C" };
  EXPECT_EQ(wizard.Asked, expected);
  EXPECT_EQ(wizard.Pass, 3);
  EXPECT_TRUE(plSystemTools::s_DisableRunCommandOutput);
}

// With advanced entries shown, a changed advanced value is a question too.
TEST_F(WizardTest, ShowsAdvancedEntriesWhenAsked)
{
  FakeWizard wizard;
  wizard.Advanced = true;
  wizard.AfterConfigure = [this](int pass) {
    if (pass == 2) {
      this->Edit([](plCacheManager& cache) {
        cache.GetCacheIterator("H").SetValue("4");
      });
    }
  };
  EXPECT_EQ(this->Run(wizard), 1);
  std::vector<std::string> expected = { "1:A", "1:B", "1:H", "2:H" };
  EXPECT_EQ(wizard.Asked, expected);
}

} // namespace
