#include "ProcessorInfo.h"

#include <istream>
#include <locale>
#include <set>
#include <sstream>
#include <utility>

namespace plsys {

namespace {

std::string Trim(const std::string& s)
{
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return std::string();
  }
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The leading number of a value, read the same in every locale; the
// fallback when there is none.
template <typename T>
T Number(const std::string& value, T fallback)
{
  std::istringstream in(value);
  in.imbue(std::locale::classic());
  T n;
  return in >> n ? n : fallback;
}

} // namespace

bool ProcessorInfo::Read(std::istream& in)
{
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      continue;
    }
    std::string key = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    if (key == "processor") {
      this->Processors.emplace_back();
      this->Processors.back().Number = Number(value, -1L);
    } else if (key == "physical id" && !this->Processors.empty()) {
      this->Processors.back().Package = Number(value, -1L);
    } else if (key == "core id" && !this->Processors.empty()) {
      this->Processors.back().Core = Number(value, -1L);
    } else if (this->Processors.size() <= 1) {
      // The identity is that of the first processor.
      if (key == "vendor_id") {
        this->Vendor = value;
      } else if (key == "model name") {
        this->Name = value;
      } else if (key == "cpu family") {
        this->Family = Number(value, 0);
      } else if (key == "model") {
        this->Model = Number(value, 0);
      } else if (key == "stepping") {
        this->Stepping = Number(value, 0);
      } else if (key == "cache size") {
        this->CacheKiB = Number(value, 0);
      } else if (key == "cpu MHz") {
        this->MHz = Number(value, 0.0f);
      }
    }
  }
  return !this->Processors.empty();
}

unsigned int ProcessorInfo::CountCores() const
{
  std::set<std::pair<long, long>> cores;
  unsigned int alone = 0;
  for (const Processor& p : this->Processors) {
    if (p.Package < 0 || p.Core < 0) {
      ++alone;
    } else {
      cores.insert({ p.Package, p.Core });
    }
  }
  return alone + static_cast<unsigned int>(cores.size());
}

} // namespace plsys
