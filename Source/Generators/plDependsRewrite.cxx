#include "Generators/plDependsRewrite.h"

#include "Generators/plDependsC.h"
#include "Generators/plDependsHeaderRules.h"
#include "Generators/plDependsMakeLines.h"
#include "Generators/plDependsStep.h"
#include "Generators/plDependsTarget.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

namespace {

const char* const GeneratedHeader = "# PLIMO generated file: DO NOT EDIT!";

// Each stale pair is looked for through the whole list: for many objects
// the files are written whole.
const std::size_t MostObjectsLookedFor = 32;

typedef std::set<std::string_view> NameSet;

// The dependees of the block.
void AddNames(plDependsInternal const& internal,
              plDependsInternal::Block const& block, NameSet& names)
{
  for (std::size_t i = block.DependeesBegin; i < block.DependeesEnd; ++i) {
    names.insert(internal.GetDependee(i));
  }
}

} // namespace

plDependsRewrite::plDependsRewrite(plLocalGenerator* lg,
                                   std::string const& targetDir,
                                   plFileTimeComparison* ftc,
                                   long long scanTime,
                                   std::set<std::string> const* changed)
  : LocalGenerator(lg)
  , TargetDirectory(targetDir)
  , FileTimeComparer(ftc)
  , ScanTime(scanTime)
  , Changed(changed)
{
}

plDependsRewrite::~plDependsRewrite() = default;

bool plDependsRewrite::Rewrite(plDependsInternal const& previous,
                               std::vector<plDepends::Verdict> const& verdicts,
                               std::string const& oldMake,
                               plDependsTarget& target, Text& makeDepends,
                               Text& internalDepends)
{
  this->Target = &target;
  this->Previous = &previous;
  this->OldLines.reset(new plDependsMakeLines(oldMake));
  if (!this->TakesApart(previous, verdicts, oldMake) ||
      !this->FindStale(previous, verdicts, target)) {
    return false;
  }
  this->ScanStale();
  this->UpdateHeaderRules(previous, verdicts, oldMake, target);
  this->JoinInternal(previous, internalDepends);
  this->JoinMake(oldMake, makeDepends);
  return true;
}

std::vector<plDepends::OutdatedObject> plDependsRewrite::GetOutdatedObjects()
  const
{
  std::vector<plDepends::OutdatedObject> outdated;
  for (auto const& scanner : this->Scanners) {
    std::vector<plDepends::OutdatedObject> const& of =
      scanner.second->GetOutdatedObjects();
    outdated.insert(outdated.end(), of.begin(), of.end());
  }
  return outdated;
}

bool plDependsRewrite::ReadLanguages()
{
  plMakefile* mf = this->LocalGenerator->GetMakefile();
  plSystemTools::ExpandListArgument(
    mf->GetSafeDefinition("PLIMO_DEPENDS_LANGUAGES"), this->Languages);
  return !this->Languages.empty() &&
    std::all_of(this->Languages.begin(), this->Languages.end(),
                plDependsStep::IsIncludeLanguage);
}

bool plDependsRewrite::TakesApart(
  plDependsInternal const& previous,
  std::vector<plDepends::Verdict> const& verdicts, std::string const& oldMake)
{
  if (!this->ReadLanguages() || !previous.IsWhole() ||
      previous.GetOrphansEnd() != 0 ||
      oldMake.compare(0, strlen(GeneratedHeader), GeneratedHeader) != 0) {
    return false;
  }
  this->RulesBegin = this->OldLines->GetRulesBegin();
  std::size_t stale = static_cast<std::size_t>(std::count_if(
    verdicts.begin(), verdicts.end(),
    [](plDepends::Verdict v) { return v != plDepends::BlockValid; }));
  return this->RulesBegin != std::string::npos && stale > 0 &&
    stale <= MostObjectsLookedFor;
}

bool plDependsRewrite::FindStale(
  plDependsInternal const& previous,
  std::vector<plDepends::Verdict> const& verdicts, plDependsTarget& target)
{
  std::vector<plDependsInternal::Block> const& blocks = previous.GetBlocks();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (verdicts[i] == plDepends::BlockValid) {
      continue;
    }
    Stale s;
    s.Block = i;
    s.Object = std::string(blocks[i].Object);
    // An object that had no line is written whole: the rewrite could not
    // tell where its line goes.
    if (!target.PairOfBlock(i, s.Language, s.Source) ||
        !this->FindLine(s.Object, s.OldLine) ||
        (!this->Todo.empty() &&
         this->Todo.back().OldLine.End >= s.OldLine.Begin)) {
      return false;
    }
    this->Todo.push_back(std::move(s));
  }
  return true;
}

