/*
 * Sends real HTTP requests from the driver to a small local server and checks the answers, the
 * requests the server logged and the choices that depend on the server's version. StartServer
 * launches the server as a child process and waits for its port; Base then serves direct requests,
 * and Site, without the scheme, the DropSite setting. The URL test at the end needs no server and
 * checks that escaping and decoding undo each other.
 */
#include "Vardo/plVardo.h"

#include "VardoTestSupport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <sys/wait.h>

namespace {

// Starts the dashboard stub on a free port of 127.0.0.1, serving the
// directory "root" of the fixture; stopped by its PID.
class HTTP : public VardoFixture
{
protected:
  void SetUp() override
  {
    VardoFixture::SetUp();
    std::filesystem::create_directories(this->Path("root"));
  }
  void TearDown() override
  {
    // The server works in the fixture's directory, so it has to end before the fixture is torn
    // down.
    this->StopServer();
    VardoFixture::TearDown();
  }

  void StartServer(const std::vector<std::string>& extra = {})
  {
    this->StopServer();
    // A port file left by an earlier server would end the wait below at once, with the old port.
    std::filesystem::remove(this->Path("port"));
    std::vector<std::string> args = {
      "python3", PLIMO_TEST_SOURCE_DIR "/helpers/dashboard-stub.py",
      "--root",  this->Path("root"),
      "--port-file", this->Path("port"),
      "--log",   this->Path("requests.log")
    };
    args.insert(args.end(), extra.begin(), extra.end());
    // argv points into the strings of args, so args must not change before the exec. The list ends
    // with a null pointer, as execvp requires.
    std::vector<char*> argv;
    for (std::string& a : args) {
      argv.push_back(&a[0]);
    }
    argv.push_back(nullptr);
    this->Server = fork();
    if (this->Server == 0) {
      execvp(argv[0], argv.data());
      // Reached only if execvp failed. _exit skips the exit handlers and stream flushing the child
      // inherited from the test process.
      _exit(127);
    }
    // Waits at most 200 * 50 ms, about 10 seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(this->Path("port"));
         ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string port = Read(this->Path("port"));
    ASSERT_FALSE(port.empty()) << "the stub did not start";
    this->Base = "http://127.0.0.1:" + port.substr(0, port.size() - 1);
    this->Site = this->Base.substr(7);
  }
  void StopServer()
  {
    // kill with -1 would signal every process within reach, so only a real PID passes. waitpid
    // reaps the child, and resetting Server lets a second call do nothing.
    if (this->Server > 0) {
      kill(this->Server, SIGTERM);
      waitpid(this->Server, nullptr, 0);
      this->Server = -1;
    }
  }
  std::string Requests() { return Read(this->Path("requests.log")); }

