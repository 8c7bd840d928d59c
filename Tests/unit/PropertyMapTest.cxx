#include "Documentation/plDocumentationSection.h"
#include "Driver/plPropertyDefinitionMap.h"
#include "Driver/plPropertyMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const plProperty::ScopeType S = plProperty::TARGET;

std::string Value(const plPropertyMap& map, const char* name)
{
  bool chain = true;
  const char* v = map.GetPropertyValue(name, S, chain);
  EXPECT_FALSE(chain);
  return v ? v : "<null>";
}

TEST(PropertyMap, SetRemoveAndTheEmptyValue)
{
  plPropertyMap map;
  map.SetProperty("A", "", S);
  EXPECT_EQ("", Value(map, "A"));
  map.SetProperty("A", nullptr, S);
  EXPECT_EQ("<null>", Value(map, "A"));
  EXPECT_EQ(map.begin(), map.end());

  map.SetProperty(nullptr, "x", S);
  map.SetProperty("Missing", nullptr, S);
  EXPECT_EQ(map.begin(), map.end());

  // The two-argument forms other units already call.
  map.SetProperty(std::string("B"), "b");
  EXPECT_STREQ("b", map.GetPropertyValue(std::string("B")));
  EXPECT_EQ(nullptr, map.GetPropertyValue(std::string("C")));
  map.Clear();
  EXPECT_EQ(nullptr, map.GetPropertyValue(std::string("B")));
}

TEST(PropertyMap, Append)
{
  struct Case
  {
    const char* Before; // null: no property; "-": exists without a value
    const char* Text;
    const char* After;  // "<absent>" when the property must not exist
  };
  const Case cases[] = {
    { "a", "b", "a;b" },       { "", "b", "b" },
    { "-", "b", "b" },         { nullptr, "b", "b" },
    { "a", "", "a" },          { "a", nullptr, "a" },
    { nullptr, "", "<absent>" }, { nullptr, nullptr, "<absent>" },
  };
  for (Case const& c : cases) {
    plPropertyMap map;
    if (c.Before && std::string(c.Before) == "-") {
      map.GetOrCreateProperty("P");
    } else if (c.Before) {
      map.SetProperty("P", c.Before, S);
    }
    map.AppendProperty("P", c.Text, S);
    std::string after = map.begin() == map.end() ? "<absent>" : Value(map, "P");
    EXPECT_EQ(c.After, after) << (c.Before ? c.Before : "null") << " + "
                              << (c.Text ? c.Text : "null");
  }
}

TEST(PropertyMap, AppendOwnValue)
{
  plPropertyMap map;
  map.SetProperty("P", "a rather long value that lives on the heap", S);
  map.AppendProperty("P", map.GetPropertyValue(std::string("P")), S);
  EXPECT_EQ("a rather long value that lives on the heap;"
            "a rather long value that lives on the heap",
            Value(map, "P"));
}

TEST(PropertyMap, LookupWithoutValueOrDriverDoesNotChain)
{
  plPropertyMap map;
  map.GetOrCreateProperty("Empty");
  bool chain = true;
  EXPECT_EQ(nullptr, map.GetPropertyValue("Empty", S, chain));
  EXPECT_FALSE(chain);
  chain = true;
  EXPECT_EQ(nullptr, map.GetPropertyValue("Absent", S, chain));
  EXPECT_FALSE(chain);
  chain = true;
  EXPECT_EQ(nullptr, map.GetPropertyValue(nullptr, S, chain));
  EXPECT_FALSE(chain);
}

