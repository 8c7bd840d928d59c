/*
 * Turns the text a memory checker printed into a count per kind of defect and a log to show.
 * ProcessMemCheckOutput zeroes the counts and hands the text to the parser that CheckerKind
 * selects; the Purify and valgrind parsers match line by line with regular expressions, while the
 * bounds-checker one feeds plBoundsCheckerParser. The parsers add to the same results array,
 * indexed by the defect enum, and return true when they counted nothing. Calling one of them
 * directly skips the zeroing and adds to whatever the array held.
 */
#include "Vardo/plVardoMemCheckHandler.h"

#include "System/plSystemTools.h"
#include "System/plXMLSafe.h"
#include "Vardo/plBoundsCheckerParser.h"

#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"

#include <cstring>
#include <sstream>

namespace {

// ORDER DEFECTS: the codes the Purify lines are matched against.
const char* const Codes[] = { "ABR", "ABW", "ABWL", "COR", "EXU", "FFM",
                              "FIM", "FMM", "FMR",  "FMW", "FUM", "IPR",
                              "IPW", "MAF", "MLK",  "MPK", "NPR", "ODS",
                              "PAR", "PLK", "UMC",  "UMR" };

// Compared with whole lines, so a line with anything before or after this text does not start the
// report.
const char* const BoundsCheckerMarker =
  "******######*****Begin BOUNDS CHECKER XML******######******";

// The valgrind message patterns, tried in order, with the defect each
// counts.
const struct
{
  // The first match decides. "==7== 1,024 (24 direct, 1,000 indirect) bytes in 3 blocks are
  // definitely lost in loss record 7 of 9" misses the plain MLK pattern, which wants a digit right
  // before "bytes in", and is taken by the one with the direct and indirect figures.
  const char* Pattern;
  // Indexes both results and Codes, so NO_DEFECT must not stand here: neither has an entry for it.
  int Defect;
} ValgrindPatterns[] = {
  { "== .*Invalid free\\(\\) / delete / delete\\[\\]",
    plVardoMemCheckHandler::FIM },
  { "== .*Mismatched free\\(\\) / delete / delete \\[\\]",
    plVardoMemCheckHandler::FMM },
  { "== .*[0-9][0-9]* bytes in [0-9][0-9]* blocks are definitely lost"
    " in loss record [0-9][0-9]* of [0-9]",
    plVardoMemCheckHandler::MLK },
  { "== .*[0-9][0-9]* \\([0-9]*,?[0-9]* direct, [0-9]*,?[0-9]* indirect\\)"
    " bytes in [0-9][0-9]* blocks are definitely lost"
    " in loss record [0-9][0-9]* of [0-9]",
    plVardoMemCheckHandler::MLK },
  { "== .*Syscall param .* contains unaddressable byte\\(s\\)",
    plVardoMemCheckHandler::PAR },
  { "== .*[0-9][0-9]* bytes in [0-9][0-9]* blocks are possibly lost in"
    " loss record [0-9][0-9]* of [0-9]",
    plVardoMemCheckHandler::MPK },
  { "== .*[0-9][0-9]* bytes in [0-9][0-9]* blocks are still reachable"
    " in loss record [0-9][0-9]* of [0-9]",
    plVardoMemCheckHandler::MPK },
  { "== .*Conditional jump or move depends on uninitialised value\\(s\\)",
    plVardoMemCheckHandler::UMC },
  { "== .*Use of uninitialised value of size [0-9][0-9]*",
    plVardoMemCheckHandler::UMR },
  { "== .*Invalid read of size [0-9][0-9]*", plVardoMemCheckHandler::UMR },
  { "== .*Jump to the invalid address ", plVardoMemCheckHandler::UMR },
  { "== .*Syscall param .* contains uninitialised or unaddressable"
    " byte\\(s\\)",
    plVardoMemCheckHandler::UMR },
  { "== .*Syscall param .* uninitialised", plVardoMemCheckHandler::UMR },
  { "== .*Invalid write of size [0-9]", plVardoMemCheckHandler::IPW },
  { "== .*pthread_mutex_unlock: mutex is locked by a different thread",
    plVardoMemCheckHandler::ABR }
};

} // namespace

bool plVardoMemCheckHandler::ProcessMemCheckOutput(const std::string& str,
                                                   std::string& log,
                                                   int* results)
{
  // The parsers only increment, so the counts start from zero here; results needs room for
  // NO_MEMORY_FAULT entries.
  for (int t = 0; t < NO_MEMORY_FAULT; ++t) {
    results[t] = 0;
  }
  switch (this->CheckerKind) {
    case VALGRIND:
      return this->ProcessMemCheckValgrindOutput(str, log, results);
    case PURIFY:
      return this->ProcessMemCheckPurifyOutput(str, log, results);
    case BOUNDS_CHECKER:
      return this->ProcessMemCheckBoundsCheckerOutput(str, log, results);
    default:
      // Without a known checker the text is passed on whole, with a note at its end, and counts as
      // free of defects.
      log = str + "\nMemory checking style used was: None that I know";
      return true;
  }
}

