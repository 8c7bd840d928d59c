#include "Driver/plCacheManager.h"

#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "System/plVersion.h"
#include "Driver/plimo.h"

#include "ostra/Directory.h"
#include "ostra/FileStream.h"
#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <vector>

namespace {

// ORDER CACHE TYPES
const char* const plCacheManagerTypes[] = {
  "BOOL",     "PATH",   "FILEPATH",      "STRING",
  "INTERNAL", "STATIC", "UNINITIALIZED", nullptr
};
const char* const TypeDescriptions[] = {
  "Boolean ON/OFF value.",
  "Path to a directory.",
  "Path to a file.",
  "Generic string value.",
  "Do not present in GUI at all.",
  "Value managed by Plimo, do not change.",
  "Type not yet specified."
};
const int TypeCount = 7;

const char* const NoHelp =
  "(This variable does not exist and should not be used)";
const char* const MajorKey = "PLIMO_CACHE_MAJOR_VERSION";
const char* const MinorKey = "PLIMO_CACHE_MINOR_VERSION";
const char* const MajorHelp =
  "Major version of plimo used to create the current loaded cache";
const char* const MinorHelp =
  "Minor version of plimo used to create the current loaded cache";
const char* const PatchHelp =
  "Patch version of plimo used to create the current loaded cache";
const char* const Rule = "=================================================\n";

bool HasLineBreak(std::string const& s)
{
  return s.find('\n') != std::string::npos;
}

// What the reader strips from the start of a record and the end of a value.
bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\r';
}

// The text before the first line feed: a record of the file is one line.
std::string FirstLine(std::string const& s)
{
  return s.substr(0, s.find('\n'));
}

void StripSingleQuotes(std::string& value)
{
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    value = value.substr(1, value.size() - 2);
  }
}

// Like "%u": blanks, then digits; false when no digit follows.
bool ParseUnsigned(const char* s, unsigned int& out)
{
  while (isspace(static_cast<unsigned char>(*s))) {
    ++s;
  }
  if (!isdigit(static_cast<unsigned char>(*s))) {
    return false;
  }
  out = static_cast<unsigned int>(strtoul(s, nullptr, 10));
  return true;
}

void NormalizePaths(std::string& value)
{
  if (value.find(';') == std::string::npos) {
    plsys::SystemTools::ConvertToUnixSlashes(value);
    return;
  }
  std::vector<std::string> paths;
  plSystemTools::ExpandListArgument(value, paths);
  value.clear();
  const char* sep = "";
  for (std::string& p : paths) {
    plsys::SystemTools::ConvertToUnixSlashes(p);
    value += sep;
    value += p;
    sep = ";";
  }
}

// One record: "//" help lines, then the entry line.  Only the first line
// loses its leading blanks.  False for a blank or "#" line.
bool ReadRecordLines(std::istream& fin, std::string& line, std::string& help)
{
  help.clear();
  plsys::SystemTools::GetLineFromStream(fin, line);
  std::string::size_type start = line.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || line[start] == '#') {
    return false;
  }
  line.erase(0, start);
  while (line.compare(0, 2, "//") == 0) {
    if (line.compare(2, 2, "\\n") == 0) {
      help += "\n";
      help.append(line, 4, std::string::npos);
    } else {
      help.append(line, 2, std::string::npos);
    }
    plsys::SystemTools::GetLineFromStream(fin, line);
  }
  return true;
}

} // namespace

const char* const plCacheManager::PersistentProperties[] = {
  "ADVANCED", "MODIFIED", "STRINGS", nullptr
};

// Entries -------------------------------------------------------------------

const char* plCacheManager::CacheEntry::GetProperty(
  const std::string& name) const
{
  if (name == "TYPE") {
    return plCacheManager::TypeToString(this->Type);
  }
  if (name == "VALUE") {
    return this->Value.c_str();
  }
  bool chain = false;
  return this->Properties.GetPropertyValue(name.c_str(), plProperty::CACHE,
                                           chain);
}

