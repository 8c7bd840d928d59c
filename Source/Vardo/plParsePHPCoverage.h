#ifndef plParsePHPCoverage_h
#define plParsePHPCoverage_h

#include <iosfwd>
#include <string>

class plVardo;
class plVardoCoverageHandlerContainer;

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
  bool ReadFileInformation(std::istream& in);
  bool ReadInt(std::istream& in, int& v);
  bool ReadCoverageArray(std::istream& in, std::string const& fileName);
  bool ReadUntil(std::istream& in, char until);

  plVardoCoverageHandlerContainer& Coverage;
  plVardo* Driver; // not owned
};

#endif