TEST(PropertyDefinitionMap, FirstDefinitionWins)
{
  plPropertyDefinitionMap defs;
  defs.DefineProperty("P", S, "first", nullptr, nullptr, true);
  defs.DefineProperty("P", S, "second", "full", "Elsewhere", false);
  defs.DefineProperty(nullptr, S, "x", "x", nullptr, true);
  EXPECT_TRUE(defs.IsPropertyDefined("P"));
  EXPECT_TRUE(defs.IsPropertyChained("P"));
  EXPECT_FALSE(defs.IsPropertyDefined("Q"));
  EXPECT_FALSE(defs.IsPropertyChained("Q"));
  EXPECT_FALSE(defs.IsPropertyDefined(nullptr));
  EXPECT_FALSE(defs.IsPropertyChained(nullptr));
  EXPECT_EQ(nullptr, defs.GetPropertyDefinition("Q"));

  plPropertyDefinition* def = defs.GetPropertyDefinition("P");
  ASSERT_NE(nullptr, def);
  EXPECT_EQ("first", def->GetShortDescription());
  EXPECT_EQ("", def->GetFullDescription());
  EXPECT_EQ("", def->GetDocumentationSection());
  plDocumentationEntry e = def->GetDocumentation();
  EXPECT_EQ("P", e.Name);
  EXPECT_EQ("first", e.Brief);
  EXPECT_EQ("", e.Full);
}

TEST(PropertyDefinitionMap, NullTextsKeepTheirFields)
{
  plPropertyDefinition def;
  def.DefineProperty("P", plProperty::TEST, "brief", "full", "Sec", false);
  def.DefineProperty("P", plProperty::CACHE, nullptr, nullptr, nullptr, true);
  EXPECT_EQ("brief", def.GetShortDescription());
  EXPECT_EQ("full", def.GetFullDescription());
  EXPECT_EQ("Sec", def.GetDocumentationSection());
  EXPECT_EQ(plProperty::CACHE, def.GetScope());
  EXPECT_TRUE(def.IsChained());
}

TEST(PropertyDefinitionMap, Documentation)
{
  plPropertyDefinitionMap::SectionMap sections;
  sections["Properties on Tests"].reset(
    new plDocumentationSection("Properties on Tests", "OLD"));
  sections["Properties on Tests"]->Append("KEPT", "kept", nullptr);

  plPropertyDefinitionMap targets;
  targets.DefineProperty("ZED", S, "z brief", nullptr, nullptr, false);
  targets.DefineProperty("ALPHA", S, nullptr, "a full", nullptr, false);
  targets.DefineProperty("MOVED", S, "m", nullptr, "Variables That Change "
                         "Behavior", false);
  targets.GetPropertiesDocumentation(sections);

  plPropertyDefinitionMap tests;
  tests.DefineProperty("T", plProperty::TEST, "t", nullptr, nullptr, false);
  tests.GetPropertiesDocumentation(sections);

  plPropertyDefinitionMap blank;
  blank.DefineProperty("UNDOCUMENTED", plProperty::DIRECTORY, nullptr, nullptr,
                       nullptr, false);
  blank.DefineProperty("WEIRD", plProperty::ScopeType(42), "w", nullptr,
                       nullptr, false);
  blank.GetPropertiesDocumentation(sections);

  std::string got;
  for (auto const& s : sections) {
    got += s.first + " [" + s.second->GetName(plDocumentationEnums::ManForm) +
      "]:";
    for (plDocumentationEntry const& e : s.second->GetEntries()) {
      got += " " + e.Name;
    }
    got += "\n";
  }
  EXPECT_EQ("Properties of Unknown Scope [PROPERTIES OF UNKNOWN SCOPE]: WEIRD\n"
            "Properties on Directories [PROPERTIES ON DIRECTORIES]:\n"
            "Properties on Targets [PROPERTIES ON TARGETS]: ALPHA ZED\n"
            "Properties on Tests [OLD]: KEPT T\n"
            "Variables That Change Behavior [VARIABLES THAT CHANGE "
            "BEHAVIOR]: MOVED\n",
            got);
}

TEST(Property, ScopeWords)
{
  EXPECT_STREQ("Properties on Source Files",
               plProperty::GetScopeTitle(plProperty::SOURCE_FILE));
  EXPECT_STREQ("Cached Variables",
               plProperty::GetScopeTitle(plProperty::CACHED_VARIABLE));
  EXPECT_STREQ("SOURCE_FILE", plProperty::GetScopeName(plProperty::SOURCE_FILE));
  EXPECT_STREQ("unknown", plProperty::GetScopeName(plProperty::GLOBAL));
  EXPECT_STREQ("unknown", plProperty::GetScopeName(plProperty::CACHE));
}

} // namespace
