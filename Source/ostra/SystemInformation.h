#ifndef plsys_SystemInformation_h
#define plsys_SystemInformation_h

#include <memory>
#include <string>

namespace plsys {

class SystemInformationImplementation;

// Describes the machine: operating system, host, processor and memory.
// Every value keeps its default until the check that gathers it has run;
// no check fails as a whole.  The texts returned point into the probe and
// live until it changes or goes.
class SystemInformation
{
public:
  SystemInformation();
  ~SystemInformation();
  SystemInformation(const SystemInformation&) = delete;
  SystemInformation& operator=(const SystemInformation&) = delete;

  const char* GetVendorString();
  // The manufacturer's name; "Unknown Manufacturer" for an unknown vendor.
  const char* GetVendorID();
  std::string GetTypeID();
  std::string GetFamilyID();
  std::string GetModelID();
  std::string GetSteppingCode();
  const char* GetExtendedProcessorName();
  const char* GetProcessorSerialNumber();
  // In KiB, as the processor listing gives it; 0 when unknown.
  int GetProcessorCacheSize();
  // 0x8000, 0x10000 and 0x20000 ask for the level 1, 2 and 3 caches; -1
  // for any other level.
  int GetProcessorCacheXSize(long level);
  unsigned int GetLogicalProcessorsPerPhysical();
  float GetProcessorClockFrequency();
  int GetProcessorAPICID();
  // True when any of the requested feature bits is present.
  bool DoesCPUSupportFeature(long features);
  bool DoesCPUSupportCPUID();
  bool Is64Bits();

  const char* GetOSName();
  const char* GetHostname();
  const char* GetOSRelease();
  const char* GetOSVersion();
  const char* GetOSPlatform();

  // The processors this process may run on, and the distinct cores among
  // them; without a listing of the cores each processor is one.
  unsigned int GetNumberOfLogicalCPU();
  unsigned int GetNumberOfPhysicalCPU();

  // In MiB; virtual memory is the swap space.
  unsigned int GetTotalVirtualMemory();
  unsigned int GetAvailableVirtualMemory();
  unsigned int GetTotalPhysicalMemory();
  unsigned int GetAvailablePhysicalMemory();

  // Gather the processor, operating-system and memory data; problems with
  // the statistics program (where that is the source) go to standard
  // error.
  void RunCPUCheck();
  void RunOSCheck();
  void RunMemoryCheck();

private:
  std::unique_ptr<SystemInformationImplementation> Implementation;
};

} // namespace plsys

#endif
