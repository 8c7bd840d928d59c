// The build-model half of the directory state: source groups.
#include "Language/plMakefile.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"

// The first name is sought among the top groups and each further one among the children of the
// last match. The result points at the stored group, so do not hold it while groups are added.
plSourceGroup* plMakefile::GetSourceGroup(const std::vector<std::string>& name)
{
  if (name.empty()) {
    return nullptr;
  }
  plSourceGroup* sg = nullptr;
  for (plSourceGroup& group : this->SourceGroups) {
    if (name[0] == group.GetName()) {
      sg = &group;
      break;
    }
  }
  // A missing child makes sg null, which ends the loop and is returned.
  for (std::size_t i = 1; sg && i < name.size(); ++i) {
    sg = sg->lookupChild(name[i].c_str());
  }
  return sg;
}

void plMakefile::AddSourceGroup(const char* name, const char* regex)
{
  if (name) {
    std::vector<std::string> nameVector(1, name);
    this->AddSourceGroup(nameVector, regex);
  }
}

void plMakefile::AddSourceGroup(const std::vector<std::string>& name,
                                const char* regex)
{
  if (name.empty()) {
    return;
  }
  // The longest prefix of the path that exists already.
  plSourceGroup* sg = nullptr;
  std::vector<std::string> currentName;
  int lastElement = static_cast<int>(name.size()) - 1;
  for (int i = lastElement; i >= 0; --i) {
    // For A, B, C this tries A B C, then A B, then A. If nothing is found, currentName is left as
    // just A, which the lookup after push_back relies on.
    currentName.assign(name.begin(), name.begin() + i + 1);
    sg = this->GetSourceGroup(currentName);
    if (sg) {
      lastElement = i;
      break;
    }
  }

  if (sg && lastElement == static_cast<int>(name.size()) - 1) {
    // For an existing path, a null regex keeps the old expression.
    if (regex) {
      sg->SetGroupRegex(regex);
    }
    return;
  }

  if (!sg) {
    this->SourceGroups.push_back(plSourceGroup(name[0].c_str(), regex));
    sg = this->GetSourceGroup(currentName);
    lastElement = 0;
  }

  plGlobalGenerator* gg = this->LocalGenerator->GetGlobalGenerator();
  std::string guidName = "SG_Filter_";
  if (*sg->GetFullName()) {
    gg->CreateGUID((guidName + sg->GetFullName()).c_str());
  }
  for (std::size_t i = lastElement + 1; i < name.size(); ++i) {
    sg->AddChild(plSourceGroup(name[i].c_str(), nullptr, sg->GetFullName()));
    // Fetches the stored child, because the next level must be added to it and not to the
    // temporary.
    sg = sg->lookupChild(name[i].c_str());
    if (*sg->GetFullName()) {
      gg->CreateGUID((guidName + sg->GetFullName()).c_str());
    }
  }
  sg->SetGroupRegex(regex);
}

plSourceGroup* plMakefile::FindSourceGroup(const char* source,
                                           std::vector<plSourceGroup>& groups)
{
  // Explicit files first, then expressions; later groups win.
  for (auto sg = groups.rbegin(); sg != groups.rend(); ++sg) {
    if (plSourceGroup* result = sg->MatchChildrenFiles(source)) {
      return result;
    }
  }
  // Going backwards matters: SetLocalGenerator adds the group "" first, and its "^.*$" would
  // otherwise claim files meant for "Header Files".
  for (auto sg = groups.rbegin(); sg != groups.rend(); ++sg) {
    if (plSourceGroup* result = sg->MatchChildrenRegex(source)) {
      return result;
    }
  }
  return groups.empty() ? nullptr : &groups.front();
}