void plCacheManager::CacheEntry::SetProperty(const std::string& name,
                                             const char* value)
{
  if (name == "TYPE") {
    this->Type = plCacheManager::StringToType(value ? value : "STRING");
  } else if (name == "VALUE") {
    this->Value = value ? value : "";
  } else {
    this->Properties.SetProperty(name.c_str(), value, plProperty::CACHE);
  }
}

void plCacheManager::CacheEntry::AppendProperty(const std::string& name,
                                                const char* value)
{
  if (name == "TYPE") {
    this->SetProperty(name, value);
  } else if (name == "VALUE") {
    if (!value) {
      return;
    }
    if (!this->Value.empty() && *value) {
      this->Value += ";";
    }
    this->Value += value;
  } else {
    this->Properties.AppendProperty(name.c_str(), value, plProperty::CACHE);
  }
}

// Iterator ------------------------------------------------------------------

plCacheManager::CacheIterator::CacheIterator(plCacheManager& cm)
  : Container(cm)
{
  this->Begin();
}

plCacheManager::CacheIterator::CacheIterator(plCacheManager& cm,
                                             const char* key)
  : Container(cm)
{
  if (key) {
    this->Find(key);
  } else {
    this->Begin();
  }
}

void plCacheManager::CacheIterator::Begin()
{
  this->Position = this->Container.Cache.begin();
}

bool plCacheManager::CacheIterator::Find(const char* key)
{
  this->Position = key ? this->Container.Cache.find(key)
                       : this->Container.Cache.end();
  return !this->IsAtEnd();
}

bool plCacheManager::CacheIterator::IsAtEnd() const
{
  return this->Position == this->Container.Cache.end();
}

void plCacheManager::CacheIterator::Next()
{
  if (!this->IsAtEnd()) {
    ++this->Position;
  }
}

bool plCacheManager::CacheIterator::GetValueAsBool() const
{
  return plSystemTools::IsOn(this->GetValue());
}

void plCacheManager::CacheIterator::SetValue(const char* value)
{
  if (this->IsAtEnd()) {
    return;
  }
  CacheEntry& entry = this->Position->second;
  if (value) {
    entry.Value = value;
    entry.Initialized = true;
  } else {
    entry.Value.clear();
  }
}

const char* plCacheManager::CacheIterator::GetProperty(
  const std::string& name) const
{
  return this->IsAtEnd() ? nullptr : this->Position->second.GetProperty(name);
}

void plCacheManager::CacheIterator::SetProperty(const std::string& name,
                                                const char* value)
{
  if (!this->IsAtEnd()) {
    this->Position->second.SetProperty(name, value);
  }
}

void plCacheManager::CacheIterator::SetProperty(const std::string& name,
                                                bool value)
{
  this->SetProperty(name, value ? "ON" : "OFF");
}

void plCacheManager::CacheIterator::AppendProperty(const std::string& name,
                                                   const char* value)
{
  if (!this->IsAtEnd()) {
    this->Position->second.AppendProperty(name, value);
  }
}

bool plCacheManager::CacheIterator::GetPropertyAsBool(
  const std::string& name) const
{
  const char* value = this->GetProperty(name);
  return value && plSystemTools::IsOn(value);
}

bool plCacheManager::CacheIterator::PropertyExists(
  const std::string& name) const
{
  return this->GetProperty(name) != nullptr;
}

// Manager -------------------------------------------------------------------

plCacheManager::plCacheManager(plimo* driver)
  : CacheMajorVersion(0)
  , CacheMinorVersion(0)
  , PlimoInstance(driver)
{
}

plCacheManager::CacheEntry* plCacheManager::GetCacheEntry(const char* key)
{
  if (!key) {
    return nullptr;
  }
  auto i = this->Cache.find(key);
  return i == this->Cache.end() ? nullptr : &i->second;
}

const char* plCacheManager::GetCacheValue(const char* key) const
{
  if (!key) {
    return nullptr;
  }
  auto i = this->Cache.find(key);
  if (i == this->Cache.end() || !i->second.Initialized) {
    return nullptr;
  }
  return i->second.Value.c_str();
}

plCacheManager::CacheIterator plCacheManager::GetCacheIterator(
  const char* key)
{
  return CacheIterator(*this, key);
}

