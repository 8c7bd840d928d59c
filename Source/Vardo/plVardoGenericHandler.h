#ifndef plVardoGenericHandler_h
#define plVardoGenericHandler_h

#include "Language/plObject.h"
#include "Vardo/plVardo.h"

#include <map>
#include <string>
#include <vector>

class plGeneratedFileStream;
class plMakefile;

// Base of the step handlers.  The driver owns one of each; a handler keeps
// a plain pointer back to it, its options for one run and the persistent
// options that survive Initialize.
class plVardoGenericHandler : public plObject
{
public:
  plVardoGenericHandler();
  ~plVardoGenericHandler() override;

  // Takes the values of the custom files; the base takes none.
  virtual void PopulateCustomVectors(plMakefile*) {}
  // Runs the step: 0 for success, below 0 for failure.
  virtual int ProcessHandler() = 0;
  // May consume the arguments after idx; 0 for a parse failure.  The base
  // consumes nothing and answers 1.
  virtual int ProcessCommandLineArguments(
    const std::string& currentArg, size_t& idx,
    const std::vector<std::string>& allArgs);
  // Clears the append mode and the options, then puts the persistent ones
  // back.
  virtual void Initialize();

  void SetVardoInstance(plVardo* vardo) { this->Driver = vardo; }
  plVardo* GetVardoInstance() { return this->Driver; }
  void SetVerbose(bool val) { this->VerboseOutput = val; }
  bool GetVerbose() const { return this->VerboseOutput; }
  void SetAppendXML(bool b) { this->AppendMode = b; }
  bool GetAppendXML() const { return this->AppendMode; }
  void SetSubmitIndex(int idx) { this->SubmitIndex = idx; }
  int GetSubmitIndex() const { return this->SubmitIndex; }

  // A null name does nothing; a null value removes the option.
  void SetOption(const char* op, const char* value);
  // The same on both maps.
  void SetPersistentOption(const char* op, const char* value);
  // Null when not set; valid until the option changes or Initialize.
  const char* GetOption(const char* op);

  // Opens Testing/<tag>/<name>[_<index>].xml and enters it in the part's
  // submit list; false after a message (and the fatal-error flag when
  // there is no tag).
  bool StartResultingXML(plVardo::Part part, const char* name,
                         plGeneratedFileStream& xofs);
  // Opens Testing/Temporary/Last<name>[_<index>][_<tag>].log; false after
  // a message.
  bool StartLogFile(const char* name, plGeneratedFileStream& xofs);

  // The configured value of key; empty after the message that it is missing
  // (the text keeps the blanks given after the key).
  std::string GetRequiredConfiguration(const char* key, const char* blanks);

protected:
  bool AppendMode;
  bool VerboseOutput;
  plVardo* Driver; // not owned
  std::map<std::string, std::string> Options;
  std::map<std::string, std::string> PersistentOptions;
  int SubmitIndex;
};

#endif
