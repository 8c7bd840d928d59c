/*
 * Turns a source name into a full path, an extension and a language, each worked out on demand and
 * then kept. GetFullPath drives the search: FindFullPath builds candidates, TryFullPath tests
 * them, and on success CheckExtension records the extension and asks the global generator for a
 * language. GetLanguage can answer from the name alone when the location is precise enough,
 * without a search. GENERATED has to be set before the first search, because neither a found path
 * nor a failure is reconsidered later. Property reads go through GetProperty, which computes
 * LOCATION from the found path and passes chained properties on to the makefile.
 */
#include "Model/plSourceFile.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <cstring>

// The makefile must not be null: it is dereferenced here and later supplies the directories, the
// extension lists and the generator.
plSourceFile::plSourceFile(plMakefile* mf, const char* name)
  : Location(mf, name)
  , FindFullPathFailed(false)
{
  this->Properties.SetPlimoInstance(mf->GetPlimoInstance());
}

// Defaulted here and not in the header, since the unique_ptr needs the complete plCustomCommand to
// delete it and the header only declares that class.
plSourceFile::~plSourceFile() = default;

// A successful match may settle the directory or extension of Location. A search that has not yet
// run then looks in one directory instead of two.
bool plSourceFile::Matches(plSourceFileLocation const& loc)
{
  return this->Location.Matches(loc);
}

// Pointers handed out earlier by GetCustomCommand dangle after this call. The argument must not be
// the rule already held, because reset would delete it and keep its address. Null just removes the
// rule.
void plSourceFile::SetCustomCommand(plCustomCommand* cc)
{
  this->CustomCommand.reset(cc);
}

std::string const& plSourceFile::GetFullPath(std::string* error)
{
  // An empty FullPath is the mark for "not found yet", so CheckExtension runs once, right after
  // the search that succeeds.
  if (this->FullPath.empty() && this->FindFullPath(error)) {
    this->CheckExtension();
  }
  return this->FullPath;
}

bool plSourceFile::FindFullPath(std::string* error)
{
  // Tested before GENERATED, so setting that property after a failed search does not revive the
  // file. The error string is left untouched on this path; callers should test the returned path
  // for emptiness.
  if (this->FindFullPathFailed) {
    return false;
  }
  // A generated file lives in the binary directory; it need not exist.
  if (this->GetPropertyAsBool("GENERATED")) {
    // This changes only a relative directory; a full one stays as written. With binary directory
    // /b, the name gen/a.c becomes /b/gen/a.c. No extension is tried, so the name has to be
    // complete.
    this->Location.DirectoryUseBinary();
    this->FullPath = this->Location.GetDirectory();
    this->FullPath += "/";
    this->FullPath += this->Location.GetName();
    return true;
  }

  plMakefile* mf = this->Location.GetMakefile();
  // The last entry stays null in both cases and ends the loop below.
  const char* tryDirs[3] = { nullptr, nullptr, nullptr };
  if (this->Location.DirectoryIsAmbiguous()) {
    // The source directory comes first, and all extensions are tried there before the binary
    // directory, so a file in the source tree wins over one of the same name in the binary tree.
    tryDirs[0] = mf->GetCurrentDirectory();
    tryDirs[1] = mf->GetCurrentOutputDirectory();
  } else {
    // The path is already full and needs no base. The empty string is still a non-null entry, so
    // the loop runs exactly once.
    tryDirs[0] = "";
  }
  std::vector<std::string> const& srcExts = mf->GetSourceExtensions();
  std::vector<std::string> const& hdrExts = mf->GetHeaderExtensions();
  for (const char* const* di = tryDirs; *di; ++di) {
    std::string tryPath = this->Location.GetDirectory();
    if (!tryPath.empty()) {
      tryPath += "/";
    }
    tryPath += this->Location.GetName();
    tryPath = plsys::SystemTools::CollapseLiteralPath(tryPath.c_str(), *di);
    // The name as written goes first, then source extensions, then header extensions. For foo in
    // /s, with c among the source extensions and h among the header extensions, /s/foo is tried
    // before /s/foo.c, and that before /s/foo.h.
    if (this->TryFullPath(tryPath.c_str(), nullptr)) {
      return true;
    }
    for (std::string const& ext : srcExts) {
      if (this->TryFullPath(tryPath.c_str(), ext.c_str())) {
        return true;
      }
    }
    for (std::string const& ext : hdrExts) {
      if (this->TryFullPath(tryPath.c_str(), ext.c_str())) {
        return true;
      }
    }
  }

  std::string e = "Cannot find source file:\n  ";
  const char* dir = this->Location.GetDirectory();
  if (*dir) {
    e += dir;
    e += "/";
  }
  e += this->Location.GetName();
  e += "\nTried extensions";
  for (std::string const& ext : srcExts) {
    e += " .";
    e += ext;
  }
  for (std::string const& ext : hdrExts) {
    e += " .";
    e += ext;
  }
  if (error) {
    *error = e;
  } else {
    mf->IssueMessage(plimo::FATAL_ERROR, e);
  }
  // Remembered so that later calls return at once, without searching the disk or issuing the
  // message again.
  this->FindFullPathFailed = true;
  return false;
}

