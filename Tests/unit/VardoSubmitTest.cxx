/*
 * Drives the submit step without a server: replies go straight to its parser, and files are sent
 * by copying them into a local directory. SetUp initializes the driver under a fixed clock, which
 * makes the tag and the prefix of the sent names predictable. Settings reach the step from the
 * driver's configuration and from the process environment, so the tests set both before
 * ProcessHandler runs. Flags and proxies stay in the step until Initialize resets them.
 */
#include "Vardo/plVardoSubmitHandler.h"

#include "VardoTestSupport.h"

#include "ostra/SystemTools.h"

#include <gtest/gtest.h>

namespace {

time_t FixedClock()
{
  return 1709332200; // 2024-03-01 22:30 UTC
}

// The submit step with its reply parser, flags and masking in reach.
class SubmitProbe : public plVardoSubmitHandler
{
public:
  using plVardoSubmitHandler::FtpProxy;
  using plVardoSubmitHandler::FtpProxyType;
  using plVardoSubmitHandler::HasErrors;
  using plVardoSubmitHandler::HasWarnings;
  using plVardoSubmitHandler::HttpProxy;
  using plVardoSubmitHandler::HttpProxyAuth;
  using plVardoSubmitHandler::HttpProxyType;
  using plVardoSubmitHandler::MaskSecrets;
  // The vector holds just the bytes of the reply, with no zero added at the end, so the parser has
  // to go by its size.
  void Parse(std::string const& reply)
  {
    this->ParseResponse(std::vector<char>(reply.begin(), reply.end()));
  }
};

class Submit : public VardoFixture
{
protected:
  void SetUp() override
  {
    VardoFixture::SetUp();
    this->Options({ "-V" });
    this->Probe.SetVardoInstance(this->Vardo.get());
    this->Write("VardoConfiguration.ini", "");
    // Initialize makes the tag from this clock, and only when result files are on, so both are set
    // before it.
    this->Vardo->SetClock(&FixedClock);
    this->Vardo->SetProduceXML(true);
    ASSERT_EQ(this->Vardo->Initialize(this->Dir.c_str(), nullptr), 1);
    this->Vardo->SetVardoConfiguration("Site", "my site");
    this->Vardo->SetVardoConfiguration("BuildName", "linux/gcc");
    this->Vardo->SetVardoConfiguration("BuildDirectory", this->Dir.c_str());
    this->Out.str("");
    this->Err.str("");
  }
  void TearDown() override
  {
    // Probe is a member and lives on after TearDown, so it lets go of the driver before the base
    // fixture cleans up.
    this->Probe.SetVardoInstance(nullptr);
    VardoFixture::TearDown();
  }
  // Runs the step with an unknown drop method: everything but the
  // transport happens.
  int RunWithoutTransport()
  {
    this->Vardo->SetVardoConfiguration("DropMethod", "none");
    return this->Probe.ProcessHandler();
  }

