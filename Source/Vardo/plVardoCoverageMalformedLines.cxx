/*
 * Prints the warnings for skipped coverage lines; both forms of Skip share one counter, which the
 * destructor reads for the closing total.
 */
#include "Vardo/plVardoCoverageMalformedLines.h"

#include "Vardo/plVardo.h"

#include <utility>

plVardoCoverageMalformedLines::plVardoCoverageMalformedLines(
  plVardo* driver, std::string file)
  : Driver(driver)
  , File(std::move(file))
{
}

plVardoCoverageMalformedLines::~plVardoCoverageMalformedLines()
{
  // After 13 skips this reports 3 more; at exactly 10 it prints nothing.
  if (this->Skipped > Limit) {
    plVardoLog(this->Driver, WARNING,
               "Warning: " << this->File << ": " << this->Skipped - Limit
                           << " more malformed coverage lines skipped"
                           << std::endl);
  }
}

void plVardoCoverageMalformedLines::Skip(long line, const std::string& why)
{
  this->Skip(this->File, std::to_string(line), why);
}

void plVardoCoverageMalformedLines::Skip(const std::string& file,
                                         const std::string& line,
                                         const std::string& why)
{
  // Counting before comparing lets the tenth warning through and makes the eleventh the first
  // silent one.
  if (++this->Skipped <= Limit) {
    plVardoLog(this->Driver, WARNING,
               "Warning: " << file << ":" << line
                           << ": malformed coverage line skipped (" << why
                           << ")" << std::endl);
  }
}
