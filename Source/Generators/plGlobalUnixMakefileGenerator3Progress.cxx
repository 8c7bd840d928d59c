// The "Built target" step of Makefile2 without a process: make records the
// target's marks with $(file) and prints its line with $(info), where it
// can do so as the colour echo would; elsewhere the echo runs as before.
#include "Generators/plGlobalUnixMakefileGenerator3.h"

#include "Driver/plimo.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Generators/plUnixMakefileNames.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <set>

namespace {

// Whether make takes the text as written in a function's argument and in
// a variable's value: printable, none of the characters make reads there,
// and blanks only inside (more names further characters to refuse).
bool PlainForMake(std::string const& text, const char* more)
{
  if (text.empty() || text.front() == ' ' || text.back() == ' ') {
    return false;
  }
  for (char c : text) {
    if (c < ' ' || c > '~' || strchr("$,()#\\", c) || strchr(more, c)) {
      return false;
    }
  }
  return true;
}

// The percentages the progress tool shows for 0 to total reached marks,
// "[%3i%%] " without the brackets, blanks written as "_".
std::string PercentRow(unsigned int total)
{
  std::string row;
  for (unsigned int count = 0; count <= total; ++count) {
    char field[16];
    snprintf(field, sizeof(field), "%3u", count * 100 / total);
    std::string word = field;
    std::replace(word.begin(), word.end(), ' ', '_');
    row += (count ? " " : "") + word;
  }
  return row;
}

// The functions, in make's own text.  Make leaves the report to the tool
// under -n (make would run it), under -j (make writes the text of $(info)
// and its line end in two writes, between which another job's output
// could come) and -O, before make 4.2 (which reads no files), for a total
// without percentages or more reached marks than it, and for the colour
// echo where a terminal may show colour.
//
// The tool counts the marks in the folder.  Make, running one job at a
// time, knows them without looking: those in the folder when it first
// reports (it keeps what it read of a folder), then those of each target
// it reported or ran the tool for, the only ones its jobs write.  What
// does not change while make runs is found once; a function call costs
// make more than all the rest, so there is one.
const char MakeProgressFunctions[] =
  "# $(call plimo_built,MARKS,TEXT[,plain]): records MARKS when the build\n"
  "# counts marks and prints the percentage and TEXT as the progress tool\n"
  "# would, and expands to \"done\"; or, where make cannot, does nothing\n"
  "# and expands to nothing.  \"plain\" says the tool prints no colour.\n"
  "plimo_built = $(eval plimo_reached += $(1))"
  "$(if $(if $(3),$(plimo_plain),$(plimo_quiet)),$(if $(plimo_total),"
  "$(eval plimo_shown := $(word $(words x $(sort $(plimo_found) "
  "$(plimo_reached))),$(PLIMO_PERCENT_$(plimo_total))))"
  "$(if $(plimo_shown),$(if $(foreach f,"
  "$(addprefix $(PLIMO_PROGRESS_FOLDER)/,$(1)),$(file >$(f),empty)),)"
  "$(info [$(subst _, ,$(plimo_shown))%] $(2))done),$(info $(2))done))\n"
  "plimo_reached :=\n"
  "\n"
  "# The total of the build's marks, empty when it counts none.\n"
  "plimo_total = $(file <$(PLIMO_PROGRESS_FOLDER)/count.txt)\n"
  "\n"
  "# The marks in the folder when make first reports.\n"
  "plimo_found = $(eval plimo_found := $(filter $(PLIMO_PROGRESS_MARKS),"
  "$(notdir $(wildcard $(PLIMO_PROGRESS_FOLDER)/*))))$(plimo_found)\n"
  "\n"
  "# Not empty where make reports as the tool would: one job at a time,\n"
  "# without -n and -O, make 4.2 on; plimo_quiet also where the colour\n"
  "# echo shows no colour: no terminal, or COLOR off.\n"
  "plimo_plain = $(eval plimo_plain := $(if "
  "$(findstring n,$(firstword -$(MAKEFLAGS)))"
  "$(filter-out -j1,$(filter -j% -O% --output-sync%,$(MAKEFLAGS)))"
  "$(filter 3.% 4.0 4.0.% 4.1 4.1.%,$(MAKE_VERSION)),,yes))$(plimo_plain)\n"
  "plimo_quiet = $(eval plimo_quiet := $(if $(and $(plimo_plain),"
  "$(or $(filter undefined,$(origin MAKE_TERMOUT)),"
  "$(if $(filter 1,$(words $(COLOR))),"
  "$(filter OFF Off off 0 NO No no FALSE False false N n,$(COLOR))))),"
  "yes))$(plimo_quiet)\n"
  "\n";

} // namespace