bool plDependsRewrite::FindLine(std::string const& object, Line& line) const
{
  return this->OldLines->Find(
    this->LocalGenerator->ConvertToRuleName(object, true), line.Begin,
    line.End);
}

plDependsC* plDependsRewrite::ScannerOf(std::string const& lang)
{
  std::unique_ptr<plDependsC>& scanner = this->Scanners[lang];
  if (!scanner) {
    scanner.reset(new plDependsC(this->LocalGenerator,
                                 this->TargetDirectory.c_str(), lang.c_str()));
    scanner->SetLocalGenerator(this->LocalGenerator);
    scanner->SetFileTimeComparer(this->FileTimeComparer);
    scanner->SetLanguage(lang.c_str());
    scanner->SetTargetDirectory(this->TargetDirectory.c_str());
    scanner->SetScanTime(this->ScanTime);
    scanner->SetChangedFiles(this->Changed);
    scanner->SetTarget(this->Target);
  }
  return scanner.get();
}

void plDependsRewrite::Scan(Stale& stale)
{
  std::ostringstream makeDepends;
  std::ostringstream internalDepends;
  plDependsC* scanner = this->ScannerOf(stale.Language);
  scanner->SetLastBlock(this->Previous,
                        &this->Previous->GetBlocks()[stale.Block]);
  // A failed scan has reported itself; the object then has no lists.
  bool scanned = scanner->WriteObject(stale.Source.c_str(),
                                      stale.Object.c_str(), makeDepends,
                                      internalDepends);
  scanner->SetLastBlock(nullptr, nullptr);
  if (!scanned) {
    return;
  }
  stale.NewLine = makeDepends.str();
  stale.NewBlock = internalDepends.str();
  // The block is the object's line and an empty line, or an empty line.
  std::size_t eol = stale.NewLine.find('\n');
  if (eol != std::string::npos) {
    stale.NewLine.erase(eol);
  }
}

void plDependsRewrite::ScanStale()
{
  std::string blocks;
  for (Stale& s : this->Todo) {
    this->Scan(s);
    blocks += s.NewBlock;
  }
  std::ostringstream end;
  plDependsInternal::WriteEnd(end);
  this->Scanned.Parse(blocks + end.str());
}

void plDependsRewrite::UpdateHeaderRules(
  plDependsInternal const& previous,
  std::vector<plDepends::Verdict> const& verdicts, std::string const& oldMake,
  plDependsTarget& target)
{
  NameSet before;
  for (Stale const& s : this->Todo) {
    AddNames(previous, previous.GetBlocks()[s.Block], before);
  }
  NameSet after;
  for (plDependsInternal::Block const& block : this->Scanned.GetBlocks()) {
    AddNames(this->Scanned, block, after);
  }
  if (before == after) {
    this->Rules = oldMake.substr(this->RulesBegin);
    return;
  }
  // The names changed: the rules of every block's.
  std::vector<std::string_view> dependees;
  std::vector<plDependsInternal::Block> const& blocks = previous.GetBlocks();
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (verdicts[b] == plDepends::BlockValid) {
      for (std::size_t i = blocks[b].DependeesBegin;
           i < blocks[b].DependeesEnd; ++i) {
        dependees.push_back(previous.GetDependee(i));
      }
    }
  }
  plDependsHeaderRules::AddNames(this->Scanned, dependees);
  plDependsHeaderRules rules(this->LocalGenerator, target);
  this->Rules = rules.Write(dependees);
}

void plDependsRewrite::JoinInternal(plDependsInternal const& previous,
                                    Text& internalDepends)
{
  // The blocks between two stale ones are written as one.
  std::string_view const text(previous.GetText());
  std::size_t copied = 0;
  for (Stale const& s : this->Todo) {
    plDependsInternal::Block const& block = previous.GetBlocks()[s.Block];
    internalDepends.push_back(text.substr(copied, block.Begin - copied));
    internalDepends.push_back(s.NewBlock);
    copied = block.End;
  }
  internalDepends.push_back(text.substr(copied));
}

void plDependsRewrite::JoinMake(std::string const& oldMake, Text& makeDepends)
{
  // The lines follow the blocks: each is replaced by its object's new one.
  std::string_view const text(oldMake);
  std::size_t copied = 0;
  for (Stale const& s : this->Todo) {
    makeDepends.push_back(text.substr(copied, s.OldLine.Begin - copied));
    makeDepends.push_back(s.NewLine);
    // Without a line the object's entry is its empty line.
    copied = s.NewLine.empty() ? s.OldLine.End + 1 : s.OldLine.End;
  }
  makeDepends.push_back(text.substr(copied, this->RulesBegin - copied));
  makeDepends.push_back(this->Rules);
}
