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
// judges depend.internal by the files it names, removes the objects it
// shows out of date, scans again what must be, and writes depend.make and
// depend.internal.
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
  // The steps of Run, in order.
  void JudgeTimes();
  // Whether the information file may be newer than depend.internal; the
  // same tick says so unless the file is as the last step found it.
  bool NotNewer(std::string const& info);
  bool Renew();
  bool PrepareRenewal();
  // The stale lists alone scanned again, where the files allow it: true,
  // with ok, when the files were written so.
  bool Rewrite(bool& ok);
  // Every list written again; checked (may be null) holds the blocks still
  // valid, which are written as they stand.
  bool ScanAll(plDepends const* checked);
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
  std::string Directory;
  std::string Internal;
  std::string Make;
  bool InfoNewer = false;
  bool DirInfoNewer = false;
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
