/*
 * Gives separately built command modules a table of C functions through which they reach
 * directories, targets, source files and file tools. Untyped pointers are cast back, C arrays
 * become lists, and the call is forwarded. Source files travel as handles: a module creates one,
 * names it and adds properties, then plAddSource copies that description into the directory's
 * source file and returns a second, bound handle. The name must be set before plAddSource, which
 * rejects a handle without a path. Text copied by NewText belongs to the module, which must
 * release it.
 */
#include "Commands/plPluginAPI.h"

#include "Language/plExecutionStatus.h"
#include "Language/plListFileCache.h"
#include "Language/plMakefile.h"
#include "Driver/plProperty.h"
#include "Driver/plPropertyMap.h"
#include "Model/plCustomCommandLines.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"
#include "System/plVersion.h"
#include "Driver/plimo.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The layout is fixed for modules built apart from the program.
static_assert(sizeof(plCAPI) == 54 * sizeof(void*),
              "the plug-in function table has 54 slots");
// Sizes are counted in pointers so that the check fits each platform: 12 slots are 48 bytes with
// 4-byte pointers and 96 with 8-byte ones.
static_assert(sizeof(plLoadedCommandRecord) == 12 * sizeof(void*),
              "the command record has 12 pointer-sized slots");
// The size check cannot notice two fields that changed places, so the offsets of some fields are
// pinned as well.
static_assert(offsetof(plLoadedCommandRecord, Api) == 2 * sizeof(void*) &&
                offsetof(plLoadedCommandRecord, InitialPass) ==
                  4 * sizeof(void*) &&
                offsetof(plLoadedCommandRecord, Name) == 9 * sizeof(void*) &&
                offsetof(plLoadedCommandRecord, ClientData) ==
                  11 * sizeof(void*),
              "the command record keeps its slot numbers");
// With 8-byte pointers these offsets are 248, 344 and 424. A function inserted before one of them
// moves it and stops the build, instead of making a module call the wrong slot.
static_assert(offsetof(plCAPI, plAddSource) == 31 * sizeof(void*) &&
                offsetof(plCAPI, plCapitalized) == 43 * sizeof(void*) &&
                offsetof(plCAPI, DefineSourceFileProperty) ==
                  53 * sizeof(void*),
              "the function table keeps its slot numbers");

namespace {

// A module's description of a source file.  Unbound (SourceFile null) it
// belongs to the module; bound it belongs to plCPluginAPISourceFiles and
// stands for the directory's source file.
struct plCPluginAPISourceFile
{
  // The handle functions below test this pointer to decide between the directory's source file and
  // the fields here.
  plSourceFile* SourceFile = nullptr; // not owned
  std::string SourceName;
  std::string FullPath;
  // Collected while the handle is unbound and passed to the source file by plAddSource.
  std::vector<std::string> Depends;
  plPropertyMap Properties;
};

// Owns every bound handle until the program ends; a replaced handle stays
// alive, since the module may still hold it.
class plCPluginAPISourceFileMap
{
public:
  plCPluginAPISourceFileMap() = default;
  // The destructor deletes the handles, so a copy of the map would delete them a second time.
  plCPluginAPISourceFileMap(const plCPluginAPISourceFileMap&) = delete;
  plCPluginAPISourceFileMap& operator=(const plCPluginAPISourceFileMap&) =
    delete;
  ~plCPluginAPISourceFileMap()
  {
    // The walk goes over Handles, since Current no longer lists a handle that was replaced.
    for (plCPluginAPISourceFile* h : this->Handles) {
      delete h;
    }
  }

