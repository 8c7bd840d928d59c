#include "Vardo/plVardoCoverageHandler.h"

#include "VardoTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CoverageFileInDir, StrictlyBelow)
{
  EXPECT_TRUE(IsFileInDir("/a/b/c", "/a/b"));
  EXPECT_TRUE(IsFileInDir("/a/b/../b/c", "/a/b/"));
  EXPECT_FALSE(IsFileInDir("/a/bc", "/a/b"));
  EXPECT_FALSE(IsFileInDir("/a/b", "/a/b"));
}

class CoverageSelection : public VardoFixture
{
protected:
  bool Should(const std::string& file, const std::string& src,
              const std::string& bin)
  {
    auto* h = static_cast<plVardoCoverageHandler*>(
      this->Vardo->GetHandler("coverage"));
    return h->ShouldIDoCoverage(this->Path(file).c_str(),
                                this->Path(src).c_str(),
                                this->Path(bin).c_str());
  }
};

TEST_F(CoverageSelection, MarkersInBothTrees)
{
  this->Write("s/a/x.c", "");
  this->Write("s/b/y.c", "");
  this->Write("bin/b/gen.c", "");
  EXPECT_TRUE(this->Should("s/a/x.c", "s", "bin"));
  // A marker in the build tree keeps the matching sources out, and one in
  // the source tree the files generated below its mirror.
  this->Write("bin/a/.NoTolvaCoverage", "");
  this->Write("s/b/.NoTolvaCoverage", "");
  EXPECT_FALSE(this->Should("s/a/x.c", "s", "bin"));
  EXPECT_FALSE(this->Should("bin/b/gen.c", "s", "bin"));
  EXPECT_TRUE(this->Should("s/c.c", "s", "bin"));
}

TEST_F(CoverageSelection, TheLongerRootOfNestedTrees)
{
  // The build tree inside the source tree: a file below both is searched
  // from the build tree only, and its mirror in the source tree.
  this->Write("s/bin/g/gen.c", "");
  EXPECT_TRUE(this->Should("s/bin/g/gen.c", "s", "s/bin"));
  this->Write("s/g/.NoTolvaCoverage", "");
  EXPECT_FALSE(this->Should("s/bin/g/gen.c", "s", "s/bin"));
  // One tree for both: only the first search counts.
  this->Write("t/k/.NoTolvaCoverage", "");
  EXPECT_FALSE(this->Should("t/k/a.c", "t", "t"));
  EXPECT_TRUE(this->Should("t/a.c", "t", "t"));
}

class CoverageLabels : public VardoFixture
{
protected:
  // A dashboard in the fixture directory, the source and build tree both.
  std::string Run(const std::set<std::string>& filter)
  {
    this->Write("VardoConfiguration.ini",
                "SourceDirectory: " + this->Dir +
                  "\nBuildDirectory: " + this->Dir + "\n");
    this->Vardo->SetProduceXML(true);
    EXPECT_EQ(this->Vardo->Initialize(this->Dir.c_str(), nullptr), 1);
    auto* h = static_cast<plVardoCoverageHandler*>(
      this->Vardo->GetInitializedHandler("coverage"));
    h->SetLabelFilter(filter);
    EXPECT_EQ(h->ProcessHandler(), 0) << this->Err.str();
    return Read(this->Path("Testing/" + this->Vardo->GetCurrentTag() +
                           "/Coverage.xml"));
  }
};

TEST_F(CoverageLabels, FilterAndLabelElements)
{
  this->Write("PlimoFiles/TargetDirectories.txt", this->Path("t") + "\n");
  this->Write("t/Labels.txt", "# target\n Core\n# sources\n" +
                this->Path("a.c") + "\n Fast\n" + this->Path("b.c") +
                "\n");
  this->Write("a.c", "x\n");
  this->Write("b.c", "x\n");
  this->Write("c.c", "x\n");
  std::string data = "a:3:{";
  for (const char* f : { "a.c", "b.c", "c.c" }) {
    std::string p = this->Path(f);
    data += "s:" + std::to_string(p.size()) + ":\"" + p +
      "\";a:1:{i:1;i:1;}";
  }
  this->Write("xdebugCoverage/data", data + "}");

  // Without a filter every file is reported, with its labels in the order
  // they were met.
  std::string xml = this->Run({});
  EXPECT_NE(xml.find("Name=\"c.c\""), std::string::npos);
  EXPECT_NE(xml.find("<Labels>\n\t\t\t<Label>Core</Label>\n\t\t\t<Label>"
                     "Fast</Label>\n\t\t</Labels>"),
            std::string::npos)
    << xml;

  // A filter keeps the files that share a label; unlisted files go.
  this->NewDriver();
  xml = this->Run({ "Fast" });
  EXPECT_NE(xml.find("Name=\"a.c\""), std::string::npos);
  EXPECT_EQ(xml.find("Name=\"b.c\""), std::string::npos);
  EXPECT_EQ(xml.find("Name=\"c.c\""), std::string::npos);
  this->NewDriver();
  xml = this->Run({ "Core", "Other" });
  EXPECT_NE(xml.find("Name=\"b.c\""), std::string::npos);
  EXPECT_EQ(xml.find("Name=\"c.c\""), std::string::npos);
}

} // namespace
