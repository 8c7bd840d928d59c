/*
 * Collects line coverage by running gcov on each .da and .gcda file under the target directories
 * and reading the .gcov files it writes. HandleGCovCoverage drives it: it matches every line of
 * gcov's console report against one table of patterns, remembers the source a line names, and
 * hands the .gcov file named after it to ReadGCovFile, which adds the counts to FileLineCounts.
 * The search uses TargetDirectoryLabels, so the labels must be loaded first. Counts from several
 * objects that share a source are summed, with -1 kept for lines without code.
 */
#include "Vardo/plVardoCoverageHandler.h"

#include "System/plSystemTools.h"
#include "Vardo/plVardoCoverageHandlerContainer.h"
#include "Vardo/plVardoCoverageMalformedLines.h"

#include "ostra/FileStream.h"
#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// What a line of gcov's console report yields.
enum GCovYield
{
  // Known but of no use. Such rows keep a normal line from being counted as unknown gcov output.
  YieldNothing,
  YieldSource,    // group Group names a source, which starts a new file
  YieldGCovFile,  // group Group names the .gcov file
  YieldUnexpectedEOF,
  YieldCannotOpen,
  YieldNewer
};

// One kind of report line that is understood. The rows are tried in table order and the first
// whose expression matches decides, here and in NamesRelativeSource.
struct GCovLine
{
  const char* Expression;
  // 1 or 2, the two report formats. The first line recognised in a run fixes the style, and a line
  // of the other style is then an error.
  int Style;
  GCovYield Yield;
  // Number of the parenthesised group that holds the name, 0 where nothing is taken. The warning
  // rows read their groups by fixed numbers in the switch instead.
  int Group;
};

// ORDER GCOV: the message "Unknown gcov output style e<n>" numbers them.
const GCovLine GCovLines[] = {
  { "[0-9]+\\.[0-9]+% of [0-9]+ (source |)lines executed in file (.*)$", 1,
    YieldSource, 2 },
  { "^Creating (.*\\.gcov)\\.", 1, YieldGCovFile, 1 },
  { "^File *[`'](.*)'$", 2, YieldSource, 1 },
  { "Lines executed: *[0-9]+\\.[0-9]+% of [0-9]+$", 2, YieldNothing, 0 },
  { "^(.*):creating [`'](.*\\.gcov)'", 2, YieldGCovFile, 2 },
  { "^(.*):unexpected EOF *$", 2, YieldUnexpectedEOF, 1 },
  { "^(.*):cannot open source file*$", 2, YieldCannotOpen, 1 },
  { "^(.*):source file is newer than graph file `(.*)'$", 2, YieldNewer, 1 },
  // gcov 12 and later
  { "^Creating [`'](.*\\.gcov)'$", 2, YieldGCovFile, 1 },
  { "^No executable lines$", 2, YieldNothing, 0 },
  { "^Removing [`'](.*\\.gcov)'$", 2, YieldNothing, 0 },
};

// Taken from the table, so a new row needs no edit here. The compiled expressions in
// HandleGCovCoverage are built in the same order and share these indices.
const size_t GCovLineCount = sizeof(GCovLines) / sizeof(GCovLines[0]);

// The directory held by the length-prefixed string at off of a note file
// head, or empty.  The length counts bytes or 4-byte words.
std::string NoteString(const char* head, size_t size, size_t off, bool swap)
{
  // Stays 4 bytes wide, as in the file. The test below keeps the copy inside the bytes that were
  // really read.
  uint32_t len = 0;
  if (off + 4 > size) {
    return std::string();
  }
  memcpy(&len, head + off, 4);
  // The note was written on a host of the other byte order: the value 0x11000000 read here becomes
  // 0x11, a length of 17.
  if (swap) {
    len = (len >> 24) | ((len >> 8) & 0xff00) | ((len << 8) & 0xff0000) |
      (len << 24);
  }
  // Tries the length as bytes, then as words. For "/home/user/build" (16 characters) a byte length
  // is 17 and fits at once. A word length is 5: as bytes it cuts the text at "/home" with no
  // terminator and is refused, then 20 bytes hold the path and 4 zeros. The 64-bit type keeps the
  // multiplication by 4 from overflowing.
  for (uint64_t bytes : { uint64_t(len), uint64_t(len) * 4 }) {
    if (bytes == 0 || off + 4 + bytes > size) {
      continue;
    }
    const char* text = head + off + 4;
    size_t n = strnlen(text, bytes);
    // At least one zero must end the text and only zeros may follow it. With the leading slash
    // this refuses most data that is not a path, such as a checksum read as a length.
    bool padded = n < bytes &&
      std::all_of(text + n, text + bytes, [](char c) { return c == 0; });
    if (padded && text[0] == '/') {
      return std::string(text, n);
    }
  }
  return std::string();
}

