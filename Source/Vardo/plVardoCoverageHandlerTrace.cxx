/*
 * Turns Python and PHP coverage data into run counts per source line, kept in the container's
 * FileLineCounts. For Python, HandleTracePyCoverage searches the build directory for listings,
 * FindFile matches each to a source file, and ReadTraceListing adds the counts that
 * ReadTracePrefix takes from the line beginnings. For PHP, a separate parser is given the same
 * container. In a vector of counts, index 0 is the first source line and -1 marks a line for which
 * no count has been recorded.
 */
#include "Vardo/plVardoCoverageHandler.h"

#include "Vardo/plParsePHPCoverage.h"
#include "Vardo/plVardoCoverageHandlerContainer.h"
#include "Vardo/plVardoCoverageMalformedLines.h"

#include "ostra/FileStream.h"
#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

#include <cstdlib>
#include <fstream>

namespace {

// How a listing line begins: "%5d: " for a line that ran (a wider count
// pushes the colon right), ">>>>>> " for one that never ran, blanks for
// one without code.
struct TracePrefix
{
  std::string Text;        // 6, 7 or 8 characters
  int Count = 0;           // the runs; 0 for a line without a count
  bool NoCode = false;     // a count of -1
  bool TooWide = false;    // a count of more than seven digits
  const char* Problem = nullptr; // why the line is malformed
};

// Accepts leading blanks, at most one minus and then digits up to the end: "   12" and "-1" pass,
// while "", "-" and "1 2" fail.
bool IsCount(const std::string& s)
{
  size_t start = s.find_first_not_of(' ');
  if (start != std::string::npos && s[start] == '-') {
    ++start;
  }
  return start < s.size() &&
    s.find_first_not_of("0123456789", start) == std::string::npos;
}

// The prefix ends at the 6th or 7th character when that is a blank or a
// colon, else after the 8th.
TracePrefix ReadTracePrefix(const std::string& nl)
{
  TracePrefix p;
  // The shortest length is tried first, so the prefix ends at the colon wherever the count pushes
  // it: "    5: " is cut after six characters, "123456: " after seven and "1234567: " after eight.
  for (size_t len : { 6, 7, 8 }) {
    if (nl.size() >= len &&
        (len == 8 || nl[len - 1] == ' ' || nl[len - 1] == ':')) {
      p.Text = nl.substr(0, len);
      break;
    }
  }
  if (p.Text.empty()) {
    // A short line is the blank prefix of an empty line or nothing.
    p.Text = nl;
    if (nl.find_first_not_of(' ') != std::string::npos) {
      p.Problem = "no run count";
    }
    return p;
  }
  char last = p.Text.back();
  std::string body = p.Text.substr(0, p.Text.size() - 1);
  if (last == ':') {
    if (!IsCount(body)) {
      p.Problem = "not a count";
    } else if ((p.Count = atoi(body.c_str())) < -1) {
      p.Problem = "count below -1";
    } else if (p.Count == -1) {
      p.Count = 0;
      p.NoCode = true;
    }
  } else if (last == ' ') {
    // The part before the blank may be all blanks or blanks followed by nothing but '>'. A gap
    // after the first mark, as in ">> >> ", makes the line malformed.
    size_t marks = body.find_first_not_of(' ');
    if (marks != std::string::npos &&
        body.find_first_not_of('>', marks) != std::string::npos) {
      p.Problem = "no run count";
    }
  } else if (IsCount(p.Text) && p.Text.find('-') == std::string::npos) {
    // The digits may go on beyond the eight characters, so no number is taken from them and Count
    // stays 0.
    p.TooWide = true;
  } else {
    p.Problem = "no run count";
  }
  return p;
}

} // namespace

