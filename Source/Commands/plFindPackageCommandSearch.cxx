/*
 * Looks below one prefix for a configuration file of the package that has an acceptable version.
 * Three entry points, for plain prefixes, frameworks and application bundles, describe the known
 * directory layouts as chains of generators and walk them one after another. The directories a
 * walk reaches go through SearchDirectory, CheckDirectory and FindConfigFile, and the files found
 * there to CheckVersion. The first success ends all walks with true and leaves the path in
 * this->FileFound. Directories are passed around with a trailing "/", which the entry points also
 * expect of their prefix, until CheckDirectory removes it.
 */
#include "Commands/plFindPackageCommand.h"

#include "ostra/Directory.h"
#include "ostra/Glob.h"
#include "ostra/String.h"
#include "ostra/SystemTools.h"

#include <cstring>
#include <functional>
#include <iostream>
#include <memory>

namespace {

class plFileList;

// One link of a chain of directory names: turns a parent path (empty for
// the first link, else ending in "/") into child paths and hands each on
// to the next link, or to the list's visitor at the end of the chain.
// Depth first; the first child that succeeds ends the walk.
class plFileListGeneratorBase
{
public:
  // Links are destroyed through pointers to this base, so the destructor must be virtual.
  virtual ~plFileListGeneratorBase() {}
  // Starts the chain here with an empty parent.
  bool Search(plFileList& list) { return this->Search("", list); }
  // Attaches a copy of the generator; returns the copy.
  plFileListGeneratorBase* SetNext(plFileListGeneratorBase const& next)
  {
    // Working on a copy lets one generator serve in several chains and lets a temporary be
    // attached. The returned pointer stays owned by this link.
    this->Next = next.Clone();
    return this->Next.get();
  }
  // Copies the generator's own data but not the links attached behind it, so a copy starts out as
  // the end of a chain.
  virtual std::unique_ptr<plFileListGeneratorBase> Clone() const = 0;

protected:
  // Returns true to end the whole walk, false to let the caller go on with its next candidate.
  virtual bool Search(std::string const& parent, plFileList& list) = 0;
  bool Consider(std::string const& path, plFileList& list);
  // Considers the parent followed by each name, in order.
  bool ConsiderEach(std::string const& parent,
                    std::vector<std::string> const& names, plFileList& list);

private:
  // Null in the last link, which is how Consider knows that it must call the visitor.
  std::unique_ptr<plFileListGeneratorBase> Next;
};

// A chain written as list / gen / gen ...; owns copies of its links.
class plFileList
{
public:
  explicit plFileList(std::function<bool(std::string const&)> visit)
    : Visitor(std::move(visit))
    , Tail(nullptr)
  {
  }
  // Appends at the tail, so the chain runs in the order it is written. The reference returned may
  // point to a temporary list, which lives until the end of the full expression: call Search in
  // that same expression.
  plFileList& operator/(plFileListGeneratorBase const& gen)
  {
    if (!this->Head) {
      this->Head = gen.Clone();
      this->Tail = this->Head.get();
    } else {
      this->Tail = this->Tail->SetNext(gen);
    }
    return *this;
  }
  // A list without links finds nothing and returns false.
  bool Search() { return this->Head && this->Head->Search(*this); }
  bool Visit(std::string const& path) { return this->Visitor(path); }

private:
  std::function<bool(std::string const&)> Visitor;
  std::unique_ptr<plFileListGeneratorBase> Head;
  // Points at the last link of the chain that Head owns; null as long as Head is null.
  plFileListGeneratorBase* Tail; // not owned
};

bool plFileListGeneratorBase::Consider(std::string const& path,
                                       plFileList& list)
{
  // The one place that adds the slash, so generators can append a name to their parent directly.
  // With the links "/opt" and "plimo", the path grows from "" to "/opt/" and then to
  // "/opt/plimo/".
  std::string dir = path + "/";
  return this->Next ? this->Next->Search(dir, list) : list.Visit(dir);
}

bool plFileListGeneratorBase::ConsiderEach(
  std::string const& parent, std::vector<std::string> const& names,
  plFileList& list)
{
  for (std::string const& name : names) {
    if (this->Consider(parent + name, list)) {
      return true;
    }
  }
  // Also the result for an empty list of names.
  return false;
}

// The entries of a directory without "." and "..", in the order the
// system lists them; none when it cannot be read.
std::vector<std::string> ListEntries(std::string const& dir)
{
  std::vector<std::string> entries;
  plsys::Directory d;
  d.Load(dir);
  for (unsigned long i = 0; i < d.GetNumberOfFiles(); ++i) {
    const char* fname = d.GetFile(i);
    if (strcmp(fname, ".") != 0 && strcmp(fname, "..") != 0) {
      entries.push_back(fname);
    }
  }
  return entries;
}

// The parent followed by one fixed name; nothing is tested.
class plFileListGeneratorFixed : public plFileListGeneratorBase
{
public:
  explicit plFileListGeneratorFixed(std::string name)
    : FixedName(std::move(name))
  {
  }
  std::unique_ptr<plFileListGeneratorBase> Clone() const override
  {
    return std::unique_ptr<plFileListGeneratorBase>(
      new plFileListGeneratorFixed(this->FixedName));
  }

private:
  bool Search(std::string const& parent, plFileList& list) override
  {
    // The name may span several levels, as "Contents/Resources" does, or be a whole prefix when
    // this is the first link. A path that does not exist is passed on too and fails later, when
    // its entries are listed or its files are looked for.
    return this->Consider(parent + this->FixedName, list);
  }
  std::string FixedName;
};

// The parent followed by each of a list of names, in list order.
class plFileListGeneratorEnumerate : public plFileListGeneratorBase
{
public:
  explicit plFileListGeneratorEnumerate(std::vector<std::string> const& v)
    : Entries(v)
  {
  }
  std::unique_ptr<plFileListGeneratorBase> Clone() const override
  {
    return std::unique_ptr<plFileListGeneratorBase>(
      new plFileListGeneratorEnumerate(this->Entries));
  }

private:
  bool Search(std::string const& parent, plFileList& list) override
  {
    return this->ConsiderEach(parent, this->Entries, list);
  }
  // A reference, which the clones share: the vector must outlive the generator and the chains
  // built from it.
  std::vector<std::string> const& Entries;
};

// Entries of the parent that begin with one of the package names, ignoring
// case; an entry is offered once per name it matches.
class plFileListGeneratorProject : public plFileListGeneratorBase
{
public:
  explicit plFileListGeneratorProject(std::vector<std::string> const& names)
    : PackageNames(names)
  {
  }
  std::unique_ptr<plFileListGeneratorBase> Clone() const override
  {
    return std::unique_ptr<plFileListGeneratorBase>(
      new plFileListGeneratorProject(this->PackageNames));
  }

private:
  bool Search(std::string const& parent, plFileList& list) override
  {
    std::vector<std::string> matches;
    for (std::string const& entry : ListEntries(parent)) {
      for (std::string const& name : this->PackageNames) {
        // Compares just the first name.length() characters, so "Foo" accepts "foo-1.2" and also
        // "FooBar". A wrong guess costs a few file tests, since the configuration file must still
        // be found inside.
        if (plsysString_strncasecmp(entry.c_str(), name.c_str(),
                                    name.length()) == 0) {
          matches.push_back(entry);
        }
      }
    }
    return this->ConsiderEach(parent, matches, list);
  }
  // Borrowed from the caller, and by the clones as well.
  std::vector<std::string> const& PackageNames;
};

// Entries of the parent equal to <package name><extension>, ignoring case.
class plFileListGeneratorMacProject : public plFileListGeneratorBase
{
public:
  plFileListGeneratorMacProject(std::vector<std::string> const& names,
                                std::string ext)
    : PackageNames(names)
    , Extension(std::move(ext))
  {
  }
  std::unique_ptr<plFileListGeneratorBase> Clone() const override
  {
    return std::unique_ptr<plFileListGeneratorBase>(
      new plFileListGeneratorMacProject(this->PackageNames, this->Extension));
  }

private:
  bool Search(std::string const& parent, plFileList& list) override
  {
    std::vector<std::string> matches;
    for (std::string const& entry : ListEntries(parent)) {
      for (std::string const& name : this->PackageNames) {
        // The whole entry must match here: "Foo" with ".framework" accepts "foo.framework" but not
        // "Foo2.framework".
        std::string wanted = name + this->Extension;
        if (plsysString_strcasecmp(entry.c_str(), wanted.c_str()) == 0) {
          matches.push_back(entry);
        }
      }
    }
    return this->ConsiderEach(parent, matches, list);
  }
  // Borrowed like the names in plFileListGeneratorProject, whereas the extension is copied.
  std::vector<std::string> const& PackageNames;
  std::string Extension;
};

// Entries of the parent equal to a fixed name, ignoring case.
class plFileListGeneratorCaseInsensitive : public plFileListGeneratorBase
{
public:
  explicit plFileListGeneratorCaseInsensitive(std::string name)
    : FixedName(std::move(name))
  {
  }
  std::unique_ptr<plFileListGeneratorBase> Clone() const override
  {
    return std::unique_ptr<plFileListGeneratorBase>(
      new plFileListGeneratorCaseInsensitive(this->FixedName));
  }

private:
  bool Search(std::string const& parent, plFileList& list) override
  {
    // A case-sensitive file system can hold both "plimo" and "Plimo", so there may be several
    // matches. They keep the spelling found on disk, which the later file tests need.
    std::vector<std::string> matches;
    for (std::string const& entry : ListEntries(parent)) {
      if (plsysString_strcasecmp(entry.c_str(), this->FixedName.c_str()) ==
          0) {
        matches.push_back(entry);
      }
    }
    return this->ConsiderEach(parent, matches, list);
  }
  std::string FixedName;
};

// The directories that a shell pattern below the parent matches.
class plFileListGeneratorGlob : public plFileListGeneratorBase
{
public:
  explicit plFileListGeneratorGlob(std::string pattern)
    : Pattern(std::move(pattern))
  {
  }
  std::unique_ptr<plFileListGeneratorBase> Clone() const override
  {
    return std::unique_ptr<plFileListGeneratorBase>(
      new plFileListGeneratorGlob(this->Pattern));
  }

private:
  bool Search(std::string const& parent, plFileList& list) override
  {
    plsys::Glob g;
    g.FindFiles(parent + this->Pattern);
    std::vector<std::string> const& files = g.GetFiles();
    for (std::string const& path : files) {
      // The pattern can match plain files too, hence the test. The matches already include the
      // parent, so they go straight to Consider; ConsiderEach would put the parent in front a
      // second time.
      if (plsys::SystemTools::FileIsDirectory(path.c_str()) &&
          this->Consider(path, list)) {
        return true;
      }
    }
    return false;
  }
  std::string Pattern;
};

// The prefix without its final "/".
std::string Stem(std::string const& prefix)
{
  // Consider adds a slash to whatever it gets, so the prefix must come without one. "/opt/"
  // becomes "/opt", and "/" becomes "", which Consider turns back into "/".
  return prefix.substr(0, prefix.size() - 1);
}

} // namespace

