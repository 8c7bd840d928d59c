/*
 * Parses command lines against a table of registered options and keeps a help text in step with
 * that table. AddArgument and AddCallback fill OptionTable and rebuild the help; Initialize and
 * ProcessArgument fill ArgumentList. Parse then picks the longest matching option for an argument,
 * ParseOption finds its value by kind, and PopulateVariable runs the callback or stores the
 * converted text. CurrentIndex ties Parse to GetRemainingArguments and GetLastArgument: a failing
 * round steps it back by one, so the argument that round began with is the first one remaining.
 * Options and arguments must be in place before Parse.
 */
#include "CommandLineArguments.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace plsys {

typedef std::vector<std::string> CommandLineArgumentsVectorOfStrings;
typedef std::set<std::string> CommandLineArgumentsSetOfStrings;

// An entry holds either a callback with its MatchData or a typed Target; the two registration
// methods leave the other half null.
struct CommandLineArgumentsCallbackStructure
{
  const char* OptionText;
  int Kind;
  CommandLineArguments::CallbackType OnMatch;
  void* MatchData;
  void* Target;
  int TargetType;
  const char* HelpText;
};

typedef std::map<std::string, CommandLineArgumentsCallbackStructure>
  CommandLineArgumentsMapOfStrucs;

struct CommandLineArgumentsStore
{
  // Leaves out the program name, so after Initialize index 0 is argv[1].
  CommandLineArgumentsVectorOfStrings ArgumentList;
  std::string ProgramName;
  // A second registration of the same text replaces the first.
  CommandLineArgumentsMapOfStrucs OptionTable;
  CommandLineArguments::ErrorCallbackType UnknownArgumentHandler = nullptr;
  void* UnknownArgumentData = nullptr;
  // One less than the failing round's index after a failure.
  int CurrentIndex = 0;
  CommandLineArgumentsVectorOfStrings UnusedList;
};

namespace {

// Only these exact spellings are true; other text, such as "tRUE" or "2", is false rather than an
// error.
bool ToBool(const char* value)
{
  static const char* const trueWords[] = { "1",    "ON",   "on",  "On",
                                           "TRUE", "true", "True", "yes",
                                           "Yes",  "YES" };
  for (const char* word : trueWords) {
    if (std::strcmp(value, word) == 0) {
      return true;
    }
  }
  return false;
}

char* CopyText(const char* value)
{
  char* copy = new char[std::strlen(value) + 1];
  std::strcpy(copy, value);
  return copy;
}

// False for a type outside VAR_INT..VAR_STRING_LIST.
bool StoreTyped(void* target, int type, const char* value)
{
  switch (type) {
    // strtol keeps the leading number, so "12abc" stores 12 and "abc" stores 0, and both count as
    // success.
    case CommandLineArguments::VAR_INT:
      *static_cast<int*>(target) =
        static_cast<int>(std::strtol(value, nullptr, 10));
      return true;
    case CommandLineArguments::VAR_BOOL:
      *static_cast<bool*>(target) = ToBool(value);
      return true;
    case CommandLineArguments::VAR_DOUBLE:
      *static_cast<double*>(target) = std::strtod(value, nullptr);
      return true;
    case CommandLineArguments::VAR_CSTRING: {
      char** slot = static_cast<char**>(target);
      // The old string is freed first, so the target must start as null or as an array from new[].
      delete[] * slot;
      *slot = CopyText(value);
      return true;
    }
    case CommandLineArguments::VAR_STRING:
      *static_cast<std::string*>(target) = value;
      return true;
    // List types append, so values from repeated options add up and whatever the vector held
    // beforehand stays.
    case CommandLineArguments::VAR_INT_LIST:
      static_cast<std::vector<int>*>(target)->push_back(
        static_cast<int>(std::strtol(value, nullptr, 10)));
      return true;
    case CommandLineArguments::VAR_BOOL_LIST:
      static_cast<std::vector<bool>*>(target)->push_back(ToBool(value));
      return true;
    case CommandLineArguments::VAR_DOUBLE_LIST:
      static_cast<std::vector<double>*>(target)->push_back(
        std::strtod(value, nullptr));
      return true;
    case CommandLineArguments::VAR_CSTRING_LIST:
      static_cast<std::vector<char*>*>(target)->push_back(CopyText(value));
      return true;
    case CommandLineArguments::VAR_STRING_LIST:
      static_cast<std::vector<std::string>*>(target)->push_back(value);
      return true;
    default:
      return false;
  }
}

// The program name followed by the arguments, as newly allocated copies.
void CopyArguments(const std::string& program,
                   const CommandLineArgumentsVectorOfStrings& args,
                   std::size_t first, int* argc, char*** argv)
{
  // A first at or beyond the end yields the program name alone, with argc 1.
  std::size_t count = args.size() > first ? args.size() - first : 0;
  // No null pointer follows the last entry, so users must go by argc.
  char** list = new char*[count + 1];
  list[0] = CopyText(program.c_str());
  for (std::size_t i = 0; i < count; ++i) {
    list[i + 1] = CopyText(args[first + i].c_str());
  }
  *argc = static_cast<int>(count + 1);
  *argv = list;
}

} // namespace