  // Null when the source file has no handle yet.
  plCPluginAPISourceFile* Find(plSourceFile* sf) const
  {
    auto i = this->Current.find(sf);
    return i == this->Current.end() ? nullptr : i->second;
  }
  // Takes ownership; the handle becomes the one of its source file.
  void Set(plCPluginAPISourceFile* h)
  {
    // When two handles are bound to one source file, Handles keeps both and Current points to the
    // second, so the first remains valid for a module that stored it.
    this->Handles.push_back(h);
    this->Current[h->SourceFile] = h;
  }

private:
  // Keyed by the address of the source file, not by its path.
  std::map<plSourceFile*, plCPluginAPISourceFile*> Current;
  std::vector<plCPluginAPISourceFile*> Handles; // every handle ever bound
};

// Shared by all directories and modules: plAddSource and plGetSource put handles in, and
// plGetSource looks them up.
plCPluginAPISourceFileMap plCPluginAPISourceFiles;

// The cast checks nothing: the pointer must be the plMakefile pointer that the program gave to the
// module.
plMakefile* Dir(void* mf)
{
  return static_cast<plMakefile*>(mf);
}

plLoadedCommandRecord* Record(void* info)
{
  return static_cast<plLoadedCommandRecord*>(info);
}

// Accepts bound and unbound handles alike; callers must look at SourceFile to know which one they
// have.
plCPluginAPISourceFile* Handle(void* sf)
{
  return static_cast<plCPluginAPISourceFile*>(sf);
}

// New memory of the C allocator, released by the module with plFree.
char* NewText(std::string const& s)
{
  // One more byte than the length is reserved and copied for the terminator: "abc" takes 4 bytes.
  char* result = static_cast<char*>(malloc(s.size() + 1));
  memcpy(result, s.c_str(), s.size() + 1);
  return result;
}

// Copies the texts, so the lists do not depend on the module's arrays. With a count of zero argv
// is not read; otherwise each entry must be a non-null text.
std::vector<std::string> TextList(int argc, const char* const* argv)
{
  std::vector<std::string> list;
  for (int i = 0; i < argc; ++i) {
    list.push_back(argv[i]);
  }
  return list;
}

// The list with the directory's plain expansion applied to each entry.
std::vector<std::string> ExpandedList(plMakefile* mf, int argc,
                                      const char* const* argv)
{
  std::vector<std::string> list = TextList(argc, argv);
  // The reference matters: the expansion changes the entries of the list in place.
  for (std::string& s : list) {
    mf->ExpandVariablesInString(s);
  }
  return list;
}

// The expanded command followed by the expanded arguments.
std::vector<std::string> CommandLine(plMakefile* mf, const char* command,
                                     int numArgs, const char** args)
{
  // Starts with one element, the command, so two arguments give a line of three words. The words
  // stay separate and are never joined into one text.
  std::vector<std::string> line(1, command);
  mf->ExpandVariablesInString(line[0]);
  std::vector<std::string> rest = ExpandedList(mf, numArgs, args);
  line.insert(line.end(), rest.begin(), rest.end());
  return line;
}

plCustomCommandLine CommandLineOf(std::vector<std::string> const& words)
{
  plCustomCommandLine line;
  line.insert(line.end(), words.begin(), words.end());
  return line;
}

} // namespace

