// file(DOWNLOAD): one URL into one file through libcurl's easy interface.
#include "Commands/plFileCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "System/plPasswordMask.h"
#include "System/plSystemTools.h"

// The progress function of the option table is the older, double-based one.
#define CURL_DISABLE_DEPRECATION
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct plFileCommandProgressState
{
  int LastPercent;
  plFileCommand* Command; // its directory shows the status lines
};

// A failed write makes libcurl end the transfer with an error.
size_t plFileCommandWriteMemoryCallback(void* data,
                                        size_t size,
                                        size_t count,
                                        void* stream)
{
  size_t length = size * count;
  size_t written = fwrite(data, 1, length, static_cast<FILE*>(stream));
  return written == length ? length : 0;
}

int plFileCommandCurlDebugCallback(CURL*,
                                   curl_infotype,
                                   char* data,
                                   size_t size,
                                   void* buffer)
{
  std::vector<char>* trace = static_cast<std::vector<char>*>(buffer);
  trace->insert(trace->end(), data, data + size);
  return 0;
}

int plFileCommandCurlProgressCallback(void* clientp,
                                      double dltotal,
                                      double dlnow,
                                      double,
                                      double)
{
  plFileCommandProgressState* state =
    static_cast<plFileCommandProgressState*>(clientp);
  int percent = 100;
  if (dltotal != 0.0) {
    percent = static_cast<int>(dlnow / dltotal * 100.0 + 0.5);
  }
  int previous = state->LastPercent;
  state->LastPercent = percent;
  if (percent != previous) {
    std::string line = "[download " + std::to_string(percent) + "% complete]";
    state->Command->GetMakefile()->DisplayStatus(line.c_str(), -1);
  }
  return 0;
}

// Releases the easy handle on every early return.
class cURLEasyGuard
{
public:
  explicit cURLEasyGuard(CURL* easy)
    : Easy(easy)
  {
  }
  ~cURLEasyGuard()
  {
    if (this->Easy) {
      curl_easy_cleanup(this->Easy);
    }
  }
  cURLEasyGuard(cURLEasyGuard const&) = delete;
  cURLEasyGuard& operator=(cURLEasyGuard const&) = delete;

  void release() { this->Easy = nullptr; }

private:
  CURL* Easy;
};

// The file the transfer writes: a new one beside the destination, of a
// name of its own, so that nothing standing there (a file of the user's,
// a link planted by another) is written, followed or removed.  It is
// removed however the command ends, memory running out included, unless
// it was moved into place.
class PartialDownload
{
public:
  // Null Stream, with errno, when none can be made.
  explicit PartialDownload(std::string const& destination)
  {
    this->Stream =
      plsys::SystemTools::CreateTemporaryStream(destination, this->Path);
    // A name tried and found taken is not this command's.
    if (!this->Stream) {
      this->Path.clear();
    }
  }
  ~PartialDownload()
  {
    this->Close();
    if (!this->Path.empty()) {
      plsys::SystemTools::DiscardTemporaryFile(this->Path);
    }
  }
  PartialDownload(PartialDownload const&) = delete;
  PartialDownload& operator=(PartialDownload const&) = delete;

  // False when the data could not all be written.
  bool Close()
  {
    bool ok = !this->Stream || fclose(this->Stream) == 0;
    this->Stream = nullptr;
    return ok;
  }
  // Renames it over destination; false, with errno, and the file removed,
  // when it cannot take the name.
  bool MoveTo(std::string const& destination)
  {
    bool moved = plsys::SystemTools::CommitTemporaryFile(
      this->Path, destination, true);
    this->Path.clear();
    return moved;
  }

  std::string Path;
  FILE* Stream = nullptr;
};

struct DownloadOptions
{
  long Timeout = 0;
  std::string LogVar;
  std::string StatusVar;
  std::string ExpectedMD5;
  bool ShowProgress = false;
};

// False, with the message, when a value keyword ends the arguments.
bool ParseDownloadOptions(std::vector<std::string> const& args,
                          DownloadOptions& opts,
                          std::string& error)
{
  for (std::size_t i = 3; i < args.size(); ++i) {
    std::string const& word = args[i];
    bool last = i + 1 == args.size();
    if (word == "TIMEOUT") {
      if (last) {
        error = "DOWNLOAD missing time for TIMEOUT.";
        return false;
      }
      opts.Timeout = atol(args[++i].c_str());
    } else if (word == "LOG") {
      if (last) {
        error = "DOWNLOAD missing VAR for LOG.";
        return false;
      }
      opts.LogVar = args[++i];
    } else if (word == "STATUS") {
      if (last) {
        error = "DOWNLOAD missing VAR for STATUS.";
        return false;
      }
      opts.StatusVar = args[++i];
    } else if (word == "EXPECTED_MD5") {
      if (last) {
        error = "DOWNLOAD missing sum value for EXPECTED_MD5.";
        return false;
      }
      opts.ExpectedMD5 = plsys::SystemTools::LowerCase(args[++i]);
    } else if (word == "SHOW_PROGRESS") {
      opts.ShowProgress = true;
    }
  }
  return true;
}

