#include "Vardo/plVardoSubmitHandler.h"

#include "System/plGeneratedFileStream.h"
#include "System/plPasswordMask.h"
#include "System/plSystemTools.h"

#include "ostra/SystemTools.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace {

std::string Base64(std::string const& in)
{
  static const char alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    unsigned long group = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) {
      group |= static_cast<unsigned char>(in[i + 1]) << 8;
    }
    if (i + 2 < in.size()) {
      group |= static_cast<unsigned char>(in[i + 2]);
    }
    out += alphabet[(group >> 18) & 63];
    out += alphabet[(group >> 12) & 63];
    out += i + 1 < in.size() ? alphabet[(group >> 6) & 63] : '=';
    out += i + 2 < in.size() ? alphabet[group & 63] : '=';
  }
  return out;
}

// Every byte but the unreserved ones as "%XX" (or "%xx").
std::string PercentEncode(std::string const& in, bool upper)
{
  std::string out;
  char buf[4];
  for (char ch : in) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      snprintf(buf, sizeof(buf), upper ? "%%%02X" : "%%%02x", c);
      out += buf;
    }
  }
  return out;
}

} // namespace

plVardoSubmitHandler::plVardoSubmitHandler()
{
  this->Initialize();
}

plVardoSubmitHandler::~plVardoSubmitHandler() = default;

bool plVardoSubmitHandler::IsA(const char* type)
{
  return strcmp(type, "plVardoSubmitHandler") == 0 ||
    this->plObject::IsA(type);
}

void plVardoSubmitHandler::Initialize()
{
  std::fill(this->PartSelected, this->PartSelected + plVardo::PartCount,
            true);
  this->RindleServer = false;
  this->HasWarnings = false;
  this->HasErrors = false;
  this->ServerErrors = false;
  this->plVardoGenericHandler::Initialize();
  this->HttpProxy = "";
  this->HttpProxyType = 0;
  this->HttpProxyAuth = "";
  this->FtpProxy = "";
  this->FtpProxyType = 0;
  this->SubmitLog = nullptr;
  this->SelectedFiles.clear();
  this->Secrets.clear();
}

void plVardoSubmitHandler::SelectParts(std::set<plVardo::Part> const& parts)
{
  for (int p = plVardo::PartStart; p != plVardo::PartCount; ++p) {
    this->PartSelected[p] =
      parts.find(static_cast<plVardo::Part>(p)) != parts.end();
  }
}

void plVardoSubmitHandler::SelectFiles(std::set<std::string> const& files)
{
  this->SelectedFiles.insert(files.begin(), files.end());
}

std::string plVardoSubmitHandler::GetSubmitResultsPrefix()
{
  return this->Driver->GetVardoConfiguration("Site") + "___" +
    this->Driver->GetVardoConfiguration("BuildName") + "___" +
    this->Driver->GetCurrentTag() + "-" +
    this->Driver->GetTestModelString() + "___XML___";
}

void plVardoSubmitHandler::CollectSecrets()
{
  this->Secrets.clear();
  auto add = [this](std::string const& user, std::string const& password) {
    if (password.empty()) {
      return;
    }
    this->Secrets.push_back(password);
    this->Secrets.push_back(plVardo::MakeURLSafe(password));
    this->Secrets.push_back(PercentEncode(password, true));
    this->Secrets.push_back(PercentEncode(password, false));
    this->Secrets.push_back(Base64(user + ":" + password));
  };
  add(this->Driver->GetVardoConfiguration("DropSiteUser"),
      this->Driver->GetVardoConfiguration("DropSitePassword"));
  // A drop site may name the login itself.
  std::string site = this->Driver->GetVardoConfiguration("DropSite");
  add(site.substr(0, site.find(':')),
      plPasswordMask::PasswordOf("ftp://" + site));
  if (const char* proxyPassword =
        plsys::SystemTools::GetEnv("HTTP_PROXY_PASSWD")) {
    std::string auth = this->HttpProxyAuth;
    add(auth.substr(0, auth.find(':')), proxyPassword);
  }
  // Longest first, so that no form is left half masked.
  std::sort(this->Secrets.begin(), this->Secrets.end(),
            [](std::string const& a, std::string const& b) {
              return a.size() > b.size();
            });
  this->Secrets.erase(std::unique(this->Secrets.begin(), this->Secrets.end()),
                      this->Secrets.end());
}

