/*
 * Gathers facts about the processor, memory and operating system and hands them out through plain
 * getters. Each Run...Check call fills fields of one shared implementation object, and the getters
 * only read them, so before a check they return the defaults. Where the kstat header exists,
 * processor and memory facts come from running that program and reading the last word it prints.
 * Elsewhere they come from /proc, with the C library as a fallback, while the operating system
 * facts come from uname on both.
 */
#include "SystemInformation.h"

#include "Process.h"
#include "ProcessorInfo.h"
#include "FileStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

// Solaris and its kin describe the machine through the statistics program;
// elsewhere the facts come from /proc and the C library.
#if __has_include(<kstat.h>)
#define PLSYS_HAVE_KSTAT 1
#elif __has_include(<sys/sysinfo.h>)
#include <sys/sysinfo.h>
#define PLSYS_HAVE_SYSINFO 1
#endif

namespace plsys {

namespace {

// ORDER MANUFACTURERS: the index is the manufacturer number; the last row
// stands for every other vendor code.
struct ManufacturerRow
{
  const char* Code1;
  // A second spelling of the vendor code, or null when there is just one.
  const char* Code2;
  const char* Name;
};
const ManufacturerRow Manufacturers[] = {
  { "AuthenticAMD", "AMD ISBETTER", "Advanced Micro Devices" },
  { "GenuineIntel", nullptr, "Intel Corporation" },
  { "Geode By NSC", nullptr, "National Semiconductor" },
  { "UMC UMC UMC ", nullptr, "United Microelectronics Corp." },
  { "CyrixInstead", nullptr, "Cyrix Corp., VIA Inc." },
  { "NexGenDriven", nullptr, "NexGen Inc., Advanced Micro Devices" },
  { "CentaurHauls", nullptr, "IDT\\Centaur, Via Inc." },
  { "RiseRiseRise", nullptr, "Rise" },
  { "GenuineTMx86", "TransmetaCPU", "Transmeta" },
  { "Sun", nullptr, "Sun Microelectronics" },
  { "IBM", nullptr, "IBM" },
  { "Motorola", nullptr, "Motorola" },
  { nullptr, nullptr, "Unknown Manufacturer" }
};
// Must equal the index of the last row. FindManufacturer stops before it and so never compares
// against that row's null code; a new row has to go above the last one and raise this number.
const int UnknownManufacturer = 12;

// The feature bits that name one processor feature each, and the three
// cache bits.  Bit 0x100 and the bits from 0x800000 up test nothing.
const long FeatureBits = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 |
  0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x40000 | 0x80000 |
  0x100000 | 0x200000 | 0x400000;
// The cache bits stay out of FeatureBits because they are tested against the cache sizes, not
// against Features.
const long L1CacheBit = 0x8000;
const long L2CacheBit = 0x10000;
const long L3CacheBit = 0x20000;

// Splits at blanks outside double-quote pairs and drops the quotes.
std::vector<std::string> SplitRequest(const std::string& request)
{
  // Starts with one empty word so that back() is valid from the first character. Each unquoted
  // blank opens a new word, so two in a row leave an empty one between them.
  std::vector<std::string> words(1);
  bool quoted = false;
  for (char c : request) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  return words;
}

// Everything the child writes on either stream, in arrival order.  Waits
// share a budget of 255 seconds, then go on without a limit.
std::string CollectOutput(plsysProcess* cp)
{
  std::string output;
  double budget = 255;
  double* timeout = &budget;
  char* data;
  int length;
  int pipe;
  while ((pipe = plsysProcess_WaitForData(cp, &data, &length, timeout)) !=
         plsysProcess_Pipe_None) {
    if (pipe == plsysProcess_Pipe_Timeout) {
      // A null timeout lifts the limit, so a slow child is still read to its end.
      timeout = nullptr;
    } else {
      // The explicit length keeps zero bytes in the output.
      output.append(data, static_cast<size_t>(length));
    }
  }
  return output;
}

// Prints problems on standard error only; the caller still gets whatever output was collected. An
// exit value of 0 prints nothing.
void ReportEnding(plsysProcess* cp, const std::string& program)
{
  switch (plsysProcess_GetState(cp)) {
    case plsysProcess_State_Error:
      std::cerr << "Error: Could not run " << program << ":\n"
                << plsysProcess_GetErrorString(cp) << "\n";
      break;
    case plsysProcess_State_Exception:
      std::cerr << "Error: " << program << " terminated with an exception: "
                << plsysProcess_GetExceptionString(cp) << "\n";
      break;
    case plsysProcess_State_Exited:
      if (int value = plsysProcess_GetExitValue(cp)) {
        std::cerr << "Error " << program << " returned :" << value << "\n";
      }
      break;
    case plsysProcess_State_Disowned:
      break;
    default:
      std::cerr << "Unexpected ending state after running " << program
                << std::endl;
      break;
  }
}

// args must not be empty, as its first entry names the program in messages. The pointers in argv
// point into args and need the closing null. Output is drained before the wait for exit, and the
// state is read before the process object is deleted.
std::string RunProcess(const std::vector<std::string>& args)
{
  std::vector<const char*> argv;
  for (const std::string& a : args) {
    argv.push_back(a.c_str());
  }
  argv.push_back(nullptr);
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, argv.data());
  plsysProcess_Execute(cp);
  std::string output = CollectOutput(cp);
  plsysProcess_WaitForExit(cp, nullptr);
  ReportEnding(cp, args[0]);
  plsysProcess_Delete(cp);
  return output;
}

// The last word of the output: line ends skipped, a blank or tab ends it.
std::string LastValue(const std::string& output)
{
  // Reads backwards and puts each character in front: "ncpus\t16\n" gives "16". Empty output, or
  // output ending in a blank, gives an empty string, which the numeric conversions turn into 0.
  std::string value;
  for (size_t i = output.size(); i > 0; --i) {
    char c = output[i - 1];
    if (c == ' ' || c == '\t') {
      break;
    }
    if (c != '\n' && c != '\r') {
      value.insert(value.begin(), c);
    }
  }
  return value;
}

// The processors this process may run on, by number; empty when unknown.
std::vector<long> UsableProcessors()
{
  // Filled in ascending order, which the binary search in QueryProcessors relies on.
  std::vector<long> usable;
#ifdef CPU_ISSET
  cpu_set_t set;
  // Process number 0 means the caller. The call fails when the set is smaller than the kernel's
  // mask; the list then stays empty and the caller falls back to other counts.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    for (int i = 0; i < CPU_SETSIZE; ++i) {
      if (CPU_ISSET(i, &set)) {
        usable.push_back(i);
      }
    }
  }