// The lower-case digest of the file; false when it cannot be read.
bool FileMD5(std::string const& file, std::string& digest)
{
  char md5[32];
  if (!plSystemTools::ComputeFileMD5(file.c_str(), md5)) {
    return false;
  }
  digest = plsys::SystemTools::LowerCase(std::string(md5, 32));
  return true;
}

// Sets the options in their fixed order; false, after SetError, for the
// first one refused.
bool ConfigureTransfer(plFileCommand& cmd,
                       CURL* curl,
                       std::string const& url,
                       DownloadOptions const& opts,
                       FILE* out,
                       std::vector<char>& trace,
                       plFileCommandProgressState& progress)
{
  CURLcode failedCode = CURLE_OK;
  const char* failedText = "";
  auto set = [&](CURLcode res, const char* text) {
    if (res != CURLE_OK) {
      failedCode = res;
      failedText = text;
    }
    return res == CURLE_OK;
  };
  bool ok = set(curl_easy_setopt(curl, CURLOPT_URL, url.c_str()),
                "DOWNLOAD cannot set url: ") &&
    set(curl_easy_setopt(
          curl, CURLOPT_WRITEFUNCTION, plFileCommandWriteMemoryCallback),
        "DOWNLOAD cannot set write function: ") &&
    set(curl_easy_setopt(
          curl, CURLOPT_DEBUGFUNCTION, plFileCommandCurlDebugCallback),
        "DOWNLOAD cannot set debug function: ") &&
    set(curl_easy_setopt(curl, CURLOPT_WRITEDATA, out),
        "DOWNLOAD cannot set write data: ") &&
    set(curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &trace),
        "DOWNLOAD cannot set debug data: ") &&
    set(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L),
        "DOWNLOAD cannot set follow-redirect option: ") &&
    (opts.LogVar.empty() ||
     set(curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L),
         "DOWNLOAD cannot set verbose: ")) &&
    (opts.Timeout <= 0 ||
     set(curl_easy_setopt(curl, CURLOPT_TIMEOUT, opts.Timeout),
         "DOWNLOAD cannot set timeout: ")) &&
    (!opts.ShowProgress ||
     (set(curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L),
          "DOWNLOAD cannot set noprogress value: ") &&
      set(curl_easy_setopt(
            curl, CURLOPT_PROGRESSFUNCTION, plFileCommandCurlProgressCallback),
          "DOWNLOAD cannot set progress function: ") &&
      set(curl_easy_setopt(curl, CURLOPT_PROGRESSDATA, &progress),
          "DOWNLOAD cannot set progress data: ")));
  if (!ok) {
    std::string e = failedText;
    e += curl_easy_strerror(failedCode);
    cmd.SetError(e.c_str());
  }
  return ok;
}

// Runs the transfer into the stream; false, after SetError, when it could
// not be set up.  The transfer's own outcome is in result.
bool PerformTransfer(plFileCommand& cmd,
                     std::string const& url,
                     DownloadOptions const& opts,
                     FILE* out,
                     std::vector<char>& trace,
                     CURLcode& result)
{
  curl_global_init(CURL_GLOBAL_ALL);
  CURL* curl = curl_easy_init();
  if (!curl) {
    cmd.SetError("DOWNLOAD error initializing curl.");
    curl_global_cleanup();
    return false;
  }
  cURLEasyGuard guard(curl);
  plFileCommandProgressState progress = { -1, &cmd };
  if (!ConfigureTransfer(cmd, curl, url, opts, out, trace, progress)) {
    guard.release();
    curl_easy_cleanup(curl);
    curl_global_cleanup();
    return false;
  }
  result = curl_easy_perform(curl);
  guard.release();
  curl_easy_cleanup(curl);
  curl_global_cleanup();
  return true;
}

std::string StatusValue(CURLcode code)
{
  return std::to_string(static_cast<int>(code)) + ";\"" +
    curl_easy_strerror(code) + "\"";
}

