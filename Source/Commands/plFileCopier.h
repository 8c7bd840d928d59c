#ifndef plFileCopier_h
#define plFileCopier_h

#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"

#include <string>
#include <vector>

class plFileCommand;
class plMakefile;

// The engine of file(COPY): parses the sources, the destination, the
// permission options and the match rules, then copies every source into the
// destination, entering directories.  One engine serves one call; every
// failure goes to the owning command's SetError and ends the call.
class plFileCopier
{
public:
  // The name starts most error texts ("COPY" or "INSTALL").
  plFileCopier(plFileCommand* command, const char* name);
  virtual ~plFileCopier();
  plFileCopier(plFileCopier const&) = delete;
  plFileCopier& operator=(plFileCopier const&) = delete;

  // False at the first failure; what was copied before stays.
  bool Run(std::vector<std::string> const& args);

protected:
  typedef plsys::SystemTools::FileStatus Status;
  // What the matching rules say about one entry.
  struct MatchProperties
  {
    bool Excluded = false;
    unsigned int ModeBits = 0;
  };
  struct MatchRule
  {
    explicit MatchRule(std::string const& text)
      : ExpressionText(text)
    {
      this->CompiledExpression.compile(text.c_str());
    }
    plsys::RegularExpression CompiledExpression;
    MatchProperties RuleProperties;
    std::string ExpressionText;
  };
  enum Type
  {
    FileEntry,
    DirectoryEntry,
    LinkEntry
  };
  // The last three belong to the install engine.
  enum ParseStates
  {
    ExpectNothing,
    ParseFailed,
    ExpectDestination,
    ExpectFiles,
    ExpectPattern,
    ExpectRegex,
    ExpectFileModes,
    ExpectDirectoryModes,
    ExpectRuleModes,
    ExpectType,
    ExpectRename,
    SkipOldStyleValues
  };

  // Dispatches by kind: link, directory, named pipe, readable file, else
  // missing; a socket or a device is skipped with a warning.
  virtual bool Install(std::string const& fromFile, std::string const& toFile);
  virtual std::string const& ToName(std::string const& fromName);
  // The file a source names and the file Run copies it to.
  struct Target
  {
    std::string From;
    std::string To;
  };
  // The targets of SourceList in its order, made at the first call: the
  // destination is final by then.
  std::vector<Target> const& GetTargets();
  // Copies the target of that index; Install by default.
  virtual bool InstallTarget(std::size_t index);
  // Called for every entry before it is written (or found up to date).
  virtual void ReportCopy(std::string const& toFile, Type type, bool copy);
  // False after the "cannot find" error.
  virtual bool ReportMissing(std::string const& fromFile);
  // False after SetError; the state is ParseFailed or the arguments ended
  // without a destination.
  virtual bool Parse(std::vector<std::string> const& args);
  // True when the word was a keyword, even one that failed.
  virtual bool CheckKeyword(std::string const& arg);
  // False when the current state takes no value.
  virtual bool CheckValue(std::string const& arg);
  virtual void DefaultFilePermissions();
  virtual void DefaultDirectoryPermissions();

  bool InstallSymlink(std::string const& fromFile, std::string const& toFile);
  // from and to are the statuses Install found, from's not a link's.
  bool InstallNamedPipe(std::string const& fromFile,
                        std::string const& toFile,
                        MatchProperties const& props,
                        Status const& from, Status const& to);
  unsigned int FilePermissions(MatchProperties const& props,
                               Status const& from) const;
  bool InstallFile(std::string const& fromFile,
                   std::string const& toFile,
                   MatchProperties const& props,
                   Status const& from, Status const& to);
  // The message of a failed copy into place; step is the
  // plsys::SystemTools::CopyStep it failed at.
  void SetCopyFailure(std::string const& fromFile, std::string const& toFile,
                      int step);
  void SetCopyError(std::string const& fromFile, std::string const& toFile);
  bool InstallDirectory(std::string const& source,
                        std::string const& destination,
                        MatchProperties const& props);
  // Every rule found in the path adds its properties.
  MatchProperties CollectMatchProperties(std::string const& file);
  // Nothing to do for a mode of 0.
  bool SetPermissions(std::string const& toFile, unsigned int permissions);
  // False, with the parser failed, for an unknown word.
  bool CheckPermissions(std::string const& arg, unsigned int& permissions);
  void NotBeforeMatch(std::string const& arg);
  void NotAfterMatch(std::string const& arg);
  // Sets the owning command's error.
  void SetError(std::string const& text);

  plFileCommand* OwnerCommand;
  plMakefile* DirState;
  const char* SubcommandName;
  bool CopyAlways;
  bool KeepUnmatched;
  unsigned int FileMode;      // 0: the source's
  unsigned int DirectoryMode; // 0: the source's
  // In the order written; LastRule points at the newest one.
  std::vector<MatchRule> RuleList;
  MatchRule* LastRule;
  bool FileModeGiven;
  bool DirectoryModeGiven;
  bool KeepSourceModes;
  std::string DestinationDir;
  std::vector<std::string> SourceList; // full paths
  ParseStates ParseState;

private:
  std::vector<Target> Targets;
  bool TargetsMade = false;

private:
  void SourceAndTarget(std::string const& source, Target& target);
  bool CheckRuleValue(std::string const& expression,
                      std::string const& value,
                      const char* kind);
};

#endif