#endif
  return usable;
}

// The values of /proc/meminfo in KiB by key; empty when it cannot be read.
std::map<std::string, unsigned long long> MemoryKiB()
{
  std::map<std::string, unsigned long long> values;
  plsys::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      // strtoull skips the padding after the colon and stops at the unit, so "MemTotal:  2048 kB"
      // is stored as 2048. A line without a colon is ignored.
      values[line.substr(0, colon)] =
        strtoull(line.c_str() + colon + 1, nullptr, 10);
    }
  }
  return values;
}

// Rounds down: 2047 KiB gives 1.
unsigned int MiB(unsigned long long kib)
{
  return static_cast<unsigned int>(kib / 1024);
}

} // namespace

// Holds the facts and the queries that fill them. The queries are independent of each other, and
// repeating one overwrites its earlier results.
class SystemInformationImplementation
{
public:
  // Always a valid index into Manufacturers, even before any check has run.
  int Manufacturer = UnknownManufacturer;

  long Features = 0; // feature bits present; none are detected
  int L1CacheSize = 0;
  int L2CacheSize = 0;
  int L3CacheSize = 0;
  int CacheSize = 0; // KiB, the size the processor listing gives
  unsigned int LogicalPerPhysical = 0;
  int APIC = 0;

  int Type = 0;
  int Family = 0;
  int Model = 0;
  int Revision = 0;
  std::string ProcessorName;
  std::string Vendor;
  std::string SerialNumber;

  float CPUSpeedInMHz = 0;
  unsigned int NumberOfLogicalCPU = 0;
  unsigned int NumberOfPhysicalCPU = 0;

