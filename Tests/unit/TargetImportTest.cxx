// Choosing the configuration of an imported target and collecting its
// files and link interface.
#include "MakefileTestCommand.h"

#include "Model/plTarget.h"

namespace {

// Builds imported targets from literal property lists and checks which configuration's values
// GetImportInfo settles on. Import creates a target in this->MF and sets the properties in list
// order, and LocationOf reduces a lookup to one string that a table can hold. The later tests keep
// the returned record pointers and compare them, because names that differ only in case are
// expected to lead to the same record. A pointer is good only until an IMPORTED property of its
// target changes.
class TargetImportTest : public MakefileTest
{
protected:
  plTarget* Import(plTarget::TargetType type,
                   std::vector<std::pair<const char*, const char*>> props)
  {
    // The counter gives imp0, imp1 and so on, so one test can import many targets without a clash
    // of names.
    plTarget* t = this->MF->AddImportedTarget(
      ("imp" + std::to_string(this->Count++)).c_str(), type);
    for (auto const& p : props) {
      t->SetProperty(p.first, p.second);
    }
    return t;
  }
  static std::string LocationOf(plTarget* t, const char* config)
  {
    plTarget::ImportInfo const* info = t->GetImportInfo(config);
    // The marker keeps "no usable configuration" apart from a record whose Location is empty.
    return info ? info->Location : "<none>";
  }
  int Count = 0;
};

TEST_F(TargetImportTest, ChoiceOfConfiguration)
{
  struct Case
  {
    std::vector<std::pair<const char*, const char*>> Properties;
    const char* Config;
    const char* Location;
  };
  const Case cases[] = {
    { { { "IMPORTED_LOCATION_RELEASE", "/r" } }, "Release", "/r" },
    { { { "IMPORTED_LOCATION_RELEASE", "/r" } }, "Debug", "<none>" },
    { { { "IMPORTED_LOCATION_RELEASE", "/r" },
        { "IMPORTED_CONFIGURATIONS", "release" } },
      "Debug", "/r" },
    { { { "IMPORTED_LOCATION_MINSIZEREL", "/m" },
        { "MAP_IMPORTED_CONFIG_DEBUG", "Release;MinSizeRel" } },
      "Debug", "/m" },
    { { { "IMPORTED_LOCATION", "/plain" },
        { "IMPORTED_CONFIGURATIONS", "RELEASE" },
        { "IMPORTED_LOCATION_RELEASE", "/r" },
        { "MAP_IMPORTED_CONFIG_DEBUG", "MinSizeRel" } },
      "Debug", "<none>" },
    { { { "IMPORTED_LOCATION", "/plain" },
        { "IMPORTED_LOCATION_NOCONFIG", "/noconfig" } },
      nullptr, "/noconfig" },
    { { { "IMPORTED_LOCATION", "/plain" },
        { "IMPORTED_LOCATION_NOCONFIG", "/noconfig" } },
      "", "/noconfig" },
    { { { "IMPORTED_LOCATION", "/plain" } }, "Debug", "/plain" },
    { { { "IMPORTED_LOCATION", "/plain" },
        { "IMPORTED_LOCATION_DEBUG", "/d" } },
      "debug", "/d" },
  };
  for (Case const& c : cases) {
    // A new target for each row, so no property or stored record of an earlier row can influence
    // the choice.
    plTarget* t = this->Import(plTarget::STATIC_LIBRARY, c.Properties);
    // Config may be null, which must not be streamed as a C string, hence the substitute text.
    EXPECT_EQ(LocationOf(t, c.Config), c.Location)
      << (c.Config ? c.Config : "(null)") << " " << c.Properties.size();
  }
}

TEST_F(TargetImportTest, PropertiesOfTheChosenConfiguration)
{
  plTarget* lib = this->Import(
    plTarget::SHARED_LIBRARY,
    { { "IMPORTED_LOCATION_RELEASE", "/r/libx.so" },
      { "IMPORTED_CONFIGURATIONS", "RELEASE" },
      { "IMPORTED_SONAME_RELEASE", "libx.so.1" },
      { "IMPORTED_SONAME", "libx.so" },
      { "IMPORTED_SONAME_DEBUG", "libxd.so.1" },
      { "IMPORTED_LOCATION_DEBUG", "/d/libx.so" },
      { "IMPORTED_NO_SONAME", "OFF" },
      { "IMPORTED_LINK_INTERFACE_LIBRARIES", "m;dl" },
      { "IMPORTED_LINK_INTERFACE_LIBRARIES_DEBUG", "m_d" },
      { "IMPORTED_LINK_DEPENDENT_LIBRARIES", "z" },
      { "IMPORTED_LINK_INTERFACE_LANGUAGES", "C;CXX" },
      { "IMPORTED_IMPLIB", "/r/x.lib" } });
  // Debug has a location of its own, so the listed RELEASE is not consulted. Values with the
  // _DEBUG suffix win over plain ones, as with libxd.so.1 and m_d; where no such form exists, as
  // for z and x.lib, the plain property is used.
  plTarget::ImportInfo const* debug = lib->GetImportInfo("Debug");
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->SOName, "libxd.so.1");
  EXPECT_EQ(debug->LinkInterface.Libraries,
            std::vector<std::string>{ "m_d" });
  EXPECT_EQ(debug->LinkInterface.SharedDeps, std::vector<std::string>{ "z" });
  // Only a static library has interface languages.
  EXPECT_TRUE(debug->LinkInterface.Languages.empty());
  EXPECT_FALSE(debug->NoSOName);
  // The import library is read for a shared library in any case.
  EXPECT_EQ(debug->ImportLibrary, "/r/x.lib");
  // Profile has neither a location nor a mapping, so the listed RELEASE stands in. The soname then
  // comes from the _RELEASE property, while the libraries have no _RELEASE form and fall back to
  // the plain "m;dl", split into two items.
  plTarget::ImportInfo const* other = lib->GetImportInfo("Profile");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Location, "/r/libx.so");
  EXPECT_EQ(other->SOName, "libx.so.1");
  EXPECT_EQ(other->LinkInterface.Libraries,
            (std::vector<std::string>{ "m", "dl" }));
  // Debug and DEBUG share one record.
  EXPECT_EQ(lib->GetImportInfo("DEBUG"), debug);
  // A null configuration is looked up under the name NOCONFIG, so both calls give the same
  // pointer.
  EXPECT_EQ(lib->GetImportInfo(nullptr), lib->GetImportInfo("NOCONFIG"));

  plTarget* st = this->Import(
    plTarget::STATIC_LIBRARY,
    { { "IMPORTED_LOCATION", "/s/libs.a" },
      { "IMPORTED_SONAME", "nope" },
      { "IMPORTED_LINK_INTERFACE_LANGUAGES", "C;CXX" },
      { "IMPORTED_LINK_INTERFACE_MULTIPLICITY", "3" } });
  plTarget::ImportInfo const* sinfo = st->GetImportInfo(nullptr);
  ASSERT_NE(sinfo, nullptr);
  // The soname property is set but not taken over for a static library.
  EXPECT_EQ(sinfo->SOName, "");
  EXPECT_EQ(sinfo->LinkInterface.Languages,
            (std::vector<std::string>{ "C", "CXX" }));
  EXPECT_EQ(sinfo->LinkInterface.Multiplicity, 3u);
  // For an imported target the link interface is the member of the import record itself, so the
  // addresses match. There is no link implementation, since the target is not linked here.
  EXPECT_EQ(st->GetLinkInterface(nullptr), &sinfo->LinkInterface);
  EXPECT_EQ(st->GetLinkImplementation(nullptr), nullptr);

  plTarget* noso = this->Import(plTarget::SHARED_LIBRARY,
                                { { "IMPORTED_LOCATION", "/n/libn.so" },
                                  { "IMPORTED_NO_SONAME", "1" } });
  EXPECT_TRUE(noso->GetImportInfo(nullptr)->NoSOName);

  plTarget* normal = this->MF->AddExecutable("normal", {});
  // Only imported targets have import information; a target built by the project gives null.
  EXPECT_EQ(normal->GetImportInfo(nullptr), nullptr);
}

