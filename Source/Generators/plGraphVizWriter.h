#ifndef plGraphVizWriter_h
#define plGraphVizWriter_h

#include "ostra/RegularExpression.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class plLocalGenerator;
class plTarget;

// Writes the declared link dependencies of the project's targets as graphs
// in the dot language: one global file and one file per shown target.
class plGraphVizWriter
{
public:
  // The list is the global generator's; it must outlive the writer.
  explicit plGraphVizWriter(
    std::vector<std::unique_ptr<plLocalGenerator>> const& localGenerators);

  // Reads the first of the two option scripts that exists; the defaults
  // stay when neither does or the script fails.
  void ReadSettings(const char* settingsFileName,
                    const char* fallbackSettingsFileName);
  void WritePerTargetFiles(const char* fileName);
  void WriteGlobalFile(const char* fileName);

private:
  void CollectTargetsAndLibs();
  int CollectAllTargets();
  int CollectAllExternalLibs(int cnt);
  void WriteHeader(std::ostream& str) const;
  void WriteFooter(std::ostream& str) const;
  void WriteConnections(const char* targetName,
                        std::set<std::string>& insertedNodes,
                        std::set<std::string>& insertedConnections,
                        std::ostream& str) const;
  void WriteNode(const char* targetName, const plTarget* target,
                 std::set<std::string>& insertedNodes,
                 std::ostream& str) const;
  bool IgnoreThisTarget(const std::string& name);
  bool GenerateForTargetType(int targetType) const;

  std::string GraphType;
  std::string GraphName;
  std::string GraphHeader;
  std::string GraphNodePrefix;
  bool GenerateForExecutables;
  bool GenerateForStaticLibs;
  bool GenerateForSharedLibs;
  bool GenerateForModuleLibs;
  plsys::RegularExpression TargetIgnoreRegex;
  std::set<std::string> TargetsToIgnore;
  std::vector<std::unique_ptr<plLocalGenerator>> const& LocalGenerators;
  // By name; null for an external library.
  std::map<std::string, const plTarget*> TargetPtrs;
  std::map<std::string, std::string> TargetNamesNodes;
  bool HaveTargetsAndLibs;
};

#endif