void plCacheManager::AddCacheEntry(const char* key, const char* value,
                                   const char* helpString,
                                   CacheEntryType type)
{
  if (!key) {
    return;
  }
  CacheEntry& e = this->Cache[key];
  e.Properties.SetPlimoInstance(this->PlimoInstance);
  if (value) {
    e.Value = value;
    e.Initialized = true;
  } else {
    e.Value.clear();
  }
  e.Type = type;
  if (type == PATH || type == FILEPATH) {
    NormalizePaths(e.Value);
  }
  e.SetProperty("HELPSTRING", helpString ? helpString : NoHelp);
}

void plCacheManager::RemoveCacheEntry(const char* key)
{
  if (key) {
    this->Cache.erase(key);
  }
}

void plCacheManager::SetCacheVersion(unsigned int major, unsigned int minor)
{
  this->CacheMajorVersion = major;
  this->CacheMinorVersion = minor;
}

bool plCacheManager::NeedCacheCompatibility(int major, int minor) const
{
  // A cache without versions was made or edited by hand: no compatibility.
  if (this->CacheMajorVersion == 0) {
    return false;
  }
  unsigned int actual =
    this->CacheMajorVersion * 65536u + this->CacheMinorVersion * 256u;
  unsigned int required = unsigned(major) * 65536u + unsigned(minor) * 256u;
  return actual != 0 && actual <= required;
}

const char* plCacheManager::TypeToString(CacheEntryType type)
{
  int t = static_cast<int>(type);
  return t >= 0 && t < TypeCount ? plCacheManagerTypes[t] : "UNINITIALIZED";
}

plCacheManager::CacheEntryType plCacheManager::StringToType(const char* s)
{
  for (int i = 0; s && i < TypeCount; ++i) {
    if (strcmp(s, plCacheManagerTypes[i]) == 0) {
      return static_cast<CacheEntryType>(i);
    }
  }
  return STRING;
}

bool plCacheManager::IsType(const char* s)
{
  for (int i = 0; s && i < TypeCount; ++i) {
    if (strcmp(s, plCacheManagerTypes[i]) == 0) {
      return true;
    }
  }
  return false;
}

void plCacheManager::PrintCache(std::ostream& out) const
{
  out << Rule << "PlimoCache Contents:\n";
  for (auto const& kv : this->Cache) {
    if (kv.second.Type != INTERNAL) {
      out << plSystemTools::EscapeForDisplay(kv.first) << " = "
          << plSystemTools::EscapeForDisplay(kv.second.Value) << "\n";
    }
  }
  out << "\n\n";
  out << "To change values in the PlimoCache, \n"
      << "edit PlimoCache.txt in your output directory.\n";
  out << Rule;
}

void plCacheManager::DefineProperties(plimo* cm)
{
  std::string typeDoc =
    "Cache entry values are always strings, but Plimo GUIs present widgets "
    "to help users set values.  The GUIs use this property as a hint to "
    "determine the widget type.  Valid TYPE values are:\n";
  for (int i = 0; i < TypeCount; ++i) {
    std::string name = plCacheManagerTypes[i];
    name.resize(14, ' ');
    typeDoc += "  " + name + "= " + TypeDescriptions[i] + "\n";
  }
  typeDoc += "Generally the TYPE of a cache entry should be set by the command "
             "which creates it (set, option, find_library, etc.).";

  plProperty::ScopeType c = plProperty::CACHE;
  cm->DefineProperty(
    "ADVANCED", c, "True if entry should be hidden by default in GUIs.",
    "This is a boolean value indicating whether the entry is considered "
    "interesting only for advanced configuration.  The mark_as_advanced() "
    "command modifies this property.");
  cm->DefineProperty(
    "HELPSTRING", c, "Help associated with entry in GUIs.",
    "This string summarizes the purpose of an entry to help users set it "
    "through a Plimo GUI.");
  cm->DefineProperty("TYPE", c, "Widget type for entry in GUIs.",
                     typeDoc.c_str());
  cm->DefineProperty(
    "MODIFIED", c, "Internal management property.  Do not set or get.",
    "This is an internal cache entry property managed by Plimo to track "
    "interactive user modification of entries.  Ignore it.");
  cm->DefineProperty(
    "STRINGS", c, "Enumerate possible STRING entry values for GUI selection.",
    "For cache entries with type STRING, this enumerates a set of values.  "
    "Plimo GUIs may use this to provide a selection widget instead of a "
    "generic string entry field.  This is for convenience only.  Plimo does "
    "not enforce that the value matches one of those listed.");
  cm->DefineProperty(
    "VALUE", c, "Value of a cache entry.",
    "This property maps to the actual value of a cache entry.  Setting this "
    "property always sets the value without checking, so use with care.");
}

