#ifndef plSourceFile_h
#define plSourceFile_h

#include "Driver/plPropertyMap.h"
#include "Model/plSourceFileLocation.h"

#include <memory>
#include <string>
#include <vector>

class plCustomCommand;
class plMakefile;
class plimo;

// One file a directory knows as a source.  Its full path is found on the
// first request that needs it; a failed search is reported once and never
// repeated.
class plSourceFile
{
public:
  plSourceFile(plMakefile* mf, const char* name);
  ~plSourceFile();
  plSourceFile(const plSourceFile&) = delete;
  plSourceFile& operator=(const plSourceFile&) = delete;

  const plSourceFileLocation& GetLocation() const { return this->Location; }
  // Matches the stored location with loc, refining the stored one.
  bool Matches(plSourceFileLocation const& loc);

  // The rule that produces this file, or null.
  plCustomCommand* GetCustomCommand() { return this->CustomCommand.get(); }
  const plCustomCommand* GetCustomCommand() const
  {
    return this->CustomCommand.get();
  }
  // Takes ownership; deletes the previous rule.  Rules of a directory go
  // through plMakefile::AddCustomCommandToOutput, which indexes their
  // outputs for plMakefile::GetSourceFileWithOutput.
  void SetCustomCommand(plCustomCommand* cc);

  // Finds the file when not yet found.  Empty when it cannot be found: the
  // reason goes to error when given, else it is reported as a fatal error.
  std::string const& GetFullPath(std::string* error = nullptr);
  // The full path as found so far, without searching.
  std::string const& GetFullPath() const { return this->FullPath; }

  // The extension without the dot; empty until the path is found.
  std::string const& GetExtension() const { return this->Extension; }
  // The LANGUAGE property, else the language of the extension; may search
  // for the file.  Null when unknown.
  const char* GetLanguage();
  // As above, never searching.
  const char* GetLanguage() const;

  // A null name is ignored; a null value removes the property.
  void SetProperty(const char* prop, const char* value);
  // A null name or a null or empty value is ignored.
  void AppendProperty(const char* prop, const char* value);
  // "LOCATION" is the full path, null while not found; chained properties
  // fall back to the directory.
  const char* GetProperty(const char* prop) const;
  bool GetPropertyAsBool(const char* prop) const;
  // As GetProperty, but finds the file first for "LOCATION".
  const char* GetPropertyForUser(const char* prop);
  plPropertyMap& GetProperties() { return this->Properties; }

  // Extra files objects built from this source depend on; duplicates kept.
  void AddDepend(const char* depend) { this->Depends.push_back(depend); }
  std::vector<std::string> const& GetDepends() const { return this->Depends; }

  // Registers the source-file property definitions with the driver.
  static void DefineProperties(plimo* cm);

private:
  bool FindFullPath(std::string* error);
  bool TryFullPath(const char* tryPath, const char* ext);
  void CheckExtension();
  void CheckLanguage(std::string const& ext);

  plSourceFileLocation Location;
  plPropertyMap Properties;
  std::unique_ptr<plCustomCommand> CustomCommand;
  std::string Extension;
  std::string Language;
  std::string FullPath;
  bool FindFullPathFailed;
  std::vector<std::string> Depends;
};

#endif