CommandLineArguments::CommandLineArguments()
  : Internals(new CommandLineArgumentsStore)
  , LineWidth(80)
  , KeepUnused(false)
{
}

// Defined here because unique_ptr needs the complete CommandLineArgumentsStore to delete it, and
// the header only declares it.
CommandLineArguments::~CommandLineArguments() = default;

void CommandLineArguments::Initialize(int argc, const char* const argv[])
{
  this->Initialize();
  // Read whatever argc says, so argv needs a non-null first entry.
  this->Internals->ProgramName = argv[0];
  for (int i = 1; i < argc; ++i) {
    this->ProcessArgument(argv[i]);
  }
}

void CommandLineArguments::Initialize(int argc, char* argv[])
{
  this->Initialize(argc, static_cast<const char* const*>(argv));
}

void CommandLineArguments::Initialize()
{
  this->Internals->ArgumentList.clear();
  this->Internals->CurrentIndex = 0;
}

void CommandLineArguments::ProcessArgument(const char* arg)
{
  this->Internals->ArgumentList.push_back(arg);
}

// Flags and separate options must equal the argument, while the other kinds only need to be its
// prefix, so a joined "-I" matches "-Idir". ParseOption uses the same test to find where a list
// ends.
bool CommandLineArguments::GetMatchedArguments(
  std::vector<std::string>* matches, const std::string& arg)
{
  matches->clear();
  for (auto const& entry : this->Internals->OptionTable) {
    std::string const& option = entry.first;
    int kind = entry.second.Kind;
    bool exact = kind == KIND_FLAG || kind == KIND_SEPARATE;
    if (exact ? arg == option : arg.compare(0, option.size(), option) == 0) {
      matches->push_back(option);
    }
  }
  return !matches->empty();
}

int CommandLineArguments::Parse()
{
  CommandLineArgumentsStore& st = *this->Internals;
  if (this->KeepUnused) {
    st.UnusedList.clear();
  }
  std::vector<std::string> matches;
  for (std::size_t i = 0; i < st.ArgumentList.size(); ++i) {
    st.CurrentIndex = static_cast<int>(i);
    std::string arg = st.ArgumentList[i];
    if (this->GetMatchedArguments(&matches, arg)) {
      std::string longest;
      // "--level-max=3" matches both "--level" and "--level-max" when each takes "=value". The
      // longer one has to win, or the character after the option would be "-" and the parse would
      // fail.
      for (std::string const& m : matches) {
        if (m.size() > longest.size()) {
          longest = m;
        }
      }
      // i is passed by reference: ParseOption leaves it on the last value it consumed, and the
      // loop steps on from there.
      if (!this->ParseOption(longest, i)) {
        return 0;
      }
      continue;
    }
    if (st.UnknownArgumentHandler) {
      if (!st.UnknownArgumentHandler(arg.c_str(), st.UnknownArgumentData)) {
        // A failure at index 2 leaves CurrentIndex at 1, so GetRemainingArguments starts with the
        // argument at index 2.
        st.CurrentIndex--;
        return 0;
      }
      // An accepted unknown argument ends the parse successfully; those after it are not parsed
      // and can be fetched with GetRemainingArguments.
      return 1;
    }
    if (this->KeepUnused) {
      st.UnusedList.push_back(arg);
      continue;
    }
    std::cerr << "Got unknown argument: \"" << arg << "\"" << std::endl;
    st.CurrentIndex--;
    return 0;
  }
  return 1;
}

