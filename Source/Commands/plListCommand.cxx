/*
 * Implements the list() sub-commands on variables whose value is a string of elements separated by
 * semicolons. InitialPass dispatches on the first word through the SubCommands table, and each
 * handler checks its own word count before it touches args[1], the name of the list variable. Most
 * handlers read the list with GetList or GetPresentList, work on a vector and write a result back;
 * APPEND works on the raw text instead. Errors are set on the command before a handler returns
 * false.
 */
#include "Commands/plListCommand.h"

#include "Language/plMakefile.h"
#include "Language/plPolicies.h"
#include "System/plSystemTools.h"
#include "Driver/plimo.h"

#include "ostra/SystemTools.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

namespace {

// Puts separators between elements only, so "a", "" and "b" give "a;;b". No elements and one empty
// element both give an empty string, which GetList reads back as an empty list.
std::string JoinList(std::vector<std::string> const& list)
{
  std::string joined;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) {
      joined += ";";
    }
    joined += list[i];
  }
  return joined;
}

} // namespace

// ORDER SUBCOMMANDS: the first equal keyword wins.
const plListCommand::SubCommandTable::Row plListCommand::SubCommands[] = {
  { "LENGTH", &plListCommand::HandleLengthCommand },
  { "GET", &plListCommand::HandleGetCommand },
  { "APPEND", &plListCommand::HandleAppendCommand },
  { "FIND", &plListCommand::HandleFindCommand },
  { "INSERT", &plListCommand::HandleInsertCommand },
  { "REMOVE_AT", &plListCommand::HandleRemoveAtCommand },
  { "REMOVE_ITEM", &plListCommand::HandleRemoveItemCommand },
  { "REMOVE_DUPLICATES", &plListCommand::HandleRemoveDuplicatesCommand },
  { "SORT", &plListCommand::HandleSortCommand },
  { "REVERSE", &plListCommand::HandleReverseCommand },
};

// The null test protects strcmp; a name that does not match goes on to the base class.
bool plListCommand::IsA(const char* type)
{
  return (type && strcmp(type, "plListCommand") == 0) || plCommand::IsA(type);
}

bool plListCommand::InitialPass(std::vector<std::string> const& args,
                                plExecutionStatus&)
{
  // Ensures that there is a first word to choose the sub-command by.
  if (args.empty()) {
    this->SetError("must be called with at least one argument.");
    return false;
  }
  return SubCommandTable::Dispatch(*this, SubCommands, args);
}

bool plListCommand::GetListString(std::string& listString, const char* var)
{
  if (!var) {
    return false;
  }
  const char* value = this->Makefile->GetDefinition(var);
  // An undefined variable fails here, while one defined as an empty string succeeds; GetList
  // passes this difference on to its callers.
  if (!value) {
    return false;
  }
  listString = value;
  return true;
}

bool plListCommand::GetList(std::vector<std::string>& list, const char* var)
{
  std::string listString;
  if (!this->GetListString(listString, var)) {
    return false;
  }
  // An empty value is a list of no elements and never reaches the policy below.
  if (listString.empty()) {
    return true;
  }
  // The first expansion keeps empty elements so that they can be detected. Without one, the policy
  // makes no difference and is not consulted.
  plSystemTools::ExpandListArgument(listString, list, true);
  if (std::find(list.begin(), list.end(), std::string()) == list.end()) {
    return true;
  }
  plPolicies* policies = this->Makefile->GetPolicies();
  switch (this->Makefile->GetPolicyStatus(plPolicies::PLP0007)) {
    case plPolicies::WARN: {
      std::string warning = policies
        ? policies->GetPolicyWarning(plPolicies::PLP0007)
        : std::string();
      warning += " List has value = [" + listString + "].";
      this->Makefile->IssueMessage(plimo::AUTHOR_WARNING, warning);
      // The empty elements go as under OLD.
      [[fallthrough]];
    }
    case plPolicies::OLD:
      // The vector still holds the first expansion and must be emptied before the second. "a;;b"
      // ends as two elements here and stays at three under NEW.
      list.clear();
      plSystemTools::ExpandListArgument(listString, list);
      return true;
    case plPolicies::REQUIRED_IF_USED:
    case plPolicies::REQUIRED_ALWAYS:
      this->Makefile->IssueMessage(
        plimo::FATAL_ERROR,
        policies ? policies->GetRequiredPolicyError(plPolicies::PLP0007)
                 : std::string());
      return false;
    default:
      return true;
  }
}

