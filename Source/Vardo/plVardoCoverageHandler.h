#ifndef plVardoCoverageHandler_h
#define plVardoCoverageHandler_h

#include "Vardo/plVardoGenericHandler.h"

#include "ostra/RegularExpression.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

class plGeneratedFileStream;
class plVardoCoverageHandlerContainer;

// The coverage step, handler "coverage": collects line counts from
// Bullseye, gcov, Python trace and PHP xdebug data and writes Coverage.xml
// and the CoverageLog-<n>.xml files.
class plVardoCoverageHandler : public plVardoGenericHandler
{
public:
  // Label ids, in ascending order.
  typedef std::set<int> LabelSet;

  const char* GetNameOfClass() override { return "plVardoCoverageHandler"; }
  bool IsA(const char* type) override;
  void PopulateCustomVectors(plMakefile* mf) override;
  // 0 for success or no time; the collectors' error count when there was
  // no data; -1 when the report cannot be written or found faults.
  int ProcessHandler() override;
  void Initialize() override;

  // Replaces the label filter; an empty one lets every file through.
  void SetLabelFilter(const std::set<std::string>& labels);

  // Whether the file belongs in the report.
  bool ShouldIDoCoverage(const char* file, const char* srcDir,
                         const char* binDir);

private:
  int HandleBullseyeCoverage(plVardoCoverageHandlerContainer* cont);
  int HandleGCovCoverage(plVardoCoverageHandlerContainer* cont);
  int HandleTracePyCoverage(plVardoCoverageHandlerContainer* cont);
  int HandlePHPCoverage(plVardoCoverageHandlerContainer* cont);

  // gcov (plVardoCoverageHandlerGCov.cxx)
  void FindGCovFiles(std::vector<std::string>& files);
  // Runs one gcov command line in runDir and logs it; false when it could
  // not run.
  bool RunGCov(plVardoCoverageHandlerContainer* cont,
               const std::string& command, const std::string& fileDir,
               const std::string& runDir, std::string& output,
               std::string& errors, int& retVal);
  // Adds the counts of a .gcov file written in runDir, skipping malformed
  // lines with a warning; one written elsewhere than workDir is moved
  // there first.
  void ReadGCovFile(plVardoCoverageHandlerContainer* cont,
                    const std::string& gcovFile, const std::string& runDir,
                    const std::string& workDir,
                    const std::string& sourceFile);

  // Python trace listings (plVardoCoverageHandlerTrace.cxx)
  std::string FindFile(plVardoCoverageHandlerContainer* cont,
                       const std::string& fileName);
  // Adds the counts of a listing, skipping malformed lines with a warning.
  void ReadTraceListing(std::istream& ifile, const std::string& file,
                        std::vector<int>& vec);

  // Bullseye (plVardoCoverageHandlerBullseye.cxx)
  int RunBullseyeSourceSummary(plVardoCoverageHandlerContainer* cont);
  int RunBullseyeCoverageBranch(plVardoCoverageHandlerContainer* cont,
                                std::set<std::string>& coveredFileNames,
                                std::vector<std::string>& files,
                                std::vector<std::string>& filesFullPath);
  int RunBullseyeCommand(plVardoCoverageHandlerContainer* cont,
                         const char* cmd, const char* arg,
                         std::string& outputFile);
  // False, with problem set to what is wrong, for a line without a comma
  // or whose name is not followed by six counts; the header line passes
  // without its counts.
  bool ParseBullsEyeCovsrcLine(const std::string& inputLine,
                               std::string& sourceFile, int& functionsCalled,
                               int& totalFunctions, int& percentFunction,
                               int& branchCovered, int& totalBranches,
                               int& percentBranch, const char*& problem);
  // The field at pos; false when none is left or it is not a count.
  bool GetNextInt(const std::string& inputLine, std::string::size_type& pos,
                  int& value);

  // The report (plVardoCoverageHandlerReport.cxx)
  int WriteReport(plVardoCoverageHandlerContainer& cont,
                  const std::string& startTime, unsigned int startStamp,
                  double elapsedTimeStart, std::ostream& logStream,
                  std::set<std::string>& uncovered);
  bool StartCoverageLogFile(plGeneratedFileStream& covLogFile, int logFileCount);
  void EndCoverageLogFile(plGeneratedFileStream& ostr, int logFileCount);
  void CleanCoverageLogFiles(std::ostream& log);
  // The configured build directory; without one, the directory vardo
  // started in, never the root that an empty prefix would give.
  std::string GetBuildDirectory() const;
  // The totals, the end and the closing of Coverage.xml; int or double.
  template <typename T>
  void WriteCoverageTail(std::ostream& os, T tested, T untested, T loc,
                         double percent, double elapsedTimeStart);

  // Labels (plVardoCoverageHandlerLabels.cxx)
  void LoadLabels();
  void LoadLabels(const char* dir);
  int GetLabelId(const std::string& label);
  bool IntersectsFilter(const LabelSet& labels);
  bool IsFilteredOut(const std::string& source);
  void WriteXMLLabels(std::ostream& os, const std::string& source);
  std::set<std::string> FindUncoveredFiles(
    plVardoCoverageHandlerContainer* cont);

  std::vector<std::string> CoverageExcludes;
  std::vector<plsys::RegularExpression> CoverageExcludeRegexes;
  std::vector<std::string> CoverageGlobs;
  std::map<std::string, LabelSet> SourceFileLabels;
  std::map<std::string, LabelSet> TargetDirectoryLabels;
  std::map<std::string, int> LabelIds;
  std::vector<std::string> LabelNames;
  LabelSet LabelFilter;
};

// Whether the file lies strictly below the directory.
bool IsFileInDir(const std::string& infile, const std::string& indir);

#endif
