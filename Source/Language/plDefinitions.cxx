/*
 * Looks names up through a chain of scopes linked by Up, and writes only to the scope it is called
 * on unless a lookup caches on its way. GetInternal copies an inherited answer, even an undefined
 * one, into the nested scopes it passes, so a later change in an outer scope does not reach a name
 * already cached. The closure functions walk the same chain without caching and flatten it,
 * nearest scope first.
 */
#include "Language/plDefinitions.h"

plDefinitions::Def plDefinitions::NoDef;

plDefinitions::plDefinitions(plDefinitions* parent)
  : Up(parent)
{
}

plDefinitions::plDefinitions(ClosureTag const&, plDefinitions const* root)
  : Up(nullptr)
{
  std::set<std::string> undefined;
  this->ClosureImpl(undefined, root);
}

void plDefinitions::Reset(plDefinitions* parent)
{
  this->Up = parent;
  // Cached answers came from the old chain and would be stale under the new parent.
  this->Map.clear();
}

plDefinitions::Def const& plDefinitions::GetInternal(const std::string& key)
{
  auto i = this->Map.find(key);
  if (i != this->Map.end()) {
    return i->second;
  }
  // A root hands out the shared NoDef without storing it, so failed lookups do not grow its map.
  if (!this->Up) {
    return NoDef;
  }
  // Cache the answer here so later lookups stop at this scope.
  Def const& def = this->Up->GetInternal(key);
  return this->Map.insert(std::make_pair(key, def)).first->second;
}

const char* plDefinitions::SetInternal(const std::string& key, Def def)
{
  // In a root, absence already means undefined, so the entry can go. A nested scope must keep an
  // undefined entry: with X=1 outside and X removed here, erasing it would let the next Get find 1
  // again.
  if (!this->Up && !def.Exists) {
    this->Map.erase(key);
    return nullptr;
  }
  Def& stored = this->Map[key];
  // Moved, so that a long value is never held twice.
  stored = std::move(def);
  return stored.Exists ? stored.c_str() : nullptr;
}

const char* plDefinitions::Get(const std::string& key)
{
  Def const& def = this->GetInternal(key);
  return def.Exists ? def.c_str() : nullptr;
}

const char* plDefinitions::Set(const char* key, const char* value)
{
  return this->SetInternal(key, Def(value));
}

const char* plDefinitions::Set(const char* key, std::string&& value)
{
  return this->SetInternal(key, Def(std::move(value)));
}

const char* plDefinitions::AppendLocal(const std::string& key,
                                       const std::string& tail)
{
  // An inherited value that no lookup has cached here yet gives null. Once cached, the append
  // changes this scope's copy and leaves the outer value alone.
  auto i = this->Map.find(key);
  if (i == this->Map.end() || !i->second.Exists) {
    return nullptr;
  }
  i->second += tail;
  return i->second.c_str();
}

std::set<std::string> plDefinitions::LocalKeys() const
{
  std::set<std::string> keys;
  for (auto const& entry : this->Map) {
    if (entry.second.Exists) {
      keys.insert(entry.first);
    }
  }
  return keys;
}

plDefinitions plDefinitions::Closure() const
{
  return plDefinitions(ClosureTag(), this);
}

void plDefinitions::ClosureImpl(std::set<std::string>& undefined,
                                plDefinitions const* defs)
{
  // The nearest entry of a name decides; an undefined one hides it.
  for (; defs; defs = defs->Up) {
    for (auto const& entry : defs->Map) {
      // Map and undefined together hold the names already decided. If X is undefined in the inner
      // scope and 1 outside, the inner pass puts X in undefined and the outer X is skipped.
      if (this->Map.count(entry.first) || undefined.count(entry.first)) {
        continue;
      }
      if (entry.second.Exists) {
        this->Map.insert(entry);
      } else {
        undefined.insert(entry.first);
      }
    }
  }
}

std::set<std::string> plDefinitions::ClosureKeys() const
{
  std::set<std::string> defined;
  std::set<std::string> undefined;
  this->ClosureKeys(defined, undefined);
  return defined;
}

void plDefinitions::ClosureKeys(std::set<std::string>& defined,
                                std::set<std::string>& undefined) const
{
  for (plDefinitions const* defs = this; defs; defs = defs->Up) {
    for (auto const& entry : defs->Map) {
      if (defined.count(entry.first) || undefined.count(entry.first)) {
        continue;
      }
      (entry.second.Exists ? defined : undefined).insert(entry.first);
    }
  }
}
