/*
 * Keeps what one run hands to the next: a cost file of run counts and mean costs followed by the
 * names of failed tests, and a checkpoint file of test numbers. ReadCostData needs the property
 * records in place and fills SortCost and PreviouslyFailed, from which CreateTestCostList then
 * makes the start order. UpdateCostData merges the records with the old file, so tests outside
 * this run keep their lines. The checkpoint grows by one line per WriteCheckpoint call, is read
 * back by CheckResume and removed by MarkFinished.
 */
#include "Vardo/plVardoMultiProcessHandler.h"

#include "System/plGeneratedFileStream.h"
#include "Vardo/plVardo.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <fstream>

namespace {

// Calls each(name, runs, cost) for the lines of the first section, up to
// "---" or a line of an older layout, leaving the stream after them.
template <typename Each>
void ReadCostLines(std::istream& fin, Each each)
{
  std::string line;
  while (std::getline(fin, line) && line != "---") {
    std::string name;
    int runs;
    float cost;
    if (!plVardoMultiProcessHandler::ParseCostLine(line, name, runs, cost)) {
      // An older layout: nothing after it is read.
      fin.setstate(std::ios::failbit);
      // The set bit also ends the caller's own getline loop at once, so ReadCostData takes no
      // failed names from such a file.
      return;
    }
    each(name, runs, cost);
  }
}

void WriteCostLine(std::ostream& os, const std::string& name, int runs,
                   float cost)
{
  os << name << " " << runs << " " << cost << "\n";
}

} // namespace

bool plVardoMultiProcessHandler::ParseCostLine(const std::string& line,
                                               std::string& name, int& runs,
                                               float& cost)
{
  // Working from the end lets a name hold blanks: "my test 3 1.5" has its last blank at 9 and the
  // one before at 7, giving "my test", 3 and 1.5.
  size_t last = line.find_last_of(' ');
  // A blank at 0 leaves no room for a name, and last - 1 would wrap in the next search.
  if (last == std::string::npos || last == 0) {
    return false;
  }
  size_t middle = line.find_last_of(' ', last - 1);
  if (middle == std::string::npos || middle == 0) {
    return false;
  }
  name = line.substr(0, middle);
  runs = atoi(line.substr(middle + 1, last - middle - 1).c_str());
  cost = static_cast<float>(atof(line.substr(last + 1).c_str()));
  return true;
}

std::string plVardoMultiProcessHandler::CheckpointFile() const
{
  return this->Driver->GetBinaryDir() +
    "/Testing/Temporary/VardoCheckpoint.txt";
}

void plVardoMultiProcessHandler::ReadCostData()
{
  // The ordering key: a random value, else COST, else at -j above 1 the
  // mean of earlier runs.  The mean itself starts at COST.
  bool random = this->Driver->GetScheduleType() == "Random";
  for (auto& entry : this->PropertyRecords) {
    this->SortCost[entry.first] =
      random ? static_cast<float>(rand()) : entry.second->Cost;
  }
  std::string fname = this->Driver->GetCostDataFile();
  if (!plsys::SystemTools::FileExists(fname.c_str(), true)) {
    return;
  }
  plsys::ifstream fin(fname.c_str());
  ReadCostLines(fin, [this](const std::string& name, int runs, float cost) {
    int index = this->SearchByName(name);
    if (index == -1) {
      return;
    }
    plVardoTestHandler::plVardoTestProperties* p =
      this->PropertyRecords[index];
    // A key other than 0 wins over the file: at -j4 a COST of 5 stays 5 though the file says 2,
    // while a COST of 0 takes the 2.
    if (this->SortCost[index] == 0 && this->ParallelLevel > 1) {
      this->SortCost[index] = cost;
    }
    p->RunCount = runs;
    p->Cost = cost;
  });
  std::string line;
  while (std::getline(fin, line)) {
    if (!line.empty()) {
      this->PreviouslyFailed.insert(line);
    }
  }
}