bool plFindPackageCommand::SearchPrefix(std::string const& prefix_in)
{
  if (this->DebugMode) {
    std::cerr << "Checking prefix [" << prefix_in << "]\n";
  }
  // Spares all the walks below when the prefix does not exist.
  if (!plsys::SystemTools::FileIsDirectory(prefix_in.c_str())) {
    return false;
  }
  // The prefix itself is tried before any directory below it.
  if (this->SearchDirectory(prefix_in)) {
    return true;
  }
  std::string prefix = Stem(prefix_in);
  // The result of SearchDirectory is what the walk acts on: true stops it at that directory.
  auto visit = [this](std::string const& d) {
    return this->SearchDirectory(d);
  };
  plFileListGeneratorFixed root(prefix);
  plFileListGeneratorCaseInsensitive plimoDir("plimo");
  // Keeps a reference to this->Names, which must not change during the walks.
  plFileListGeneratorProject project(this->Names);

  // <prefix>/plimo/
  if ((plFileList(visit) / root / plimoDir).Search()) {
    return true;
  }
  // <prefix>/<name>*/
  if ((plFileList(visit) / root / project).Search()) {
    return true;
  }
  // <prefix>/<name>*/plimo/
  if ((plFileList(visit) / root / project / plimoDir).Search()) {
    return true;
  }

  // The order is the order of preference: "lib64" and the architecture's directory are tried
  // before plain "lib", and "share" comes last.
  std::vector<std::string> common;
  if (this->UseLib64Paths) {
    common.push_back("lib64");
  }
  // Where Debian's multiarch layout puts a package's libraries.
  if (!this->LibraryArchitecture.empty()) {
    // Two levels in one name: for "x86_64-linux-gnu" the next link gets
    // "<prefix>/lib/x86_64-linux-gnu/" as its parent.
    common.push_back("lib/" + this->LibraryArchitecture);
  }
  common.push_back("lib");
  common.push_back("share");
  // Refers to the local vector, which lives until this method returns and so outlasts the chains
  // below.
  plFileListGeneratorEnumerate commonDirs(common);
  // <prefix>/<common>/plimo/<name>*/
  if ((plFileList(visit) / root / commonDirs /
       plFileListGeneratorFixed("plimo") / project)
        .Search()) {
    return true;
  }
  // <prefix>/<common>/<name>*/
  if ((plFileList(visit) / root / commonDirs / project).Search()) {
    return true;
  }
  // <prefix>/<common>/<name>*/plimo/
  return (plFileList(visit) / root / commonDirs / project / plimoDir)
    .Search();
}

