/*
 * Draws the declared link dependencies of the targets as dot graphs, one for the whole project and
 * one for each target whose type is switched on. The first write call collects every name that is
 * not ignored into two maps, name to node and name to target; both writers then walk these maps
 * and follow link libraries recursively from each starting target. The maps are built once, so
 * ReadSettings has to run before the first write for its node prefix and ignore rules to count.
 */
#include "Generators/plGraphVizWriter.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <iostream>

namespace {

// A null target stands for an external library and gets the ellipse; target types without a case
// of their own share the box.
const char* getShapeForTarget(const plTarget* target)
{
  if (!target) {
    return "ellipse";
  }
  switch (target->GetType()) {
    case plTarget::EXECUTABLE:
      return "house";
    case plTarget::STATIC_LIBRARY:
      return "diamond";
    case plTarget::SHARED_LIBRARY:
      return "polygon";
    case plTarget::MODULE_LIBRARY:
      return "octagon";
    default:
      return "box";
  }
}

// Sets a switch from the variable when the script defined it.
void ReadSwitch(plMakefile* mf, const char* var, bool& value)
{
  if (const char* v = mf->GetDefinition(var)) {
    value = plSystemTools::IsOn(v);
  }
}

// Leaves value untouched when the variable is undefined, so the caller's default survives.
void ReadText(plMakefile* mf, const char* var, std::string& value)
{
  if (const char* v = mf->GetDefinition(var)) {
    value = v;
  }
}

} // namespace

plGraphVizWriter::plGraphVizWriter(
  std::vector<std::unique_ptr<plLocalGenerator>> const& localGenerators)
  : GraphType("digraph")
  , GraphName("GG")
  , GraphHeader("node [\n  fontsize = \"12\"\n];")
  , GraphNodePrefix("node")
  , GenerateForExecutables(true)
  , GenerateForStaticLibs(true)
  , GenerateForSharedLibs(true)
  , GenerateForModuleLibs(true)
  , LocalGenerators(localGenerators)
  , HaveTargetsAndLibs(false)
{
}

void plGraphVizWriter::ReadSettings(const char* settingsFileName,
                                    const char* fallbackSettingsFileName)
{
  // A driver of its own: the project's variables are not visible.
  plimo cm;
  plGlobalGenerator ggi;
  ggi.SetPlimoInstance(&cm);
  std::unique_ptr<plLocalGenerator> lg(ggi.CreateLocalGenerator());
  plMakefile* mf = lg->GetMakefile();

  const char* inFileName = settingsFileName;
  if (!plsys::SystemTools::FileExists(inFileName)) {
    inFileName = fallbackSettingsFileName;
    if (!plsys::SystemTools::FileExists(inFileName)) {
      return;
    }
  }
  if (!mf->ReadListFile(inFileName)) {
    plSystemTools::Error("Problem opening GraphViz options file: ",
                         inFileName);
    return;
  }
  std::cout << "Reading GraphViz options file: " << inFileName << std::endl;

  ReadText(mf, "GRAPHVIZ_GRAPH_TYPE", this->GraphType);
  ReadText(mf, "GRAPHVIZ_GRAPH_NAME", this->GraphName);
  ReadText(mf, "GRAPHVIZ_GRAPH_HEADER", this->GraphHeader);
  ReadText(mf, "GRAPHVIZ_NODE_PREFIX", this->GraphNodePrefix);
  ReadSwitch(mf, "GRAPHVIZ_EXECUTABLES", this->GenerateForExecutables);
  ReadSwitch(mf, "GRAPHVIZ_STATIC_LIBS", this->GenerateForStaticLibs);
  ReadSwitch(mf, "GRAPHVIZ_SHARED_LIBS", this->GenerateForSharedLibs);
  ReadSwitch(mf, "GRAPHVIZ_MODULE_LIBS", this->GenerateForModuleLibs);

  std::string ignoreRegex;
  ReadText(mf, "GRAPHVIZ_TARGET_IGNORE_REGEX", ignoreRegex);
  // A failed compile is followed by a reset to a fresh object, so that IgnoreThisTarget, which
  // asks is_compiled first, skips the pattern: a bad regex ignores nothing and the other settings
  // are still read.
  if (!ignoreRegex.empty() &&
      !this->TargetIgnoreRegex.compile(ignoreRegex.c_str())) {
    std::cerr << "Could not compile bad regex \"" << ignoreRegex << "\""
              << std::endl;
    this->TargetIgnoreRegex = plsys::RegularExpression();
  }

  this->TargetsToIgnore.clear();
  if (const char* ignoreTargets = mf->GetDefinition("GRAPHVIZ_IGNORE_TARGETS")) {
    std::vector<std::string> ignoreTargetsVector;
    plSystemTools::ExpandListArgument(ignoreTargets, ignoreTargetsVector);
    this->TargetsToIgnore.insert(ignoreTargetsVector.begin(),
                                 ignoreTargetsVector.end());
  }
}