void plVardoMultiProcessHandler::CreateTestCostList()
{
  for (const auto& pending : this->PendingTests) {
    int test = pending.first;
    this->StartOrder.push_back(test);
    // FLT_MAX puts tests that failed last time ahead of the others, also in random order. At level
    // 1 they keep their normal place.
    if (this->ParallelLevel > 1 &&
        this->PreviouslyFailed.count(this->PropertyRecords[test]->Name)) {
      this->SortCost[test] = FLT_MAX;
    }
  }
  // Equal keys keep ascending test number.
  std::stable_sort(this->StartOrder.begin(), this->StartOrder.end(),
                   [this](int a, int b) {
                     // Greater-than gives descending cost: keys 0, 5, 5 for tests 1, 2, 3 start as
                     // 2, 3, 1.
                     return this->SortCost[a] > this->SortCost[b];
                   });
}

int plVardoMultiProcessHandler::SearchByName(const std::string& name)
{
  if (!this->TestsByNameValid) {
    this->TestsByName.clear();
    // Ascending numbers: of equal names the highest stays.
    for (const auto& entry : this->PropertyRecords) {
      this->TestsByName[entry.second->Name] = entry.first;
    }
    this->TestsByNameValid = true;
  }
  auto it = this->TestsByName.find(name);
  return it == this->TestsByName.end() ? -1 : it->second;
}

void plVardoMultiProcessHandler::UpdateCostData()
{
  std::string fname = this->Driver->GetCostDataFile();
  // A file that cannot be written whole leaves the old one in place; the
  // stream names it.
  plGeneratedFileStream fout(fname.c_str());
  // A copy from which each test met in the old file is struck; what remains is new to the file and
  // is written after the old lines.
  PropertiesMap temp = this->PropertyRecords;

  if (plsys::SystemTools::FileExists(fname.c_str(), true)) {
    // Reading the name that fout is writing relies on the stream leaving the old file alone until
    // Close.
    plsys::ifstream fin(fname.c_str());
    ReadCostLines(fin, [&](const std::string& name, int runs, float cost) {
      int index = this->SearchByName(name);
      if (index == -1) {
        // A test unknown to this run keeps its old figures.
        WriteCostLine(fout, name, runs, cost);
        return;
      }
      plVardoTestHandler::plVardoTestProperties* p =
        this->PropertyRecords[index];
      WriteCostLine(fout, name, p->RunCount, p->Cost);
      temp.erase(index);
    });
  }
  for (const auto& entry : temp) {
    WriteCostLine(fout, entry.second->Name, entry.second->RunCount,
                  entry.second->Cost);
  }
  fout << "---\n";
  for (const std::string& name : *this->FailedNames) {
    fout << name << "\n";
  }
  fout.Close();
  this->CostDataFailed = fout.WriteFailed();
}

void plVardoMultiProcessHandler::WriteCheckpoint(int test)
{
  std::string fname = this->CheckpointFile();
  // The stream closes on return, so the numbers recorded so far are in the file if the run is
  // broken off later.
  plsys::ofstream fout(fname.c_str(), std::ios::app);
  fout << test << "\n";
}

void plVardoMultiProcessHandler::MarkFinished()
{
  plsys::SystemTools::RemoveFile(this->CheckpointFile().c_str());
}

void plVardoMultiProcessHandler::CheckResume()
{
  std::string fname = this->CheckpointFile();
  // Without -F a leftover file is dropped, or its numbers would mix with those this run appends.
  if (!this->Driver->GetFailover()) {
    if (plsys::SystemTools::FileExists(fname.c_str(), true)) {
      plsys::SystemTools::RemoveFile(fname.c_str());
    }
    return;
  }
  if (!plsys::SystemTools::FileExists(fname.c_str(), true)) {
    return;
  }
  *this->TestHandler->LogStream
    << "Resuming previously interrupted test set" << std::endl
    << "----------------------------------------------------------"
    << std::endl;
  plsys::ifstream fin(fname.c_str());
  std::string line;
  while (std::getline(fin, line)) {
    // The numbers fit only a run that numbers its tests the same way as the interrupted one.
    this->RemoveTest(atoi(line.c_str()));
  }
}