// Entry-line grammar --------------------------------------------------------

bool plCacheManager::ParseEntryWithoutType(const char* entry,
                                           std::string& var,
                                           std::string& value)
{
  static plsys::RegularExpression reg(
    "^([^=]*)=(.*[^\r\t ]|[\r\t ]*)[\r\t ]*$");
  static plsys::RegularExpression regQuoted(
    "^\"([^\"]*)\"=(.*[^\r\t ]|[\r\t ]*)[\r\t ]*$");
  plsys::RegularExpression* hit = regQuoted.find(entry) ? &regQuoted
    : reg.find(entry)                                   ? &reg
                                                        : nullptr;
  if (!hit) {
    return false;
  }
  var = hit->match_text(1);
  value = hit->match_text(2);
  StripSingleQuotes(value);
  return true;
}

bool plCacheManager::ParseEntry(const char* entry, std::string& var,
                                std::string& value, CacheEntryType& type)
{
  if (!entry) {
    return false;
  }
  static plsys::RegularExpression reg(
    "^([^:]*):([^=]*)=(.*[^\r\t ]|[\r\t ]*)[\r\t ]*$");
  static plsys::RegularExpression regQuoted(
    "^\"([^\"]*)\":([^=]*)=(.*[^\r\t ]|[\r\t ]*)[\r\t ]*$");
  plsys::RegularExpression* hit = regQuoted.find(entry) ? &regQuoted
    : reg.find(entry)                                   ? &reg
                                                        : nullptr;
  if (!hit) {
    return ParseEntryWithoutType(entry, var, value);
  }
  var = hit->match_text(1);
  type = StringToType(hit->match_text(2).c_str());
  value = hit->match_text(3);
  StripSingleQuotes(value);
  return true;
}

// Reading -------------------------------------------------------------------

bool plCacheManager::LoadCache(plMakefile* mf)
{
  return this->LoadCache(mf->GetHomeOutputDirectory());
}

bool plCacheManager::LoadCache(const char* path)
{
  return this->LoadCache(path, true);
}

bool plCacheManager::LoadCache(const char* path, bool internal)
{
  std::set<std::string> none;
  return this->LoadCache(path, internal, none, none);
}

bool plCacheManager::LoadCache(const char* path, bool internal,
                               const std::set<std::string>& excludes,
                               const std::set<std::string>& includes)
{
  if (!path) {
    return false;
  }
  std::string cacheFile = std::string(path) + "/PlimoCache.txt";
  if (internal) {
    this->Cache.clear();
  }
  if (!plsys::SystemTools::FileExists(cacheFile.c_str())) {
    this->CleanPlimoFiles(path);
    return false;
  }
  plsys::ifstream fin(cacheFile.c_str());
  if (!fin) {
    return false;
  }
  this->ReadStream(fin, path, internal, excludes, includes);
  this->ReadVersions();
  if (internal) {
    this->CheckCacheFileDir(path);
  }
  return true;
}

bool plCacheManager::ReadValue(const char* path, const char* key,
                               std::string& value)
{
  plsys::ifstream fin((std::string(path) + "/PlimoCache.txt").c_str());
  std::string line;
  std::string help;
  while (fin) {
    std::string name;
    std::string text;
    CacheEntryType type;
    if (ReadRecordLines(fin, line, help) &&
        ParseEntry(line.c_str(), name, text, type) && name == key) {
      value = text;
      return true;
    }
  }
  return false;
}

