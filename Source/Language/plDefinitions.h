#ifndef plDefinitions_h
#define plDefinitions_h

#include <map>
#include <set>
#include <string>
#include <utility>

// One variable scope: definitions by name, falling through to the enclosing
// scope on lookup.
class plDefinitions
{
public:
  // Selects the flattening constructor.
  struct ClosureTag
  {
  };

  // Does not own the enclosing scope, which must outlive this one.
  explicit plDefinitions(plDefinitions* parent = nullptr);
  // A root scope holding every variable defined as seen from the source.
  plDefinitions(ClosureTag const&, plDefinitions const* root);

  // Sets the enclosing scope and forgets every entry.
  void Reset(plDefinitions* parent = nullptr);

  // Null when the name is not defined as seen from here.  Caches the answer
  // in this scope and every nested one between here and the answer.
  const char* Get(const std::string& key);

  // A null value removes.  Returns the stored value, or null when the result
  // is undefined.
  const char* Set(const char* key, const char* value);
  // Defines the key with the value, taken over without a copy.
  const char* Set(const char* key, std::string&& value);

  // Appends the text to the value this scope's own map defines for the
  // name and returns the new value; null, changing nothing, when this
  // scope's map holds no defined entry of that name.
  const char* AppendLocal(const std::string& key, const std::string& tail);

  // Names defined in this scope's own map (entries cached by lookups too).
  std::set<std::string> LocalKeys() const;

  // A new root scope with every variable visible here.
  plDefinitions Closure() const;
  // Names defined as seen from here.
  std::set<std::string> ClosureKeys() const;

private:
  // One entry; the defined flag false marks a name known to be undefined.
  struct Def : public std::string
  {
    Def()
      : Exists(false)
    {
    }
    Def(const char* v)
      : std::string(v ? v : "")
      , Exists(v != nullptr)
    {
    }
    explicit Def(std::string&& v)
      : std::string(std::move(v))
      , Exists(true)
    {
    }
    bool Exists;
  };
  static Def NoDef;

  plDefinitions* Up; // enclosing scope, not owned; null for a root
  // Byte-wise name order; the node-based map keeps value texts in place
  // until their entry changes.
  std::map<std::string, Def> Map;

  Def const& GetInternal(const std::string& key);
  const char* SetInternal(const std::string& key, Def def);
  void ClosureImpl(std::set<std::string>& undefined,
                   plDefinitions const* defs);
  void ClosureKeys(std::set<std::string>& defined,
                   std::set<std::string>& undefined) const;
};

#endif