std::string plVardoSubmitHandler::MaskSecrets(std::string const& text) const
{
  std::string out = text;
  for (std::string const& secret : this->Secrets) {
    plsys::SystemTools::ReplaceString(out, secret.c_str(),
                                      plPasswordMask::Mask);
  }
  plPasswordMask::MaskLineValues(out);
  plPasswordMask::MaskURLPasswords(out);
  return out;
}

void plVardoSubmitHandler::LogMasked(int logType, const char* file, int line,
                                     std::string const& msg)
{
  this->Driver->Log(logType, file, line, this->MaskSecrets(msg).c_str());
}

void plVardoSubmitHandler::WriteSubmitLog(std::string const& text)
{
  if (this->SubmitLog) {
    *this->SubmitLog << this->MaskSecrets(text);
  }
}

void plVardoSubmitHandler::ReadProxySettings()
{
  auto proxyType = [](const char* type) {
    std::string t = type ? type : "";
    return t == "SOCKS4" ? 2 : t == "SOCKS5" ? 3 : 1;
  };
  if (const char* proxy = plsys::SystemTools::GetEnv("HTTP_PROXY")) {
    this->HttpProxyType = 1;
    this->HttpProxy = proxy;
    if (const char* port = plsys::SystemTools::GetEnv("HTTP_PROXY_PORT")) {
      this->HttpProxy += std::string(":") + port;
    }
    this->HttpProxyType =
      proxyType(plsys::SystemTools::GetEnv("HTTP_PROXY_TYPE"));
    if (const char* user = plsys::SystemTools::GetEnv("HTTP_PROXY_USER")) {
      this->HttpProxyAuth = user;
    }
    if (const char* pw = plsys::SystemTools::GetEnv("HTTP_PROXY_PASSWD")) {
      this->HttpProxyAuth += std::string(":") + pw;
    }
  }
  if (const char* proxy = plsys::SystemTools::GetEnv("FTP_PROXY")) {
    this->FtpProxy = proxy;
    if (const char* port = plsys::SystemTools::GetEnv("FTP_PROXY_PORT")) {
      this->FtpProxy += std::string(":") + port;
    }
    this->FtpProxyType =
      proxyType(plsys::SystemTools::GetEnv("FTP_PROXY_TYPE"));
  }
}

plVardoSubmitHandler::FileSet plVardoSubmitHandler::GatherFiles(
  std::string const& buildDirectory)
{
  FileSet files = this->SelectedFiles;
  plVardo* v = this->Driver;
  v->AddIfExists(plVardo::PartUpdate, "Update.xml");
  v->AddIfExists(plVardo::PartConfigure, "Configure.xml");
  v->AddIfExists(plVardo::PartBuild, "Build.xml");
  v->AddIfExists(plVardo::PartTest, "Test.xml");
  if (v->AddIfExists(plVardo::PartCoverage, "Coverage.xml")) {
    std::string tagDir = buildDirectory + "/Testing/" + v->GetCurrentTag();
    std::string pattern = tagDir + "/CoverageLog*";
    plVardoSubmitLog(this, DEBUG, "Globbing for: " << pattern << std::endl);
    std::vector<std::string> gfiles;
    if (plSystemTools::SimpleGlob(pattern, gfiles, 1)) {
      for (std::string const& g : gfiles) {
        std::string rel = g.substr(tagDir.size() + 1);
        plVardoSubmitLog(this, DEBUG, "Glob file: " << rel << std::endl);
        v->AddSubmitFile(plVardo::PartCoverage, rel.c_str());
      }
    } else {
      plVardoSubmitLog(this, ERROR_MESSAGE, "Problem globbing" << std::endl);
    }
  }
  v->AddIfExists(plVardo::PartMemCheck, "DynamicAnalysis.xml");
  v->AddIfExists(plVardo::PartMemCheck, "Purify.xml");
  v->AddIfExists(plVardo::PartNotes, "Notes.xml");
  for (int p = plVardo::PartStart; p != plVardo::PartCount; ++p) {
    if (this->PartSelected[p]) {
      std::vector<std::string> const& pfiles =
        v->GetPart(static_cast<plVardo::Part>(p)).SubmitFiles;
      files.insert(pfiles.begin(), pfiles.end());
    }
  }
  return files;
}