void plCacheManager::ReadStream(std::istream& fin, const char* path,
                                bool internal,
                                const std::set<std::string>& excludes,
                                const std::set<std::string>& includes)
{
  std::string cacheFile = std::string(path) + "/PlimoCache.txt";
  std::string line;
  std::string help;
  while (fin) {
    if (!ReadRecordLines(fin, line, help)) {
      continue;
    }
    CacheEntry e;
    e.Properties.SetPlimoInstance(this->PlimoInstance);
    e.SetProperty("HELPSTRING", help.c_str());
    std::string key;
    if (!ParseEntry(line.c_str(), key, e.Value, e.Type)) {
      // A binary file must not reach the terminal raw.
      plSystemTools::Error("Parse error in cache file ", cacheFile.c_str(),
                           ". Offending entry: ",
                           plSystemTools::EscapeForDisplay(line).c_str());
      continue;
    }
    if (excludes.count(key) ||
        (!internal && e.Type == INTERNAL && !includes.count(key))) {
      continue;
    }
    if (!internal) {
      e.Type = INTERNAL;
      std::string h = "DO NOT EDIT, " + key +
        " loaded from external file.  To change this value edit this file: " +
        cacheFile;
      e.SetProperty("HELPSTRING", h.c_str());
    }
    if (!this->ReadPropertyEntry(key, e)) {
      e.Initialized = true;
      this->Cache[key] = e;
    }
  }
}

bool plCacheManager::ReadPropertyEntry(std::string const& key,
                                       CacheEntry const& e)
{
  if (e.Type != INTERNAL) {
    return false;
  }
  for (const char* const* p = PersistentProperties; *p; ++p) {
    std::string::size_type plen = strlen(*p) + 1;
    if (key.size() <= plen || key[key.size() - plen] != '-' ||
        key.compare(key.size() - plen + 1, plen - 1, *p) != 0) {
      continue;
    }
    std::string base = key.substr(0, key.size() - plen);
    auto i = this->Cache.find(base);
    if (i == this->Cache.end()) {
      i = this->Cache.emplace(base, CacheEntry()).first;
      i->second.Properties.SetPlimoInstance(this->PlimoInstance);
    }
    i->second.SetProperty(*p, e.Value.c_str());
    return true;
  }
  return false;
}

void plCacheManager::ReadVersions()
{
  this->CacheMajorVersion = 0;
  this->CacheMinorVersion = 0;
  const char* major = this->GetCacheValue(MajorKey);
  if (!major) {
    this->AddCacheEntry(MinorKey, "0", MinorHelp, INTERNAL);
    this->AddCacheEntry(MajorKey, "0", MajorHelp, INTERNAL);
    return;
  }
  unsigned int v = 0;
  if (ParseUnsigned(major, v)) {
    this->CacheMajorVersion = v;
  }
  const char* minor = this->GetCacheValue(MinorKey);
  if (minor && ParseUnsigned(minor, v)) {
    this->CacheMinorVersion = v;
  }
}

void plCacheManager::CheckCacheFileDir(const char* path)
{
  const char* oldDir = this->GetCacheValue("PLIMO_CACHEFILE_DIR");
  if (!oldDir) {
    return;
  }
  std::string currentcwd = path;
  plsys::SystemTools::ConvertToUnixSlashes(currentcwd);
  currentcwd += "/PlimoCache.txt";
  std::string oldcwd = std::string(oldDir) + "/PlimoCache.txt";
  // One path is one file, even while another configure replaces it between
  // the two looks that comparing files takes.
  if (oldcwd == currentcwd ||
      plsys::SystemTools::SameFile(oldcwd.c_str(), currentcwd.c_str())) {
    return;
  }
  std::string message = "The current PlimoCache.txt directory " +
    currentcwd + " is different than the directory " +
    plSystemTools::EscapeForDisplay(oldDir) +
    " where PlimoCache.txt was created. This may result in binaries being "
    "created in the wrong place. If you are not sure, reedit the "
    "PlimoCache.txt";
  plSystemTools::Error(message.c_str());
}

// Writing -------------------------------------------------------------------

bool plCacheManager::SaveCache(plMakefile* mf)
{
  return this->SaveCache(mf->GetHomeOutputDirectory());
}

