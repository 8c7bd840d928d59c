#ifndef plCommandArgumentsHelper_h
#define plCommandArgumentsHelper_h

#include <set>
#include <string>
#include <vector>

class plCommandArgumentGroup;
class plCommandArgumentsHelper;

// One keyword of a command, or a positional slot when it has no key.  It
// registers itself with its helper and group, which only point to it.
class plCommandArgument
{
public:
  // The key is borrowed (in practice a literal); null or empty means
  // keyless.  A null helper or group registers nowhere.
  plCommandArgument(plCommandArgumentsHelper* args, const char* key,
                    plCommandArgumentGroup* group = nullptr);
  virtual ~plCommandArgument() {}
  plCommandArgument(const plCommandArgument&) = delete;
  plCommandArgument& operator=(const plCommandArgument&) = delete;

  // Restricts the argument to follow arg; null means the start of the
  // words.  Calls accumulate.
  void Follows(const plCommandArgument* arg);
  // The same for every current member; a null group changes nothing.
  void FollowsGroup(const plCommandArgumentGroup* group);

  bool KeyMatches(const std::string& word) const;
  // True when the key started the argument in the latest parse.
  bool WasActivated() const { return this->Activated; }
  bool MayFollow(const plCommandArgument* previous) const;
  // Lets the argument follow the other members of its group.
  void ApplyOwnGroup();
  void Activate();
  // True when the argument is done and wants no further words.
  bool Consume(const std::string& word);
  void Reset();

private:
  virtual bool DoConsume(const std::string& word, unsigned int index) = 0;
  virtual void DoReset() = 0;

  const char* Key;
  // Ignored while FollowsAnything; null stands for the start of the words.
  std::set<const plCommandArgument*> Predecessors;
  plCommandArgumentGroup* Group; // not owned
  bool Activated;
  bool FollowsAnything;
  // Words consumed since the last activation; the key is word 0.
  unsigned int WordIndex;
};

// A single value: the word after the key, or the first word when keyless.
class plCAString : public plCommandArgument
{
public:
  plCAString(plCommandArgumentsHelper* args, const char* key,
             plCommandArgumentGroup* group = nullptr);
  // Empty when the value never came.
  const std::string& GetValue() const { return this->Value; }

private:
  bool DoConsume(const std::string& word, unsigned int index) override;
  void DoReset() override;

  std::string Value;
  std::string DefaultValue;
  unsigned int ValueIndex;
};

// A list of values: every word after the key until another argument takes
// over.
class plCAStringVector : public plCommandArgument
{
public:
  plCAStringVector(plCommandArgumentsHelper* args, const char* key,
                   plCommandArgumentGroup* group = nullptr);
  const std::vector<std::string>& GetValues() const { return this->Values; }
  // Words equal to the borrowed text are skipped; null skips none.
  void SetIgnoredWord(const char* word) { this->IgnoredWord = word; }

private:
  bool DoConsume(const std::string& word, unsigned int index) override;
  void DoReset() override;

  std::vector<std::string> Values;
  unsigned int ValueIndex;
  const char* IgnoredWord;
};

// An on-switch: false until its key appears.
class plCAEnabler : public plCommandArgument
{
public:
  plCAEnabler(plCommandArgumentsHelper* args, const char* key,
              plCommandArgumentGroup* group = nullptr);
  bool GetFlag() const { return this->Flag; }

private:
  bool DoConsume(const std::string& word, unsigned int index) override;
  void DoReset() override;

  bool Flag;
};

// An off-switch: true until its key appears.
class plCADisabler : public plCommandArgument
{
public:
  plCADisabler(plCommandArgumentsHelper* args, const char* key,
               plCommandArgumentGroup* group = nullptr);
  bool GetFlag() const { return this->Flag; }

private:
  bool DoConsume(const std::string& word, unsigned int index) override;
  void DoReset() override;

  bool Flag;
};

// Arguments that may come in any order among themselves.
class plCommandArgumentGroup
{
public:
  // Follows or FollowsGroup on every member, in member order.
  void Follows(const plCommandArgument* arg);
  void FollowsGroup(const plCommandArgumentGroup* group);

private:
  friend class plCommandArgument;
  // In construction order; not owned.
  std::vector<plCommandArgument*> Members;
};

// Distributes the words of a command among its registered arguments.
class plCommandArgumentsHelper
{
public:
  void AddArgument(plCommandArgument* arg);
  // Resets every argument, then gives each word to the first argument (in
  // registration order) whose key matches and that may follow the
  // previous one, else to the argument still waiting for values.  Words
  // nobody takes are appended to unconsumedArgs when it is given.  A null
  // word list changes nothing.
  void Parse(const std::vector<std::string>* args,
             std::vector<std::string>* unconsumedArgs);

private:
  // Registration order is the order keys are tried in; not owned.
  std::vector<plCommandArgument*> Arguments;
};

#endif
