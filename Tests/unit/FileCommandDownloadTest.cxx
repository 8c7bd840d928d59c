// file(DOWNLOAD) with file:// URLs and a local HTTP server.
#include "FileCommandTest.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <unistd.h>

namespace {

typedef std::vector<std::string> Args;

// A STATUS result is a list of two elements: a number, which is 0 on success, and a quoted text.
const char NoFileError[] = "37;\"Couldn't read a file:// file\"";

class FileDownloadTest : public FileCommandTest
{
protected:
  void SetUp() override
  {
    FileCommandTest::SetUp();
    this->Payload = "payload of the download\n";
    this->Url = "file://" + this->Write("src.txt", this->Payload);
    this->Missing = "file://" + this->Path("missing.txt");
    this->Sum = plSystemTools::ComputeStringMD5(this->Payload.c_str());
  }

  std::string Payload;
  std::string Url;
  std::string Missing;
  std::string Sum;
};

TEST_F(FileDownloadTest, DownloadsIntoANewDirectory)
{
  std::string dest = this->Path("new/dir/out.txt");
  // The directories new and new/dir do not exist beforehand, so the command has to create them.
  // The call also shows that a fractional timeout is accepted and that an unknown option does not
  // make it fail.
  ASSERT_TRUE(this->Call({ "DOWNLOAD",
                           this->Url,
                           dest,
                           "STATUS",
                           "st",
                           "EXPECTED_MD5",
                           this->Sum,
                           "TIMEOUT",
                           "2.5",
                           "UNKNOWN_OPTION" }))
    << this->Error;
  EXPECT_EQ(Read(dest), this->Payload);
  EXPECT_EQ(this->Var("st"), "0;\"No error\"");
  // No partial file may remain beside the destination, and without LOG no log variable is set.
  EXPECT_FALSE(Exists(dest + ".part"));
  EXPECT_FALSE(this->Defined("log"));
}

TEST_F(FileDownloadTest, ExistingFileWithTheSumIsKept)
{
  std::string dest = this->Write("have.txt", this->Payload);
  // The upper case sum shows that the comparison ignores case.
  std::string upper = plsys::SystemTools::UpperCase(this->Sum);
  // The URL leads to a missing file, so any attempt to transfer would give status 37. The early
  // return with 0 therefore proves that the sum of the existing file is checked first.
  ASSERT_TRUE(this->Call(
    { "DOWNLOAD", this->Missing, dest, "EXPECTED_MD5", upper, "STATUS", "st" }))
    << this->Error;
  EXPECT_EQ(this->Var("st"),
            "0;\"returning early: file already exists "
            "with expected MD5 sum\"");
  EXPECT_EQ(this->Status,
            (Args{ "FILE(DOWNLOAD) returning early: file already exists "
                   "with expected MD5 sum" }));
}

TEST_F(FileDownloadTest, ExistingFileWithAnotherSumIsReplaced)
{
  std::string dest = this->Write("have.txt", "old contents");
  // The old contents do not have the expected sum, so there is no early return and the payload
  // takes their place.
  ASSERT_TRUE(
    this->Call({ "DOWNLOAD", this->Url, dest, "EXPECTED_MD5", this->Sum }))
    << this->Error;
  EXPECT_EQ(Read(dest), this->Payload);
}

TEST_F(FileDownloadTest, FailedTransferLeavesTheDestination)
{
  std::string dest = this->Write("keep.txt", "precious");
  // With STATUS the failure is reported there only.
  ASSERT_TRUE(this->Call({ "DOWNLOAD", this->Missing, dest, "STATUS", "st" }));
  EXPECT_EQ(this->Var("st"), NoFileError);
  EXPECT_EQ(Read(dest), "precious");
  EXPECT_FALSE(Exists(dest + ".part"));
  // A missing destination is not created empty.
  std::string fresh = this->Path("fresh.txt");
  ASSERT_TRUE(this->Call({ "DOWNLOAD", this->Missing, fresh, "STATUS", "st" }));
  EXPECT_FALSE(Exists(fresh));
  // Without STATUS the failure is an error.
  EXPECT_FALSE(this->Call({ "DOWNLOAD", this->Missing, dest }));
  EXPECT_EQ(this->Error,
            std::string("file DOWNLOAD failed with status ") + NoFileError);
  EXPECT_EQ(Read(dest), "precious");
}

TEST_F(FileDownloadTest, MismatchLeavesTheDestination)
{
  std::string dest = this->Write("keep.txt", "precious");
  // It has the 32 digits of an MD5 sum but differs from that of the payload.
  std::string wrong(32, '0');
  EXPECT_FALSE(this->Call({ "DOWNLOAD",
                            this->Url,
                            dest,
                            "EXPECTED_MD5",
                            wrong,
                            "STATUS",
                            "st",
                            "LOG",
                            "log" }));
  EXPECT_EQ(this->Error,
            "file DOWNLOAD MD5 mismatch\n"
            "  for file: [" +
              dest +
              "]\n"
              "    expected MD5 sum: [" +
              wrong +
              "]\n"
              "      actual MD5 sum: [" +
              this->Sum + "]\n");
  EXPECT_EQ(Read(dest), "precious");
  EXPECT_FALSE(Exists(dest + ".part"));
  // STATUS describes the transfer, which did succeed, and it is set even though the command fails
  // on the sum. The log variable is not set on this path.
  EXPECT_EQ(this->Var("st"), "0;\"No error\"");
  EXPECT_FALSE(this->Defined("log"));

  // A failed transfer with a sum is a mismatch too.
  EXPECT_FALSE(this->Call({ "DOWNLOAD",
                            this->Missing,
                            dest,
                            "EXPECTED_MD5",
                            this->Sum,
                            "STATUS",
                            "st" }));
  // The error names the mismatch, while STATUS still carries the reason why the transfer failed.
  EXPECT_EQ(this->Error.find("file DOWNLOAD MD5 mismatch\n"), 0u);
  EXPECT_EQ(this->Var("st"), NoFileError);
}

TEST_F(FileDownloadTest, ArgumentErrors)
{
  // The directory d is not created beforehand. Its absence after the loop shows that the option
  // errors are found before any directory is made.
  std::string dest = this->Path("d/x");
  struct Case
  {
    Args Words;
    std::string Error;
  } cases[] = {
    { { "DOWNLOAD", "u" },
      "file DOWNLOAD must be called with at least three arguments." },
    { { "DOWNLOAD", "u", dest, "TIMEOUT" },
      "file DOWNLOAD missing time for TIMEOUT." },
    { { "DOWNLOAD", "u", dest, "LOG" }, "file DOWNLOAD missing VAR for LOG." },
    { { "DOWNLOAD", "u", dest, "STATUS" },
      "file DOWNLOAD missing VAR for STATUS." },
    { { "DOWNLOAD", "u", dest, "EXPECTED_MD5" },
      "file DOWNLOAD missing sum value for EXPECTED_MD5." },
    { { "DOWNLOAD", this->Url, "plain.txt" },
      "file DOWNLOAD error: cannot create directory '' - Specify file by full "
      "path name and verify that you have directory creation and file write "
      "privileges." },
  };
  // "plain.txt" has no directory part, which is why its message quotes an empty name. The word "u"
  // can serve as a URL in the other cases because they fail before any transfer.
  for (Case const& c : cases) {
    EXPECT_FALSE(this->Call(c.Words));
    EXPECT_EQ(this->Error, c.Error);
  }
  EXPECT_FALSE(Exists(this->Path("d")));
}

// A python3 HTTP server on 127.0.0.1 serving the fixture directory.
class FileDownloadHttpTest : public FileDownloadTest
{
protected:
  void SetUp() override
  {
    FileDownloadTest::SetUp();
    // A machine without python3 skips these tests instead of failing them. ServerPid is still 0
    // then, so TearDown has no process to stop.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "python3 is not available";
    }
    // Port 0 lets the system choose a free port. The script writes the number to a temporary name
    // and renames it, so the port file appears only once it is complete and the server is bound.
    std::string script = this->Write(
      "serve.py",
      "import functools, http.server, os, sys\n"
      "h = functools.partial(http.server.SimpleHTTPRequestHandler,\n"
      "                      directory=sys.argv[1])\n"
      "s = http.server.HTTPServer(('127.0.0.1', 0), h)\n"
      "open(sys.argv[2] + '.tmp', 'w').write(str(s.server_address[1]))\n"
      "os.rename(sys.argv[2] + '.tmp', sys.argv[2])\n"
      "s.serve_forever()\n");
    std::string portFile = this->Path("port");
    std::string pidFile = this->Path("pid");
    // The server runs in the background and the shell stores its process id, so system() returns
    // at once and the pid file can be read straight after.
    std::string cmd = "python3 '" + script + "' '" + this->Dir + "' '" +
      portFile + "' >/dev/null 2>&1 & echo $! > '" + pidFile + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    this->ServerPid = atoi(Read(pidFile).c_str());
    // Waits at most 100 times 50 ms, about five seconds, for the port file.
    for (int i = 0; i < 100 && !Exists(portFile); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!Exists(portFile)) {
      GTEST_SKIP() << "the HTTP server did not start";
    }
    this->Base = "http://127.0.0.1:" + Read(portFile) + "/";
  }
  void TearDown() override
  {
    // The check matters because kill with process id 0 would signal the whole process group of the
    // test. The server is stopped before the base fixture is torn down, since it serves that
    // fixture's directory.
    if (this->ServerPid > 0) {
      kill(this->ServerPid, SIGTERM);
    }
    FileDownloadTest::TearDown();
  }