// Expects ext without its dot; null or empty tests the path unchanged. FullPath is written only on
// a hit, so failed candidates leave it empty.
bool plSourceFile::TryFullPath(const char* tp, const char* ext)
{
  std::string tryPath = tp;
  if (ext && *ext) {
    tryPath += ".";
    tryPath += ext;
  }
  if (plsys::SystemTools::FileExists(tryPath.c_str())) {
    this->FullPath = tryPath;
    return true;
  }
  return false;
}

void plSourceFile::CheckExtension()
{
  std::string realExt =
    plsys::SystemTools::GetFilenameLastExtension(this->FullPath);
  // The extension comes with its dot, which substr(1) drops: /s/a.tar.gz gives gz. A file without
  // an extension leaves Extension empty.
  if (!realExt.empty()) {
    this->Extension = realExt.substr(1);
  }
  // Object files are linked, not compiled.
  if (this->Extension == "obj" || this->Extension == "o" ||
      this->Extension == "lo") {
    this->SetProperty("EXTERNAL_OBJECT", "1");
  }
  // GetLanguage may already have derived a language from the name before the file was found; that
  // one is kept.
  if (this->Language.empty()) {
    this->CheckLanguage(this->Extension);
  }
}

// Leaves Language as it was when no generator exists yet or the extension is unknown to it, so a
// later call can still fill it in.
void plSourceFile::CheckLanguage(std::string const& ext)
{
  plLocalGenerator* lg = this->Location.GetMakefile()->GetLocalGenerator();
  plGlobalGenerator* gg = lg ? lg->GetGlobalGenerator() : nullptr;
  if (!gg) {
    return;
  }
  if (const char* l = gg->GetLanguageFromExtension(ext.c_str())) {
    this->Language = l;
  }
}

// The LANGUAGE property wins over anything derived. Otherwise the disk is searched only if both
// extension and directory are ambiguous; as no error string is passed, a failure of that search is
// issued as a fatal error.
const char* plSourceFile::GetLanguage()
{
  if (const char* lang = this->GetProperty("LANGUAGE")) {
    return lang;
  }
  if (this->FullPath.empty() && this->Language.empty()) {
    if (this->Location.ExtensionIsAmbiguous() &&
        this->Location.DirectoryIsAmbiguous()) {
      // The extension is known only once the file is found.
      this->GetFullPath();
    } else {
      this->CheckLanguage(
        plsys::SystemTools::GetFilenameLastExtension(this->Location.GetName()));
    }
  }
  // The cast selects the const overload; without it this function would call itself without end.
  return static_cast<const plSourceFile*>(this)->GetLanguage();
}

const char* plSourceFile::GetLanguage() const
{
  if (const char* lang = this->GetProperty("LANGUAGE")) {
    return lang;
  }
  // The pointer refers to the member string and is valid until Language changes or the object is
  // destroyed.
  return this->Language.empty() ? nullptr : this->Language.c_str();
}

// A value stored under LOCATION is never returned by GetProperty, which answers that name from
// FullPath.
void plSourceFile::SetProperty(const char* prop, const char* value)
{
  this->Properties.SetProperty(prop, value, plProperty::SOURCE_FILE);
}

void plSourceFile::AppendProperty(const char* prop, const char* value)
{
  this->Properties.AppendProperty(prop, value, plProperty::SOURCE_FILE);
}

// Not const, because asking for LOCATION may start the search and, if that fails, issue its fatal
// error.
const char* plSourceFile::GetPropertyForUser(const char* prop)
{
  if (prop && strcmp(prop, "LOCATION") == 0) {
    this->GetFullPath();
  }
  return this->GetProperty(prop);
}