  // The memory figures are in MiB. With /proc or sysinfo the virtual ones are the size and free
  // part of the swap space.
  unsigned int TotalVirtualMemory = 0;
  unsigned int AvailableVirtualMemory = 0;
  unsigned int TotalPhysicalMemory = 0;
  unsigned int AvailablePhysicalMemory = 0;

  std::string OSName;
  std::string Hostname;
  std::string OSRelease;
  std::string OSVersion;
  std::string OSPlatform;

  // With the statistics program both the processor and the memory check
  // gather everything.
  void QueryAll();
  void QueryProcessors();
  void QueryMemory();
  void QueryOS();

private:
  void QueryStatistics();
  void SetCPUCount(unsigned int count);
  void SetCPUCount(unsigned int logical, unsigned int physical);
  void FindManufacturer();
  static std::string Statistic(const std::string& request);
};

// Starts one kstat process per call and waits for it, so each statistic has the cost of a program
// run.
std::string SystemInformationImplementation::Statistic(
  const std::string& request)
{
  std::vector<std::string> args = { "kstat", "-p" };
  for (const std::string& w : SplitRequest(request)) {
    args.push_back(w);
  }
  return LastValue(RunProcess(args));
}

void SystemInformationImplementation::SetCPUCount(unsigned int count)
{
  this->SetCPUCount(count, count);
}

// Integer division: 8 logical on 4 physical gives 2, and 6 on 4 gives 1. With no physical
// processors the ratio keeps its earlier value instead of dividing by zero.
void SystemInformationImplementation::SetCPUCount(unsigned int logical,
                                                  unsigned int physical)
{
  this->NumberOfLogicalCPU = logical;
  this->NumberOfPhysicalCPU = physical;
  if (physical != 0) {
    this->LogicalPerPhysical = logical / physical;
  }
}

void SystemInformationImplementation::FindManufacturer()
{
  // Reset first, so a vendor found by an earlier check does not linger. The comparison is exact,
  // blanks and case included; an empty vendor matches no row.
  this->Manufacturer = UnknownManufacturer;
  for (int i = 0; i < UnknownManufacturer; ++i) {
    const ManufacturerRow& row = Manufacturers[i];
    if (this->Vendor == row.Code1 ||
        (row.Code2 && this->Vendor == row.Code2)) {
      this->Manufacturer = i;
      return;
    }
  }
}

void SystemInformationImplementation::QueryAll()
{
  // Must run first: it sets the total physical memory, and the lines below clear the three memory
  // figures it does not supply.
  this->QueryStatistics();
  this->AvailableVirtualMemory = 0;
  this->TotalVirtualMemory = 0;
  this->AvailablePhysicalMemory = 0;
}

void SystemInformationImplementation::QueryStatistics()
{
  this->SetCPUCount(static_cast<unsigned int>(
    atoi(Statistic("-n syste_misc -s ncpus").c_str())));
  this->CPUSpeedInMHz =
    static_cast<float>(atoi(Statistic("-s clock_MHz").c_str()));
  this->Family = 0;
  // Has to be set before FindManufacturer, which looks this text up in the table.
  this->Vendor = "Sun";
  this->FindManufacturer();
  this->ProcessorName = Statistic("-s cpu_type");
  this->Model = 0;
  this->L1CacheSize = 0;
  this->L2CacheSize = 0;
  // Pages of 8 KiB, counted in 32 bits as the statistic gives them.
  unsigned int pages = static_cast<unsigned int>(
    strtoul(Statistic("-s physmem").c_str(), nullptr, 0));
  // 262144 pages become 256 groups of 1024, times 8192 is 2097152 KiB, which is 2048 MiB. Shifting
  // before multiplying keeps the product small, at the price of dropping a remainder below 1024
  // pages.
  this->TotalPhysicalMemory = ((pages >> 10) * 8192u) >> 10;
}

