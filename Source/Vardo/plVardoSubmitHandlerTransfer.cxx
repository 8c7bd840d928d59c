#include "Vardo/plVardoSubmitHandler.h"

#include "System/plPasswordMask.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardo.h"

#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include <curl/curl.h>

namespace {

extern "C" size_t plVardoSubmitHandlerWriteMemoryCallback(void* ptr,
                                                          size_t size,
                                                          size_t nmemb,
                                                          void* data)
{
  size_t realsize = size * nmemb;
  std::vector<char>* vec = static_cast<std::vector<char>*>(data);
  // A short count ends the transfer with a write error.
  if (vec->size() + realsize > plVardo::AnswerLimit) {
    return 0;
  }
  const char* chPtr = static_cast<char*>(ptr);
  vec->insert(vec->end(), chPtr, chPtr + realsize);
  return realsize;
}

extern "C" int plVardoSubmitHandlerCurlDebugCallback(CURL*, curl_infotype,
                                                     char* chPtr, size_t size,
                                                     void* data)
{
  std::vector<char>* vec = static_cast<std::vector<char>*>(data);
  vec->insert(vec->end(), chPtr, chPtr + size);
  return 0;
}

// The library's text of the last error (its general one when it left the
// buffer empty) and the system's reason, such as a refused connection.
std::string ErrorText(CURL* curl, const char* buffer, int res)
{
  std::string text =
    buffer[0] ? buffer : curl_easy_strerror(static_cast<CURLcode>(res));
  long osErrno = 0;
  if (curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osErrno) == CURLE_OK &&
      osErrno != 0) {
    std::string reason = strerror(static_cast<int>(osErrno));
    if (text.find(reason) == std::string::npos) {
      text += " (" + reason + ")";
    }
  }
  return text;
}

// A header list that keeps the library from asking for "100 Continue"
// before a body and waiting a second for it from a server that never
// answers so.
struct HeaderList
{
  HeaderList() { this->List = curl_slist_append(nullptr, "Expect:"); }
  ~HeaderList() { curl_slist_free_all(this->List); }
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  curl_slist* List;
};

std::string Text(std::vector<char> const& bytes)
{
  return std::string(bytes.begin(), bytes.end());
}

// A transfer handle; null after a message.
CURL* NewHandle(plVardoSubmitHandler* handler)
{
  CURL* curl = curl_easy_init();
  if (!curl) {
    plVardoSubmitLog(handler, ERROR_MESSAGE,
                     "   Cannot create transfer handle" << std::endl);
  }
  return curl;
}

// An upload, abandoned when it moves less than a byte a second for 120 s.
void SetUpload(CURL* curl)
{
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 120L);
}

// Collects the reply, the library's records and its error text.
void SetBuffers(CURL* curl, std::vector<char>& chunk,
                std::vector<char>& chunkDebug, char* error_buffer)
{
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION,
                   plVardoSubmitHandlerWriteMemoryCallback);
  curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION,
                   plVardoSubmitHandlerCurlDebugCallback);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &chunk);
  curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &chunkDebug);
}

// The remote name for a query: blank, "%", "&", "+", "/", "=", "?" and
// "\" as "%XX"; every other byte unchanged.
std::string EscapeForQuery(std::string const& name)
{
  std::string out;
  char hexCh[4] = { 0, 0, 0, 0 };
  for (char c : name) {
    switch (c) {
      case ' ':
      case '%':
      case '&':
      case '+':
      case '/':
      case '=':
      case '?':
      case '\\':
        snprintf(hexCh, sizeof(hexCh), "%%%02X",
                 static_cast<unsigned char>(c));
        out += hexCh;
        break;
      default:
        out += c;
    }
  }
  return out;
}

void SetProxy(CURL* curl, std::string const& proxy, int type,
              std::string const* auth)
{
  if (type <= 0) {
    return;
  }
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  switch (type) {
    case 2:
      curl_easy_setopt(curl, CURLOPT_PROXYTYPE, CURLPROXY_SOCKS4);
      break;
    case 3:
      curl_easy_setopt(curl, CURLOPT_PROXYTYPE, CURLPROXY_SOCKS5);
      break;
    default:
      curl_easy_setopt(curl, CURLOPT_PROXYTYPE, CURLPROXY_HTTP);
      // Credentials go to an HTTP proxy only.
      if (auth && !auth->empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERPWD, auth->c_str());
      }
  }
}

