#include "Language/plVariableWatch.h"

namespace {

// ORDER ACCESS: indexed by plVariableWatch::AccessType.
const char* const kAccessNames[] = {
  "READ_ACCESS",     "UNKNOWN_READ_ACCESS", "UNKNOWN_DEFINED_ACCESS",
  "ALLOWED_UNKNOWN_READ_ACCESS", "MODIFIED_ACCESS", "REMOVED_ACCESS",
  "NO_ACCESS"
};

} // namespace

const char* plVariableWatch::GetAccessAsString(int access_type)
{
  if (access_type < 0 || access_type >= NO_ACCESS) {
    access_type = NO_ACCESS;
  }
  return kAccessNames[access_type];
}

plVariableWatch::plVariableWatch() = default;

plVariableWatch::~plVariableWatch() = default;

void plVariableWatch::AddWatch(const std::string& variable, WatchMethod method,
                               void* client_data)
{
  VectorOfPairs& pairs = this->WatchMap[variable];
  for (Pair& p : pairs) {
    if (p.Method == method) {
      p.ClientData = client_data;
      return;
    }
  }
  pairs.push_back(Pair{ method, client_data });
}

void plVariableWatch::RemoveWatch(const std::string& variable,
                                  WatchMethod method)
{
  auto it = this->WatchMap.find(variable);
  if (it == this->WatchMap.end()) {
    return;
  }
  VectorOfPairs& pairs = it->second;
  for (auto p = pairs.begin(); p != pairs.end(); ++p) {
    if (p->Method == method) {
      pairs.erase(p);
      break;
    }
  }
  if (pairs.empty()) {
    this->WatchMap.erase(it);
  }
}

void plVariableWatch::RemoveWatch(const std::string& variable,
                                  WatchMethod method, void*)
{
  this->RemoveWatch(variable, method);
}

bool plVariableWatch::VariableAccessed(const std::string& variable,
                                       int access_type, const char* newValue,
                                       const plMakefile* mf) const
{
  auto it = this->WatchMap.find(variable);
  if (it == this->WatchMap.end()) {
    return false;
  }
  // A callback may add or remove watches on this very variable, or change
  // the variable and so free the text handed in: deliver to the list as it
  // stood when the access began, with a copy of the value.
  VectorOfPairs pairs = it->second;
  std::string value = newValue ? newValue : "";
  for (Pair const& p : pairs) {
    p.Method(variable, access_type, p.ClientData,
             newValue ? value.c_str() : nullptr, mf);
  }
  return !pairs.empty();
}
