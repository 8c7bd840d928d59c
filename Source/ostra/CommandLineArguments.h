#ifndef plsys_CommandLineArguments_h
#define plsys_CommandLineArguments_h

#include <memory>
#include <string>
#include <vector>

namespace plsys {

struct CommandLineArgumentsStore;

// A general option parser: options are registered with a kind that says
// where the value comes from and a typed target or a callback; Parse walks
// the arguments once, taking the longest option that matches each one.
// The parser also keeps a help text of its options, aliases grouped.
class CommandLineArguments
{
public:
  CommandLineArguments();
  ~CommandLineArguments();
  CommandLineArguments(const CommandLineArguments&) = delete;
  CommandLineArguments& operator=(const CommandLineArguments&) = delete;

  // ORDER KINDS: the matching and the placeholder tables follow it.
  enum ArgumentTypeEnum
  {
    KIND_FLAG,     // the option alone
    KIND_JOINED,   // -Ivalue
    KIND_SEPARATE, // -G value
    KIND_EQUALS,   // --level=value
    KIND_LIST      // -L a b c, up to the next option
  };

  enum VariableTypeEnum
  {
    VAR_NONE,
    VAR_INT,
    VAR_BOOL,
    VAR_DOUBLE,
    VAR_CSTRING,
    VAR_STRING,
    VAR_INT_LIST,
    VAR_BOOL_LIST,
    VAR_DOUBLE_LIST,
    VAR_CSTRING_LIST,
    VAR_STRING_LIST
  };

  // Non-zero accepts the value; value is null for a flag.
  typedef int (*CallbackType)(const char* argument, const char* value,
                              void* callData);
  typedef int (*ErrorCallbackType)(const char* argument, void* clientData);

  // Resets the arguments, then takes argv[0] as the program name and the
  // rest as arguments.  Options and the unused list are kept.
  void Initialize(int argc, const char* const argv[]);
  void Initialize(int argc, char* argv[]);
  void Initialize();
  void ProcessArgument(const char* arg);

  // The option and help texts must outlive the parser.
  void AddCallback(const char* argument, ArgumentTypeEnum type,
                   CallbackType callback, void* callData, const char* help);
  void AddArgument(const char* argument, ArgumentTypeEnum type,
                   VariableTypeEnum vtype, void* variable, const char* help);

  void AddArgument(const char* argument, ArgumentTypeEnum type,
                   bool* variable, const char* help);
  void AddArgument(const char* argument, ArgumentTypeEnum type, int* variable,
                   const char* help);
  void AddArgument(const char* argument, ArgumentTypeEnum type,
                   double* variable, const char* help);
  void AddArgument(const char* argument, ArgumentTypeEnum type,
                   char** variable, const char* help);
  void AddArgument(const char* argument, ArgumentTypeEnum type,
                   std::string* variable, const char* help);
  void AddArgument(const char* argument, ArgumentTypeEnum type,
                   std::vector<bool>* variable, const char* help);
  void AddArgument(const char* argument, ArgumentTypeEnum type,
                   std::vector<int>* variable, const char* help);
  void AddArgument(const char* argument, ArgumentTypeEnum type,
                   std::vector<double>* variable, const char* help);
  void AddArgument(const char* argument, ArgumentTypeEnum type,
                   std::vector<char*>* variable, const char* help);
  void AddArgument(const char* argument, ArgumentTypeEnum type,
                   std::vector<std::string>* variable, const char* help);

  // Flags that store "1" converted to the target's type.
  void AddBooleanArgument(const char* argument, bool* variable,
                          const char* help);
  void AddBooleanArgument(const char* argument, int* variable,
                          const char* help);
  void AddBooleanArgument(const char* argument, double* variable,
                          const char* help);
  void AddBooleanArgument(const char* argument, char** variable,
                          const char* help);
  void AddBooleanArgument(const char* argument, std::string* variable,
                          const char* help);

  void SetUnknownArgumentCallback(ErrorCallbackType callback);
  void SetClientData(void* client_data);
  // Collect unmatched arguments instead of failing on them.
  void StoreUnusedArguments(bool value) { this->KeepUnused = value; }

  // 1 on success, 0 on failure (reported on standard error unless a
  // callback rejected the value); targets keep what was stored so far.
  int Parse();

  // The program name, then every argument after the current one; the caller
  // frees the array with DeleteRemainingArguments.
  void GetRemainingArguments(int* argc, char*** argv);
  // The program name, then the collected unmatched arguments.
  void GetUnusedArguments(int* argc, char*** argv);
  static void DeleteRemainingArguments(int argc, char*** argv);

  const char* GetArgv0();
  // The index of the argument examined last, plus 1.
  unsigned int GetLastArgument();

  // The help of the option, following aliases; null when not registered.
  const char* GetHelp(const char* arg);
  // Takes a width from 9 to 1000 and rebuilds the help; ignores others.
  void SetLineLength(unsigned int width);
  const char* GetGeneratedHelp() const { return this->GeneratedHelp.c_str(); }

private:
  void GenerateHelp();
  bool GetMatchedArguments(std::vector<std::string>* matches,
                           const std::string& arg);
  // 0 after a rejected value; CurrentIndex is then one less.
  int PopulateVariable(const std::string& option, const char* value);
  // 0 when the round fails; i may advance past consumed values.
  int ParseOption(const std::string& option, std::size_t& i);

  std::unique_ptr<CommandLineArgumentsStore> Internals;
  std::string GeneratedHelp;
  unsigned int LineWidth;
  bool KeepUnused;
};

} // namespace plsys

#endif