// Performs the transfer whose answer goes to reply.  An answer past the
// limit ends it: the error text says why, and what came is dropped.
CURLcode PerformBounded(CURL* curl, char* errorBuffer,
                        std::vector<char>& reply)
{
  CURLcode res = curl_easy_perform(curl);
  if (res == CURLE_WRITE_ERROR) {
    snprintf(errorBuffer, CURL_ERROR_SIZE, "%s",
             plVardo::AnswerLimitText().c_str());
    std::vector<char>().swap(reply);
  }
  return res;
}

// Performs an upload or a trigger (what), bounded.  An answer of 300 to
// 399 is no acceptance: the request fails as on an error status, naming
// the status and where the server pointed; nothing is sent there.
CURLcode PerformUnredirected(CURL* curl, char* errorBuffer,
                             std::vector<char>& reply, const char* what)
{
  CURLcode res = PerformBounded(curl, errorBuffer, reply);
  long status = 0;
  if (res != CURLE_OK ||
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
      status < 300 || status > 399) {
    return res;
  }
  char* location = nullptr;
  curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
  std::string text = "The server answered " + std::to_string(status);
  text += location
    ? " with Location: " + plSystemTools::EscapeForDisplay(location)
    : std::string(" without a Location");
  text += std::string("; a redirected ") + what + " is not taken";
  snprintf(errorBuffer, CURL_ERROR_SIZE, "%s", text.c_str());
  return CURLE_HTTP_RETURNED_ERROR;
}

// The retry setting: the option when set and not empty, else the
// configuration value; its leading number of seconds or attempts.
int RetrySetting(const char* option, std::string const& configured)
{
  return atoi(option && *option ? option : configured.c_str());
}

} // namespace

void plVardoSubmitHandler::LogReply(std::vector<char> const& reply)
{
  if (!reply.empty()) {
    plVardoSubmitLog(this, DEBUG,
                     "CURL output: [" << Text(reply) << "]" << std::endl);
  }
}

void plVardoSubmitHandler::LogDebugOutput(std::vector<char> const& records)
{
  if (!records.empty()) {
    plVardoSubmitLog(this, DEBUG,
                     "CURL debug output: [" << Text(records) << "]"
                                            << std::endl);
  }
}

void plVardoSubmitHandler::ReportFailedReply(std::vector<char> const& reply,
                                             bool always)
{
  if (always || !reply.empty()) {
    this->WriteSubmitLog("   Curl output was: " + Text(reply) + "\n");
  }
  if (!reply.empty()) {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "CURL output: [" << Text(reply) << "]" << std::endl);
  }
}

void plVardoSubmitHandler::ReportUploadFailure(
  std::string const& local, std::string const& error,
  std::vector<char> const& reply, bool always)
{
  plVardoSubmitLog(this, ERROR_MESSAGE,
                   "   Error when uploading file: " << local << std::endl);
  plVardoSubmitLog(this, ERROR_MESSAGE,
                   "   Error message was: " << error << std::endl);
  this->WriteSubmitLog("   Error when uploading file: " + local +
                       "\n   Error message was: " + error + "\n");
  this->ReportFailedReply(reply, always);
}

bool plVardoSubmitHandler::SetCredentials(void* handle, bool alwaysUser)
{
  CURL* curl = static_cast<CURL*>(handle);
  std::string user = this->Driver->GetVardoConfiguration("DropSiteUser");
  std::string password =
    this->Driver->GetVardoConfiguration("DropSitePassword");
  // Handed over apart from the address, so that no character of them can
  // change where the upload goes.
  if (user.empty() && (!alwaysUser || password.empty())) {
    return false;
  }
  curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
  if (!password.empty()) {
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  }
  return true;
}

std::string plVardoSubmitHandler::ShowAddress(std::string const& url)
{
  std::string::size_type pos = url.find("://");
  if (pos == std::string::npos) {
    return url;
  }
  pos += 3;
  return plPasswordMask::MaskURL(url.substr(0, pos) +
                                 this->ShownCredentials() + url.substr(pos));
}

