#ifndef plDependsStep_h
#define plDependsStep_h

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class plDepends;
class plDependsTarget;
class plFileTimeComparison;
class plLocalUnixMakefileGenerator3;

// The depend step of one target (the work of "plimo -E plimo_depends"):
// judges depend.internal by the files it names and the objects make is
// about to compile, scans again what must be, removes the objects the
// lists show out of date, and writes depend.make and depend.internal.
class plDependsStep
{
public:
  // lg's directory state holds the target's information file once it is
  // read; neither is owned.
  plDependsStep(plLocalUnixMakefileGenerator3* lg, plFileTimeComparison* ftc,
                bool verbose, bool color);
  ~plDependsStep();
  plDependsStep(plDependsStep const&) = delete;
  plDependsStep& operator=(plDependsStep const&) = delete;

  // The step for the target of the information file, which is read
  // already.  False when the pairs it lists are out of step or a file
  // cannot be written.
  bool Run(std::string const& infoFile);

  // ORDER LANGUAGES: the scanners of the languages, in one table.
  // Whether the language's scanner records a list for each object.
  static bool RecordsLists(std::string const& lang);
  // Whether it is the include scanner's, whose files have one block and
  // one line for each object.
  static bool IsIncludeLanguage(std::string const& lang);
  // The scanner of the language for the target directory; null for a
  // language without one.
  static std::unique_ptr<plDepends> NewScanner(
    plLocalUnixMakefileGenerator3* lg, std::string const& lang,
    std::string const& dir, std::string const* oldMakeDepends);

private:
  // What the rewrite of the stale lists alone came to.
  enum RewriteOutcome
  {
    // The files are of a form it does not take apart: write them whole.
    RewriteDeclined,
    RewriteWritten,
    RewriteFailed
  };

  // The steps of Run, in order.
  void JudgeTimes();
  // Whether the file may be newer than depend.internal; the same tick
  // says so unless the file is the one the last step read.
  bool MayBeNewer(std::string const& file);
  // The objects of the blocks still valid that make is about to compile.
  void JudgeObjects();
  bool Renew();
  bool PrepareRenewal();
  // The stale lists alone scanned again, where the files allow it.
  RewriteOutcome RewriteStale();
  // Every list written again; checked (may be null) holds the blocks still
  // valid, which are written as they stand.
  bool ScanAll(plDepends const* checked);
  // The file's time and size as the step read it, else as it is now;
  // false for a file not there.
  bool FoundAs(std::string const& file, long long& time, long long& size);
  void WriteInfoLines(std::ostream& internalDepends);
  // The include folders of the target's languages, each once.
  std::vector<std::string> IncludeFolders() const;
  // Replaces both files by the texts, each given in pieces; false when
  // either cannot be written.
  bool WriteFiles(std::vector<std::string_view> const& makeDepends,
                  std::vector<std::string_view> const& internalDepends);

  plLocalUnixMakefileGenerator3* LocalGenerator;
  plFileTimeComparison* FileTimeComparer;
  bool Verbose;
  bool Color;
  // The files of the target and what their times say.
  std::string Info;
  std::string DirInfo;
  std::string Flags;
  std::string Directory;
  std::string Internal;
  std::string Make;
  bool InfoNewer = false;
  bool DirInfoNewer = false;
  // The flags may have changed since the lists were written: the objects
  // older than them are about to be compiled.
  bool FlagsNewer = false;

  // What the check found, and what it leaves to the scan.
  std::unique_ptr<plDepends> Checker;
  std::unique_ptr<plDependsTarget> Target;
  bool Valid = false;
  // Every object has its block, and the blocks follow the pairs.
  bool Complete = false;
  bool InOrder = false;
  std::string OldMake; // what depend.make held, maybe empty
  long long ScanTime = 0; // the date of the lists scanned
};

#endif