  SubmitProbe Probe;
};

TEST_F(Submit, RemoteNamePrefix)
{
  // Site, build name, tag with model and the word XML, joined by three underscores; the blank and
  // the slash are kept as they are.
  EXPECT_EQ(this->Probe.GetSubmitResultsPrefix(),
            "my site___linux/gcc___20240301-2230-Experimental___XML___");
}

TEST_F(Submit, Replies)
{
  // A reply with a rindle root, in small or capital letters, is judged by its status alone. ok, OK
  // and SUCCESS pass; WARNING fails as an error, and so does OK with blanks around it; without a
  // status nothing is flagged. Other text is searched for words, so "Build had 0 warnings" sets
  // the warning flag in spite of the 0.
  struct
  {
    const char* Reply;
    bool Errors;
    bool Warnings;
    const char* Shown;
  } cases[] = {
    { "<rindle version=\"1.8\"><status>ok</status></rindle>", false, false,
      "" },
    { "<rindle><status> OK </status><message>m</message></rindle>", true,
      false, "   Submission failed: m\n" },
    { "<rindle><status>SUCCESS</status></rindle>", false, false, "" },
    { "<rindle><status>WARNING</status><message>w</message></rindle>", true,
      false, "   Submission failed: w\n" },
    // The status decides; the message is not searched.
    { "<rindle><status>OK</status><message>no errors, no warnings</message>"
      "</rindle>",
      false, false, "" },
    { "<rindle><message>error</message></rindle>", false, false, "" },
    { "Build had 0 warnings", false, true,
      "   Server Response:\nBuild had 0 warnings\n" },
    { "An Error occurred", true, false,
      "   Server Response:\nAn Error occurred\n" },
    { "<RINDLE><status>OK</status></RINDLE>", false, false, "" },
  };
  for (auto const& c : cases) {
    this->Probe.Initialize();
    this->Out.str("");
    this->Probe.Parse(c.Reply);
    EXPECT_EQ(this->Probe.HasErrors, c.Errors) << c.Reply;
    EXPECT_EQ(this->Probe.HasWarnings, c.Warnings) << c.Reply;
    EXPECT_EQ(this->Out.str(), c.Shown) << c.Reply;
  }
  // Once warned, every later reply is shown.
  this->Probe.Initialize();
  this->Probe.Parse("one warning");
  this->Out.str("");
  this->Probe.Parse("fine");
  EXPECT_EQ(this->Out.str(), "   Server Response:\nfine\n");
}

TEST_F(Submit, ProxiesFromTheEnvironment)
{
  // Port, type and credentials count only if HTTP_PROXY is defined, even if it is empty: the
  // second row has a port and a user but leaves the fields at their defaults, while the third gets
  // type 2 and ":pw". Type names are matched in capitals, so socks5 gives 1, the same as no type,
  // whereas SOCKS5 gives 3 for FTP.
  struct
  {
    std::vector<const char*> Env;
    const char* Http;
    int HttpType;
    const char* Auth;
    const char* Ftp;
    int FtpType;
  } cases[] = {
    { { "HTTP_PROXY=h", "HTTP_PROXY_PORT=8", "HTTP_PROXY_TYPE=socks5" },
      "h:8", 1, "", "", 0 },
    { { "HTTP_PROXY_PORT=8", "HTTP_PROXY_USER=u" }, "", 0, "", "", 0 },
    { { "HTTP_PROXY=", "HTTP_PROXY_TYPE=SOCKS4", "HTTP_PROXY_PASSWD=pw" },
      "", 2, ":pw", "", 0 },
    { { "HTTP_PROXY=h", "HTTP_PROXY_USER=u", "HTTP_PROXY_PASSWD=pw",
        "FTP_PROXY=f", "FTP_PROXY_PORT=21", "FTP_PROXY_TYPE=SOCKS5" },
      "h", 1, "u:pw", "f:21", 3 },
  };
  const char* vars[] = { "HTTP_PROXY",      "HTTP_PROXY_PORT",
                         "HTTP_PROXY_TYPE", "HTTP_PROXY_USER",
                         "HTTP_PROXY_PASSWD", "FTP_PROXY",
                         "FTP_PROXY_PORT",  "FTP_PROXY_TYPE" };
  for (auto const& c : cases) {
    // Clears all eight variables, so that neither the row before nor the machine's own proxy
    // settings leak into this one.
    for (const char* v : vars) {
      plSystemTools::UnsetEnv(v);
    }
    for (const char* e : c.Env) {
      plsys::SystemTools::PutEnv(e);
    }
    this->Probe.Initialize();
    EXPECT_EQ(this->RunWithoutTransport(), -1);
    EXPECT_EQ(this->Probe.HttpProxy, c.Http) << c.Env[0];
    EXPECT_EQ(this->Probe.HttpProxyType, c.HttpType) << c.Env[0];
    EXPECT_EQ(this->Probe.HttpProxyAuth, c.Auth) << c.Env[0];
    EXPECT_EQ(this->Probe.FtpProxy, c.Ftp) << c.Env[0];
    EXPECT_EQ(this->Probe.FtpProxyType, c.FtpType) << c.Env[0];
  }
  EXPECT_NE(this->Err.str().find("   Unknown submission method: \"none\"\n"),
            std::string::npos);
}

TEST_F(Submit, Masking)
{
  this->Vardo->SetVardoConfiguration("DropSiteUser", "u");
  this->Vardo->SetVardoConfiguration("DropSitePassword", "p@ss:w/rd");
  plSystemTools::UnsetEnv("HTTP_PROXY_USER");
  // HTTP_PROXY has to be defined too, since the step passes over the proxy credentials without it.
  plsys::SystemTools::PutEnv("HTTP_PROXY=h");
  plsys::SystemTools::PutEnv("HTTP_PROXY_PASSWD=pp-secret");
  // Runs the step once so that it takes in the passwords set above; the failure of the unknown
  // drop method does not matter here.
  this->RunWithoutTransport();
  // The drop site password is found as it is and with some or all of its marks percent-encoded, in
  // either case of the hex digits. A header loses its value up to the line end, PASS its argument,
  // and a URL only what stands between the user's colon and the @ before the host. An @ in the
  // path does not count, and a user name alone is left in place.
  struct
  {
    const char* Text;
    const char* Shown;
  } cases[] = {
    { "x p@ss:w/rd y", "x ****** y" },
    { "p%40ss:w/rd", "******" },
    { "p%40ss%3Aw%2Frd p%40ss%3aw%2frd", "****** ******" },
    { "Basic dTpwQHNzOncvcmQ=", "Basic ******" },
    { "Basic OnBwLXNlY3JldA== pp-secret", "Basic ****** ******" },
    { "> Authorization: Digest abc\r\nHost: h", "> Authorization: Digest abc\r\nHost: h" },
    { "Authorization: Digest abc\r\nHost: h", "Authorization: ******\r\nHost: h" },
    { "x\nproxy-authorization: Basic zz\n", "x\nproxy-authorization: ******\n" },
    { "PASS hunter2\r\n", "PASS ******\r\n" },
    { "Pass 3 of 5", "Pass 3 of 5" },
    { "http://a:b@h/x?y", "http://a:******@h/x?y" },
    { "see https://h/p@q and ftp://a@h", "see https://h/p@q and ftp://a@h" },
    { "u", "u" },
  };
  for (auto const& c : cases) {
    EXPECT_EQ(this->Probe.MaskSecrets(c.Text), c.Shown) << c.Text;
  }
}

TEST_F(Submit, SelectionByCopy)
{
  std::string tag = this->Path("Testing/20240301-2230/");
  this->Write("Testing/20240301-2230/Test.xml", "t");
  this->Write("Testing/20240301-2230/Coverage.xml", "c");
  this->Write("Testing/20240301-2230/CoverageLog-0.xml", "c0");
  this->Write("extra.txt", "e");
  std::filesystem::create_directories(this->Path("drop"));
  this->Vardo->SetVardoConfiguration("DropMethod", "cp");
  this->Vardo->SetVardoConfiguration("DropLocation", this->Path("drop").c_str());
  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  std::filesystem::create_directories(this->Path("elsewhere"));
  ASSERT_EQ(chdir(this->Path("elsewhere").c_str()), 0);

  // Coverage deselected: its files are recorded but not sent.
  this->Probe.SelectParts({ plVardo::PartTest });
  EXPECT_EQ(this->Probe.ProcessHandler(), 0) << this->Err.str();
  // The prefix holds the slash of linux/gcc, so the copies land one level down, in "drop/my
  // site___linux".
  std::string prefix = this->Probe.GetSubmitResultsPrefix();
  std::string drop = this->Path("drop/");
  EXPECT_TRUE(std::filesystem::exists(drop + prefix + "Test.xml"));
  EXPECT_FALSE(std::filesystem::exists(drop + prefix + "Coverage.xml"));
  EXPECT_TRUE(std::filesystem::exists(drop + prefix + "DONE"));
  auto const& coverage = this->Vardo->GetPart(plVardo::PartCoverage).SubmitFiles;
  EXPECT_EQ(coverage, (std::vector<std::string>{ "Coverage.xml",
                                                 "CoverageLog-0.xml" }));
  EXPECT_EQ(plsys::SystemTools::GetCurrentWorkingDirectory(),
            this->Path("elsewhere"));

  // No part and one extra file: only that file.
  std::filesystem::remove_all(this->Path("drop"));
  this->Probe.Initialize();
  // An empty set means no part, not all of them.
  this->Probe.SelectParts({});
  this->Probe.SelectFiles({ this->Path("extra.txt") });
  EXPECT_EQ(this->Probe.ProcessHandler(), 0) << this->Err.str();
  EXPECT_TRUE(std::filesystem::exists(drop + prefix + "extra.txt"));
  EXPECT_FALSE(std::filesystem::exists(drop + prefix + "Test.xml"));
  EXPECT_EQ(plsys::SystemTools::GetCurrentWorkingDirectory(),
            this->Path("elsewhere"));
  ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST_F(Submit, NeedsTheBuildDirectory)
{
  this->Vardo->SetVardoConfiguration("BuildDirectory", nullptr);
  EXPECT_EQ(this->Probe.ProcessHandler(), -1);
  EXPECT_EQ(this->Err.str(),
            "Cannot find BuildDirectory  key in the TolvaConfiguration.tcl\n");
  EXPECT_FALSE(std::filesystem::exists(this->Path("Testing/Temporary")));
}

} // namespace