int CommandLineArguments::ParseOption(const std::string& option,
                                      std::size_t& i)
{
  CommandLineArgumentsStore& st = *this->Internals;
  CommandLineArgumentsCallbackStructure const& cs = st.OptionTable[option];
  std::string const arg = st.ArgumentList[i];
  switch (cs.Kind) {
    case KIND_FLAG:
      return this->PopulateVariable(option, nullptr);
    case KIND_SEPARATE:
      // The next argument is taken as the value even if it is itself a registered option; only
      // running out of arguments fails.
      if (i + 1 >= st.ArgumentList.size()) {
        st.CurrentIndex--;
        return 0;
      }
      ++i;
      return this->PopulateVariable(option, st.ArgumentList[i].c_str());
    case KIND_EQUALS:
      // The length test guards the index after it. "--level=3" gives "3" and "--level=" gives an
      // empty value, but "--level" and "--levels" fail.
      if (arg.size() == option.size() || arg[option.size()] != '=') {
        st.CurrentIndex--;
        return 0;
      }
      return this->PopulateVariable(option,
                                    arg.c_str() + option.size() + 1);
    case KIND_JOINED:
      return this->PopulateVariable(option, arg.c_str() + option.size());
    case KIND_LIST: {
      std::vector<std::string> matches;
      // Values run until an argument matches a registered option, so unregistered text such as
      // "-5" is taken as a value. An option followed directly by another succeeds with no values.
      while (i + 1 < st.ArgumentList.size() &&
             !this->GetMatchedArguments(&matches, st.ArgumentList[i + 1])) {
        ++i;
        if (!this->PopulateVariable(option, st.ArgumentList[i].c_str())) {
          return 0;
        }
      }
      return 1;
    }
    default:
      std::cerr << "Got unknown argument type: \"" << cs.Kind << "\""
                << std::endl;
      st.CurrentIndex--;
      return 0;
  }
}

int CommandLineArguments::PopulateVariable(const std::string& option,
                                           const char* value)
{
  CommandLineArgumentsStore& st = *this->Internals;
  CommandLineArgumentsCallbackStructure const& cs = st.OptionTable[option];
  if (cs.OnMatch && !cs.OnMatch(cs.OptionText, value, cs.MatchData)) {
    st.CurrentIndex--;
    return 0;
  }
  // A flag arrives as null and is stored as "1": true for a bool, 1 for an int, the text "1" for a
  // string.
  if (cs.Target && !StoreTyped(cs.Target, cs.TargetType, value ? value : "1")) {
    std::cerr << "Got unknown variable type: \"" << cs.TargetType << "\""
              << std::endl;
    st.CurrentIndex--;
    return 0;
  }
  return 1;
}

void CommandLineArguments::AddCallback(const char* argument,
                                       ArgumentTypeEnum type,
                                       CallbackType callback, void* callData,
                                       const char* help)
{
  CommandLineArgumentsCallbackStructure s = { argument, type,    callback,
                                              callData, nullptr, VAR_NONE,
                                              help };
  // The help text must not be null, since GenerateHelp looks it up as an option name to find
  // aliases.
  this->Internals->OptionTable[argument] = s;
  this->GenerateHelp();
}

// The pointer is stored untyped, so vtype must name the real type of variable; the typed overloads
// below supply the matching pair.
void CommandLineArguments::AddArgument(const char* argument,
                                       ArgumentTypeEnum type,
                                       VariableTypeEnum vtype, void* variable,
                                       const char* help)
{
  CommandLineArgumentsCallbackStructure s = { argument, type,  nullptr,
                                              nullptr,  variable, vtype,
                                              help };
  this->Internals->OptionTable[argument] = s;
  this->GenerateHelp();
}