bool plVardoSubmitHandler::SubmitUsingFTP(std::string const& localprefix,
                                          FileSet const& files,
                                          std::string const& remoteprefix,
                                          std::string const& url)
{
  curl_global_init(CURL_GLOBAL_ALL);
  for (std::string const& file : files) {
    CURL* curl = NewHandle(this);
    if (!curl) {
      curl_global_cleanup();
      return false;
    }
    SetProxy(curl, this->FtpProxy, this->FtpProxyType, nullptr);
    SetUpload(curl);

    std::string local;
    std::string remote;
    this->ResolveFile(localprefix, file, remoteprefix, local, remote);
    std::string upload_as = url + "/" + remote;
    FILE* ftpfile = nullptr;
    if (!this->OpenForUpload(local, ftpfile)) {
      curl_easy_cleanup(curl);
      curl_global_cleanup();
      return false;
    }
    std::string shown = this->ShowAddress(upload_as);
    this->WriteSubmitLog("\tUpload file: " + local + " to " + shown + "\n");
    plVardoSubmitLog(this, HANDLER_VERBOSE_OUTPUT,
                     "   Upload file: " << local << " to " << shown
                                        << std::endl);

    std::vector<char> chunk;
    std::vector<char> chunkDebug;
    char error_buffer[1024] = "";
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, upload_as.c_str());
    curl_easy_setopt(curl, CURLOPT_READDATA, ftpfile);
    curl_easy_setopt(
      curl, CURLOPT_INFILESIZE,
      static_cast<long>(plsys::SystemTools::FileLength(local.c_str())));
    SetBuffers(curl, chunk, chunkDebug, error_buffer);
    this->SetCredentials(curl, true);

    CURLcode res = PerformBounded(curl, error_buffer, chunk);
    this->LogReply(chunk);
    this->LogDebugOutput(chunkDebug);
    fclose(ftpfile);
    if (res) {
      this->ReportUploadFailure(local, ErrorText(curl, error_buffer, res),
                                chunk, true);
      curl_easy_cleanup(curl);
      curl_global_cleanup();
      return false;
    }
    curl_easy_cleanup(curl);
    plVardoSubmitLog(this, HANDLER_OUTPUT,
                     "   Uploaded: " + local << std::endl);
  }
  curl_global_cleanup();
  return true;
}

bool plVardoSubmitHandler::OpenForUpload(std::string const& local,
                                         FILE*& file)
{
  if (!plsys::SystemTools::FileExists(local.c_str())) {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "   Cannot find file: " << local << std::endl);
    return false;
  }
  // Nothing is sent without an open file.
  file = fopen(local.c_str(), "rbe");
  if (!file) {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "   Cannot open file: " << local << std::endl);
    return false;
  }
  return true;
}

