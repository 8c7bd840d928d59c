/*
 * Sorts the words of a command into typed argument objects. Each argument registers itself on
 * construction with a helper and optionally a group, both of which keep bare pointers, so
 * arguments must outlive every Parse. Parse resets them all, then lets a matching key activate an
 * argument, which receives words through Consume until it reports that it is done or another one
 * takes over. Ordering rules live in each argument's predecessor set, checked against the argument
 * that last consumed a word. Subclasses decide only what to store and when they are done.
 */
#include "Language/plCommandArgumentsHelper.h"

plCommandArgument::plCommandArgument(plCommandArgumentsHelper* args,
                                     const char* key,
                                     plCommandArgumentGroup* group)
  : Key(key)
  , Group(group)
  , Activated(false)
  , FollowsAnything(true)
  , WordIndex(0)
{
  if (args) {
    args->AddArgument(this);
  }
  if (group) {
    group->Members.push_back(this);
  }
}

void plCommandArgument::Follows(const plCommandArgument* arg)
{
  // The first restriction turns off the default of following anything; from then on only members
  // of Predecessors count.
  this->FollowsAnything = false;
  this->Predecessors.insert(arg);
}

void plCommandArgument::FollowsGroup(const plCommandArgumentGroup* group)
{
  if (!group) {
    return;
  }
  this->FollowsAnything = false;
  // This copies the members present now, so arguments that join the group later are not included.
  // An empty group still ends FollowsAnything and adds no predecessor.
  this->Predecessors.insert(group->Members.begin(), group->Members.end());
}

bool plCommandArgument::KeyMatches(const std::string& word) const
{
  // A keyless argument matches every word, so only its ordering rules and its place in the
  // registration order hold it back.
  if (!this->Key || !*this->Key) {
    return true;
  }
  return word == this->Key;
}

bool plCommandArgument::MayFollow(const plCommandArgument* previous) const
{
  return this->FollowsAnything || this->Predecessors.count(previous) != 0;
}

// Runs at parse time, when the group has its members. The argument itself is left out, so a
// restricted list that meets its own key again right after its values normally takes that word as
// another value. Repeated parses add nothing new to the set.
void plCommandArgument::ApplyOwnGroup()
{
  if (!this->Group) {
    return;
  }
  for (plCommandArgument* member : this->Group->Members) {
    if (member != this) {
      this->Predecessors.insert(member);
    }
  }
}

void plCommandArgument::Activate()
{
  this->Activated = true;
  // Only the word count restarts; values stay, so an unrestricted list whose key appears twice
  // collects the words of both runs.
  this->WordIndex = 0;
}

bool plCommandArgument::Consume(const std::string& word)
{
  bool done = this->DoConsume(word, this->WordIndex);
  this->WordIndex++;
  return done;
}

void plCommandArgument::Reset()
{
  this->Activated = false;
  this->WordIndex = 0;
  this->DoReset();
}

namespace {

// Word 0 of a keyed argument is its key.
unsigned int FirstValueIndex(const char* key)
{
  return key && *key ? 1 : 0;
}

} // namespace

plCAString::plCAString(plCommandArgumentsHelper* args, const char* key,
                       plCommandArgumentGroup* group)
  : plCommandArgument(args, key, group)
  , ValueIndex(FirstValueIndex(key))
{
}

// With a key, word 0 returns false to wait and word 1 is stored and ends the argument. Without
// one, word 0 is already the value.
bool plCAString::DoConsume(const std::string& word, unsigned int index)
{
  if (index == this->ValueIndex) {
    this->Value = word;
  }
  return index >= this->ValueIndex;
}

void plCAString::DoReset()
{
  this->Value = this->DefaultValue;
}

plCAStringVector::plCAStringVector(plCommandArgumentsHelper* args,
                                   const char* key,
                                   plCommandArgumentGroup* group)
  : plCommandArgument(args, key, group)
  , ValueIndex(FirstValueIndex(key))
  , IgnoredWord(nullptr)
{
}

bool plCAStringVector::DoConsume(const std::string& word, unsigned int index)
{
  if (index >= this->ValueIndex &&
      !(this->IgnoredWord && word == this->IgnoredWord)) {
    this->Values.push_back(word);
  }
  // A list never declares itself done; it ends when another argument is activated or the words run
  // out.
  return false;
}

void plCAStringVector::DoReset()
{
  this->Values.clear();
}

plCAEnabler::plCAEnabler(plCommandArgumentsHelper* args, const char* key,
                         plCommandArgumentGroup* group)
  : plCommandArgument(args, key, group)
  , Flag(false)
{
}

bool plCAEnabler::DoConsume(const std::string&, unsigned int index)
{
  if (index == 0) {
    this->Flag = true;
  }
  // A switch is finished with its key, so the next word is free for another argument or goes to
  // the unconsumed ones.
  return true;
}

void plCAEnabler::DoReset()
{
  this->Flag = false;
}

plCADisabler::plCADisabler(plCommandArgumentsHelper* args, const char* key,
                           plCommandArgumentGroup* group)
  : plCommandArgument(args, key, group)
  , Flag(true)
{
}

bool plCADisabler::DoConsume(const std::string&, unsigned int index)
{
  if (index == 0) {
    this->Flag = false;
  }
  return true;
}

void plCADisabler::DoReset()
{
  this->Flag = true;
}

// Applies to the members registered so far, so the group has to be filled before its order is set.
void plCommandArgumentGroup::Follows(const plCommandArgument* arg)
{
  for (plCommandArgument* member : this->Members) {
    member->Follows(arg);
  }
}

void plCommandArgumentGroup::FollowsGroup(const plCommandArgumentGroup* group)
{
  for (plCommandArgument* member : this->Members) {
    member->FollowsGroup(group);
  }
}

void plCommandArgumentsHelper::AddArgument(plCommandArgument* arg)
{
  this->Arguments.push_back(arg);
}

void plCommandArgumentsHelper::Parse(const std::vector<std::string>* args,
                                     std::vector<std::string>* unconsumedArgs)
{
  if (!args) {
    return;
  }
  for (plCommandArgument* arg : this->Arguments) {
    arg->ApplyOwnGroup();
    arg->Reset();
  }
  plCommandArgument* active = nullptr;
  // Null stands for the start of the words and remains while leading words go unconsumed, so an
  // argument that follows null can still begin after them.
  plCommandArgument* previous = nullptr;
  for (std::string const& word : *args) {
    // Keys are tried even while an argument waits for its value. With unrestricted OUTPUT (single
    // value) and DEPENDS (list), "OUTPUT a x DEPENDS b c" gives OUTPUT a, leaves x unconsumed and
    // gives DEPENDS b and c; "OUTPUT DEPENDS b" leaves OUTPUT empty.
    for (plCommandArgument* arg : this->Arguments) {
      if (arg->KeyMatches(word) && arg->MayFollow(previous)) {
        active = arg;
        active->Activate();
        break;
      }
    }
    if (active) {
      // Recorded before Consume may clear active, so a finished argument still counts as the
      // predecessor of the next one.
      previous = active;
      if (active->Consume(word)) {
        active = nullptr;
      }
    } else if (unconsumedArgs) {
      unconsumedArgs->push_back(word);
    }
  }
}
