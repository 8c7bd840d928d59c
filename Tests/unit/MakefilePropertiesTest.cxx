// Directory properties: plain, bound to the directory's fields, computed
// and chained.
#include "MakefileTestCommand.h"
#include "ProjectTest.h"

#include "Driver/plPropertyDefinition.h"

namespace {

// Reads and writes directory properties by name and checks which ones act on the directory's own
// settings, which are computed on request and which are simply stored. The first group works on a
// single directory, the second configures three nested ones and follows lookups from the deepest
// upwards. Steps within a test build on one another, so the order of setting, appending and
// reading matters.
class MakefilePropertiesTest : public MakefileTest
{
};

TEST_F(MakefilePropertiesTest, BoundProperties)
{
  // Setting keeps the second "a". Appending the same list further down drops it, and appending an
  // empty string adds nothing.
  this->MF->SetProperty("INCLUDE_DIRECTORIES", "a;b;a");
  EXPECT_EQ(this->MF->GetIncludeDirectories(),
            (std::vector<std::string>{ "a", "b", "a" }));
  // A null value clears the list, so the appends start from nothing.
  this->MF->SetProperty("INCLUDE_DIRECTORIES", nullptr);
  this->MF->AppendProperty("INCLUDE_DIRECTORIES", "a;b;a");
  this->MF->AppendProperty("INCLUDE_DIRECTORIES", "");
  EXPECT_STREQ(this->MF->GetProperty("INCLUDE_DIRECTORIES"), "a;b");

  this->MF->AddLinkDirectory("/old");
  // Setting replaces /old and stores the text as given, with final slashes and the duplicate.
  this->MF->SetProperty("LINK_DIRECTORIES", "/x/;/x/");
  EXPECT_STREQ(this->MF->GetProperty("LINK_DIRECTORIES"), "/x/;/x/");
  // Appending strips the final slash before it compares. "/x/" becomes "/x", which differs from
  // the stored "/x/" and is added.
  this->MF->AppendProperty("LINK_DIRECTORIES", "/y/;/x/");
  EXPECT_STREQ(this->MF->GetProperty("LINK_DIRECTORIES"), "/x/;/x/;/y;/x");

  EXPECT_STREQ(this->MF->GetProperty("INCLUDE_REGULAR_EXPRESSION"), "^.*$");
  this->MF->SetProperty("INCLUDE_REGULAR_EXPRESSION", "^foo");
  EXPECT_STREQ(this->MF->GetIncludeRegularExpression(), "^foo");

  this->MF->SetPolicy(plPolicies::PLP0005, plPolicies::OLD);
  this->MF->AddDefineFlag("-DA");
  this->MF->AddDefineFlag("-DB=1");
  // DEFINITIONS holds the flags as written, each after a blank, while COMPILE_DEFINITIONS holds
  // them without -D as a list.
  EXPECT_STREQ(this->MF->GetProperty("DEFINITIONS"), " -DA -DB=1");
  EXPECT_STREQ(this->MF->GetProperty("COMPILE_DEFINITIONS"), "A;B=1");
}

TEST_F(MakefilePropertiesTest, ComputedValuesShareOneBuffer)
{
  this->MF->AddDefinition("ZZ_VAR", "1");
  this->MF->AddMacro("mymacro", "sig");
  // The pointer is kept, not copied, so that the reuse of the buffer can be seen through it.
  const char* first = this->MF->GetProperty("MACROS");
  EXPECT_STREQ(first, "mymacro");
  // The first text is replaced by the next request (a shorter one, so the
  // buffer stays in place).
  EXPECT_STREQ(this->MF->GetProperty("INCLUDE_REGULAR_EXPRESSION"), "^.*$");
  EXPECT_STREQ(first, "^.*$");
  // Copied into a string, because the next computed value would overwrite the text.
  std::string vars = this->MF->GetProperty("VARIABLES");
  EXPECT_NE(vars.find("ZZ_VAR"), std::string::npos);
  this->MF->AddCacheDefinition("ZZ_CACHED", "1", "", plCacheManager::STRING);
  std::string cached = this->MF->GetProperty("CACHE_VARIABLES");
  EXPECT_NE(cached.find("ZZ_CACHED"), std::string::npos);
  // An ordinary variable does not show up among the cached ones.
  EXPECT_EQ(cached.find("ZZ_VAR"), std::string::npos);
  EXPECT_STREQ(this->MF->GetProperty("PARENT_DIRECTORY"), "");
  EXPECT_STREQ(this->MF->GetProperty("LISTFILE_STACK"), "");

  // Computed names cannot be stored.
  this->MF->SetProperty("VARIABLES", "mine");
  EXPECT_STRNE(this->MF->GetProperty("VARIABLES"), "mine");
  EXPECT_EQ(this->MF->GetProperty(nullptr), nullptr);
}

TEST_F(MakefilePropertiesTest, PlainPropertiesAndDefinitions)
{
  EXPECT_FALSE(this->MF->GetPropertyAsBool("CLEAN_NO_CUSTOM"));
  this->MF->AppendProperty("ADDITIONAL_MAKE_CLEAN_FILES", "a");
  this->MF->AppendProperty("ADDITIONAL_MAKE_CLEAN_FILES", "b");
  // An empty text leaves the list alone; no separator is added.
  this->MF->AppendProperty("ADDITIONAL_MAKE_CLEAN_FILES", "");
  EXPECT_STREQ(this->MF->GetProperty("ADDITIONAL_MAKE_CLEAN_FILES"), "a;b");
  this->MF->AddDefinition("BOTH", "variable");
  EXPECT_STREQ(this->MF->GetPropertyOrDefinition("BOTH"), "variable");
  this->MF->SetProperty("BOTH", "property");
  // A property wins over a variable of the same name.
  EXPECT_STREQ(this->MF->GetPropertyOrDefinition("BOTH"), "property");
  EXPECT_EQ(this->MF->GetPropertyOrDefinition("NEITHER"), nullptr);
  this->MF->SetProperty("BOTH", nullptr);
  // The variable BOTH still exists, so this also shows that GetProperty does not look at
  // variables.
  EXPECT_EQ(this->MF->GetProperty("BOTH"), nullptr);

  plPropertyDefinition* def = this->Plimo->GetPropertyDefinition(
    "DEFINITIONS", plProperty::DIRECTORY);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->GetShortDescription(),
            "For Plimo 2.4 compatibility only.  Use COMPILE_DEFINITIONS "
            "instead.");
}