// Each file is named after the given name, a dot and the target: "deps.dot" and target app give
// "deps.dot.app".
void plGraphVizWriter::WritePerTargetFiles(const char* fileName)
{
  this->CollectTargetsAndLibs();
  for (auto const& entry : this->TargetPtrs) {
    if (!entry.second ||
        !this->GenerateForTargetType(entry.second->GetType())) {
      continue;
    }
    std::string currentFilename = fileName;
    currentFilename += ".";
    currentFilename += entry.first;
    plGeneratedFileStream str(currentFilename.c_str());
    if (!str) {
      return;
    }
    // Fresh sets for each file make every graph complete in itself; sets kept across files would
    // leave out nodes and edges that an earlier file already holds.
    std::set<std::string> insertedConnections;
    std::set<std::string> insertedNodes;
    std::cout << "Writing " << currentFilename << "..." << std::endl;
    this->WriteHeader(str);
    this->WriteConnections(entry.first.c_str(), insertedNodes,
                           insertedConnections, str);
    this->WriteFooter(str);
  }
}

void plGraphVizWriter::WriteGlobalFile(const char* fileName)
{
  this->CollectTargetsAndLibs();
  plGeneratedFileStream str(fileName);
  if (!str) {
    return;
  }
  this->WriteHeader(str);
  std::cout << "Writing " << fileName << "..." << std::endl;
  // Shared by all starting targets, so a library used by two programs is declared once and its
  // dependencies are not walked again.
  std::set<std::string> insertedConnections;
  std::set<std::string> insertedNodes;
  for (auto const& entry : this->TargetPtrs) {
    // The type switches choose starting points only. With static libraries switched off, one that
    // a shown executable links still appears, because WriteConnections does not ask for the type.
    if (!entry.second ||
        !this->GenerateForTargetType(entry.second->GetType())) {
      continue;
    }
    this->WriteConnections(entry.first.c_str(), insertedNodes,
                           insertedConnections, str);
  }
  this->WriteFooter(str);
}

// WriteConnections writes its edges with "->", so the graph type has to be a directed one, as the
// default is.
void plGraphVizWriter::WriteHeader(std::ostream& str) const
{
  str << this->GraphType << " " << this->GraphName << " {" << std::endl;
  str << this->GraphHeader << std::endl;
}

void plGraphVizWriter::WriteFooter(std::ostream& str) const
{
  str << "}" << std::endl;
}

// Writes the target's node, then for each collected link library its node, the edge to it and, by
// recursion, the library's own dependencies.
void plGraphVizWriter::WriteConnections(
  const char* targetName, std::set<std::string>& insertedNodes,
  std::set<std::string>& insertedConnections, std::ostream& str) const
{
  auto targetPtrIt = this->TargetPtrs.find(targetName);
  if (targetPtrIt == this->TargetPtrs.end()) {
    return;
  }
  this->WriteNode(targetName, targetPtrIt->second, insertedNodes, str);
  if (!targetPtrIt->second) {
    return; // an external library links nothing
  }
  std::string myNodeName = this->TargetNamesNodes.find(targetName)->second;
  for (auto const& llit : targetPtrIt->second->GetOriginalLinkLibraries()) {
    const char* libName = llit.first.c_str();
    auto libNameIt = this->TargetNamesNodes.find(libName);
    if (libNameIt == this->TargetNamesNodes.end()) {
      continue; // ignored
    }
    std::string connectionName = myNodeName + "-" + libNameIt->second;
    // The edge is recorded before the recursion, and this is what ends cycles. If node0 and node1
    // link each other, the walk writes node0 to node1, then node1 to node0, and stops when
    // "node0-node1" comes up again. A library listed twice also yields a single edge.
    if (!insertedConnections.insert(connectionName).second) {
      continue;
    }
    // This lookup cannot miss: the collect methods enter each name in both maps together, and
    // libName was just found in the other one.
    this->WriteNode(libName, this->TargetPtrs.find(libName)->second,
                    insertedNodes, str);
    str << "    \"" << myNodeName << "\" -> \"" << libNameIt->second << "\"";
    str << " // " << targetName << " -> " << libName << std::endl;
    this->WriteConnections(libName, insertedNodes, insertedConnections, str);
  }
}

