/*
 * Sends blocking HTTP requests through libcurl, asks the dashboard server for its version, and
 * converts text to and from its percent-encoded form. HTTPRequest collects the answer in the
 * caller's string by way of a callback that enforces AnswerLimit. GetRindleVersion uses it for a
 * short query and falls back to the configured version, and ShouldCompressTestOutput bases its
 * one-time decision on that result.
 */
#include "Vardo/plVardo.h"

#include "System/plSystemTools.h"

#include "ostra/SystemTools.h"

#include <cctype>
#include <cstdio>

#include <curl/curl.h>

namespace {

extern "C" size_t HTTPResponseCallback(void* ptr, size_t size, size_t nmemb,
                                       void* data)
{
  size_t realsize = size * nmemb;
  // This is the caller's response string, set through CURLOPT_WRITEDATA. Text it held before the
  // request counts towards the limit too.
  std::string* response = static_cast<std::string*>(data);
  // A short count ends the transfer with a write error.
  if (response->size() + realsize > plVardo::AnswerLimit) {
    return 0;
  }
  response->append(static_cast<char*>(ptr), realsize);
  return realsize;
}

// Opens the upload and sets its size; null when it cannot be read.
FILE* SetUpload(CURL* curl, const std::string& putFile)
{
  FILE* file = fopen(putFile.c_str(), "rbe");
  if (file) {
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // With no read callback set, libcurl reads from this FILE itself, so it must stay open until
    // the transfer ends; HTTPRequest closes it.
    curl_easy_setopt(curl, CURLOPT_READDATA, file);
    curl_easy_setopt(
      curl, CURLOPT_INFILESIZE_LARGE,
      static_cast<curl_off_t>(
        plsys::SystemTools::FileLength(putFile.c_str())));
  }
  return file;
}

int HexValue(char c)
{
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  // A negative result cannot be a digit value, so DecodeURL can tell a bad digit from 0.
  return -1;
}

} // namespace

int plVardo::HTTPRequest(std::string url, HTTPMethod method,
                         std::string& response, std::string fields,
                         std::string putFile, int timeout)
{
  curl_global_init(CURL_GLOBAL_ALL);
  CURL* curl = curl_easy_init();
  FILE* file = nullptr;
  // A body goes at once: a plain server never answers "100 Continue",
  // which the library would wait a second for.
  curl_slist* headers = nullptr;
  if (method != HTTP_GET) {
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  }
  if (method == HTTP_POST) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // The explicit size keeps libcurl from measuring the body as a null-terminated string. libcurl
    // does not copy the data given by CURLOPT_POSTFIELDS, so fields must stay unchanged until the
    // transfer is done.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE,
                     static_cast<long>(fields.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, fields.c_str());
  } else {
    if (method == HTTP_PUT) {
      if (!plsys::SystemTools::FileExists(putFile.c_str())) {
        response = "Error: File ";
        response += putFile + " does not exist.\n";
        // Nothing has been opened yet, so only the handle, the header list and the global state
        // need releasing.
        curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
        curl_global_cleanup();
        return -1;
      }
      file = SetUpload(curl, putFile);
    }
    if (!fields.empty()) {
      // Only a POST carries the fields in its body; the other methods send them as the query of
      // the URL.
      url += "?" + fields;
    }
  }
  // Remembers where the caller's own text ends, so that a cut-off answer can be removed without
  // losing that text.
  std::string::size_type kept = response.size();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeout));
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, HTTPResponseCallback);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
  // Makes a status of 400 or above a failed transfer; otherwise an error page would count as a
  // successful answer.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  CURLcode res = curl_easy_perform(curl);
  if (res == CURLE_WRITE_ERROR) {
    // The partial answer is replaced by the explanation, and the caller still gets the non-zero
    // code.
    response.resize(kept);
    response += "Error: " + AnswerLimitText() + "\n";
  }
  if (file) {
    fclose(file);
  }
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  curl_global_cleanup();
  return static_cast<int>(res);
}

std::string plVardo::AnswerLimitText()
{
  return "The server's answer passed " + std::to_string(AnswerLimit) +
    " bytes, more than a dashboard answer holds; it is not read further";
}

std::string plVardo::GetRindleVersion()
{
  std::string dropSite = this->GetVardoConfiguration("DropSite");
  // Without a site the URL would name the host "api".
  if (dropSite.empty()) {
    return this->GetVardoConfiguration("RindleVersion");
  }
  std::string location = this->GetVardoConfiguration("DropLocation");
  // Cuts the location down to the directory of the server pages: "/rindle/submit.php?project=X"
  // becomes "/rindle". Without "/submit.php" find gives npos and the whole location stays.
  location = location.substr(0, location.find("/submit.php"));
  std::string url = "http://" + dropSite + location + "/api/getversion.php";
  std::string response;
  // The limit of 3 seconds keeps an unreachable server from holding up the run for long.
  if (HTTPRequest(url, HTTP_GET, response, "", "", 3) != 0) {
    return this->GetVardoConfiguration("RindleVersion");
  }
  return response;
}

bool plVardo::ShouldCompressTestOutput()
{
  if (!this->ComputedCompressTestOutput) {
    std::string version = this->GetRindleVersion();
    bool supported = plSystemTools::VersionCompare(
                       plSystemTools::GreaterThan, version.c_str(), "1.6") ||
      plSystemTools::VersionCompare(plSystemTools::EqualTo, version.c_str(),
                                    "1.6");
    // The server can only switch compression off: a setting that was false stays false. The flag
    // set next keeps later calls from asking the server again.
    this->CompressTestOutput = this->CompressTestOutput && supported;
    this->ComputedCompressTestOutput = true;
  }
  return this->CompressTestOutput;
}

std::string plVardo::MakeURLSafe(const std::string& str)
{
  std::string ost;
  char buffer[10];
  for (char ch : str) {
    // Without the cast, a byte above 127 could be negative and print as more than two hex digits.
    unsigned char c = static_cast<unsigned char>(ch);
    // Blanks and tabs pass unchanged, while other control characters and bytes above 126 are
    // encoded. "a&b=1" becomes "a%26b%3d1".
    if ((c > 126 || c < 32 || c == '&' || c == '%' || c == '+' || c == '=' ||
         c == '@') &&
        c != 9) {
      snprintf(buffer, sizeof(buffer), "%%%02x", c);
      ost += buffer;
    } else {
      ost += ch;
    }
  }
  return ost;
}

std::string plVardo::DecodeURL(const std::string& in)
{
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    int hi = -1;
    int lo = -1;
    // Both digits must lie inside the string. "%26" gives 2 * 16 + 6 = 38, the character "&"; an
    // incomplete or invalid sequence such as "%4" or "%zz" is copied as it stands, and a plus sign
    // stays a plus sign.
    if (in[i] == '%' && i + 2 < in.size()) {
      hi = HexValue(in[i + 1]);
      lo = HexValue(in[i + 2]);
    }
    if (hi >= 0 && lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += in[i];
    }
  }
  return out;
}