  int ServerPid = 0;
  std::string Base;
};

TEST_F(FileDownloadHttpTest, LogAndProgress)
{
  // Large enough that the body is unlikely to arrive in one piece, which gives the progress output
  // something to report.
  this->Write("big.dat", std::string(300000, 'b'));
  std::string dest = this->Path("got/big.dat");
  ASSERT_TRUE(this->Call({ "DOWNLOAD",
                           this->Base + "big.dat",
                           dest,
                           "LOG",
                           "log",
                           "STATUS",
                           "st",
                           "SHOW_PROGRESS" }))
    << this->Error;
  EXPECT_EQ(this->Var("st"), "0;\"No error\"");
  EXPECT_EQ(Read(dest).size(), 300000u);
  std::string log = this->Var("log");
  // The log holds both sides of the HTTP exchange, the request line and the status line of the
  // reply.
  EXPECT_NE(log.find("GET /big.dat"), std::string::npos) << log;
  EXPECT_NE(log.find("200 OK"), std::string::npos) << log;

  ASSERT_FALSE(this->Status.empty());
  EXPECT_EQ(this->Status.back(), "[download 100% complete]");
  // Every status message must be a progress line, and a percentage equal to the one before it must
  // not be shown again.
  for (std::size_t i = 0; i < this->Status.size(); ++i) {
    EXPECT_EQ(this->Status[i].find("[download "), 0u) << this->Status[i];
    if (i > 0) {
      EXPECT_NE(this->Status[i], this->Status[i - 1]);
    }
  }
}

} // namespace