// Verifies the download, stores the log without the password of the URL
// and moves the download over the file; false after SetError.  A download
// that is not moved is removed with partial.
bool FinishDownload(plFileCommand& cmd,
                    std::string const& url,
                    std::string const& file,
                    PartialDownload& partial,
                    DownloadOptions const& opts,
                    CURLcode result,
                    std::vector<char>& trace)
{
  plMakefile* mf = cmd.GetMakefile();
  if (!opts.ExpectedMD5.empty()) {
    std::string actual;
    if (!FileMD5(partial.Path, actual)) {
      cmd.SetError("DOWNLOAD cannot compute MD5 sum on downloaded file");
      return false;
    }
    if (actual != opts.ExpectedMD5) {
      std::string e = "DOWNLOAD MD5 mismatch\n  for file: [" + file +
        "]\n    expected MD5 sum: [" + opts.ExpectedMD5 +
        "]\n      actual MD5 sum: [" + actual + "]\n";
      cmd.SetError(e.c_str());
      return false;
    }
  }
  if (!opts.LogVar.empty() && !trace.empty()) {
    trace.push_back('\0');
    std::string log = trace.data();
    std::string password = plPasswordMask::PasswordOf(url);
    if (!password.empty()) {
      plsys::SystemTools::ReplaceString(log, password.c_str(),
                                        plPasswordMask::Mask);
    }
    plPasswordMask::MaskURLPasswords(log);
    plPasswordMask::MaskLineValues(log);
    mf->AddDefinition(opts.LogVar.c_str(), log.c_str());
  }
  if (result != CURLE_OK) {
    if (!opts.StatusVar.empty()) {
      return true;
    }
    std::string e = "DOWNLOAD failed with status " + StatusValue(result);
    cmd.SetError(e.c_str());
    return false;
  }
  if (!partial.MoveTo(file)) {
    std::string e = "DOWNLOAD cannot move the download into place: " +
      plsys::SystemTools::GetLastSystemError();
    cmd.SetError(e.c_str());
    return false;
  }
  return true;
}

} // namespace

bool plFileCommand::HandleDownloadCommand(std::vector<std::string> const& args)
{
  if (args.size() < 3) {
    this->SetError("DOWNLOAD must be called with at least three arguments.");
    return false;
  }
  std::string const& url = args[1];
  std::string const& file = args[2];
  DownloadOptions opts;
  std::string error;
  if (!ParseDownloadOptions(args, opts, error)) {
    this->SetError(error.c_str());
    return false;
  }

  if (plsys::SystemTools::FileExists(file.c_str()) &&
      !opts.ExpectedMD5.empty()) {
    std::string actual;
    if (!FileMD5(file, actual)) {
      this->SetError("DOWNLOAD cannot compute MD5 sum on pre-existing file");
      return false;
    }
    if (actual == opts.ExpectedMD5) {
      this->Makefile->DisplayStatus("FILE(DOWNLOAD) returning early: file "
                                    "already exists with expected MD5 sum",
                                    -1);
      if (!opts.StatusVar.empty()) {
        this->Makefile->AddDefinition(opts.StatusVar.c_str(),
                                      "0;\"returning early: file already "
                                      "exists with expected MD5 sum\"");
      }
      return true;
    }
  }

  std::string dir = plsys::SystemTools::GetFilenamePath(file);
  if (!plsys::SystemTools::FileExists(dir.c_str()) &&
      !plsys::SystemTools::MakeDirectory(dir.c_str())) {
    std::string e = "DOWNLOAD error: cannot create directory '" + dir +
      "' - Specify file by full path name and verify that you have directory "
      "creation and file write privileges.";
    this->SetError(e.c_str());
    return false;
  }

  // The transfer goes to a file beside the destination, which is replaced
  // only by a complete and verified download.
  PartialDownload partial(file);
  if (!partial.Stream) {
    this->SetError("DOWNLOAD cannot open file for write.");
    return false;
  }
  std::vector<char> trace;
  CURLcode result = CURLE_OK;
  bool performed =
    PerformTransfer(*this, url, opts, partial.Stream, trace, result);
  // Data the file system refused at the close fails the transfer too.
  if (!partial.Close() && result == CURLE_OK) {
    result = CURLE_WRITE_ERROR;
  }
  if (!performed) {
    return false;
  }
  if (!opts.StatusVar.empty()) {
    this->Makefile->AddDefinition(opts.StatusVar.c_str(),
                                  StatusValue(result).c_str());
  }
  return FinishDownload(*this, url, file, partial, opts, result, trace);
}