extern "C" {

// Record and argument helpers (slots 0 to 4) -------------------------------

static void* plGetClientData(void* info)
{
  return Record(info)->ClientData;
}

// Counts characters without terminators and skips null entries: "ab", null and "cde" give 5. A
// caller that joins the texts must add room for separators and the final null.
static int plGetTotalArgumentSize(int argc, char** argv)
{
  int total = 0;
  for (int i = 0; i < argc; ++i) {
    if (argv[i]) {
      total += static_cast<int>(strlen(argv[i]));
    }
  }
  return total;
}

// Releases an array such as plExpandSourceListArguments returns, first the texts and then the
// array itself. A null array is accepted, and so are null entries, which free ignores.
static void plFreeArguments(int argc, char** argv)
{
  if (!argv) {
    return;
  }
  for (int i = 0; i < argc; ++i) {
    free(argv[i]);
  }
  free(argv);
}

static void plSetClientData(void* info, void* cd)
{
  Record(info)->ClientData = cd;
}

static void plSetError(void* info, const char* err)
{
  plLoadedCommandRecord* record = Record(info);
  // Releases the text of an earlier call, so the last error wins. Error must therefore be null or
  // memory of the C allocator.
  free(record->Error);
  record->Error = NewText(err);
}

// The directory state (slots 5 to 30) -------------------------------------

static void plAddCacheDefinition(void* mf, const char* name,
                                 const char* value, const char* doc,
                                 int cachetype)
{
  // A type outside the range is dropped without a message. The accepted number is passed on
  // unchanged, so the PL_CACHE constants must agree with the cache manager's types.
  if (cachetype >= PL_CACHE_BOOL && cachetype <= PL_CACHE_STATIC) {
    Dir(mf)->AddCacheDefinition(name, value, doc, cachetype);
  }
}

static void plAddCustomCommand(void* mf, const char* source,
                               const char* command, int numArgs,
                               const char** args, int numDepends,
                               const char** depends, int numOutputs,
                               const char** outputs, const char* target)
{
  // Command, arguments, dependencies and outputs are expanded here; source and target are passed
  // as given.
  plMakefile* m = Dir(mf);
  std::vector<std::string> line = CommandLine(m, command, numArgs, args);
  std::vector<std::string> deps = ExpandedList(m, numDepends, depends);
  std::vector<std::string> outs = ExpandedList(m, numOutputs, outputs);
  plCustomCommandLines commandLines;
  commandLines.push_back(CommandLineOf(line));
  m->AddCustomCommandOldStyle(target, outs, deps, source, commandLines,
                              nullptr);
}

static void plAddDefineFlag(void* mf, const char* definition)
{
  Dir(mf)->AddDefineFlag(definition);
}

static void plAddDefinition(void* mf, const char* name, const char* value)
{
  Dir(mf)->AddDefinition(name, value);
}

static void plAddExecutable(void* mf, const char* exename, int numSrcs,
                            const char** srcs, int win32)
{
  std::vector<std::string> sources = TextList(numSrcs, srcs);
  plTarget* tg = Dir(mf)->AddExecutable(exename, sources);
  // Zero leaves the property untouched instead of setting it to OFF.
  if (win32) {
    tg->SetProperty("WIN32_EXECUTABLE", "ON");
  }
}

static void plAddLibrary(void* mf, const char* libname, int shared,
                         int numSrcs, const char** srcs)
{
  std::vector<std::string> sources = TextList(numSrcs, srcs);
  // Any non-zero value means shared, so these two are the only library types a module can ask for
  // here.
  plTarget::TargetType type =
    shared ? plTarget::SHARED_LIBRARY : plTarget::STATIC_LIBRARY;
  Dir(mf)->AddLibrary(libname, type, sources);
}

static void plAddLinkDirectoryForTarget(void* mf, const char* tgt,
                                        const char* d)
{
  Dir(mf)->AddLinkDirectoryForTarget(tgt, d);
}

static void plAddLinkLibraryForTarget(void* mf, const char* tgt,
                                      const char* libname, int libtype)
{
  // The range is checked before the cast, so the enumeration never receives a number that a module
  // made up.
  if (libtype < PL_LIBRARY_GENERAL || libtype > PL_LIBRARY_OPTIMIZED) {
    return;
  }
  Dir(mf)->AddLinkLibraryForTarget(tgt, libname,
                                   plTarget::LinkLibraryType(libtype));
}

static void plAddUtilityCommand(void* mf, const char* utilityName,
                                const char* command, const char* arguments,
                                int all, int numDepends, const char** depends)
{
  plMakefile* m = Dir(mf);
  std::vector<std::string> line(1, command);
  m->ExpandVariablesInString(line[0]);
  // The arguments text stays one argument: it is not split at blanks.
  if (arguments && *arguments) {
    std::string expanded = arguments;
    m->ExpandVariablesInString(expanded);
    line.push_back(expanded);
  }
  std::vector<std::string> deps = ExpandedList(m, numDepends, depends);
  plCustomCommandLines commandLines;
  commandLines.push_back(CommandLineOf(line));
  // The flag is passed inverted: all = 1 gives false and all = 0 gives true.
  m->AddUtilityCommand(utilityName, all == 0, nullptr, deps, commandLines);
}

static int plCommandExists(void* mf, const char* name)
{
  return Dir(mf)->CommandExists(name) ? 1 : 0;
}

static int plExecuteCommand(void* mf, const char* name, int numArgs,
                            const char** args)
{
  plListFileFunction lff;
  lff.Name = name;
  lff.FilePath = "[Plimo-Plugin]";
  lff.Line = 0;
  // Quoted, so that a value holding ";" stays one argument.
  for (int i = 0; i < numArgs; ++i) {
    lff.Arguments.push_back(
      plListFileArgument(args[i], true, "[Plimo-Plugin]", 0));
  }
  plExecutionStatus status;
  // The module learns only success or failure; whatever the status object collects is dropped at
  // the end of the call.
  return Dir(mf)->ExecuteCommand(lff, status) ? 1 : 0;
}

static void plExpandSourceListArguments(void* mf, int argc, const char** argv,
                                        int* resArgc, char*** resArgv,
                                        unsigned int startArgumentIndex)
{
  std::vector<std::string> result;
  Dir(mf)->ExpandSourceListArguments(TextList(argc, argv), result,
                                     startArgumentIndex);
  *resArgc = static_cast<int>(result.size());
  *resArgv = nullptr;
  // Count and pointer are already set to 0 and null here, a pair that plFreeArguments accepts.
  if (result.empty()) {
    return;
  }
  *resArgv = static_cast<char**>(malloc(result.size() * sizeof(char*)));
  // Each text is its own allocation and no null entry closes the array, so the module needs the
  // count to read and to release it.
  for (std::size_t i = 0; i < result.size(); ++i) {
    (*resArgv)[i] = NewText(result[i]);
  }
}

static char* plExpandVariablesInString(void* mf, const char* source,
                                       int escapeQuotes, int noEscapes)
{
  // The expansion works on a private copy, and its result may point into that copy. It is
  // therefore duplicated before text goes out of scope.
  std::string text = source;
  const char* result = Dir(mf)->ExpandVariablesInString(
    text, escapeQuotes != 0, noEscapes != 0);
  return NewText(result);
}

static unsigned int plGetCacheMajorVersion(void* mf)
{
  return static_cast<unsigned int>(Dir(mf)->GetCacheMajorVersion());
}

static unsigned int plGetCacheMinorVersion(void* mf)
{
  return static_cast<unsigned int>(Dir(mf)->GetCacheMinorVersion());
}

// This and the directory getters below return text without copying it, so a module must not pass
// it to plFree.
static const char* plGetCurrentDirectory(void* mf)
{
  return Dir(mf)->GetCurrentDirectory();
}

static const char* plGetCurrentOutputDirectory(void* mf)
{
  return Dir(mf)->GetCurrentOutputDirectory();
}

static const char* plGetDefinition(void* mf, const char* def)
{
  return Dir(mf)->GetDefinition(def);
}

static const char* plGetHomeDirectory(void* mf)
{
  return Dir(mf)->GetHomeDirectory();
}

static const char* plGetHomeOutputDirectory(void* mf)
{
  return Dir(mf)->GetHomeOutputDirectory();
}

// The directory pointer is part of the slot's signature but is not read.
static unsigned int plGetMajorVersion(void*)
{
  return plVersion::GetMajorVersion();
}

static unsigned int plGetMinorVersion(void*)
{
  return plVersion::GetMinorVersion();
}

static const char* plGetProjectName(void* mf)
{
  return Dir(mf)->GetProjectName();
}

static const char* plGetStartDirectory(void* mf)
{
  return Dir(mf)->GetStartDirectory();
}

static const char* plGetStartOutputDirectory(void* mf)
{
  return Dir(mf)->GetStartOutputDirectory();
}

static int plIsOn(void* mf, const char* name)
{
  return Dir(mf)->IsOn(name) ? 1 : 0;
}

// Source-file handles (slots 31 to 42 and 52) -----------------------------

static void* plAddSource(void* mf, void* arg)
{
  plCPluginAPISourceFile* osf = Handle(arg);
  // A handle that never got a path is refused before the directory is touched.
  if (osf->FullPath.empty()) {
    return nullptr;
  }
  // The directory's source file takes over the description.
  plSourceFile* rsf = Dir(mf)->GetOrCreateSource(osf->FullPath.c_str());
  // The assignment replaces the properties the source file had, whereas the dependencies below are
  // added to it.
  rsf->GetProperties() = osf->Properties;
  for (std::string const& d : osf->Depends) {
    rsf->AddDepend(d.c_str());
  }
  // The module's own handle stays unbound and still has to be released with plDestroySourceFile.
  // The new one belongs to the map; its Properties and Depends stay empty, because calls on a
  // bound handle go to the source file.
  plCPluginAPISourceFile* sf = new plCPluginAPISourceFile;
  sf->SourceFile = rsf;
  sf->FullPath = osf->FullPath;
  sf->SourceName = osf->SourceName;
  plCPluginAPISourceFiles.Set(sf);
  return sf;
}

// Has no directory to take a program instance from; plCreateNewSourceFile below is the variant
// that sets one in the properties.
static void* plCreateSourceFile(void)
{
  return new plCPluginAPISourceFile;
}

static void* plCreateNewSourceFile(void* mf)
{
  plCPluginAPISourceFile* sf = new plCPluginAPISourceFile;
  sf->Properties.SetPlimoInstance(Dir(mf)->GetPlimoInstance());
  return sf;
}

static void plDestroySourceFile(void* arg)
{
  plCPluginAPISourceFile* sf = Handle(arg);
  // A bound handle is left alone, since the map deletes it at the end and deleting it here would
  // free it twice.
  if (!sf->SourceFile) {
    delete sf;
  }
}

static void* plGetSource(void* mf, const char* name)
{
  plSourceFile* rsf = Dir(mf)->GetSource(name);
  if (!rsf) {
    return nullptr;
  }
  // Asking again for the same source file returns the handle made earlier, so its address and the
  // texts it holds stay the same.
  plCPluginAPISourceFile* sf = plCPluginAPISourceFiles.Find(rsf);
  if (!sf) {
    sf = new plCPluginAPISourceFile;
    sf->SourceFile = rsf;
    sf->FullPath = rsf->GetFullPath();
    sf->SourceName =
      plsys::SystemTools::GetFilenameWithoutLastExtension(sf->FullPath);
    plCPluginAPISourceFiles.Set(sf);
  }
  return sf;
}

static void plSourceFileAddDepend(void* arg, const char* depend)
{
  plCPluginAPISourceFile* sf = Handle(arg);
  // A bound handle passes the dependency on at once; an unbound one keeps it for plAddSource.
  if (sf->SourceFile) {
    sf->SourceFile->AddDepend(depend);
    return;
  }
  sf->Depends.push_back(depend);
}

static const char* plSourceFileGetProperty(void* arg, const char* prop)
{
  plCPluginAPISourceFile* sf = Handle(arg);
  if (sf->SourceFile) {
    return sf->SourceFile->GetProperty(prop);
  }
  // The path is kept in a field and not in the property map, so it needs its own answer here. The
  // null test protects strcmp.
  if (prop && strcmp(prop, "LOCATION") == 0) {
    return sf->FullPath.c_str();
  }
  // An unbound handle never falls back to chained definitions.
  bool chain = false;
  return sf->Properties.GetPropertyValue(prop, plProperty::SOURCE_FILE,
                                         chain);
}

static int plSourceFileGetPropertyAsBool(void* arg, const char* prop)
{
  plCPluginAPISourceFile* sf = Handle(arg);
  if (sf->SourceFile) {
    return sf->SourceFile->GetPropertyAsBool(prop) ? 1 : 0;
  }
  // Going through the getter above keeps its LOCATION case and its lookup without chaining.
  return plSystemTools::IsOn(plSourceFileGetProperty(arg, prop)) ? 1 : 0;
}

static const char* plSourceFileGetSourceName(void* arg)
{
  // The pointer leads into the handle and lasts only until the handle is renamed or deleted.
  return Handle(arg)->SourceName.c_str();
}

static const char* plSourceFileGetFullPath(void* arg)
{
  return Handle(arg)->FullPath.c_str();
}

// Finds the file on disk, first under the exact name and then with each extension added. A found
// file sets FullPath; if none is found, an error is shown and FullPath keeps its former value, so
// on a new handle it stays empty and plAddSource returns null.
static void plSourceFileSetName(void* arg, const char* name, const char* dir,
                                int numSourceExtensions,
                                const char** sourceExtensions,
                                int numHeaderExtensions,
                                const char** headerExtensions)
{
  plCPluginAPISourceFile* sf = Handle(arg);
  // A bound handle already stands for a source file, so its name is fixed.
  if (sf->SourceFile) {
    return;
  }
  // This name, as given, remains when the file is found only by adding an extension.
  sf->SourceName = name;
  std::string pathname = plsys::SystemTools::CollapseFullPath(name, dir);
  if (plsys::SystemTools::FileExists(pathname.c_str())) {
    // The directory part of the name is kept and the extension dropped: "sub/foo.cxx" becomes
    // "sub/foo".
    std::string named = plsys::SystemTools::GetFilenamePath(name);
    if (!named.empty()) {
      named += "/";
    }
    sf->SourceName =
      named + plsys::SystemTools::GetFilenameWithoutLastExtension(name);
    std::string::size_type dot = pathname.rfind('.');
    std::string::size_type slash = pathname.rfind('/');
    // A full path is reduced to the bare name instead. In "/src/foo.cxx" the slash is at 4 and the
    // dot at 8, so 3 characters from position 5 give "foo".
    if (dot != std::string::npos && slash != std::string::npos &&
        plsys::SystemTools::FileIsFullPath(name)) {
      // A dot before the last slash belongs to a directory: in "/src.d/foo" everything after the
      // slash is taken.
      std::string::size_type length =
        dot > slash ? dot - slash - 1 : std::string::npos;
      sf->SourceName = pathname.substr(slash + 1, length);
    }
    sf->FullPath = pathname;
    return;
  }

  std::vector<std::string> extensions =
    TextList(numSourceExtensions, sourceExtensions);
  std::vector<std::string> headers =
    TextList(numHeaderExtensions, headerExtensions);
  // Source extensions come before header extensions and the first hit wins: with "cxx" and "h",
  // foo.cxx is chosen even if foo.h exists.
  extensions.insert(extensions.end(), headers.begin(), headers.end());
  for (std::string const& ext : extensions) {
    std::string candidate = pathname + "." + ext;
    if (plsys::SystemTools::FileExists(candidate.c_str())) {
      sf->FullPath = candidate;
      return;
    }
  }
  std::string e = "Cannot find source file \"" + pathname + "\"";
  e += "\n\nTried extensions";
  for (std::string const& ext : extensions) {
    e += " .";
    e += ext;
  }
  plSystemTools::Error(e.c_str());
}

// Composes the path without looking at the disk, so the file need not exist yet. The name "foo"
// with extension "cxx" in "/out" gives the path "/out/foo.cxx" and the source name "foo".
static void plSourceFileSetName2(void* arg, const char* name, const char* dir,
                                 const char* ext, int headerFileOnly)
{
  plCPluginAPISourceFile* sf = Handle(arg);
  if (sf->SourceFile) {
    return;
  }
  // Zero does not clear a mark set earlier.
  if (headerFileOnly) {
    sf->Properties.SetProperty("HEADER_FILE_ONLY", "1",
                               plProperty::SOURCE_FILE);
  }
  sf->SourceName = name;
  std::string fname = name;
  // With a null or empty extension the name is used as it is, without a trailing dot.
  if (ext && *ext) {
    fname += ".";
    fname += ext;
  }
  sf->FullPath = plsys::SystemTools::CollapseFullPath(fname.c_str(), dir);
  plsys::SystemTools::ConvertToUnixSlashes(sf->FullPath);
}

static void plSourceFileSetProperty(void* arg, const char* prop,
                                    const char* value)
{
  plCPluginAPISourceFile* sf = Handle(arg);
  // A bound handle forwards even a null value unchanged; the replacement below applies to unbound
  // handles only.
  if (sf->SourceFile) {
    sf->SourceFile->SetProperty(prop, value);
    return;
  }
  if (!prop) {
    return;
  }
  // A null value is stored as the text "NOTFOUND", so the property exists afterwards.
  sf->Properties.SetProperty(prop, value ? value : "NOTFOUND",
                             plProperty::SOURCE_FILE);
}

// Texts and files (slots 43 to 48) ----------------------------------------

static char* plCapitalized(const char* text)
{
  // The result is a new allocation, as in the two filename functions below, and must be released
  // with plFree.
  return NewText(plsys::SystemTools::Capitalized(text));
}

static void plCopyFileIfDifferent(const char* f1, const char* f2)
{
  plSystemTools::CopyFileIfDifferent(f1, f2);
}

static char* plGetFilenameWithoutExtension(const char* path)
{
  return NewText(plsys::SystemTools::GetFilenameWithoutExtension(path));
}

static char* plGetFilenamePath(const char* path)
{
  return NewText(plsys::SystemTools::GetFilenamePath(path));
}

static void plRemoveFile(const char* f1)
{
  plsys::SystemTools::RemoveFile(f1);
}

// A module may be linked to another C runtime than the program, so memory allocated here has to be
// released here too.
static void plFree(void* data)
{
  free(data);
}

// Custom commands, status and properties (slots 49 to 53) ----------------

static void plAddCustomCommandToOutput(void* mf, const char* output,
                                       const char* command, int numArgs,
                                       const char** args,
                                       const char* main_dependency,
                                       int numDepends, const char** depends)
{
  // Unlike plAddCustomCommand, this function passes the output name on without expanding it; the
  // main dependency is not expanded either.
  plMakefile* m = Dir(mf);
  std::vector<std::string> line = CommandLine(m, command, numArgs, args);
  std::vector<std::string> deps = ExpandedList(m, numDepends, depends);
  plCustomCommandLines commandLines;
  commandLines.push_back(CommandLineOf(line));
  m->AddCustomCommandToOutput(output, deps, main_dependency, commandLines,
                              nullptr, nullptr);
}

static void plAddCustomCommandToTarget(void* mf, const char* target,
                                       const char* command, int numArgs,
                                       const char** args, int commandType)
{
  plMakefile* m = Dir(mf);
  std::vector<std::string> line = CommandLine(m, command, numArgs, args);
  // An unknown number falls back to the post-build stage, so the cast below sees only the three
  // known values. These must agree with the numbers of plTarget's own enumeration.
  int stage = commandType == PL_PRE_BUILD || commandType == PL_PRE_LINK
    ? commandType
    : PL_POST_BUILD;
  plCustomCommandLines commandLines;
  commandLines.push_back(CommandLineOf(line));
  // This slot has no parameter for dependencies, so an empty list is passed.
  std::vector<std::string> noDepends;
  m->AddCustomCommandToTarget(target, noDepends, commandLines,
                              plTarget::CustomCommandType(stage), nullptr,
                              nullptr);
}

static void plDisplayStatus(void* mf, const char* message)
{
  // Takes the same path as message(STATUS), with the same -1.
  Dir(mf)->DisplayStatus(message, -1);
}

static void DefineSourceFileProperty(void* mf, const char* name,
                                     const char* briefDocs,
                                     const char* longDocs, int chained)
{
  // Definitions belong to the program instance, not the directory; without an instance the request
  // is dropped silently.
  if (plimo* cm = Dir(mf)->GetPlimoInstance()) {
    cm->DefineProperty(name, plProperty::SOURCE_FILE, briefDocs, longDocs,
                       chained != 0);
  }
}

} // extern "C"

