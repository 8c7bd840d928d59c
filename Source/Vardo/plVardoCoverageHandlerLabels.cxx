/*
 * Ties labels to target directories and source files, and uses them to decide what is covered and
 * reported. Labels are held as integer ids: GetLabelId hands them out, the loaded sets and the
 * filter store them, and WriteXMLLabels turns them back into names. Source files are keyed by
 * their short path throughout. FindUncoveredFiles compares the globbed sources with the collected
 * counts, so it must run after the collectors.
 */
#include "Vardo/plVardoCoverageHandler.h"

#include "System/plXMLSafe.h"
#include "Vardo/plVardoCoverageHandlerContainer.h"

#include "ostra/FileStream.h"
#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <fstream>
#include <iterator>

// Without the list file the loop does not run, no target directory is known, and the gcov search
// finds nothing.
void plVardoCoverageHandler::LoadLabels()
{
  std::string fileList =
    this->Driver->GetBinaryDir() + "/PlimoFiles/TargetDirectories.txt";
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             " target directory list [" << fileList << "]\n");
  plsys::ifstream finList(fileList.c_str());
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(finList, line)) {
    this->LoadLabels(line.c_str());
  }
}

// Reads indented lines as labels and others as source paths. Labels before the first source belong
// to the target and are given to each source. With the lines " core", "/src/a.cxx", " slow", the
// file gets core and slow, the target labels are core alone, and the directory's set holds both.
void plVardoCoverageHandler::LoadLabels(const char* dir)
{
  // Creates the entry even when there is no Labels.txt, so an unlabelled directory is still
  // searched while no filter is set.
  LabelSet& dirLabels = this->TargetDirectoryLabels[dir];
  std::string fname = std::string(dir) + "/Labels.txt";
  plsys::ifstream fin(fname.c_str());
  if (!fin) {
    return;
  }
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             " loading labels from [" << fname << "]\n");
  bool inTarget = true;
  std::string source;
  std::string line;
  std::vector<int> targetLabels;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    if (line[0] == ' ') {
      int id = this->GetLabelId(line.substr(1));
      dirLabels.insert(id);
      if (inTarget) {
        targetLabels.push_back(id);
      } else {
        this->SourceFileLabels[source].insert(id);
      }
    } else {
      inTarget = false;
      source = this->Driver->GetShortPathToFile(line.c_str());
      LabelSet& sourceLabels = this->SourceFileLabels[source];
      sourceLabels.insert(targetLabels.begin(), targetLabels.end());
    }
  }
}

int plVardoCoverageHandler::GetLabelId(const std::string& label)
{
  auto it = this->LabelIds.find(label);
  if (it != this->LabelIds.end()) {
    return it->second;
  }
  // Ids count up from 0 and are positions in LabelNames, so both containers must grow together and
  // no name may be removed.
  int id = static_cast<int>(this->LabelNames.size());
  this->LabelNames.push_back(label);
  this->LabelIds[label] = id;
  return id;
}

void plVardoCoverageHandler::SetLabelFilter(
  const std::set<std::string>& labels)
{
  this->LabelFilter.clear();
  for (const std::string& l : labels) {
    this->LabelFilter.insert(this->GetLabelId(l));
  }
}

bool plVardoCoverageHandler::IntersectsFilter(const LabelSet& labels)
{
  if (this->LabelFilter.empty()) {
    return true;
  }
  std::vector<int> ids;
  // Needs both ranges sorted by id.
  std::set_intersection(labels.begin(), labels.end(),
                        this->LabelFilter.begin(), this->LabelFilter.end(),
                        std::back_inserter(ids));
  return !ids.empty();
}

bool plVardoCoverageHandler::IsFilteredOut(const std::string& source)
{
  if (this->LabelFilter.empty()) {
    return false;
  }
  std::string shortSrc = this->Driver->GetShortPathToFile(source.c_str());
  auto it = this->SourceFileLabels.find(shortSrc);
  if (it != this->SourceFileLabels.end()) {
    return !this->IntersectsFilter(it->second);
  }
  // With a filter set, a source that no label file mentions is left out.
  return true;
}

void plVardoCoverageHandler::WriteXMLLabels(std::ostream& os,
                                            const std::string& source)
{
  auto it = this->SourceFileLabels.find(source);
  if (it == this->SourceFileLabels.end() || it->second.empty()) {
    return;
  }
  os << "\t\t<Labels>\n";
  for (int id : it->second) {
    os << "\t\t\t<Label>" << plXMLSafe(this->LabelNames[id]) << "</Label>\n";
  }
  os << "\t\t</Labels>\n";
}

std::set<std::string> plVardoCoverageHandler::FindUncoveredFiles(
  plVardoCoverageHandlerContainer* cont)
{
  std::set<std::string> extraMatches;
  for (const std::string& g : this->CoverageGlobs) {
    plsys::Glob gl;
    gl.SetRecursive(true);
    gl.SetFollowSymlinks(false);
    gl.FindFiles(cont->SourceDirectory + "/" + g);
    for (const std::string& f : gl.GetFiles()) {
      if (this->ShouldIDoCoverage(f.c_str(), cont->SourceDirectory.c_str(),
                                  cont->BuildDirectory.c_str())) {
        extraMatches.insert(this->Driver->GetShortPathToFile(f.c_str()));
      }
    }
  }
  if (!extraMatches.empty()) {
    for (auto const& entry : cont->FileLineCounts) {
      // Removes files that already have counts; full paths are shortened first to match the set.
      extraMatches.erase(
        this->Driver->GetShortPathToFile(entry.first.c_str()));
    }
  }
  return extraMatches;
}
