#ifndef plVardoCoverageHandlerContainer_h
#define plVardoCoverageHandlerContainer_h

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

// What the coverage collectors of one run fill: the line counts of each
// source file by full path, and the faults they met.
class plVardoCoverageHandlerContainer
{
public:
  // Per line: negative for no code, 0 never run, else the runs.
  typedef std::vector<int> LineCounts;

  int ErrorCount = 0;
  std::string SourceDirectory;
  std::string BuildDirectory;
  std::map<std::string, LineCounts> FileLineCounts;
  std::ostream* LogStream = nullptr; // the step log, not owned
};

#endif