void SystemInformationImplementation::QueryProcessors()
{
  ProcessorInfo info;
  plsys::ifstream in("/proc/cpuinfo");
  // When the listing cannot be opened or read, the fields below are still copied from info, and
  // listed keeps its processors from being used to count cores.
  bool listed = in && info.Read(in);
  this->Vendor = info.Vendor;
  this->FindManufacturer();
  this->Family = info.Family;
  this->Model = info.Model;
  this->Revision = info.Stepping;
  this->ProcessorName = info.Name;
  this->CacheSize = info.CacheKiB;
  this->CPUSpeedInMHz = info.MHz;

  // Counted among the processors this process may use, as nproc does.
  std::vector<long> usable = UsableProcessors();
  // sysconf gives -1 on failure, hence the test for a positive value before the cast. It is used
  // when the affinity set is unknown, and the length of the listing is the last resort.
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  unsigned int logical = static_cast<unsigned int>(usable.size());
  if (logical == 0) {
    logical = online > 0 ? static_cast<unsigned int>(online)
                         : static_cast<unsigned int>(info.Processors.size());
  }
  if (!usable.empty()) {
    // Drops the listed processors this process may not use. With processors 0 and 2 usable out of
    // 0 to 3, two entries remain, which matches a logical count of 2, so their cores can be
    // counted.
    auto unused = [&usable](const ProcessorInfo::Processor& p) {
      return !std::binary_search(usable.begin(), usable.end(), p.Number);
    };
    info.Processors.erase(std::remove_if(info.Processors.begin(),
                                         info.Processors.end(), unused),
                          info.Processors.end());
  }
  // A listing that does not match the usable set tells nothing of cores.
  bool matches = listed && info.Processors.size() == logical;
  // Without a matching listing each logical processor counts as one physical processor.
  this->SetCPUCount(logical, matches ? info.CountCores() : logical);
}

void SystemInformationImplementation::QueryMemory()
{
  std::map<std::string, unsigned long long> kib = MemoryKiB();
  if (kib.count("MemTotal")) {
    this->TotalPhysicalMemory = MiB(kib["MemTotal"]);
    // Kernels that do not report MemAvailable get an estimate from free, buffer and cache memory.
    // Indexing the map with an absent key yields 0, so a missing line just adds nothing.
    this->AvailablePhysicalMemory = MiB(kib.count("MemAvailable")
                                          ? kib["MemAvailable"]
                                          : kib["MemFree"] + kib["Buffers"] +
                                            kib["Cached"]);
    this->TotalVirtualMemory = MiB(kib["SwapTotal"]);
    this->AvailableVirtualMemory = MiB(kib["SwapFree"]);
    return;
  }
#ifdef PLSYS_HAVE_SYSINFO
  struct sysinfo si;
  if (sysinfo(&si) == 0) {
    // The counts are in units of mem_unit bytes, with 0 taken as 1. The wide type makes the
    // products 64-bit before they are reduced to KiB. If this call fails too, the memory fields
    // keep their earlier values.
    unsigned long long unit = si.mem_unit ? si.mem_unit : 1;
    this->TotalPhysicalMemory = MiB(si.totalram * unit / 1024);
    this->AvailablePhysicalMemory =
      MiB((si.freeram + si.bufferram) * unit / 1024);
    this->TotalVirtualMemory = MiB(si.totalswap * unit / 1024);
    this->AvailableVirtualMemory = MiB(si.freeswap * unit / 1024);
  }
#endif
}

void SystemInformationImplementation::QueryOS()
{
  struct utsname u;
  // On failure the earlier strings stay in place.
  if (uname(&u) < 0) {
    return;
  }
  this->OSName = u.sysname;
  this->Hostname = u.nodename;
  this->OSRelease = u.release;
  this->OSVersion = u.version;
  this->OSPlatform = u.machine;
}

// The probe ------------------------------------------------------------------

SystemInformation::SystemInformation()
  : Implementation(new SystemInformationImplementation)
{
}

// Defined where the implementation class is complete, which deleting it through a smart pointer
// requires.
SystemInformation::~SystemInformation() = default;

// The pointer refers to the stored string: it can go stale at the next processor check and dies
// with this object. The other getters that return c_str() behave alike for their own check.
const char* SystemInformation::GetVendorString()
{
  return this->Implementation->Vendor.c_str();
}

// Points into the static table, so unlike the vendor string it outlives this object.
const char* SystemInformation::GetVendorID()
{
  return Manufacturers[this->Implementation->Manufacturer].Name;
}

std::string SystemInformation::GetTypeID()
{
  return std::to_string(this->Implementation->Type);
}

std::string SystemInformation::GetFamilyID()
{
  return std::to_string(this->Implementation->Family);
}

std::string SystemInformation::GetModelID()
{
  return std::to_string(this->Implementation->Model);
}