void plGraphVizWriter::WriteNode(const char* targetName,
                                 const plTarget* target,
                                 std::set<std::string>& insertedNodes,
                                 std::ostream& str) const
{
  // The insert doubles as the test for a node already declared in this graph. Callers pass only
  // collected names, which the lookup below relies on.
  if (!insertedNodes.insert(targetName).second) {
    return;
  }
  auto nameIt = this->TargetNamesNodes.find(targetName);
  str << "    \"" << nameIt->second << "\" [ label=\"" << targetName
      << "\" shape=\"" << getShapeForTarget(target) << "\"];" << std::endl;
}

void plGraphVizWriter::CollectTargetsAndLibs()
{
  if (!this->HaveTargetsAndLibs) {
    this->HaveTargetsAndLibs = true;
    // Targets go first, because the second pass takes a linked name missing from TargetPtrs for an
    // external library. Passing the count on keeps node names distinct across both passes.
    int cnt = this->CollectAllTargets();
    this->CollectAllExternalLibs(cnt);
  }
}

// Numbers the targets from 0 across all directories; ignored ones use up no number. The stored
// pointers lead into the makefiles' own target maps, so those targets must stay alive while the
// writer is in use.
int plGraphVizWriter::CollectAllTargets()
{
  int cnt = 0;
  for (auto const& lg : this->LocalGenerators) {
    for (auto const& entry : lg->GetMakefile()->GetTargets()) {
      const char* realTargetName = entry.first.c_str();
      if (this->IgnoreThisTarget(realTargetName)) {
        continue;
      }
      std::string node = this->GraphNodePrefix + std::to_string(cnt++);
      this->TargetNamesNodes[realTargetName] = node;
      this->TargetPtrs[realTargetName] = &entry.second;
    }
  }
  return cnt;
}

int plGraphVizWriter::CollectAllExternalLibs(int cnt)
{
  for (auto const& lg : this->LocalGenerators) {
    for (auto const& entry : lg->GetMakefile()->GetTargets()) {
      if (this->IgnoreThisTarget(entry.first)) {
        continue;
      }
      for (auto const& llit : entry.second.GetOriginalLinkLibraries()) {
        const char* libName = llit.first.c_str();
        // The count test passes over project targets as well as libraries already entered for
        // another target. With targets node0 to node2, the first external library becomes node3
        // and the next new one node4.
        if (this->IgnoreThisTarget(libName) ||
            this->TargetPtrs.count(libName)) {
          continue;
        }
        std::string node = this->GraphNodePrefix + std::to_string(cnt++);
        this->TargetNamesNodes[libName] = node;
        this->TargetPtrs[libName] = nullptr;
      }
    }
  }
  return cnt;
}

// Either rule suffices: the pattern is found in the name, or the name is in the set exactly as
// spelled. Both collect passes ask here, so external libraries can be ignored too.
bool plGraphVizWriter::IgnoreThisTarget(const std::string& name)
{
  if (this->TargetIgnoreRegex.is_compiled() &&
      this->TargetIgnoreRegex.find(name)) {
    return true;
  }
  return this->TargetsToIgnore.count(name) > 0;
}

bool plGraphVizWriter::GenerateForTargetType(int targetType) const
{
  switch (targetType) {
    case plTarget::EXECUTABLE:
      return this->GenerateForExecutables;
    case plTarget::STATIC_LIBRARY:
      return this->GenerateForStaticLibs;
    case plTarget::SHARED_LIBRARY:
      return this->GenerateForSharedLibs;
    case plTarget::MODULE_LIBRARY:
      return this->GenerateForModuleLibs;
    // Other target types never start a graph; they appear only when a drawn target links them.
    default:
      return false;
  }
}