// Used by the sub-commands that need an existing list. The caller must have checked that args[1]
// is there; a defined but empty list is accepted.
bool plListCommand::GetPresentList(std::vector<std::string>& list,
                                   std::vector<std::string> const& args)
{
  if (this->GetList(list, args[1].c_str())) {
    return true;
  }
  this->SetError("sub-command " + args[0] + " requires list to be present.");
  return false;
}

void plListCommand::SetList(std::string const& var,
                            std::vector<std::string> const& list)
{
  this->Makefile->AddDefinition(var.c_str(), JoinList(list).c_str());
}

// Turns the text into a number and rejects what does not fit in a long. The size n serves only the
// error message; checking against the list is left to NormalizeIndex.
bool plListCommand::ReadIndex(std::string const& text, size_t n, long& index)
{
  long long value = 0;
  switch (
    plsys::SystemTools::StringToInteger(text, LONG_MIN, LONG_MAX, value)) {
    case plsys::SystemTools::IntegerOK:
      index = static_cast<long>(value);
      return true;
    case plsys::SystemTools::IntegerNotANumber:
      this->SetError("index: \"" + text + "\" is not an integer");
      return false;
    default:
      this->SetRangeError(text, n);
      return false;
  }
}

// Maps a negative index to its place from the front and accepts only 0 to n - 1. With three
// elements, -1 becomes 2 and -3 becomes 0, while 3 and -4 fail. With an empty list every index
// fails.
bool plListCommand::NormalizeIndex(long& index, size_t n)
{
  long size = static_cast<long>(n);
  if (index < 0) {
    index += size;
  }
  if (index >= 0 && index < size) {
    return true;
  }
  this->SetRangeError(std::to_string(index), n);
  return false;
}

void plListCommand::SetRangeError(std::string const& shown, size_t n)
{
  // Three elements give the range (-3, 2). The test for zero keeps the unsigned n - 1 from
  // wrapping around to a huge number.
  this->SetError("index: " + shown + " out of range (-" + std::to_string(n) +
                 ", " + std::to_string(n == 0 ? 0 : n - 1) + ")");
}

bool plListCommand::HandleLengthCommand(std::vector<std::string> const& args)
{
  if (args.size() != 3) {
    this->SetError("sub-command LENGTH requires two arguments.");
    return false;
  }
  std::vector<std::string> list;
  // An absent list counts as empty.
  this->GetList(list, args[1].c_str());
  std::string length = std::to_string(list.size());
  this->Makefile->AddDefinition(args[2].c_str(), length.c_str());
  return true;
}

bool plListCommand::HandleGetCommand(std::vector<std::string> const& args)
{
  if (args.size() < 4) {
    this->SetError("sub-command GET requires at least three arguments.");
    return false;
  }
  // The last word names the output, so the index loop below stops one word before it.
  std::string const& outvar = args.back();
  std::vector<std::string> list;
  if (!this->GetList(list, args[1].c_str())) {
    // An absent list is no error, and the indices are not even read. A list that is defined but
    // empty does reach the loop, where any index is an error.
    this->Makefile->AddDefinition(outvar.c_str(), "NOTFOUND");
    return true;
  }
  std::vector<std::string> picked;
  for (size_t i = 2; i + 1 < args.size(); ++i) {
    long index = 0;
    if (!this->ReadIndex(args[i], list.size(), index) ||
        !this->NormalizeIndex(index, list.size())) {
      return false;
    }
    picked.push_back(list[index]);
  }
  // Reached only when all indices were valid, so an error leaves the output variable as it was.
  // For the list "a;b;c", the indices 0 and -1 store "a;c".
  this->SetList(outvar, picked);
  return true;
}