// ORDER PLUGIN API: the slots of plCAPI, 0 to 53.
plCAPI plStaticCAPI = {
  plGetClientData,
  plGetTotalArgumentSize,
  plFreeArguments,
  plSetClientData,
  plSetError,
  plAddCacheDefinition,
  plAddCustomCommand,
  plAddDefineFlag,
  plAddDefinition,
  plAddExecutable,
  plAddLibrary,
  plAddLinkDirectoryForTarget,
  plAddLinkLibraryForTarget,
  plAddUtilityCommand,
  plCommandExists,
  plExecuteCommand,
  plExpandSourceListArguments,
  plExpandVariablesInString,
  plGetCacheMajorVersion,
  plGetCacheMinorVersion,
  plGetCurrentDirectory,
  plGetCurrentOutputDirectory,
  plGetDefinition,
  plGetHomeDirectory,
  plGetHomeOutputDirectory,
  plGetMajorVersion,
  plGetMinorVersion,
  plGetProjectName,
  plGetStartDirectory,
  plGetStartOutputDirectory,
  plIsOn,
  plAddSource,
  plCreateSourceFile,
  plDestroySourceFile,
  plGetSource,
  plSourceFileAddDepend,
  plSourceFileGetProperty,
  plSourceFileGetPropertyAsBool,
  plSourceFileGetSourceName,
  plSourceFileGetFullPath,
  plSourceFileSetName,
  plSourceFileSetName2,
  plSourceFileSetProperty,
  plCapitalized,
  plCopyFileIfDifferent,
  plGetFilenameWithoutExtension,
  plGetFilenamePath,
  plRemoveFile,
  plFree,
  plAddCustomCommandToOutput,
  plAddCustomCommandToTarget,
  plDisplayStatus,
  plCreateNewSourceFile,
  DefineSourceFileProperty,
};