std::string SystemInformation::GetSteppingCode()
{
  return std::to_string(this->Implementation->Revision);
}

const char* SystemInformation::GetExtendedProcessorName()
{
  return this->Implementation->ProcessorName.c_str();
}

const char* SystemInformation::GetProcessorSerialNumber()
{
  return this->Implementation->SerialNumber.c_str();
}

int SystemInformation::GetProcessorCacheSize()
{
  return this->Implementation->CacheSize;
}

// level is one of the three cache bits of the feature mask, not a number from 1 to 3: 0x8000
// selects the first level, while 1 gives -1.
int SystemInformation::GetProcessorCacheXSize(long level)
{
  switch (level) {
    case L1CacheBit:
      return this->Implementation->L1CacheSize;
    case L2CacheBit:
      return this->Implementation->L2CacheSize;
    case L3CacheBit:
      return this->Implementation->L3CacheSize;
    default:
      return -1;
  }
}

unsigned int SystemInformation::GetLogicalProcessorsPerPhysical()
{
  return this->Implementation->LogicalPerPhysical;
}

float SystemInformation::GetProcessorClockFrequency()
{
  return this->Implementation->CPUSpeedInMHz;
}

int SystemInformation::GetProcessorAPICID()
{
  return this->Implementation->APIC;
}

// True when at least one requested bit holds, not only when all do. A cache bit holds unless its
// size is -1, so a size of 0 counts as present. Bits outside the known ones are ignored.
bool SystemInformation::DoesCPUSupportFeature(long features)
{
  const SystemInformationImplementation& impl = *this->Implementation;
  return (features & FeatureBits & impl.Features) != 0 ||
    ((features & L1CacheBit) && impl.L1CacheSize != -1) ||
    ((features & L2CacheBit) && impl.L2CacheSize != -1) ||
    ((features & L3CacheBit) && impl.L3CacheSize != -1);
}

bool SystemInformation::DoesCPUSupportCPUID()
{
  return false;
}

bool SystemInformation::Is64Bits()
{
  // Tells the pointer width of this build, not of the machine: a 32-bit program on a 64-bit system
  // gets false.
  return sizeof(void*) == 8;
}

const char* SystemInformation::GetOSName()
{
  return this->Implementation->OSName.c_str();
}

const char* SystemInformation::GetHostname()
{
  return this->Implementation->Hostname.c_str();
}

const char* SystemInformation::GetOSRelease()
{
  return this->Implementation->OSRelease.c_str();
}

const char* SystemInformation::GetOSVersion()
{
  return this->Implementation->OSVersion.c_str();
}

const char* SystemInformation::GetOSPlatform()
{
  return this->Implementation->OSPlatform.c_str();
}

unsigned int SystemInformation::GetNumberOfLogicalCPU()
{
  return this->Implementation->NumberOfLogicalCPU;
}

unsigned int SystemInformation::GetNumberOfPhysicalCPU()
{
  return this->Implementation->NumberOfPhysicalCPU;
}

unsigned int SystemInformation::GetTotalVirtualMemory()
{
  return this->Implementation->TotalVirtualMemory;
}

unsigned int SystemInformation::GetAvailableVirtualMemory()
{
  return this->Implementation->AvailableVirtualMemory;
}

unsigned int SystemInformation::GetTotalPhysicalMemory()
{
  return this->Implementation->TotalPhysicalMemory;
}

unsigned int SystemInformation::GetAvailablePhysicalMemory()
{
  return this->Implementation->AvailablePhysicalMemory;
}

// With the statistics program this also replaces the memory figures.
void SystemInformation::RunCPUCheck()
{
#ifdef PLSYS_HAVE_KSTAT
  this->Implementation->QueryAll();
#else
  this->Implementation->QueryProcessors();
#endif
}

void SystemInformation::RunOSCheck()
{
  this->Implementation->QueryOS();
}

// With the statistics program this also replaces the processor facts, and the available physical
// memory and both virtual figures read 0 afterwards.
void SystemInformation::RunMemoryCheck()
{
#ifdef PLSYS_HAVE_KSTAT
  this->Implementation->QueryAll();
#else
  this->Implementation->QueryMemory();
#endif
}

} // namespace plsys