class DirectoryChainTest : public ProjectTest
{
};

TEST_F(DirectoryChainTest, ChainedPropertiesReachParentsAndTheGlobalScope)
{
  this->Write("PlimoLists.txt", "project(P NONE)\nadd_subdirectory(sub)\n");
  this->Write("sub/PlimoLists.txt", "add_subdirectory(deeper)\n");
  this->Write("sub/deeper/PlimoLists.txt", "");
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  plMakefile* deeper = this->Directory("sub/deeper");
  ASSERT_NE(deeper, nullptr);
  EXPECT_EQ(deeper->GetProperty("RULE_LAUNCH_COMPILE"), nullptr);
  // No directory on the way up has the property, so the lookup ends at the global value.
  this->Plimo->SetProperty("RULE_LAUNCH_COMPILE", "global");
  EXPECT_STREQ(deeper->GetProperty("RULE_LAUNCH_COMPILE"), "global");
  this->Directory()->SetProperty("RULE_LAUNCH_COMPILE", "top");
  // The top directory is two levels up and still comes before the global scope.
  EXPECT_STREQ(deeper->GetProperty("RULE_LAUNCH_COMPILE"), "top");
  this->Directory("sub")->SetProperty("CLEAN_NO_CUSTOM", "1");
  // This property is not chained: the value set on the parent does not reach the child.
  EXPECT_EQ(deeper->GetProperty("CLEAN_NO_CUSTOM"), nullptr);
  EXPECT_STREQ(deeper->GetProperty("PARENT_DIRECTORY"),
               (this->Source + "/sub").c_str());
}

} // namespace
