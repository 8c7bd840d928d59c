#ifndef plTest_h
#define plTest_h

#include "Driver/plPropertyMap.h"

#include <memory>
#include <string>
#include <vector>

class plListFileBacktrace;
class plMakefile;
class plimo;

// One test declared in a directory: its name, command words, properties and
// the call stack of the add_test call.  The directory owns it.
class plTest
{
public:
  // Old-style until the creator says otherwise; records mf's call stack.
  explicit plTest(plMakefile* mf);
  ~plTest();
  plTest(const plTest&) = delete;
  plTest& operator=(const plTest&) = delete;

  // A null name stores the empty text.
  void SetName(const char* name);
  const char* GetName() const { return this->Name.c_str(); }
  void SetCommand(std::vector<std::string> const& command);
  std::vector<std::string> const& GetCommand() const { return this->Command; }

  // A null name does nothing; a null value removes the property.
  void SetProperty(const char* prop, const char* value);
  // A null name or a null or empty value does nothing.
  void AppendProperty(const char* prop, const char* value);
  // Null when unset and not chained to the directory.
  const char* GetProperty(const char* prop) const;
  bool GetPropertyAsBool(const char* prop) const;
  plPropertyMap& GetProperties() { return this->Properties; }

  // Registers the test property definitions with the driver.
  static void DefineProperties(plimo* cm);

  plMakefile* GetMakefile() const { return this->Makefile; }
  plListFileBacktrace const& GetBacktrace() const { return *this->Backtrace; }

  // True for the plain add_test form.
  bool GetOldStyle() const { return this->OldStyle; }
  void SetOldStyle(bool b) { this->OldStyle = b; }

private:
  plPropertyMap Properties;
  std::string Name;
  std::vector<std::string> Command;
  bool OldStyle;
  plMakefile* Makefile; // not owned
  std::unique_ptr<plListFileBacktrace> Backtrace; // never null
};

#endif