bool plCacheManager::SaveCache(const char* path)
{
  if (!path) {
    return false;
  }
  std::string cacheFile = std::string(path) + "/PlimoCache.txt";
  std::string tempFile;
  plsys::ofstream fout;
  fout.attach(
    plsys::SystemTools::CreateTemporaryFile(cacheFile, 0666, tempFile));
  if (!fout) {
    plSystemTools::Error("Unable to open cache file for save. ",
                         cacheFile.c_str());
    plSystemTools::ReportLastSystemError("");
    return false;
  }
  std::string currentcwd;
  this->RecordSaveEntries(path, currentcwd);
  this->WriteCache(fout, currentcwd);
  this->ReportedLineBreaks.clear();
  // The close flushes the last block, which may fail; errno tells why.
  errno = 0;
  fout.close();
  // A short write must not replace a good cache.
  if (!fout) {
    std::string m = "Unable to write cache file for save. " + cacheFile;
    if (errno) {
      m += ": System Error: ";
      m += strerror(errno);
    }
    plSystemTools::Error(m.c_str());
    plsys::SystemTools::DiscardTemporaryFile(tempFile);
    return false;
  }
  if (!ReplaceCacheFile(tempFile, cacheFile)) {
    return false;
  }
  return WriteStamp(path);
}

void plCacheManager::RecordSaveEntries(const char* path,
                                       std::string& currentcwd)
{
  this->AddCacheEntry(
    MinorKey, std::to_string(int(plVersion::GetMinorVersion())).c_str(),
    MinorHelp, INTERNAL);
  this->AddCacheEntry(
    MajorKey, std::to_string(int(plVersion::GetMajorVersion())).c_str(),
    MajorHelp, INTERNAL);
  this->AddCacheEntry(
    "PLIMO_CACHE_PATCH_VERSION",
    std::to_string(int(plVersion::GetPatchVersion())).c_str(), PatchHelp,
    INTERNAL);

  currentcwd = path;
  if (currentcwd.size() > 1 && currentcwd[0] >= 'A' && currentcwd[0] <= 'Z' &&
      currentcwd[1] == ':') {
    currentcwd[0] = static_cast<char>(currentcwd[0] - 'A' + 'a');
  }
  plsys::SystemTools::ConvertToUnixSlashes(currentcwd);
  this->AddCacheEntry("PLIMO_CACHEFILE_DIR", currentcwd.c_str(),
                      "This is the directory where this PlimoCache.txt was "
                      "created",
                      INTERNAL);
}

void plCacheManager::WriteCache(std::ostream& fout,
                                std::string const& currentcwd)
{
  this->WriteHeader(fout, currentcwd);
  this->WriteExternalEntries(fout);
  fout << "\n"
       << "########################\n"
       << "# INTERNAL cache entries\n"
       << "########################\n"
       << "\n";
  this->WriteInternalEntries(fout);
  fout << "\n";
}

void plCacheManager::WriteExternalEntries(std::ostream& fout)
{
  for (auto const& kv : this->Cache) {
    CacheEntry const& ce = kv.second;
    if (!ce.Initialized || ce.Type == INTERNAL) {
      continue;
    }
    if (HasLineBreak(kv.first)) {
      this->ReportLineBreak(kv.first, true);
      continue;
    }
    const char* help = ce.GetProperty("HELPSTRING");
    OutputHelpString(fout, help ? help : "Missing description");
    this->WriteRecord(fout, kv.first, TypeToString(ce.Type), ce.Value);
    fout << "\n";
  }
}

void plCacheManager::WriteInternalEntries(std::ostream& fout)
{
  for (CacheIterator i(*this); !i.IsAtEnd(); i.Next()) {
    CacheEntry const& ce = i.GetEntry();
    std::string const key = i.GetName();
    if (!ce.Initialized) {
      continue;
    }
    // The external section has reported its own entries.
    if (HasLineBreak(key)) {
      if (ce.Type == INTERNAL) {
        this->ReportLineBreak(key, true);
      }
      continue;
    }
    this->WritePropertyEntries(fout, i);
    if (ce.Type == INTERNAL) {
      if (const char* help = ce.GetProperty("HELPSTRING")) {
        OutputHelpString(fout, help);
      }
      this->WriteRecord(fout, key, "INTERNAL", ce.Value);
    }
  }
}

