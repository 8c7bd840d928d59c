/*
 * Works out, per configuration, which languages take part in linking a target and which one of
 * them does the linking. GetLinkClosure caches the result, and ComputeLinkClosure starts from the
 * target's own link implementation, adds the interface languages of the targets reached through
 * its libraries, and then lets LINKER_LANGUAGE or the preference ranking decide. GetLinkerLanguage
 * reads the cached record. GetLanguages supplies the source languages from which the link
 * implementation is built, so the source files must be known before the first query.
 */
#include "Model/plTarget.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTargetInternals.h"
#include "ostra/SystemTools.h"

#include <set>
#include <sstream>

namespace {

// Collects the interface languages of the targets a target links,
// following their interfaces; every target is visited once.
class plTargetCollectLinkLanguages
{
public:
  plTargetCollectLinkLanguages(plTarget* target, const char* config,
                               std::set<std::string>& languages)
    : Config(config)
    , Languages(languages)
  {
    // Marking the start target as visited keeps a cycle that leads back to it from adding its own
    // interface.
    this->Visited.insert(target);
  }

  void Visit(plTarget* target)
  {
    // Null ends this branch of the walk, and so does a target seen before. With A linking B and B
    // linking A, the walk therefore stops.
    if (!target || !this->Visited.insert(target).second) {
      return;
    }
    plTarget::LinkInterface const* iface =
      target->GetLinkInterface(this->Config);
    if (!iface) {
      return;
    }
    this->Languages.insert(iface->Languages.begin(), iface->Languages.end());
    // Library names are looked up from the makefile of the target whose interface lists them,
    // where they may resolve differently than in the start target's makefile.
    plMakefile* mf = target->GetMakefile();
    for (std::string const& lib : iface->Libraries) {
      this->Visit(mf->FindTargetToUse(lib.c_str()));
    }
  }

private:
  const char* Config;
  std::set<std::string>& Languages;
  std::set<plTarget*> Visited;
};

// Picks the language of the highest linker preference.
class plTargetSelectLinker
{
public:
  explicit plTargetSelectLinker(plTarget* target)
    : Preference(0)
    , Target(target)
    , GG(target->GetMakefile()->GetLocalGenerator()->GetGlobalGenerator())
  {
  }

  void Consider(const char* lang)
  {
    int preference = this->GG->GetLinkerPreference(lang);
    // With preferences 10, 30 and 30 the first language is dropped when the second arrives, and
    // the third joins it as a tie. The start value 0 means that a language with a negative
    // preference is never taken.
    if (preference > this->Preference) {
      this->Preference = preference;
      this->Preferred.clear();
    }
    // The set absorbs a language considered twice, so only different languages can form a tie.
    if (preference == this->Preference) {
      this->Preferred.insert(lang);
    }
  }

  // Reports an error when several languages share the best preference and
  // then uses the first of them.
  std::string Choose()
  {
    if (this->Preferred.empty()) {
      return "";
    }
    if (this->Preferred.size() > 1) {
      std::ostringstream e;
      e << "Target " << this->Target->GetName()
        << " contains multiple languages with the highest linker preference"
        << " (" << this->Preference << "):\n";
      for (std::string const& li : this->Preferred) {
        e << "  " << li << "\n";
      }
      e << "Set the LINKER_LANGUAGE property for this target.";
      this->Target->GetMakefile()->GetPlimoInstance()->IssueMessage(
        plimo::FATAL_ERROR, e.str(), this->Target->GetBacktrace());
    }
    // The set is sorted, so a tie is resolved the same way on each run, whatever the order of the
    // sources.
    return *this->Preferred.begin();
  }

private:
  int Preference;
  plTarget* Target;
  plGlobalGenerator* GG;
  std::set<std::string> Preferred;
};


} // namespace

plTarget::LinkClosure const* plTarget::GetLinkClosure(const char* config)
{
  std::string key = plTargetInternals::ConfigKey(config);
  auto i = this->Internal->LinkClosureMap.find(key);
  if (i == this->Internal->LinkClosureMap.end()) {
    LinkClosure lc;
    this->ComputeLinkClosure(config, lc);
    // Map entries do not move when others are added, so a pointer returned earlier survives
    // queries for further configurations.
    i = this->Internal->LinkClosureMap.emplace(key, lc).first;
  }
  return &i->second;
}

void plTarget::ComputeLinkClosure(const char* config, LinkClosure& lc)
{
  LinkImplementation const* impl = this->GetLinkImplementation(config);
  static const std::vector<std::string> none;
  // An imported target has no link implementation, and the reference then needs an empty list that
  // outlives this statement.
  std::vector<std::string> const& implLanguages =
    impl ? impl->Languages : none;
  std::set<std::string> languages(implLanguages.begin(),
                                  implLanguages.end());
  if (impl) {
    plTargetCollectLinkLanguages cll(this, config, languages);
    for (std::string const& lib : impl->Libraries) {
      cll.Visit(this->Makefile->FindTargetToUse(lib.c_str()));
    }
  }
  lc.Languages.assign(languages.begin(), languages.end());

  // The mere presence of HAS_CXX decides, whatever its value, and it overrides LINKER_LANGUAGE.
  if (this->GetProperty("HAS_CXX")) {
    lc.LinkerLanguage = "CXX";
  } else if (const char* linkerLang = this->GetProperty("LINKER_LANGUAGE")) {
    lc.LinkerLanguage = linkerLang;
  } else {
    plTargetSelectLinker tsl(this);
    // The target's own languages always compete. A language brought in by a linked target competes
    // only if its variable, such as PLIMO_CXX_LINKER_PREFERENCE_PROPAGATES, is on.
    for (std::string const& li : implLanguages) {
      tsl.Consider(li.c_str());
    }
    for (std::string const& li : lc.Languages) {
      std::string propagates = "PLIMO_" + li + "_LINKER_PREFERENCE_PROPAGATES";
      if (this->Makefile->IsOn(propagates.c_str())) {
        tsl.Consider(li.c_str());
      }
    }
    lc.LinkerLanguage = tsl.Choose();
  }
}

const char* plTarget::GetLinkerLanguage(const char* config)
{
  LinkClosure const* lc = this->GetLinkClosure(config);
  // Choose returns empty text when no language qualifies, and callers test for that case as null.
  return lc->LinkerLanguage.empty() ? nullptr : lc->LinkerLanguage.c_str();
}

const char* plTarget::GetCreateRuleVariable()
{
  switch (this->TargetTypeValue) {
    case STATIC_LIBRARY:
      return "_CREATE_STATIC_LIBRARY";
    case SHARED_LIBRARY:
      return "_CREATE_SHARED_LIBRARY";
    case MODULE_LIBRARY:
      return "_CREATE_SHARED_MODULE";
    case EXECUTABLE:
      return "_LINK_EXECUTABLE";
    default:
      return "";
  }
}

void plTarget::GetLanguages(std::set<std::string>& languages) const
{
  for (plSourceFile* sf : this->SourceFiles) {
    // Files without a language have no say in how the target is linked.
    if (const char* lang = sf->GetLanguage()) {
      languages.insert(lang);
    }
  }
}