const char* plSourceFile::GetProperty(const char* prop) const
{
  if (!prop) {
    return nullptr;
  }
  if (strcmp(prop, "LOCATION") == 0) {
    return this->FullPath.empty() ? nullptr : this->FullPath.c_str();
  }
  // Set by GetPropertyValue when the answer should come from the enclosing scope; retVal is then
  // ignored in favour of the makefile's value.
  bool chain = false;
  const char* retVal =
    this->Properties.GetPropertyValue(prop, plProperty::SOURCE_FILE, chain);
  if (chain) {
    return this->Location.GetMakefile()->GetProperty(prop,
                                                     plProperty::SOURCE_FILE);
  }
  return retVal;
}

bool plSourceFile::GetPropertyAsBool(const char* prop) const
{
  return plSystemTools::IsOn(this->GetProperty(prop));
}

namespace {

// ORDER SOURCE PROPERTIES: name, brief text, full text.
const char* const SourceFileProperties[][3] = {
  { "ABSTRACT", "Is this source file an abstract class.",
    "A property on a source file that marks a class as abstract, for tools "
    "that wrap classes into other languages." },
  { "COMPILE_FLAGS",
    "Additional flags to be added when compiling this source file.",
    "These flags are added to the compile line of this file.  Use "
    "COMPILE_DEFINITIONS to pass preprocessor definitions." },
  { "COMPILE_DEFINITIONS", "Preprocessor definitions for compiling a source "
                           "file.",
    "A ;-separated list of definitions VAR or VAR=value, passed to the "
    "compiler of this file.  Function-style definitions are not supported.  "
    "The values are escaped for the native build tool; some tools cannot "
    "pass characters such as \", #, % or ; and some shells mishandle \\ or "
    "$.  Per-configuration definitions go into COMPILE_DEFINITIONS_<CONFIG>." },
  { "COMPILE_DEFINITIONS_<CONFIG>",
    "Per-configuration preprocessor definitions on a source file.",
    "The form of COMPILE_DEFINITIONS used only when building the "
    "configuration <CONFIG>, for example COMPILE_DEFINITIONS_DEBUG." },
  { "EXTERNAL_OBJECT", "If set to true then this is an object file.",
    "The file is not compiled; it is linked into the target as it is." },
  { "GENERATED", "Is this source file generated as part of the build process.",
    "A generated file is produced by the build itself: it need not exist "
    "when the project is configured, and dependency checking treats it "
    "accordingly." },
  { "HEADER_FILE_ONLY", "Is this source file only a header file.",
    "A header with no implementation of its own: it is listed with the "
    "target but never compiled." },
  { "KEEP_EXTENSION",
    "Make the output file have the same extension as the source file.",
    "The output file keeps the extension of the source instead of the "
    "usual output extension of its language." },
  { "LABELS", "Specify a list of text labels associated with a source file.",
    "A list of labels; it has meaning only in a target that has LABELS "
    "itself." },
  { "LANGUAGE", "What programming language is the file.",
    "A language such as CXX or C.  When it is not set, the language "
    "follows from the file's extension.  Setting it means the file is "
    "compiled." },
  { "LOCATION", "The full path to a source file.",
    "A read-only property: the full path of the source file." },
  { "MACOSX_PACKAGE_LOCATION",
    "Place a source file inside a Mac OS X bundle or framework.",
    "The sub-directory of the content folder of an application bundle or "
    "framework into which the file is copied, for example Resources or "
    "Headers." },
  { "OBJECT_DEPENDS",
    "Additional files on which a compiled object file depends.",
    "A ;-separated list of full paths.  The object file built from this "
    "source is recompiled when one of them is newer than it." },
  { "OBJECT_OUTPUTS", "Additional outputs for a Makefile rule.",
    "Further files produced when this source is compiled.  When one of them "
    "is missing the object is rebuilt.  Only the Makefile generators use "
    "it." },
  { "SYMBOLIC", "Is this just a name for a rule.",
    "The file is never created on disk; its name only stands for a build "
    "rule." },
  { "WRAP_EXCLUDE", "Exclude this source file from any code wrapping "
                    "techniques.",
    "The file is left out when classes are wrapped into other languages." },
};

} // namespace

// Each table row supplies name, brief and full text in that order, so a new row is all that a
// further definition needs.
void plSourceFile::DefineProperties(plimo* cm)
{
  for (auto const& row : SourceFileProperties) {
    cm->DefineProperty(row[0], plProperty::SOURCE_FILE, row[1], row[2]);
  }
}