int plVardoSubmitHandler::ProcessHandler()
{
  std::string isRindle = this->Driver->GetVardoConfiguration("IsRindle");
  if (!plSystemTools::IsOff(isRindle.c_str())) {
    this->RindleServer = true;
  }
  std::string buildDirectory =
    this->Driver->GetVardoConfiguration("BuildDirectory");
  if (buildDirectory.empty()) {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "Cannot find BuildDirectory  key in the "
                     "TolvaConfiguration.tcl"
                       << std::endl);
    return -1;
  }
  this->ReadProxySettings();
  this->CollectSecrets();
  if (!this->HttpProxy.empty()) {
    plVardoSubmitLog(this, HANDLER_OUTPUT,
                     "   Use HTTP Proxy: " << this->HttpProxy << std::endl);
  }
  if (!this->FtpProxy.empty()) {
    plVardoSubmitLog(this, HANDLER_OUTPUT,
                     "   Use FTP Proxy: " << this->FtpProxy << std::endl);
  }
  plGeneratedFileStream ofs;
  this->StartLogFile("Submit", ofs);

  std::string prefix = this->GetSubmitResultsPrefix();
  FileSet files = this->GatherFiles(buildDirectory);
  if (ofs) {
    ofs << "Upload files:" << std::endl;
    int cnt = 0;
    for (std::string const& file : files) {
      ofs << cnt << "\t" << file << std::endl;
      ++cnt;
    }
  }
  std::string method = this->Driver->GetVardoConfiguration("DropMethod");
  plVardoSubmitLog(this, HANDLER_OUTPUT,
                   "Submit files (using " << method << ")" << std::endl);
  if (const char* track = this->Driver->GetSpecificTrack()) {
    plVardoSubmitLog(this, HANDLER_OUTPUT,
                     "   Send to track: " << track << std::endl);
  }
  this->SubmitLog = &ofs;
  int result;
  if (method.empty() || method == "ftp") {
    result = this->SubmitByFTP(buildDirectory, files, prefix, ofs);
  } else if (method == "http" || method == "https") {
    result = this->SubmitByHTTP(buildDirectory, files, prefix, ofs);
  } else if (method == "xmlrpc") {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "   Submission method \"xmlrpc\" not compiled into Vardo!"
                       << std::endl);
    result = -1;
  } else if (method == "scp" || method == "cp") {
    result = this->SubmitByCopy(method, buildDirectory, files, prefix, ofs);
  } else {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "   Unknown submission method: \"" << method << "\""
                                                        << std::endl);
    result = -1;
  }
  this->SubmitLog = nullptr;
  return result;
}

std::string plVardoSubmitHandler::ShownCredentials()
{
  std::string user = this->Driver->GetVardoConfiguration("DropSiteUser");
  if (user.empty()) {
    return std::string();
  }
  if (!this->Driver->GetVardoConfiguration("DropSitePassword").empty()) {
    user += std::string(":") + plPasswordMask::Mask;
  }
  return user + "@";
}

bool plVardoSubmitHandler::Trigger(FileSet const& files,
                                   std::string const& prefix,
                                   std::ostream& log)
{
  if (this->RindleServer) {
    return true;
  }
  std::string site = this->Driver->GetVardoConfiguration("TriggerSite");
  plVardoSubmitLog(this, HANDLER_OUTPUT,
                   "   Using HTTP trigger method"
                     << std::endl
                     << "   Trigger site: " << site << std::endl);
  if (!this->TriggerUsingHTTP(files, prefix, site)) {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "   Problems when triggering via HTTP" << std::endl);
    log << "   Problems when triggering via HTTP" << std::endl;
    return false;
  }
  return true;
}

int plVardoSubmitHandler::SubmitByFTP(std::string const& buildDirectory,
                                      FileSet const& files,
                                      std::string const& prefix,
                                      std::ostream& log)
{
  log << "Using drop method: FTP" << std::endl;
  std::string site = this->Driver->GetVardoConfiguration("DropSite");
  std::string location = this->Driver->GetVardoConfiguration("DropLocation");
  // The credentials travel apart from the address.
  std::string url = "ftp://" + site + plVardo::MakeURLSafe(location);
  plVardoSubmitLog(this, HANDLER_OUTPUT,
                   "   Using FTP submit method" << std::endl
                                                << "   Drop site: ftp://");
  plVardoSubmitLog(this, HANDLER_OUTPUT,
                   this->ShowAddress("ftp://" + site + location).substr(6)
                     << std::endl);
  if (!this->SubmitUsingFTP(buildDirectory + "/Testing/" +
                              this->Driver->GetCurrentTag(),
                            files, prefix, url)) {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "   Problems when submitting via FTP" << std::endl);
    log << "   Problems when submitting via FTP" << std::endl;
    return -1;
  }
  if (!this->Trigger(files, prefix, log)) {
    return -1;
  }
  plVardoSubmitLog(this, HANDLER_OUTPUT,
                   "   Submission successful" << std::endl);
  log << "   Submission successful" << std::endl;
  return 0;
}