bool plVardoMemCheckHandler::ProcessMemCheckPurifyOutput(
  const std::string& str, std::string& log, int* results)
{
  std::vector<std::string> lines;
  plSystemTools::Split(str.c_str(), lines);
  std::ostringstream ostr;
  log.clear();
  plsys::RegularExpression pfW("^\\[[WEI]\\] ([A-Z][A-Z][A-Z][A-Z]*): ");
  int defects = 0;
  for (const std::string& line : lines) {
    int failure = NO_DEFECT;
    if (pfW.find(line)) {
      std::string code = pfW.match_text(1);
      for (int cc = 0; cc < NO_MEMORY_FAULT; ++cc) {
        if (code == Codes[cc]) {
          failure = cc;
          break;
        }
      }
      // An unlisted code is reported and noted in the log but not counted, so by itself it does
      // not make the result false.
      if (failure == NO_DEFECT) {
        plVardoLog(this->Driver, ERROR_MESSAGE,
                   "Unknown Purify memory fault: " << code << std::endl);
        ostr << "*** Unknown Purify memory fault: " << code << std::endl;
      }
    }
    if (failure != NO_DEFECT) {
      ostr << "<b>" << Codes[failure] << "</b> ";
      results[failure]++;
      defects++;
    }
    ostr << plXMLSafe(line) << std::endl;
  }
  log = ostr.str();
  return defects == 0;
}

// Works in two passes: valgrind's own lines are judged and written first, the program's lines
// follow. The size limit is tested in the second pass only, so long program output cannot push a
// finding out of the log; in return, the two kinds no longer appear interleaved as printed.
bool plVardoMemCheckHandler::ProcessMemCheckValgrindOutput(
  const std::string& str, std::string& log, int* results)
{
  std::vector<std::string> lines;
  plSystemTools::Split(str.c_str(), lines);
  bool unlimited = str.find("VARDO_FULL_OUTPUT") != std::string::npos ||
    this->FailedOutputLimit == 0;
  plsys::RegularExpression valgrindLine("^==[0-9][0-9]*==");
  std::vector<plsys::RegularExpression> patterns;
  // Compiled once per call, in table order, so that k names the same entry in patterns and in
  // ValgrindPatterns.
  for (const auto& p : ValgrindPatterns) {
    patterns.emplace_back(p.Pattern);
  }
  std::ostringstream ostr;
  int defects = 0;
  size_t kept = 0;
  std::vector<size_t> other;
  double start = plsys::SystemTools::GetTime();
  plVardoLog(this->Driver, DEBUG, "Start test: " << lines.size() << std::endl);
  for (size_t cc = 0; cc < lines.size(); ++cc) {
    const std::string& line = lines[cc];
    plVardoLog(this->Driver, DEBUG, "test line " << line << std::endl);
    if (!valgrindLine.find(line)) {
      other.push_back(cc);
      continue;
    }
    plVardoLog(this->Driver, DEBUG, "valgrind  line " << line << std::endl);
    for (size_t k = 0; k < patterns.size(); ++k) {
      if (patterns[k].find(line)) {
        int failure = ValgrindPatterns[k].Defect;
        ostr << "<b>" << Codes[failure] << "</b> ";
        results[failure]++;
        defects++;
        break;
      }
    }
    // Valgrind lines use up the limit too, measured before escaping and without line ends.
    kept += line.size();
    ostr << plXMLSafe(line) << std::endl;
  }
  for (size_t idx : other) {
    const std::string& line = lines[idx];
    kept += line.size();
    plVardoLog(this->Driver, DEBUG, "before xml safe " << line << std::endl);
    plVardoLog(this->Driver, DEBUG,
               "after  xml safe " << plXMLSafe(line) << std::endl);
    ostr << plXMLSafe(line) << std::endl;
    // Tested after the write, so one program line gets through even when the limit is already
    // spent. With a limit of 1000 and 1200 bytes of valgrind lines, the first program line is
    // written, the notice follows and the rest is dropped.
    if (!unlimited && kept > static_cast<size_t>(this->FailedOutputLimit)) {
      ostr << "....\n"
           << "Test Output for this test has been truncated see testing"
              " machine logs for full output,\n"
           << "or put VARDO_FULL_OUTPUT in the output of this test program.\n";
      break;
    }
  }
  plVardoLog(this->Driver, DEBUG,
             "End test (elapsed: " << plsys::SystemTools::GetTime() - start
                                   << std::endl);
  log = ostr.str();
  return defects == 0;
}

bool plVardoMemCheckHandler::ProcessMemCheckBoundsCheckerOutput(
  const std::string& str, std::string& log, int* results)
{
  log.clear();
  double start = plsys::SystemTools::GetTime();
  std::vector<std::string> lines;
  plSystemTools::Split(str.c_str(), lines);
  plVardoLog(this->Driver, DEBUG, "Start test: " << lines.size() << std::endl);
  size_t cc = 0;
  // Output ahead of the marker is skipped. Without a marker cc ends at lines.size() and the parser
  // is fed nothing.
  while (cc < lines.size() && lines[cc] != BoundsCheckerMarker) {
    ++cc;
  }
  plBoundsCheckerParser parser(this->Driver);
  parser.InitializeParser();
  if (cc < lines.size()) {
    for (++cc; cc < lines.size(); ++cc) {
      const std::string& line = lines[cc];
      if (line.find("TargetArgs=") != std::string::npos) {
        continue;
      }
      if (!parser.ParseChunk(line.c_str(),
                             static_cast<unsigned>(line.size()))) {
        // A rejected line is reported but does not end the loop; what the parser collected still
        // counts below.
        plVardoLog(this->Driver, ERROR_MESSAGE,
                   "Error in ParseChunk: " << line << std::endl);
      }
    }
  }
  int defects = 0;
  for (int defect : parser.Defects) {
    // Each entry is used directly as an index, so the parser may store only values from ABR to UMR
    // in Defects.
    results[defect]++;
    defects++;
  }
  plVardoLog(this->Driver, DEBUG,
             "End test (elapsed: " << plsys::SystemTools::GetTime() - start
                                   << std::endl);
  // The log is filled only when something was counted and otherwise stays empty, unlike with the
  // other two parsers, which return the text in either case.
  if (defects) {
    log = parser.Report;
    return false;
  }
  return true;
}
