#ifndef plsys_ProcessorInfo_h
#define plsys_ProcessorInfo_h

#include <iosfwd>
#include <string>
#include <vector>

namespace plsys {

// The facts of a processor listing in the form of Linux's /proc/cpuinfo:
// the identity of its first processor and, for every processor, where it
// sits.  A field the listing lacks keeps its default.
class ProcessorInfo
{
public:
  struct Processor
  {
    long Number = -1;
    long Package = -1; // "physical id"; -1 when not listed
    long Core = -1;    // "core id"; -1 when not listed
  };

  // Reads a listing; false when it names no processor.
  bool Read(std::istream& in);

  // Distinct cores among Processors; a processor that lacks its package
  // or its core counts as a core of its own.
  unsigned int CountCores() const;

  std::vector<Processor> Processors; // in listing order
  std::string Vendor;                // "vendor_id"
  std::string Name;                  // "model name"
  int Family = 0;
  int Model = 0;
  int Stepping = 0;
  int CacheKiB = 0;
  float MHz = 0;
};

} // namespace plsys

#endif