TEST_F(TargetImportTest, ImportLibrariesOnDllPlatforms)
{
  // Defined before the target is created, so it is in force whenever the target looks at the
  // platform.
  this->MF->AddDefinition("WIN32", "1");
  // Only an import library found: the location comes from the same
  // configuration.
  plTarget* lib = this->Import(plTarget::SHARED_LIBRARY,
                               { { "IMPORTED_IMPLIB_DEBUG", "/d/x.lib" },
                                 { "IMPORTED_LOCATION", "/x.dll" } });
  plTarget::ImportInfo const* info = lib->GetImportInfo("Debug");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ImportLibrary, "/d/x.lib");
  EXPECT_EQ(info->Location, "/x.dll");
  // The second argument asks for the import library in place of the DLL, so the path is not
  // "/x.dll".
  EXPECT_EQ(lib->GetFullPath("Debug", true), "/d/x.lib");
  // A changed IMPORTED property drops the records, a mapping does not.
  lib->SetProperty("IMPORTED_IMPLIB_DEBUG", "/d/y.lib");
  // The record is fetched again because info pointed into the records that the property change has
  // dropped.
  EXPECT_EQ(lib->GetImportInfo("Debug")->ImportLibrary, "/d/y.lib");
  // A fresh lookup would follow the mapping to Other, which has no files, and find nothing. The
  // unchanged answer shows that the stored record is still in use.
  lib->SetProperty("MAP_IMPORTED_CONFIG_DEBUG", "Other");
  EXPECT_EQ(lib->GetImportInfo("Debug")->ImportLibrary, "/d/y.lib");
}

} // namespace