// The directory the object of a .gcda file was compiled in, as its note
// file records it (gcc 8 and later: after magic, version and stamp, from
// gcc 12 on also a checksum); empty when unknown.
std::string RecordedCompileDirectory(const std::string& dataFile)
{
  const std::string ext = ".gcda";
  // A .da file stops here, as does a name that is nothing but the extension, so these are not run
  // a second time.
  if (dataFile.size() <= ext.size() ||
      dataFile.compare(dataFile.size() - ext.size(), ext.size(), ext) != 0) {
    return std::string();
  }
  std::string note = dataFile.substr(0, dataFile.size() - ext.size()) +
    ".gcno";
  plsys::ifstream in(note.c_str(), std::ios::binary);
  // Only the head of the note is read. A path that runs past these bytes fails the size test in
  // NoteString and counts as unknown.
  char head[4200];
  in.read(head, sizeof(head));
  size_t size = static_cast<size_t>(in.gcount());
  if (size < 4 || (memcmp(head, "oncg", 4) != 0 &&
                   memcmp(head, "gcno", 4) != 0)) {
    return std::string();
  }
  // The magic reads "oncg" in the byte order of a little-endian host.
  uint32_t probe = 1;
  bool littleHost = *reinterpret_cast<unsigned char*>(&probe) == 1;
  // On a little-endian host "oncg" means the same order and no swap, while "gcno" means swap. On a
  // big-endian host it is the other way round.
  bool swap = (memcmp(head, "oncg", 4) == 0) != littleHost;
  // 12 is past magic, version and stamp, 4 bytes each; 16 is past the checksum too. The directory
  // must still exist, because gcov is going to be started in it.
  for (size_t off : { 12, 16 }) {
    std::string dir = NoteString(head, size, off, swap);
    if (!dir.empty() && plsys::SystemTools::FileIsDirectory(dir.c_str())) {
      return dir;
    }
  }
  return std::string();
}

// Whether a report names a source by a relative path: gcov then found it
// (or not) relative to the directory it ran in.
bool NamesRelativeSource(const std::vector<std::string>& lines,
                         std::vector<plsys::RegularExpression>& regexes)
{
  // One relative source is enough to answer yes. Only the rows that name a source are tried, and
  // find leaves its match in the expression object, which is why the list is not const.
  for (const std::string& line : lines) {
    for (size_t r = 0; r < GCovLineCount; ++r) {
      if (GCovLines[r].Yield == YieldSource && regexes[r].find(line)) {
        std::string source = regexes[r].match_text(GCovLines[r].Group);
        if (!plsys::SystemTools::FileIsFullPath(source.c_str())) {
          return true;
        }
        break;
      }
    }
  }
  return false;
}

// Strips spaces only, at both ends; a string of nothing but spaces gives an empty one.
std::string Trimmed(const std::string& s)
{
  size_t first = s.find_first_not_of(' ');
  size_t last = s.find_last_not_of(' ');
  return first == std::string::npos ? std::string()
                                    : s.substr(first, last - first + 1);
}

// False for an empty string, so an empty count or line number field is reported as malformed
// instead of passing as a number.
bool AllOf(const std::string& s, const char* chars)
{
  return !s.empty() && s.find_first_not_of(chars) == std::string::npos;
}