int plVardoSubmitHandler::SubmitByHTTP(std::string const& buildDirectory,
                                       FileSet const& files,
                                       std::string const& prefix,
                                       std::ostream& log)
{
  std::string method = this->Driver->GetVardoConfiguration("DropMethod");
  std::string site = this->Driver->GetVardoConfiguration("DropSite");
  std::string location = this->Driver->GetVardoConfiguration("DropLocation");
  log << "Using drop method: " << method << std::endl;
  // The credentials travel apart from the address.
  std::string url = method + "://" + site + location;
  plVardoSubmitLog(this, HANDLER_OUTPUT,
                   "   Using HTTP submit method"
                     << std::endl
                     << "   Drop site:"
                     << this->ShowAddress(method + "://" + site + location)
                     << std::endl);
  if (!this->SubmitUsingHTTP(buildDirectory + "/Testing/" +
                               this->Driver->GetCurrentTag(),
                             files, prefix, url)) {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "   Problems when submitting via HTTP" << std::endl);
    log << "   Problems when submitting via HTTP" << std::endl;
    return -1;
  }
  if (!this->Trigger(files, prefix, log)) {
    return -1;
  }
  // A file the server refused fails the step.
  if (this->ServerErrors) {
    plVardoSubmitLog(this, HANDLER_OUTPUT,
                     "   Errors occurred during submission." << std::endl);
    log << "   Errors occurred during submission. " << std::endl;
    return -1;
  }
  const char* warnings = this->HasWarnings ? ", with warnings." : "";
  plVardoSubmitLog(this, HANDLER_OUTPUT,
                   "   Submission successful" << warnings << std::endl);
  log << "   Submission successful" << warnings << std::endl;
  return 0;
}

int plVardoSubmitHandler::SubmitByCopy(std::string const& method,
                                       std::string const& buildDirectory,
                                       FileSet const& files,
                                       std::string const& prefix,
                                       std::ostream& log)
{
  std::string localprefix = "Testing/" + this->Driver->GetCurrentTag();
  std::string oldWorkingDirectory =
    plsys::SystemTools::GetCurrentWorkingDirectory();
  plsys::SystemTools::ChangeDirectory(buildDirectory.c_str());
  bool ok;
  const char* name;
  const char* logName;
  if (method == "scp") {
    std::string url;
    std::string user = this->Driver->GetVardoConfiguration("DropSiteUser");
    if (!user.empty()) {
      url += user + "@";
    }
    url += this->Driver->GetVardoConfiguration("DropSite") + ":" +
      this->Driver->GetVardoConfiguration("DropLocation");
    ok = this->SubmitUsingSCP(
      this->Driver->GetVardoConfiguration("ScpCommand"), localprefix, files,
      prefix, url);
    name = "SCP";
    logName = "SCP";
  } else {
    plVardoSubmitLog(this, HANDLER_VERBOSE_OUTPUT,
                     "   Change directory: " << buildDirectory << std::endl);
    ok = this->SubmitUsingCP(
      localprefix, files, prefix,
      this->Driver->GetVardoConfiguration("DropLocation"));
    name = "CP";
    logName = "cp";
  }
  plsys::SystemTools::ChangeDirectory(oldWorkingDirectory.c_str());
  if (!ok) {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "   Problems when submitting via " << name << std::endl);
    log << "   Problems when submitting via " << logName << std::endl;
    return -1;
  }
  plVardoSubmitLog(this, HANDLER_OUTPUT,
                   "   Submission successful" << std::endl);
  log << "   Submission successful" << std::endl;
  return 0;
}

void plVardoSubmitHandler::ResolveFile(std::string const& localprefix,
                                       std::string const& file,
                                       std::string const& remoteprefix,
                                       std::string& local,
                                       std::string& remote)
{
  local = plsys::SystemTools::FileExists(file.c_str())
    ? file
    : localprefix + "/" + file;
  remote = remoteprefix + plsys::SystemTools::GetFilenameName(file);
  UseCompressed(local, remote);
}

void plVardoSubmitHandler::UseCompressed(std::string& local,
                                         std::string& remote)
{
  std::string compressed = local + ".gz";
  if (!plsys::SystemTools::FileExists(local.c_str()) &&
      plsys::SystemTools::FileExists(compressed.c_str())) {
    local = compressed;
    remote += ".gz";
  }
}