void plCacheManager::WriteHeader(std::ostream& fout,
                                 std::string const& currentcwd)
{
  fout << "# This is the PlimoCache file.\n"
       << "# For build in directory: " << FirstLine(currentcwd) << "\n";
  CacheIterator cmd(*this, "PLIMO_COMMAND");
  if (!cmd.IsAtEnd()) {
    fout << "# It was generated by Plimo: " << FirstLine(cmd.GetValue())
         << "\n";
  }
  fout << "# You can edit this file to change values found and used by "
          "plimo.\n"
       << "# If you do not want to change any of the values, simply exit "
          "the editor.\n"
       << "# If you do want to change a value, simply edit, save, and exit "
          "the editor.\n"
       << "# The syntax for the file is as follows:\n"
       << "# KEY:TYPE=VALUE\n"
       << "# KEY is the name of a variable in the cache.\n"
       << "# TYPE is a hint to GUI's for the type of VALUE, DO NOT EDIT "
          "TYPE!.\n"
       << "# VALUE is the current value for the KEY.\n\n";
  fout << "########################\n"
       << "# EXTERNAL cache entries\n"
       << "########################\n"
       << "\n";
}

std::set<std::string> plCacheManager::FindLineBreaks() const
{
  std::set<std::string> keys;
  for (auto const& kv : this->Cache) {
    if (kv.second.Initialized &&
        (HasLineBreak(kv.first) || HasLineBreak(kv.second.Value))) {
      keys.insert(kv.first);
    }
  }
  return keys;
}

bool plCacheManager::ReportLineBreaks()
{
  this->ReportedLineBreaks.clear();
  std::set<std::string> keys = this->FindLineBreaks();
  for (std::string const& key : keys) {
    this->ReportLineBreak(key, HasLineBreak(key));
  }
  return !keys.empty();
}

void plCacheManager::ReportLineBreak(std::string const& key, bool inName)
{
  if (!this->ReportedLineBreaks.insert(key).second) {
    return;
  }
  if (inName) {
    plSystemTools::Error("The name of cache entry \"", key.c_str(),
                         "\" holds a line break; the entry is not saved.");
  } else {
    plSystemTools::Error("The value of cache entry ", key.c_str(),
                         " holds a line break; only the text before it is "
                         "saved.");
  }
}

void plCacheManager::WriteRecord(std::ostream& fout, std::string const& key,
                                 const char* type, std::string const& value)
{
  if (HasLineBreak(value)) {
    this->ReportLineBreak(key, false);
  }
  OutputKey(fout, key);
  fout << ":" << type << "=";
  OutputValue(fout, value);
  fout << "\n";
}

void plCacheManager::WritePropertyEntries(std::ostream& os,
                                          CacheIterator const& i)
{
  for (const char* const* p = PersistentProperties; *p; ++p) {
    if (const char* value = i.GetProperty(*p)) {
      std::string key = std::string(i.GetName()) + "-" + *p;
      OutputHelpString(os, std::string(*p) + " property for variable: " +
                         i.GetName());
      this->WriteRecord(os, key, "INTERNAL", value);
    }
  }
}

void plCacheManager::OutputKey(std::ostream& fout, std::string const& key)
{
  // Quoted so that the key's own ":" or "//" is not taken for syntax, and
  // a leading "#" or blank not for a comment line or indentation.
  bool q = key.find(':') != std::string::npos ||
    key.compare(0, 2, "//") == 0 ||
    (!key.empty() && (key[0] == '#' || IsBlank(key[0])));
  const char* quote = q ? "\"" : "";
  fout << quote << FirstLine(key) << quote;
}

void plCacheManager::OutputValue(std::ostream& fout, std::string const& value)
{
  // Trailing blanks survive only inside single quotes; so do the outer
  // quotes of a value quoted by itself, which the reader removes.
  std::string line = FirstLine(value);
  bool q = !line.empty() &&
    (IsBlank(line.back()) ||
     (line.size() >= 2 && line.front() == '\'' && line.back() == '\''));
  const char* quote = q ? "'" : "";
  fout << quote << line << quote;
}