#define PLSYS_TYPED_ARGUMENT(ctype, vtype)                                    \
  void CommandLineArguments::AddArgument(const char* argument,               \
                                         ArgumentTypeEnum type,              \
                                         ctype* variable, const char* help)  \
  {                                                                           \
    this->AddArgument(argument, type, vtype, variable, help);                 \
  }

PLSYS_TYPED_ARGUMENT(bool, VAR_BOOL)
PLSYS_TYPED_ARGUMENT(int, VAR_INT)
PLSYS_TYPED_ARGUMENT(double, VAR_DOUBLE)
PLSYS_TYPED_ARGUMENT(char*, VAR_CSTRING)
PLSYS_TYPED_ARGUMENT(std::string, VAR_STRING)
PLSYS_TYPED_ARGUMENT(std::vector<bool>, VAR_BOOL_LIST)
PLSYS_TYPED_ARGUMENT(std::vector<int>, VAR_INT_LIST)
PLSYS_TYPED_ARGUMENT(std::vector<double>, VAR_DOUBLE_LIST)
PLSYS_TYPED_ARGUMENT(std::vector<char*>, VAR_CSTRING_LIST)
PLSYS_TYPED_ARGUMENT(std::vector<std::string>, VAR_STRING_LIST)

#undef PLSYS_TYPED_ARGUMENT

#define PLSYS_BOOLEAN_ARGUMENT(ctype, vtype)                                  \
  void CommandLineArguments::AddBooleanArgument(                              \
    const char* argument, ctype* variable, const char* help)                  \
  {                                                                           \
    this->AddArgument(argument, KIND_FLAG, vtype, variable, help);            \
  }

PLSYS_BOOLEAN_ARGUMENT(bool, VAR_BOOL)
PLSYS_BOOLEAN_ARGUMENT(int, VAR_INT)
PLSYS_BOOLEAN_ARGUMENT(double, VAR_DOUBLE)
PLSYS_BOOLEAN_ARGUMENT(char*, VAR_CSTRING)
PLSYS_BOOLEAN_ARGUMENT(std::string, VAR_STRING)

#undef PLSYS_BOOLEAN_ARGUMENT

void CommandLineArguments::SetUnknownArgumentCallback(
  ErrorCallbackType callback)
{
  this->Internals->UnknownArgumentHandler = callback;
}

void CommandLineArguments::SetClientData(void* client_data)
{
  this->Internals->UnknownArgumentData = client_data;
}

void CommandLineArguments::GetRemainingArguments(int* argc, char*** argv)
{
  CopyArguments(this->Internals->ProgramName, this->Internals->ArgumentList,
                static_cast<std::size_t>(this->Internals->CurrentIndex + 1),
                argc, argv);
}

void CommandLineArguments::GetUnusedArguments(int* argc, char*** argv)
{
  CopyArguments(this->Internals->ProgramName, this->Internals->UnusedList, 0,
                argc, argv);
}

void CommandLineArguments::DeleteRemainingArguments(int argc, char*** argv)
{
  // argc must be the count returned with the array, because nothing marks its end.
  for (int i = 0; i < argc; ++i) {
    delete[](*argv)[i];
  }
  delete[] * argv;
}

const char* CommandLineArguments::GetArgv0()
{
  // Points into the stored name, so it lasts until Initialize replaces that name or the parser
  // goes.
  return this->Internals->ProgramName.c_str();
}

unsigned int CommandLineArguments::GetLastArgument()
{
  return static_cast<unsigned int>(this->Internals->CurrentIndex + 1);
}

// Help ----------------------------------------------------------------------

const char* CommandLineArguments::GetHelp(const char* arg)
{
  CommandLineArgumentsMapOfStrucs& table = this->Internals->OptionTable;
  auto it = table.find(arg);
  if (it == table.end()) {
    return nullptr;
  }
  // Aliases may name each other in a cycle: stop at the first option seen
  // twice.
  std::set<std::string> seen;
  seen.insert(it->first);
  // A help text that equals an option name makes an alias: if "-h" has the help "--help", the help
  // of "--help" is returned.
  for (;;) {
    auto next = table.find(it->second.HelpText);
    // With "-a" and "-b" naming each other, a search from "-a" reaches "-b", meets "-a" again and
    // returns the text "-a".
    if (next == table.end() || !seen.insert(next->first).second) {
      return it->second.HelpText;
    }
    it = next;
  }
}