// A count line of a .gcov file, "count:lineno:source", the count field 9
// wide: "-" for no code, "#####" for code that never ran, "=====" for
// code only exceptions reach, else the runs, "*" after them when some of
// the line's blocks never ran.
struct GCovCount
{
  // Runs, at most INT_MAX. It is 0 both for code that never ran and for no code; Ran tells the two
  // apart.
  int Count = 0;
  int Line = 0;       // 0 for the header lines
  bool Ran = false;   // executable: a count, or never run ("#####")
  const char* Problem = nullptr; // why the line is malformed
};

GCovCount ReadGCovCount(const std::string& nl)
{
  GCovCount c;
  size_t colon = nl.find(':');
  size_t second =
    colon == std::string::npos ? colon : nl.find(':', colon + 1);
  if (second == std::string::npos) {
    c.Problem = "not count:line:source";
    return c;
  }
  std::string count = Trimmed(nl.substr(0, colon));
  std::string line = Trimmed(nl.substr(colon + 1, second - colon - 1));
  if (!AllOf(line, "0123456789")) {
    c.Problem = "no line number";
    return c;
  }
  // Past this a damaged file would only make the counts huge.
  if (line.size() > 8 || atoi(line.c_str()) > 10000000) {
    c.Problem = "line number out of range";
    return c;
  }
  c.Line = atoi(line.c_str());
  // Both kinds leave Ran false, so code that only exceptions reach counts as no code and not as
  // untested.
  if (count == "-" || AllOf(count, "=")) {
    return c;
  }
  if (AllOf(count, "#")) {
    c.Ran = true;
    return c;
  }
  std::string digits = count;
  if (!digits.empty() && digits.back() == '*') {
    digits.pop_back();
  }
  bool negative = !digits.empty() && digits[0] == '-';
  if (!AllOf(digits.substr(negative ? 1 : 0), "0123456789")) {
    c.Problem = "not a count";
    return c;
  }
  // strtoll stops at the limits of long long and the clamp then brings the value into int:
  // 3000000000 becomes 2147483647 and does not wrap to a negative count, which would read as no
  // code.
  c.Count = static_cast<int>(
    std::max(std::min(strtoll(digits.c_str(), nullptr, 10),
                      static_cast<long long>(INT_MAX)),
             static_cast<long long>(INT_MIN)));
  if (c.Count < -1) {
    c.Problem = "count below -1";
  } else if (c.Count == -1) {
    c.Count = 0; // no code, as "-" says
  } else {
    c.Ran = true;
  }
  return c;
}

// Adds the counts of the count lines of a .gcov file.  Code that several
// functions share (a template's instances) is followed by one block per
// function, a rule of dashes and "name:" before each: its lines repeat
// counts already given and are not added again.
void ReadGCovLines(std::istream& ifile,
                   plVardoCoverageHandlerContainer::LineCounts& vec,
                   plVardoCoverageMalformedLines& malformed)
{
  // Two flags follow the blocks. A rule of dashes ends the current block and sets afterRule; if
  // the next line is a "name:" line, inFunction is set and counts are ignored up to the next rule.
  // If a count line follows the rule instead, the shared listing has resumed and its counts are
  // added again.
  std::string nl;
  long number = 0;
  bool afterRule = false;
  bool inFunction = false;
  while (plsys::SystemTools::GetLineFromStream(ifile, nl)) {
    ++number;
    if (nl.empty()) {
      continue;
    }
    if (nl.size() > 1 && AllOf(nl, "-")) {
      afterRule = true;
      inFunction = false;
      continue;
    }
    GCovCount c = ReadGCovCount(nl);
    // A name such as "Foo<int>::bar():" contains colons too, so it is told from a count line by
    // failing to parse, by its place after a rule and by its last character.
    if (c.Problem && afterRule && nl.back() == ':') {
      afterRule = false;
      inFunction = true;
      continue;
    }
    afterRule = false;
    if (c.Problem) {
      malformed.Skip(number, c.Problem);
      continue;
    }
    if (inFunction || c.Line < 1) {
      continue;
    }
    size_t idx = static_cast<size_t>(c.Line - 1);
    while (vec.size() <= idx) {
      vec.push_back(-1);
    }
    // A line first known as no code must start from 0: adding 3 runs to -1 would give 2. A "-"
    // line adds 0 and so leaves a count from another object as it is.
    if (vec[idx] < 0 && c.Ran) {
      vec[idx] = 0;
    }
    // The sum is made in long long and capped, as many objects can include the same header and
    // their runs add up.
    vec[idx] = static_cast<int>(std::min(
      static_cast<long long>(vec[idx]) + c.Count,
      static_cast<long long>(INT_MAX)));
  }
}

} // namespace

