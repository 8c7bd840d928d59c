#ifndef plParsePHPCoverage_h
#define plParsePHPCoverage_h

#include <iosfwd>
#include <string>

class plVardo;
class plVardoCoverageHandlerContainer;
class plVardoCoverageMalformedLines;

// Reads the xdebug coverage files of a directory, in PHP's serialize
// format, into the coverage container.
class plParsePHPCoverage
{
public:
  plParsePHPCoverage(plVardoCoverageHandlerContainer& cont, plVardo* vardo);
  // False at the first file that cannot be read whole.
  bool ReadPHPCoverageDirectory(const char* dir);

private:
  bool ReadPHPData(const char* file);
  bool ReadArraySize(std::istream& in, int& size);
  // One file entry; malformed line items are skipped with a warning.
  bool ReadFileInformation(std::istream& in,
                           plVardoCoverageMalformedLines& malformed,
                           const char* dataFile);
  // A number up to ":" or ";"; false when the text is not a whole number.
  bool ReadInt(std::istream& in, int& v);
  bool ReadCoverageArray(std::istream& in, std::string const& fileName,
                         plVardoCoverageMalformedLines& malformed,
                         const char* dataFile);
  bool ReadUntil(std::istream& in, char until);

  plVardoCoverageHandlerContainer& Coverage;
  plVardo* Driver; // not owned
};

#endif
