/*
 * Scans a file line by line for include directives and records each accepted header, plus its
 * implementation file, as dependencies. DependWalk drives the scan, IncludedName cuts out the
 * name, and FindImplementation probes the disk for a matching source file.
 */
#include "Commands/plLBDepend.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"
#include "Generators/plDependInformation.h"
#include "System/plSystemTools.h"

#include <fstream>

namespace {

// The name of an include line, between quotes or angle brackets after the
// directive; false when the line has neither.
bool IncludedName(std::string const& line, std::string& name)
{
  // The search starts at 8, just past "#include". For #include "a.h" the quotes are at 9 and 13,
  // so the name is the 3 characters from 10.
  std::string::size_type qstart = line.find('"', 8);
  std::string::size_type qend;
  if (qstart != std::string::npos) {
    qend = line.find('"', qstart + 1);
  } else {
    qstart = line.find('<', 8);
    if (qstart == std::string::npos) {
      return false;
    }
    qend = line.find('>', qstart + 1);
  }
  name = line.substr(qstart + 1, qend - qstart - 1);
  return true;
}

} // namespace

void plLBDepend::DependWalk(plDependInformation* info)
{
  plsys::ifstream fin(info->ResolvedPath.c_str());
  if (!fin) {
    plSystemTools::Error("error can not open ", info->ResolvedPath.c_str());
    return;
  }
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    if (line.compare(0, 8, "#include") != 0) {
      continue;
    }
    std::string includeFile;
    if (!IncludedName(line, includeFile)) {
      plSystemTools::Error("unknown include directive ", line.c_str());
      continue;
    }
    // A header the expression rejects is skipped together with its implementation file.
    if (!this->IncludeFileExpression.find(includeFile.c_str())) {
      continue;
    }
    this->AddDependency(info, includeFile.c_str());
    // A name without a dot, such as <vector>, gets no implementation lookup.
    std::string::size_type dot = includeFile.rfind('.');
    if (dot == std::string::npos) {
      continue;
    }
    std::string impl = this->FindImplementation(includeFile.substr(0, dot));
    if (!impl.empty()) {
      this->AddDependency(info, impl.c_str());
    }
  }
}

std::string plLBDepend::FindImplementation(std::string const& root) const
{
  static const char* const suffixes[] = { ".cxx", ".cpp", ".c", ".txx" };
  // The suffix is the outer loop, so a .cxx file in the last search directory is preferred to a
  // .cpp file in the first.
  for (const char* suffix : suffixes) {
    std::string candidate = root + suffix;
    if (plsys::SystemTools::FileExists(candidate.c_str())) {
      return candidate;
    }
    for (std::string const& dir : this->SearchDirectories) {
      std::string path = dir + "/" + candidate;
      if (plsys::SystemTools::FileExists(path.c_str())) {
        // Returns the name without the directory it was found in, so AddDependency receives the
        // same kind of name as for the header.
        return candidate;
      }
    }
  }
  return std::string();
}