// Appends the data files below each target directory whose labels pass the filter; with no filter
// set every directory passes. Links are not followed, which keeps a linked directory from leading
// the search out of the tree or round in a loop.
void plVardoCoverageHandler::FindGCovFiles(std::vector<std::string>& files)
{
  plsys::Glob gl;
  gl.SetRecursive(true);
  gl.SetFollowSymlinks(false);
  for (auto const& entry : this->TargetDirectoryLabels) {
    if (!this->IntersectsFilter(entry.second)) {
      continue;
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "   globbing for coverage in: " << entry.first << std::endl);
    for (const char* ext : { "/*.da", "/*.gcda" }) {
      gl.FindFiles(entry.first + ext);
      files.insert(files.end(), gl.GetFiles().begin(), gl.GetFiles().end());
    }
  }
}

// Runs one gcov command in runDir and copies command, output and errors to the step log. The
// result tells whether the command could be run, while retVal carries its exit status; the caller
// treats the two differently.
bool plVardoCoverageHandler::RunGCov(plVardoCoverageHandlerContainer* cont,
                                     const std::string& command,
                                     const std::string& fileDir,
                                     const std::string& runDir,
                                     std::string& output, std::string& errors,
                                     int& retVal)
{
  *cont->LogStream << "* Run coverage for: " << fileDir << std::endl
                   << "  Command: " << command << std::endl;
  retVal = 0;
  bool res = this->Driver->RunCommand(command.c_str(), &output, &errors,
                                      &retVal, runDir.c_str(), 0);
  *cont->LogStream << "  Output: " << output << std::endl
                   << "  Errors: " << errors << std::endl;
  return res;
}

void plVardoCoverageHandler::ReadGCovFile(
  plVardoCoverageHandlerContainer* cont, const std::string& gcovFile,
  const std::string& runDir, const std::string& workDir,
  const std::string& sourceFile)
{
  // The entry is made before the file is opened, and an existing one is reused, so counts of the
  // same source from earlier objects are added to.
  plVardoCoverageHandlerContainer::LineCounts& vec =
    cont->FileLineCounts[sourceFile];
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "   in gcovFile: " << gcovFile << std::endl);
  // gcov names the file relative to the directory it ran in, which is the compile directory after
  // a second run.
  std::string path =
    plsys::SystemTools::CollapseFullPath(gcovFile.c_str(), runDir.c_str());
  if (runDir != workDir && plsys::SystemTools::FileExists(path.c_str())) {
    // gcov wrote it beside the build; it belongs with the others.
    std::string moved =
      workDir + "/" + plsys::SystemTools::GetFilenameName(path);
    // The original is removed only once the copy exists. If the copy fails, path still points at
    // the original and it is read where it lies.
    if (plsys::SystemTools::CopyFileAlways(path.c_str(), moved.c_str())) {
      plsys::SystemTools::RemoveFile(path.c_str());
      path = moved;
    }
  }
  plsys::ifstream ifile(path.c_str());
  if (!ifile) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot open file: " << gcovFile << std::endl);
    return;
  }
  plVardoCoverageMalformedLines malformed(this->Driver, path);
  ReadGCovLines(ifile, vec, malformed);
}