bool plFindPackageCommand::SearchFrameworkPrefix(std::string const& prefix_in)
{
  if (this->DebugMode) {
    std::cerr << "Checking framework prefix [" << prefix_in << "]\n";
  }
  // The prefix is not tested first as in SearchPrefix. If it is missing, its listing is empty and
  // the walks end at the framework link.
  std::string prefix = Stem(prefix_in);
  auto visit = [this](std::string const& d) {
    return this->SearchDirectory(d);
  };
  plFileListGeneratorFixed root(prefix);
  plFileListGeneratorMacProject framework(this->Names, ".framework");
  plFileListGeneratorCaseInsensitive plimoDir("plimo");
  plFileListGeneratorFixed resources("Resources");
  plFileListGeneratorFixed versions("Versions");
  // Stands for the version directories, whose names are not known beforehand. The matches come
  // back as complete paths.
  plFileListGeneratorGlob versionResources("*/Resources");

  // <prefix>/Foo.framework/Resources/
  if ((plFileList(visit) / root / framework / resources).Search()) {
    return true;
  }
  // <prefix>/Foo.framework/Resources/plimo/
  if ((plFileList(visit) / root / framework / resources / plimoDir)
        .Search()) {
    return true;
  }
  // <prefix>/Foo.framework/Versions/*/Resources/
  if ((plFileList(visit) / root / framework / versions / versionResources)
        .Search()) {
    return true;
  }
  // <prefix>/Foo.framework/Versions/*/Resources/plimo/
  return (plFileList(visit) / root / framework / versions /
          versionResources / plimoDir)
    .Search();
}