bool plListCommand::HandleAppendCommand(std::vector<std::string> const& args)
{
  if (args.size() < 2) {
    this->SetError("sub-command APPEND requires at least one argument.");
    return false;
  }
  // With nothing to add, the variable is left alone, and an undefined one stays undefined.
  if (args.size() == 2) {
    return true;
  }
  // The raw text, never split: empty elements and escapes stay as they are.
  // Only the new elements are put together; the list grows in place.
  const char* value = this->Makefile->GetDefinition(args[1].c_str());
  // Tracks whether the whole text so far is empty, because a separator is written only after some
  // text. Appending c and d to "a;b" makes the tail ";c;d"; appending "" and x to an undefined
  // list makes it "x".
  bool empty = !value || !*value;
  std::string tail;
  for (size_t i = 2; i < args.size(); ++i) {
    if (!empty) {
      tail += ";";
    }
    tail += args[i];
    empty = empty && args[i].empty();
  }
  this->Makefile->AppendDefinition(args[1].c_str(), tail);
  return true;
}

bool plListCommand::HandleFindCommand(std::vector<std::string> const& args)
{
  if (args.size() != 4) {
    this->SetError("sub-command FIND requires three arguments.");
    return false;
  }
  std::vector<std::string> list;
  // Stands for both an absent list and a value that is not found; neither is an error.
  std::string position = "-1";
  if (this->GetList(list, args[1].c_str())) {
    std::vector<std::string>::iterator it =
      std::find(list.begin(), list.end(), args[2]);
    if (it != list.end()) {
      // The distance from the start is the zero-based index of the first match: b in "a;b;b" gives
      // 1.
      position = std::to_string(it - list.begin());
    }
  }
  this->Makefile->AddDefinition(args[3].c_str(), position.c_str());
  return true;
}

bool plListCommand::HandleInsertCommand(std::vector<std::string> const& args)
{
  if (args.size() < 4) {
    this->SetError("sub-command INSERT requires at least three arguments.");
    return false;
  }
  std::vector<std::string> list;
  bool present = this->GetList(list, args[1].c_str());
  long index = 0;
  if (!this->ReadIndex(args[2], list.size(), index)) {
    return false;
  }
  // An absent or empty list takes index 0 only. It needs this separate test because NormalizeIndex
  // rejects every index when the size is 0.
  if ((!present || list.empty()) && index != 0) {
    this->SetError("index: " + args[2] + " out of range (0, 0)");
    return false;
  }
  if (!list.empty() && !this->NormalizeIndex(index, list.size())) {
    return false;
  }
  // Inserts before the element at the index: x at 1 in "a;b;c" gives "a;x;b;c", and at -1 it gives
  // "a;b;x;c". Index 3 was refused above, so adding at the end of a list with elements is left to
  // APPEND.
  list.insert(list.begin() + index, args.begin() + 3, args.end());
  this->SetList(args[1], list);
  return true;
}

bool plListCommand::HandleRemoveAtCommand(std::vector<std::string> const& args)
{
  if (args.size() < 3) {
    this->SetError("sub-command REMOVE_AT requires at least two arguments.");
    return false;
  }
  std::vector<std::string> list;
  if (!this->GetPresentList(list, args)) {
    return false;
  }
  // Every index is checked before anything is removed.
  std::set<long> doomed;
  for (size_t i = 2; i < args.size(); ++i) {
    long index = 0;
    if (!this->ReadIndex(args[i], list.size(), index) ||
        !this->NormalizeIndex(index, list.size())) {
      return false;
    }
    // The set holds normalized positions, so 0 and -3 on a list of three count as one removal.
    doomed.insert(index);
  }
  // Copying the survivors keeps all indices tied to the original list; erasing one at a time would
  // shift the later ones. Removing 0 and 2 from "a;b;c;d" leaves "b;d".
  std::vector<std::string> kept;
  for (size_t i = 0; i < list.size(); ++i) {
    if (doomed.find(static_cast<long>(i)) == doomed.end()) {
      kept.push_back(list[i]);
    }
  }
  this->SetList(args[1], kept);
  return true;
}