// Returns how many listings were matched to a source file. A listing without one is logged and
// left out of the number.
int plVardoCoverageHandler::HandleTracePyCoverage(
  plVardoCoverageHandlerContainer* cont)
{
  plsys::Glob gl;
  gl.SetRecursive(true);
  gl.SetFollowSymlinks(false);
  gl.FindFiles(cont->BuildDirectory + "/*.cover");
  std::vector<std::string> files = gl.GetFiles();
  if (files.empty()) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               " Cannot find any Python Trace.py coverage files."
                 << std::endl);
    return 0;
  }
  std::string testingDir = this->Driver->GetBinaryDir() + "/Testing";
  std::string tempDir = testingDir + "/CoverageInfo";
  plsys::SystemTools::MakeDirectory(tempDir.c_str());

  int fileCount = 0;
  for (const std::string& file : files) {
    std::string fileName = this->FindFile(cont, file);
    if (fileName.empty()) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Cannot find source Python file corresponding to: "
                   << file << std::endl);
      continue;
    }
    std::string actualSourceFile =
      plsys::SystemTools::CollapseFullPath(fileName.c_str());
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "   Check coverage for file: " << actualSourceFile
                                              << std::endl);
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "   in file: " << file << std::endl);
    // The collapsed source path is the key, so two listings that lead to the same source add up in
    // one vector.
    plVardoCoverageHandlerContainer::LineCounts& vec =
      cont->FileLineCounts[actualSourceFile];
    plsys::ifstream ifile(file.c_str());
    if (!ifile) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Cannot open file: " << file << std::endl);
    } else {
      this->ReadTraceListing(ifile, file, vec);
    }
    ++fileCount;
  }
  return fileCount;
}

void plVardoCoverageHandler::ReadTraceListing(
  std::istream& ifile, const std::string& file,
  plVardoCoverageHandlerContainer::LineCounts& vec)
{
  plVardoCoverageMalformedLines malformed(this->Driver, file);
  std::string nl;
  size_t idx = 0;
  // idx advances for skipped lines too, because the position in the listing is what ties a count
  // to its source line.
  for (; plsys::SystemTools::GetLineFromStream(ifile, nl); ++idx) {
    if (nl.empty()) {
      continue;
    }
    TracePrefix prefix = ReadTracePrefix(nl);
    // This check precedes the length test, so a short line with a bad prefix is still reported.
    if (prefix.Problem) {
      malformed.Skip(static_cast<long>(idx + 1), prefix.Problem);
      continue;
    }
    if (nl.size() < 12 || prefix.NoCode) {
      continue;
    }
    if (prefix.TooWide) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Currently the limit is maximum coverage of 999999"
                   << std::endl);
    }
    plVardoLog(this->Driver, DEBUG,
               "Prefix: " << prefix.Text << " cov: " << prefix.Count
                          << std::endl);
    // With an empty vector and "    5: return x" on the third line, idx is 2: the vector grows to
    // three entries of -1, and the last then becomes 5.
    while (vec.size() <= idx) {
      vec.push_back(-1);
    }
    // The -1 has to go before adding, or a first count of 5 would end up as 4.
    if (vec[idx] < 0) {
      vec[idx] = 0;
    }
    vec[idx] += prefix.Count;
  }
}

// Only the base name of the listing counts: "sub/foo.cover" leads to foo.py directly in the source
// directory or, failing that, directly in the build directory. An empty result means neither has
// it.
std::string plVardoCoverageHandler::FindFile(
  plVardoCoverageHandlerContainer* cont, const std::string& fileName)
{
  std::string fileNameNoE =
    plsys::SystemTools::GetFilenameWithoutLastExtension(fileName);
  for (const std::string* dir :
       { &cont->SourceDirectory, &cont->BuildDirectory }) {
    std::string path = *dir + "/" + fileNameNoE + ".py";
    if (plsys::SystemTools::FileExists(path.c_str())) {
      return path;
    }
  }
  return std::string();
}

int plVardoCoverageHandler::HandlePHPCoverage(
  plVardoCoverageHandlerContainer* cont)
{
  plParsePHPCoverage cov(*cont, this->Driver);
  std::string coverageDir = this->Driver->GetBinaryDir() + "/xdebugCoverage";
  if (plsys::SystemTools::FileIsDirectory(coverageDir.c_str())) {
    cov.ReadPHPCoverageDirectory(coverageDir.c_str());
  }
  // The size covers the whole container, including files entered before this call.
  return static_cast<int>(cont->FileLineCounts.size());
}
