#ifndef plVardoCoverageMalformedLines_h
#define plVardoCoverageMalformedLines_h

#include <string>

class plVardo;

// The warnings about the malformed lines a coverage reader skips in one
// data file: one per line, naming the file and the line, for the first
// Limit lines; the rest are counted and reported in one more warning when
// the reader is done with the file.
class plVardoCoverageMalformedLines
{
public:
  static const long Limit = 10;

  plVardoCoverageMalformedLines(plVardo* driver, std::string file);
  ~plVardoCoverageMalformedLines();
  plVardoCoverageMalformedLines(const plVardoCoverageMalformedLines&) =
    delete;
  plVardoCoverageMalformedLines& operator=(
    const plVardoCoverageMalformedLines&) = delete;

  // A skipped line of the file, numbered from 1; why says what is wrong.
  void Skip(long line, const std::string& why);
  // A skipped entry that the file holds for a line of another file.
  void Skip(const std::string& file, const std::string& line,
            const std::string& why);

private:
  plVardo* Driver; // not owned
  std::string File;
  long Skipped = 0;
};

#endif