  pid_t Server = -1;
  std::string Base;
  std::string Site;
};

TEST_F(HTTP, GetWithFields)
{
  this->Write("root/file.txt", "served\n");
  this->StartServer();
  // The answer is appended to what the string holds, and the fields go behind the "?" unchanged:
  // %20 stays escaped.
  std::string response = "kept:";
  EXPECT_EQ(plVardo::HTTPRequest(this->Base + "/file.txt", plVardo::HTTP_GET,
                                 response, "a=1&b=%20"),
            0);
  EXPECT_EQ(response, "kept:served\n");
  EXPECT_EQ(this->Requests(), "GET /file.txt?a=1&b=%20\n");
}

TEST_F(HTTP, PostAndPut)
{
  this->Write("upload.txt", "file body");
  this->StartServer({ "--body", "thanks" });
  std::string response;
  EXPECT_EQ(plVardo::HTTPRequest(this->Base + "/submit.php",
                                 plVardo::HTTP_POST, response, "k=v"),
            0);
  EXPECT_EQ(response, "thanks");
  response.clear();
  EXPECT_EQ(plVardo::HTTPRequest(this->Base + "/put", plVardo::HTTP_PUT,
                                 response, "name=u", this->Path("upload.txt")),
            0);
  EXPECT_EQ(response, "thanks");
  // POST sends the fields as its body; PUT puts them in the URL, since its body is the file.
  EXPECT_EQ(this->Requests(), "POST /submit.php\nBODY k=v\n"
                              "PUT /put?name=u\nBODY file body\n");
}

// Bodies past 1 KiB go at once, without the "Expect: 100-continue" that
// makes the library wait a second for an answer a plain server never sends.
TEST_F(HTTP, LargeBodiesDoNotWaitToContinue)
{
  std::string body(2000, 'b');
  this->Write("upload.txt", body);
  this->StartServer({ "--details" });
  std::string response;
  EXPECT_EQ(plVardo::HTTPRequest(this->Base + "/submit.php",
                                 plVardo::HTTP_POST, response, "k=" + body),
            0);
  EXPECT_EQ(plVardo::HTTPRequest(this->Base + "/put", plVardo::HTTP_PUT,
                                 response, "", this->Path("upload.txt")),
            0);
  std::string requests = this->Requests();
  EXPECT_NE(requests.find("BODY k=" + body + "\n"), std::string::npos);
  EXPECT_NE(requests.find("BODY " + body + "\n"), std::string::npos);
  EXPECT_EQ(requests.find("HEADER Expect"), std::string::npos) << requests;
}

TEST_F(HTTP, PutOfAMissingFile)
{
  this->StartServer();
  // Here the message replaces the old text, and -1 is returned without a request being made.
  std::string response = "old";
  EXPECT_EQ(plVardo::HTTPRequest(this->Base + "/put", plVardo::HTTP_PUT,
                                 response, "", "missing.txt"),
            -1);
  EXPECT_EQ(response, "Error: File missing.txt does not exist.\n");
  EXPECT_EQ(this->Requests(), "");
}

TEST_F(HTTP, ErrorStatusesFail)
{
  this->StartServer({ "--status", "500" });
  std::string response;
  EXPECT_NE(plVardo::HTTPRequest(this->Base + "/none", plVardo::HTTP_GET,
                                 response),
            0);
  EXPECT_NE(plVardo::HTTPRequest(this->Base + "/submit.php",
                                 plVardo::HTTP_POST, response, "x"),
            0);
}

// An answer past the limit ends the transfer: only the message is kept,
// and the version query falls back on the configured version.
TEST_F(HTTP, AnswersPastTheLimitAreRefused)
{
  // 8 << 20 is 8388608 bytes, eight times the limit. libcurl reports CURLE_WRITE_ERROR when the
  // write callback refuses data.
  this->StartServer({ "--answer-bytes", std::to_string(8 << 20) });
  std::string response = "kept:";
  EXPECT_EQ(plVardo::HTTPRequest(this->Base + "/file.txt", plVardo::HTTP_GET,
                                 response),
            CURLE_WRITE_ERROR);
  EXPECT_EQ(response, "kept:Error: The server's answer passed 1048576 "
                      "bytes, more than a dashboard answer holds; it is "
                      "not read further\n");
  this->Vardo->SetVardoConfiguration("DropSite", this->Site.c_str());
  this->Vardo->SetVardoConfiguration("RindleVersion", "1.4");
  EXPECT_EQ(this->Vardo->GetRindleVersion(), "1.4");
}

TEST_F(HTTP, ServerVersion)
{
  this->Write("root/cd/api/getversion.php", "1.8\n");
  this->StartServer();
  plVardo& v = *this->Vardo;
  v.SetVardoConfiguration("DropSite", this->Site.c_str());
  // submit.php and what follows it give way to api/getversion.php, so this location and plain
  // "/cd" ask for the same path.
  v.SetVardoConfiguration("DropLocation", "/cd/submit.php?project=P");
  EXPECT_EQ(v.GetRindleVersion(), "1.8\n");
  v.SetVardoConfiguration("DropLocation", "/cd");
  EXPECT_EQ(v.GetRindleVersion(), "1.8\n");
  EXPECT_EQ(this->Requests(), "GET /cd/api/getversion.php\n"
                              "GET /cd/api/getversion.php\n");
  // No file is served there, so the query fails and the configured version is used, which is empty
  // until RindleVersion is set below.
  v.SetVardoConfiguration("DropLocation", "/elsewhere/submit.php");
  EXPECT_EQ(v.GetRindleVersion(), "");
  v.SetVardoConfiguration("RindleVersion", "1.4");
  EXPECT_EQ(v.GetRindleVersion(), "1.4");
}

TEST_F(HTTP, NoSiteNoRequest)
{
  // A request for the host "api" would reach the stub as a proxy.
  this->StartServer();
  setenv("http_proxy", this->Base.c_str(), 1);
  this->Vardo->SetVardoConfiguration("RindleVersion", "1.7");
  EXPECT_EQ(this->Vardo->GetRindleVersion(), "1.7");
  EXPECT_TRUE(this->Vardo->ShouldCompressTestOutput());
  EXPECT_EQ(this->Requests(), "");
}

TEST_F(HTTP, CompressionNeedsVersionOneSixAndIsAskedOnce)
{
  // Versions are compared number by number: 1.10 passes 1.6 although it sorts before it as text.
  // An empty version does not qualify.
  struct
  {
    const char* Version;
    bool Compress;
  } cases[] = { { "1.6", true },   { "1.6.0", true }, { "1.10", true },
                { "1.5.9", false }, { "", false } };
  this->StartServer();
  for (const auto& c : cases) {
    this->Write("root/api/getversion.php", c.Version);
    std::filesystem::remove(this->Path("requests.log"));
    // The driver keeps the answer, so each case needs a new one. The log was removed above, so it
    // shows that two questions made a single request.
    this->NewDriver();
    this->Vardo->SetVardoConfiguration("DropSite", this->Site.c_str());
    EXPECT_EQ(this->Vardo->ShouldCompressTestOutput(), c.Compress)
      << c.Version;
    EXPECT_EQ(this->Vardo->ShouldCompressTestOutput(), c.Compress);
    EXPECT_EQ(this->Requests(), "GET /api/getversion.php\n");
  }
  this->NewDriver();
  this->Options({ "--no-compress-output" });
  this->Write("root/api/getversion.php", "2.0");
  this->Vardo->SetVardoConfiguration("DropSite", this->Site.c_str());
  // The switch wins although the server offers 2.0.
  EXPECT_FALSE(this->Vardo->ShouldCompressTestOutput());
}

TEST(VardoURL, MakeSafeAndDecode)
{
  // Escapes are written with lower-case hex digits. The zero byte needs its explicit length, as a
  // C string would end there.
  struct
  {
    std::string Plain;
    std::string Safe;
  } cases[] = {
    { "abc XYZ 09/:?\t", "abc XYZ 09/:?\t" },
    { "a@b", "a%40b" },
    { "&%+=", "%26%25%2b%3d" },
    { "line\n", "line%0a" },
    { std::string("\xe9\x7f", 2), "%e9%7f" },
    { std::string("\0", 1), "%00" },
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plVardo::MakeURLSafe(c.Plain), c.Safe);
    EXPECT_EQ(plVardo::DecodeURL(c.Safe), c.Plain);
  }
  // Decoding takes hex digits of either case and leaves a "%" alone unless two of them follow: %4a
  // and %4A both give J, while "%2" and "%zz" stay.
  EXPECT_EQ(plVardo::DecodeURL("%20%4a%4A%"), " JJ%");
  EXPECT_EQ(plVardo::DecodeURL("%2"), "%2");
  EXPECT_EQ(plVardo::DecodeURL("%zz%4"), "%zz%4");
}

} // namespace