bool plFindPackageCommand::SearchAppBundlePrefix(std::string const& prefix_in)
{
  if (this->DebugMode) {
    std::cerr << "Checking bundle prefix [" << prefix_in << "]\n";
  }
  std::string prefix = Stem(prefix_in);
  auto visit = [this](std::string const& d) {
    return this->SearchDirectory(d);
  };
  plFileListGeneratorFixed root(prefix);
  // Like frameworks, bundles must match a package name exactly apart from case, so "Foo" finds
  // "foo.app" but not "Foo2.app".
  plFileListGeneratorMacProject bundle(this->Names, ".app");
  plFileListGeneratorFixed resources("Contents/Resources");
  plFileListGeneratorCaseInsensitive plimoDir("plimo");

  // <prefix>/Foo.app/Contents/Resources/
  if ((plFileList(visit) / root / bundle / resources).Search()) {
    return true;
  }
  // <prefix>/Foo.app/Contents/Resources/plimo/
  return (plFileList(visit) / root / bundle / resources / plimoDir).Search();
}

bool plFindPackageCommand::SearchDirectory(std::string const& dir)
{
  for (std::string const& suffix : this->SearchPathSuffixes) {
    // An empty suffix stands for the directory itself, which is therefore tried only if the list
    // holds one. With the suffix "plimo", "/opt/lib/" becomes "/opt/lib/plimo/".
    std::string d = suffix.empty() ? dir : dir + suffix + "/";
    if (this->CheckDirectory(d)) {
      return true;
    }
  }
  return false;
}

bool plFindPackageCommand::CheckDirectory(std::string const& dir)
{
  // The directory must end in "/", because its last character is dropped without a test. The
  // ignored paths are looked up in this form, without the slash.
  std::string d = dir.substr(0, dir.size() - 1);
  // FileFound also serves as scratch space: after a failure it can hold the last candidate tried,
  // so it means something only when true is returned.
  if (this->FindConfigFile(d, this->FileFound)) {
    plsys::SystemTools::ConvertToUnixSlashes(this->FileFound);
    return true;
  }
  return false;
}

bool plFindPackageCommand::FindConfigFile(std::string const& dir,
                                          std::string& file)
{
  if (this->IgnoredPaths.count(dir)) {
    return false;
  }
  // The order of Configs decides: the first file that exists and passes the version check wins,
  // and later names in this directory are not looked at.
  for (std::string const& config : this->Configs) {
    file = dir + "/" + config;
    if (this->DebugMode) {
      std::cerr << "Checking file [" << file << "]\n";
    }
    // CheckVersion must come second, since it records the file it is given as considered.
    if (plsys::SystemTools::FileExists(file.c_str(), true) &&
        this->CheckVersion(file)) {
      return true;
    }
  }
  return false;
}