bool plListCommand::HandleRemoveItemCommand(
  std::vector<std::string> const& args)
{
  if (args.size() < 3) {
    this->SetError("sub-command REMOVE_ITEM requires two or more arguments.");
    return false;
  }
  std::vector<std::string> list;
  if (!this->GetPresentList(list, args)) {
    return false;
  }
  for (size_t i = 2; i < args.size(); ++i) {
    // std::remove moves the kept elements forward in their order, and erase cuts off the leftover
    // tail. A value that is not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), args[i]), list.end());
  }
  this->SetList(args[1], list);
  return true;
}

bool plListCommand::HandleRemoveDuplicatesCommand(
  std::vector<std::string> const& args)
{
  if (args.size() < 2) {
    this->SetError(
      "sub-command REMOVE_DUPLICATES requires a list as an argument.");
    return false;
  }
  std::vector<std::string> list;
  if (!this->GetPresentList(list, args)) {
    return false;
  }
  std::set<std::string> seen;
  std::vector<std::string> unique;
  for (std::string const& element : list) {
    // insert reports true only for the first occurrence, so the order of first appearance is kept:
    // "b;a;b;c;a" becomes "b;a;c".
    if (seen.insert(element).second) {
      unique.push_back(element);
    }
  }
  this->SetList(args[1], unique);
  return true;
}

bool plListCommand::HandleSortCommand(std::vector<std::string> const& args)
{
  if (args.size() < 2) {
    this->SetError("sub-command SORT requires a list as an argument.");
    return false;
  }
  std::vector<std::string> list;
  if (!this->GetPresentList(list, args)) {
    return false;
  }
  // std::string orders by unsigned bytes.
  std::sort(list.begin(), list.end());
  // Equal elements all stay, and numbers are compared as text, so "10" comes before "9".
  this->SetList(args[1], list);
  return true;
}

bool plListCommand::HandleReverseCommand(std::vector<std::string> const& args)
{
  if (args.size() < 2) {
    this->SetError("sub-command REVERSE requires a list as an argument.");
    return false;
  }
  std::vector<std::string> list;
  if (!this->GetPresentList(list, args)) {
    return false;
  }
  // Works on whole elements, so "ab;c" becomes "c;ab".
  std::reverse(list.begin(), list.end());
  this->SetList(args[1], list);
  return true;
}

const char* plListCommand::GetFullDocumentation()
{
  return
    "  list(LENGTH <list> <output variable>)\n"
    "  list(GET <list> <element index> [<element index> ...]\n"
    "       <output variable>)\n"
    "  list(APPEND <list> <element> [<element> ...])\n"
    "  list(FIND <list> <value> <output variable>)\n"
    "  list(INSERT <list> <element_index> <element> [<element> ...])\n"
    "  list(REMOVE_ITEM <list> <value> [<value> ...])\n"
    "  list(REMOVE_AT <list> <index> [<index> ...])\n"
    "  list(REMOVE_DUPLICATES <list>)\n"
    "  list(REVERSE <list>)\n"
    "  list(SORT <list>)\n"
    "LENGTH stores the number of elements of the list.\n"
    "GET stores the elements at the given indices as a list.\n"
    "APPEND adds the elements at the end of the list.\n"
    "FIND stores the index of the first element equal to the value, or -1 "
    "when there is none.\n"
    "INSERT inserts the elements before the element at the index.\n"
    "REMOVE_ITEM removes every element equal to one of the values.\n"
    "REMOVE_AT removes the elements at the given indices.\n"
    "REMOVE_DUPLICATES keeps the first of each set of equal elements.\n"
    "REVERSE reverses the order of the elements.\n"
    "SORT sorts the elements in byte order.\n"
    "The sub-commands that change the list write it to the current scope. "
    "A list is a string of elements separated by ';'.  A negative index "
    "counts from the end of the list: -1 is the last element.  An index "
    "outside the list is an error.";
}