void plCacheManager::OutputHelpString(std::ostream& fout,
                                      std::string const& helpString)
{
  // Pieces end at a line feed (written as "\n" text at the start of the
  // next line) or at a blank once 60 characters long.  The scan starts at
  // 1 so that a text beginning with a line feed gives no empty piece.
  std::string::size_type const end = helpString.size();
  std::string::size_type pos = 0;
  for (std::string::size_type i = 1; end > 0 && i <= end; ++i) {
    if (i != end && helpString[i] != '\n' &&
        !(i - pos >= 60 && helpString[i] == ' ')) {
      continue;
    }
    fout << "//";
    if (helpString[pos] == '\n') {
      ++pos;
      fout << "\\n";
    }
    fout.write(helpString.data() + pos, std::streamsize(i - pos));
    fout << "\n";
    pos = i;
  }
}

bool plCacheManager::ReplaceCacheFile(std::string const& tempFile,
                                      std::string const& cacheFile)
{
  // An unchanged cache keeps its time stamp.
  if (!plsys::SystemTools::FilesDiffer(tempFile.c_str(), cacheFile.c_str())) {
    plsys::SystemTools::DiscardTemporaryFile(tempFile);
    return true;
  }
  if (plsys::SystemTools::CommitTemporaryFile(tempFile, cacheFile, true)) {
    return true;
  }
  std::string err = plsys::SystemTools::GetLastSystemError();
  plSystemTools::Error("Unable to replace cache file ", cacheFile.c_str(),
                       ": System Error: ", err.c_str());
  return false;
}

bool plCacheManager::WriteStamp(const char* path)
{
  std::string dir = std::string(path) + "/PlimoFiles";
  plsys::SystemTools::MakeDirectory(dir.c_str());
  std::string stamp = dir + "/plimo.check_cache";
  // Replaced whole, so that a failed write cannot leave a new empty stamp
  // that makes the build files look up to date.
  plGeneratedFileStream out(stamp.c_str(), true);
  if (!out) {
    plSystemTools::Error("Unable to open check cache file for write. ",
                         stamp.c_str());
    return false;
  }
  out << "# This file is generated by plimo for dependency checking of the "
         "PlimoCache.txt file\n";
  out.Close();
  if (out.WriteFailed()) {
    plSystemTools::Error("Unable to write check cache file. ", stamp.c_str());
    return false;
  }
  return true;
}

// Deleting ------------------------------------------------------------------

bool plCacheManager::DeleteCache(const char* path)
{
  if (!path) {
    return true;
  }
  std::string dir = path;
  plsys::SystemTools::ConvertToUnixSlashes(dir);
  plsys::SystemTools::RemoveFile((dir + "/PlimoCache.txt").c_str());
  std::string files = dir + "/PlimoFiles";
  plsys::Directory d;
  d.Load(files);
  for (unsigned long i = 0; i < d.GetNumberOfFiles(); ++i) {
    std::string full = files + "/" + d.GetFile(i);
    if (!plsys::SystemTools::FileIsDirectory(full.c_str())) {
      plsys::SystemTools::RemoveFile(full.c_str());
    }
  }
  return true;
}

void plCacheManager::CleanPlimoFiles(const char* path)
{
  if (!path) {
    return;
  }
  // The names in PlimoFiles are matched against "*.plimo"; the directory
  // itself is taken literally, never as a pattern.
  std::string files = std::string(path) + "/PlimoFiles";
  plsys::Directory d;
  d.Load(files);
  for (unsigned long i = 0; i < d.GetNumberOfFiles(); ++i) {
    std::string name = d.GetFile(i);
    if (!plSystemTools::StringEndsWith(name.c_str(), ".plimo")) {
      continue;
    }
    std::string full = files + "/" + name;
    if (!plsys::SystemTools::FileIsDirectory(full.c_str())) {
      plsys::SystemTools::RemoveFile(full.c_str());
    }
  }
}
