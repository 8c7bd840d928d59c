#ifndef plVardoHandlerCommand_h
#define plVardoHandlerCommand_h

#include "Vardo/plVardoCommand.h"

#include <string>
#include <vector>

class plVardoGenericHandler;

// Base of the vardo_* commands that run one dashboard step: parses the
// keyword arguments, chooses the source and build directories, runs the
// step handler in the build directory and stores its result.
class plVardoHandlerCommand : public plVardoCommand
{
public:
  plVardoHandlerCommand();

  PL_COMMAND_TYPE(plVardoHandlerCommand, plVardoCommand)

  // Fails only on the arguments or when no handler could be prepared; the
  // step's own result goes into the RETURN_VALUE variable.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;

  // The prepared step handler, or null after SetError.
  virtual plVardoGenericHandler* InitializeHandler() = 0;
  // True when the argument was taken as a keyword or as a value.
  virtual bool CheckArgumentKeyword(std::string const& arg);
  virtual bool CheckArgumentValue(std::string const& arg);

protected:
  enum
  {
    StateNone,
    StateError,
    StateKeyword,
    StateLast // subclasses number their own states from here
  };
  enum
  {
    KeywordNone,
    KeywordReturnValue,
    KeywordBuild,
    KeywordSource,
    KeywordSubmitIndex,
    KeywordLast // subclasses number their own slots from here
  };

  // The value given for the slot, or null.
  const char* Value(unsigned slot) const { return this->KeywordValues[slot]; }
  // The value of a slot when it is not empty, else the script variable.
  const char* ValueOrDefinition(unsigned slot, const char* var) const;
  // The collapsed full path of the slot's value, else of the variable; the
  // empty string when neither is there.
  std::string DirectoryFrom(unsigned slot, const char* var) const;

  int ParseState = StateNone;
  unsigned int KeywordSlot = KeywordNone;
  bool AppendMode = false;
  std::vector<const char*> KeywordTable;
  std::vector<const char*> KeywordValues;
  size_t KeywordCount = KeywordLast;

private:
  void SetBuildDirectory();
  void SetSourceDirectory();
  void SetSubmitIndex(plVardoGenericHandler* handler);
  // Runs the handler inside the build directory, which also holds its
  // files when no dashboard was started; false when it cannot be entered.
  bool RunInBuildDirectory(plVardoGenericHandler* handler, int& result);
};

#endif