bool plVardoSubmitHandler::SubmitUsingHTTP(std::string const& localprefix,
                                           FileSet const& files,
                                           std::string const& remoteprefix,
                                           std::string const& url)
{
  curl_global_init(CURL_GLOBAL_ALL);
  bool verifyPeerOff = false;
  bool verifyHostOff = false;
  std::vector<std::string> args;
  plSystemTools::ExpandListArgument(
    this->Driver->GetVardoConfiguration("CurlOptions"), args);
  for (std::string const& a : args) {
    if (a == "CURLOPT_SSL_VERIFYPEER_OFF") {
      verifyPeerOff = true;
    }
    if (a == "CURLOPT_SSL_VERIFYHOST_OFF") {
      verifyHostOff = true;
    }
  }
  HeaderList headers;
  for (std::string const& file : files) {
    CURL* curl = NewHandle(this);
    if (!curl) {
      curl_global_cleanup();
      return false;
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.List);
    if (verifyPeerOff) {
      plVardoSubmitLog(this, HANDLER_VERBOSE_OUTPUT,
                       "  Set CURLOPT_SSL_VERIFYPEER to off\n");
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    }
    if (verifyHostOff) {
      plVardoSubmitLog(this, HANDLER_VERBOSE_OUTPUT,
                       "  Set CURLOPT_SSL_VERIFYHOST to off\n");
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    SetProxy(curl, this->HttpProxy, this->HttpProxyType,
             &this->HttpProxyAuth);
    if (this->Driver->GetUseHTTP10()) {
      curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    }
    // A status of 400 or more is a failed transfer.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    SetUpload(curl);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    std::string local;
    std::string remote;
    this->ResolveFile(localprefix, file, remoteprefix, local, remote);
    this->WriteSubmitLog("\tUpload file: " + local + " to " + remote + "\n");
    std::string upload_as = url +
      (url.find('?') == std::string::npos ? "?" : "&") +
      "FileName=" + EscapeForQuery(remote) + "&MD5=";
    const char* internalTest = this->GetOption("InternalTest");
    if (plSystemTools::IsOn(internalTest)) {
      upload_as += "bad_md5sum";
    } else {
      char md5[33] = "";
      plSystemTools::ComputeFileMD5(local.c_str(), md5);
      md5[32] = 0;
      upload_as += md5;
    }
    FILE* ftpfile = nullptr;
    if (!this->OpenForUpload(local, ftpfile)) {
      curl_easy_cleanup(curl);
      curl_global_cleanup();
      return false;
    }
    unsigned long filelen = plsys::SystemTools::FileLength(local.c_str());
    plVardoSubmitLog(this, HANDLER_VERBOSE_OUTPUT,
                     "   Upload file: " << local << " to "
                                        << this->ShowAddress(upload_as)
                                        << " Size: " << filelen
                                        << std::endl);

    std::vector<char> chunk;
    std::vector<char> chunkDebug;
    char error_buffer[1024] = "";
    curl_easy_setopt(curl, CURLOPT_URL, upload_as.c_str());
    curl_easy_setopt(curl, CURLOPT_READDATA, ftpfile);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE, static_cast<long>(filelen));
    SetBuffers(curl, chunk, chunkDebug, error_buffer);
    this->SetCredentials(curl, false);

    // Each file is judged by its own replies.
    this->HasErrors = false;
    CURLcode res = PerformUnredirected(curl, error_buffer, chunk, "upload");
    if (plSystemTools::IsOn(internalTest) &&
        plSystemTools::VersionCompare(
          plSystemTools::LessThan, this->Driver->GetRindleVersion().c_str(),
          "1.7")) {
      const char* reply = "<rindle version=\"1.7.0\">\n"
                          "  <status>ERROR</status>\n"
                          "  <message>Checksum failed for file.</message>\n"
                          "</rindle>\n";
      chunk.assign(reply, reply + strlen(reply));
    }
    if (!chunk.empty()) {
      this->LogReply(chunk);
      this->ParseResponse(chunk);
    }
    this->LogDebugOutput(chunkDebug);
    if (res != CURLE_OK || this->HasErrors) {
      res = static_cast<CURLcode>(this->RetryUpload(
        curl, local, ftpfile, chunk, chunkDebug, error_buffer, res));
    }
    if (ftpfile) {
      fclose(ftpfile);
    }
    if (res) {
      this->ReportUploadFailure(local, ErrorText(curl, error_buffer, res),
                                chunk, false);
      curl_easy_cleanup(curl);
      curl_global_cleanup();
      return false;
    }
    if (this->HasErrors) {
      this->ServerErrors = true;
    }
    curl_easy_cleanup(curl);
    plVardoSubmitLog(this, HANDLER_OUTPUT,
                     "   Uploaded: " + local << std::endl);
  }
  curl_global_cleanup();
  return true;
}