// Returns how many data files gcov could be run on, 0 when none were found. Files for which the
// command could not be run are left out of this number and raise ErrorCount.
int plVardoCoverageHandler::HandleGCovCoverage(
  plVardoCoverageHandlerContainer* cont)
{
  std::string gcovCommand =
    this->Driver->GetVardoConfiguration("CoverageCommand");
  std::vector<plsys::RegularExpression> regexes;
  for (const GCovLine& l : GCovLines) {
    regexes.emplace_back(l.Expression);
  }
  std::vector<std::string> files;
  this->FindGCovFiles(files);
  if (files.empty()) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               " Cannot find any GCov coverage files." << std::endl);
    return 0;
  }

  std::string testingDir = this->Driver->GetBinaryDir() + "/Testing";
  std::string tempDir = testingDir + "/CoverageInfo";
  // Restored at the end. There is no return between the change of directory and that point, and a
  // new early exit would have to restore it too.
  std::string currentDirectory =
    plsys::SystemTools::GetCurrentWorkingDirectory();
  plsys::SystemTools::MakeDirectory(tempDir.c_str());
  plsys::SystemTools::ChangeDirectory(tempDir.c_str());

  // 0 until the first recognised line sets it, then kept for all remaining data files.
  int gcovStyle = 0;
  // Sources outside both trees that were already logged, so that a system header included
  // everywhere is mentioned once.
  std::set<std::string> missingFiles;
  // The source whose .gcov file is still awaited, carried from one report line to a later one.
  // Empty means the next .gcov name is ignored.
  std::string actualSourceFile;
  int fileCount = 0;
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "   Processing coverage (each . represents one file):"
               << std::endl);
  plVardoLog(this->Driver, HANDLER_OUTPUT, "    ");
  // gcov translates its messages, and the patterns match the English text. The child processes
  // inherit this setting.
  plsys::SystemTools::PutEnv("LC_ALL=POSIX");

  for (const std::string& file : files) {
    plVardoLog(this->Driver, HANDLER_OUTPUT, "." << std::flush);
    std::string fileDir = plsys::SystemTools::GetFilenamePath(file);
    // -l puts the name of the including source into the .gcov names of headers, so one header used
    // by two sources gets two files. -o tells gcov where the object's note and data files are.
    std::string command = "\"" + gcovCommand + "\" -l -o \"" + fileDir +
      "\" \"" + file + "\"";
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT, command << std::endl);

    std::string output;
    std::string errors;
    int retVal = 0;
    std::string runDir = tempDir;
    bool res =
      this->RunGCov(cont, command, fileDir, runDir, output, errors, retVal);
    std::vector<std::string> lines;
    plSystemTools::Split(output.c_str(), lines);
    // gcov opens a source compiled with a relative path only from the
    // directory it was compiled in, so it runs once more there.
    std::string compileDir;
    // The second run needs a first run that worked, a relative source in its report and a known
    // compile directory. Otherwise the first report is used as it stands.
    if (res && NamesRelativeSource(lines, regexes) &&
        !(compileDir = RecordedCompileDirectory(file)).empty()) {
      // Also the base against which the source and .gcov names of the new report are resolved
      // further down.
      runDir = compileDir;
      *cont->LogStream << "  Relative source, run again in: " << runDir
                       << std::endl;
      res = this->RunGCov(cont, command, fileDir, runDir, output, errors,
                          retVal);
      lines.clear();
      plSystemTools::Split(output.c_str(), lines);
    }
    if (!res) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Problem running coverage on file: " << file << std::endl);
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Command produced error: " << errors << std::endl);
      cont->ErrorCount++;
      continue;
    }
    // A bad exit status is only logged. The report is still parsed, since gcov may have handled
    // some of the sources.
    if (retVal != 0) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Coverage command returned: " << retVal
                                               << " while processing: "
                                               << file << std::endl);
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Command produced error: " << errors << std::endl);
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               std::string(62, '-') << std::endl
                                    << output << std::endl
                                    << std::string(62, '-') << std::endl);

    for (const std::string& line : lines) {
      plVardoLog(this->Driver, DEBUG, "Line: [" << line << "]" << std::endl);
      if (line.empty()) {
        continue;
      }
      size_t r = 0;
      while (r < GCovLineCount && !regexes[r].find(line)) {
        ++r;
      }
      // An unknown line is counted as an error but the rest of the report is still read.
      if (r == GCovLineCount) {
        plVardoLog(this->Driver, ERROR_MESSAGE,
                   "Unknown gcov output line: [" << line << "]"
                                                 << std::endl);
        cont->ErrorCount++;
        continue;
      }
      const GCovLine& kind = GCovLines[r];
      if (gcovStyle == 0) {
        gcovStyle = kind.Style;
      }
      // Leaves the rest of this data file's report unread. With style 1 in force, "File 'a.c'"
      // matches the third row and is logged as e3.
      if (gcovStyle != kind.Style) {
        plVardoLog(this->Driver, ERROR_MESSAGE,
                   "Unknown gcov output style e" << r + 1 << std::endl);
        cont->ErrorCount++;
        break;
      }
      std::string sourceFile;
      std::string gcovFile;
      plsys::RegularExpression& m = regexes[r];
      switch (kind.Yield) {
        case YieldSource:
          // Forgets a source that got no .gcov file, so that the next .gcov name cannot be charged
          // to it.
          actualSourceFile.clear();
          sourceFile = m.match_text(kind.Group);
          break;
        case YieldGCovFile:
          gcovFile = m.match_text(kind.Group);
          break;
        case YieldUnexpectedEOF:
          plVardoLog(this->Driver, WARNING,
                     "Warning: " << m.match_text(1) << " had unexpected EOF"
                                 << std::endl);
          break;
        case YieldCannotOpen:
          plVardoLog(this->Driver, WARNING,
                     "Warning: Cannot open file: " << m.match_text(1)
                                                   << std::endl);
          break;
        case YieldNewer:
          plVardoLog(this->Driver, WARNING,
                     "Warning: File: " << m.match_text(1) << " is newer than "
                                       << m.match_text(2) << std::endl);
          break;
        case YieldNothing:
          break;
      }

      // For the report "File 'a.c'", "Lines executed:80.00% of 5", "Creating 'a.c.gcov'", the
      // first line sets actualSourceFile, the second yields nothing and the third gets here with
      // both names. Clearing afterwards lets each source take one .gcov file.
      if (!gcovFile.empty() && !actualSourceFile.empty()) {
        this->ReadGCovFile(cont, gcovFile, runDir, tempDir,
                           actualSourceFile);
        actualSourceFile.clear();
      }
      // Accepts a source only when it lies in the source or the build tree. For any other, such as
      // a system header, actualSourceFile stays empty and its .gcov file is passed over.
      if (!sourceFile.empty() && actualSourceFile.empty()) {
        std::string fullSource = plsys::SystemTools::CollapseFullPath(
          sourceFile.c_str(), runDir.c_str());
        if (IsFileInDir(fullSource, cont->SourceDirectory)) {
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     "   produced s: " << sourceFile << std::endl);
          *cont->LogStream << "  produced in source dir: " << sourceFile
                           << std::endl;
          actualSourceFile = fullSource;
        } else if (IsFileInDir(fullSource, cont->BuildDirectory)) {
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     "   produced b: " << sourceFile << std::endl);
          *cont->LogStream << "  produced in binary dir: " << sourceFile
                           << std::endl;
          actualSourceFile = fullSource;
        }
        if (actualSourceFile.empty() &&
            missingFiles.insert(sourceFile).second) {
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     "Something went wrong" << std::endl);
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     "Cannot find file: [" << sourceFile << "]"
                                           << std::endl);
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     " in source dir: [" << cont->SourceDirectory << "]"
                                         << std::endl);
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     " or binary dir: [" << cont->BuildDirectory << "]"
                                         << std::endl);
          *cont->LogStream << "  Something went wrong. Cannot find file: "
                           << sourceFile
                           << " in source dir: " << cont->SourceDirectory
                           << " or binary dir: " << cont->BuildDirectory
                           << std::endl;
        }
      }
    }
    fileCount++;
    if (fileCount % 50 == 0) {
      plVardoLog(this->Driver, HANDLER_OUTPUT,
                 " processed: " << fileCount << " out of " << files.size()
                                << std::endl);
      plVardoLog(this->Driver, HANDLER_OUTPUT, "    ");
    }
  }
  plsys::SystemTools::ChangeDirectory(currentDirectory.c_str());
  return fileCount;
}