bool plGlobalUnixMakefileGenerator3::WriteMakeProgress(std::ostream& os)
{
  std::string folder = this->PlimoInstance->GetHomeOutputDirectory();
  folder += "/";
  folder += plUnixMakefileNames::ProgressFolder;
  // $(wildcard) reads the folder's name as a pattern.
  if (this->RuleMessagesOff || !PlainForMake(folder, " *?[")) {
    return false;
  }
  // The totals a build counts: those of the directories' "all" and of
  // each target's own rule.
  std::set<unsigned int> totals;
  unsigned int last = 0;
  for (auto const& gen : this->LocalGenerators) {
    auto* lg = static_cast<plLocalUnixMakefileGenerator3*>(gen.get());
    totals.insert(this->CountProgressMarksInAll(lg));
    for (auto& entry : lg->GetMakefile()->GetTargets()) {
      if (!plLocalUnixMakefileGenerator3::IsBuiltTarget(entry.second)) {
        continue;
      }
      std::set<plTarget*> counted;
      totals.insert(this->CountProgressMarksInTarget(&entry.second, counted));
    }
  }
  for (auto const& entry : this->ProgressTable) {
    for (unsigned int mark : entry.second.Marks) {
      last = std::max(last, mark);
    }
  }
  plLocalUnixMakefileGenerator3::WriteDivider(os);
  os << "# Progress that make reports itself.\n"
     << "\n"
     << "# The folder of the marks the build has reached.\n"
     << "PLIMO_PROGRESS_FOLDER = " << folder << "\n"
     << "\n"
     << "# Every mark a target reports.\n"
     << "PLIMO_PROGRESS_MARKS =";
  for (unsigned int mark = 1; mark <= last; ++mark) {
    os << " " << mark;
  }
  os << "\n\n"
     << "# For each total a build counts, the percentage of each number of\n"
     << "# reached marks from none on, its blanks written as \"_\".\n";
  for (unsigned int total : totals) {
    if (total > 0) {
      os << "PLIMO_PERCENT_" << total << " = " << PercentRow(total) << "\n";
    }
  }
  os << "\n" << MakeProgressFunctions;
  return true;
}

bool plGlobalUnixMakefileGenerator3::AppendMakeProgress(
  std::vector<std::string>& commands, plLocalUnixMakefileGenerator3* lg,
  plTarget& target)
{
  if (!this->MakeReportsProgress) {
    return false;
  }
  std::string marks;
  for (unsigned int mark : this->ProgressTable[&target].Marks) {
    marks += (marks.empty() ? "" : " ") + std::to_string(mark);
  }
  std::string built = std::string("Built target ") + target.GetName();
  if (!PlainForMake(built, "")) {
    // Make's later reports count the marks the tool writes.
    commands.insert(commands.begin(),
                    "@$(eval plimo_reached += " + marks + ")");
    return false;
  }
  // The plain echo shows no colour; the colour echo may.  The first
  // command reports, the others, of the plain echo, run where the tool
  // does.  A command is the last argument of $(if), which keeps its commas.
  std::string call = "$(call plimo_built," + marks + "," + built;
  std::string done = lg->ColorEchoes()
    ? call + ")"
    : "$(eval plimo_done := " + call + ",plain))$(plimo_done)";
  for (std::string& command : commands) {
    bool silent = !command.empty() && command[0] == '@';
    command = std::string(silent ? "@" : "") + "$(if " + done + ",," +
      command.substr(silent ? 1 : 0) + ")";
    done = "$(plimo_done)";
  }
  return true;
}