int plVardoSubmitHandler::RetryUpload(void* handle, std::string const& local,
                                      FILE*& file, std::vector<char>& chunk,
                                      std::vector<char>& chunkDebug,
                                      char* errorBuffer, int res)
{
  CURL* curl = static_cast<CURL*>(handle);
  int retryDelay = RetrySetting(
    this->GetOption("RetryDelay"),
    this->Driver->GetVardoConfiguration("VardoSubmitRetryDelay"));
  int retryCount = RetrySetting(
    this->GetOption("RetryCount"),
    this->Driver->GetVardoConfiguration("VardoSubmitRetryCount"));
  for (int i = 0; i < retryCount; ++i) {
    // The reason of each failure before the wait it causes; the last one
    // is reported with the failed upload.
    if (res != CURLE_OK) {
      plVardoSubmitLog(this, HANDLER_OUTPUT,
                       "   Upload failed: "
                         << ErrorText(curl, errorBuffer, res) << std::endl);
    }
    plVardoSubmitLog(this, HANDLER_OUTPUT,
                     "   Submit failed, waiting " << retryDelay
                                                  << " seconds...\n");
    double stop = plsys::SystemTools::GetTime() + retryDelay;
    while (plsys::SystemTools::GetTime() < stop) {
      plsys::SystemTools::Delay(100);
    }
    plVardoSubmitLog(this, HANDLER_OUTPUT,
                     "   Retry submission: Attempt "
                       << (i + 1) << " of " << retryCount << std::endl);
    fclose(file);
    file = fopen(local.c_str(), "rbe");
    if (!file) {
      plVardoSubmitLog(this, ERROR_MESSAGE,
                       "   Cannot open file: " << local << std::endl);
      return res ? res : CURLE_READ_ERROR;
    }
    curl_easy_setopt(curl, CURLOPT_READDATA, file);
    chunk.clear();
    chunkDebug.clear();
    this->HasErrors = false;
    errorBuffer[0] = 0;
    res = PerformUnredirected(curl, errorBuffer, chunk, "upload");
    if (!chunk.empty()) {
      this->LogReply(chunk);
      this->ParseResponse(chunk);
    }
    if (res == CURLE_OK && !this->HasErrors) {
      break;
    }
  }
  return res;
}

bool plVardoSubmitHandler::TriggerUsingHTTP(FileSet const& files,
                                            std::string const& remoteprefix,
                                            std::string const& url)
{
  curl_global_init(CURL_GLOBAL_ALL);
  std::string localprefix = this->Driver->GetBinaryDir() + "/Testing/" +
    this->Driver->GetCurrentTag();
  for (std::string const& file : files) {
    CURL* curl = NewHandle(this);
    if (!curl) {
      curl_global_cleanup();
      return false;
    }
    SetProxy(curl, this->HttpProxy, this->HttpProxyType,
             &this->HttpProxyAuth);
    std::vector<char> chunk;
    std::vector<char> chunkDebug;
    char error_buffer[1024] = "";
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    SetBuffers(curl, chunk, chunkDebug, error_buffer);
    // An error page means the server did not take the file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);

    // The name the file was uploaded under.
    std::string local;
    std::string remote;
    this->ResolveFile(localprefix, file, remoteprefix, local, remote);
    std::string turl = url +
      (url.find('?') == std::string::npos ? "?" : "&") + "xmlfile=" +
      EscapeForQuery(remote);
    this->WriteSubmitLog("Trigger url: " + turl + "\n");
    plVardoSubmitLog(this, HANDLER_VERBOSE_OUTPUT,
                     "   Trigger url: " << turl << std::endl);
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    curl_easy_setopt(curl, CURLOPT_URL, turl.c_str());
    CURLcode res = PerformUnredirected(curl, error_buffer, chunk, "trigger");
    if (res != CURLE_OK) {
      plVardoSubmitLog(this, ERROR_MESSAGE,
                       "   Error when triggering: " << turl << std::endl);
      plVardoSubmitLog(this, ERROR_MESSAGE,
                       "   Error message was: "
                         << ErrorText(curl, error_buffer, res) << std::endl);
      std::string error = ErrorText(curl, error_buffer, res);
      this->WriteSubmitLog("\tTriggering failed with error: " + error +
                           "\n   Error message was: " + error + "\n");
      this->ReportFailedReply(chunk, false);
      curl_easy_cleanup(curl);
      curl_global_cleanup();
      return false;
    }
    this->LogReply(chunk);
    this->LogDebugOutput(chunkDebug);
    curl_easy_cleanup(curl);
    plVardoSubmitLog(this, HANDLER_VERBOSE_OUTPUT, std::endl);
  }
  curl_global_cleanup();
  plVardoSubmitLog(this, HANDLER_OUTPUT,
                   "   Tolva server triggered..." << std::endl);
  return true;
}