void CommandLineArguments::SetLineLength(unsigned int width)
{
  if (width < 9 || width > 1000) {
    return;
  }
  this->LineWidth = width;
  this->GenerateHelp();
}

namespace {

// ORDER KINDS
const char* const Placeholders[] = { "", "opt", " opt", "=opt",
                                     " opt opt ..." };

const char* Placeholder(int kind)
{
  return kind >= 0 && kind <= 4 ? Placeholders[kind] : "";
}

// Writes the text wrapped into lines of width, every line but the first
// indented by indent blanks.
void WriteWrapped(std::ostream& os, std::string text, std::size_t indent,
                  std::size_t width)
{
  bool first = true;
  while (!text.empty()) {
    std::size_t start = text.find_first_not_of(" \t");
    text.erase(0, start == std::string::npos ? text.size() : start);
    if (!first) {
      os << std::string(indent, ' ');
    }
    first = false;
    std::string piece = text;
    // With width 14 and indent 4 the room is 10: "alpha beta gamma" is cut at the blank at index
    // 5, leaving "beta gamma", which fits the next line. A stretch with no blank to break at is
    // cut at room, and a width not above indent turns wrapping off.
    if (width > indent && text.size() > width - indent) {
      std::size_t room = width - indent;
      std::size_t cut = room;
      for (std::size_t p = room - 1; p >= 1; --p) {
        if (text[p] == ' ' || text[p] == '\t') {
          cut = p;
          break;
        }
      }
      piece = text.substr(0, cut);
    }
    os << piece << "\n";
    text.erase(0, piece.size());
  }
}

} // namespace

// Groups options with their aliases, keyed by the option whose help is printed, then lays the
// groups out in two columns.
void CommandLineArguments::GenerateHelp()
{
  typedef std::map<std::string, CommandLineArgumentsSetOfStrings> GroupMap;
  CommandLineArgumentsMapOfStrucs const& table = this->Internals->OptionTable;
  GroupMap groups;
  // Each option starts with a group of its own; an alias also joins its target's group if that
  // already exists.
  for (auto const& entry : table) {
    auto g = groups.find(entry.second.HelpText);
    if (g != groups.end()) {
      g->second.insert(entry.first);
    }
    groups[entry.first].insert(entry.first);
  }
  for (auto const& entry : table) {
    // With no group under the help text, the option keeps its own. This also settles cycles: once
    // "-a" has merged into "-b", "-b" finds no "-a" group and stays as the key.
    auto g = groups.find(entry.second.HelpText);
    if (g == groups.end()) {
      groups[entry.first].insert(entry.first);
      continue;
    }
    // Copied so that aliases already gathered under this option move along before its group is
    // erased.
    CommandLineArgumentsSetOfStrings own = groups[entry.first];
    g = groups.find(entry.second.HelpText);
    g->second.insert(entry.first);
    g->second.insert(own.begin(), own.end());
    groups.erase(entry.first);
  }

  // The column width includes the placeholder: "--level" with "=opt" takes 11.
  std::size_t width = 0;
  for (auto const& group : groups) {
    for (std::string const& option : group.second) {
      std::size_t len = option.size() +
        std::strlen(Placeholder(table.find(option)->second.Kind));
      width = len > width ? len : width;
    }
  }

  std::ostringstream os;
  for (auto const& group : groups) {
    for (std::string const& option : group.second) {
      std::string entryText =
        option + Placeholder(table.find(option)->second.Kind);
      entryText.resize(entryText.size() > width ? entryText.size() : width,
                       ' ');
      os << "\n  " << entryText << "  ";
    }
    // The 4 is the two blanks on each side of the option column, so a width of 11 indents wrapped
    // lines by 15.
    WriteWrapped(os, table.find(group.first)->second.HelpText, width + 4,
                 this->LineWidth);
  }
  this->GeneratedHelp = os.str();
}

} // namespace plsys
