/*
 * Writes the Eclipse description files for a makefile build: a .project in the source tree when
 * asked for, then .project and .cproject in the build tree. Generate fills the directory members
 * first, because the writers build their paths and project names from them. The step for the build
 * tree's .project records the names of its linked folders in SourceLinks and OutputLinks, and the
 * .cproject step reads those lists, so the two must run in that order. The writers share one
 * plProjectFileText: each starts a file on it, passes names through it while streaming XML, and
 * discards the stream if it reports a refusal.
 */
#include "Generators/plExtraEclipseCDT4Generator.h"

#include "Documentation/plDocumentationEntry.h"
#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Generators/plProjectFileText.h"
#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

plExtraEclipseCDT4Generator::plExtraEclipseCDT4Generator()
{
  // AppendMakeTargets casts each local generator to plLocalUnixMakefileGenerator3 without a check,
  // so a generator added to this list must create local generators of that class.
  this->SupportedGlobalGenerators.push_back("Unix Makefiles");
}

void plExtraEclipseCDT4Generator::GetDocumentation(
  plDocumentationEntry& entry, const char*) const
{
  entry.Name = this->GetName();
  entry.Brief = "Generates Eclipse CDT 4.0 project files.";
  entry.Full =
    "Project files for Eclipse will be created in the top directory. "
    "In out of source builds, a linked resource to the top level source "
    "directory will be created."
    "Additionally a hierarchy of makefiles is generated into the "
    "build tree. The appropriate make program can build the project "
    "through the default make target. A \"make install\" target is "
    "also provided.";
}

// Entry 0 is the top directory because plGlobalGenerator::Configure stores it before it configures
// anything. The list must not be empty, so this can be called only after a configure has begun.
plMakefile* plExtraEclipseCDT4Generator::GetTopMakefile() const
{
  return this->GlobalGenerator->GetLocalGenerators()[0]->GetMakefile();
}

void plExtraEclipseCDT4Generator::Generate()
{
  // Links of an earlier generate in the same process are not kept.
  this->SourceLinks.clear();
  this->OutputLinks.clear();

  // The Create methods take no directory arguments and read these members instead, so they are set
  // before the first file is written.
  plMakefile* mf = this->GetTopMakefile();
  this->HomeDirectory = mf->GetHomeDirectory();
  this->HomeOutputDirectory = mf->GetHomeOutputDirectory();
  // This is a plain comparison of the two strings: "/p" and "/p/build" give true, and a build run
  // in the source tree itself gives false.
  this->OutOfSourceBuild = this->HomeDirectory != this->HomeOutputDirectory;
  // In an in-source build the two .project files would have the same path, and the second would
  // replace the first, so the option counts only when the directories differ.
  this->WriteSourceProject = this->OutOfSourceBuild &&
    mf->IsOn("ECLIPSE_CDT4_GENERATE_SOURCE_PROJECT");

  plProjectFileText xml(this->GlobalGenerator->GetPlimoInstance(),
                        "An Eclipse project file");
  if (this->WriteSourceProject) {
    this->CreateSourceProjectFile(xml);
  }
  // This call must come before CreateCProjectFile, which turns the links recorded here into path
  // entries.
  this->CreateProjectFile(xml);
  this->CreateCProjectFile(xml);
}

// Gives the last component of a path with either kind of slash. "/work/app/" is first cut to
// "/work/app" and then gives "app"; a path without a slash comes back whole, and "/" gives an
// empty string.
std::string plExtraEclipseCDT4Generator::GetPathBasename(
  std::string const& path)
{
  std::string name = path;
  // Without this loop a trailing slash would be the last separator found below, and the result
  // would be empty.
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) {
    name.pop_back();
  }
  std::string::size_type slash = name.find_last_of("/\\");
  if (slash != std::string::npos) {
    name = name.substr(slash + 1);
  }
  return name;
}

// The name "app" with type "Debug" and path "build" gives "app-Debug@build". An empty type also
// drops the dash, which gives "app@build".
std::string plExtraEclipseCDT4Generator::GenerateProjectName(
  std::string const& name, std::string const& type, std::string const& path)
{
  return name + (type.empty() ? "" : "-") + type + "@" + path;
}

namespace {

// Both .project files begin alike, up to their buildSpec element.
void WriteProjectHead(std::ostream& fout, std::string const& name,
                      plProjectFileText& xml)
{
  // The buildSpec element is left open, and each caller writes its own content and the closing
  // tag. The name goes through xml, so StartFile has to be called before this.
  fout << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<projectDescription>\n"
          "\t<name>"
       << xml.Name("The project name", name)
       << "</name>\n"
          "\t<comment></comment>\n"
          "\t<projects>\n"
          "\t</projects>\n"
          "\t<buildSpec>\n";
}

// Key and value go into the XML as they come, so callers pass fixed text or text that has already
// been through xml.Name.
void AppendDictionary(std::ostream& fout, const char* key,
                      std::string const& value)
{
  fout << "\t\t\t\t<dictionary>\n"
          "\t\t\t\t\t<key>"
       << key
       << "</key>\n"
          "\t\t\t\t\t<value>"
       << value
       << "</value>\n"
          "\t\t\t\t</dictionary>\n";
}

} // namespace

// This project has no builders and no natures, so its buildSpec is closed as soon as it is opened.
// With the project "app" in "/work/src" its name is "app-Source@src".
void plExtraEclipseCDT4Generator::CreateSourceProjectFile(
  plProjectFileText& xml) const
{
  plMakefile* mf = this->GetTopMakefile();
  std::string name = GenerateProjectName(
    mf->GetProjectName(), "Source", GetPathBasename(this->HomeDirectory));
  std::string filename = this->HomeDirectory + "/.project";
  plGeneratedFileStream fout(filename.c_str());
  // A stream that did not open ends this file alone; Generate still goes on to the files of the
  // build tree.
  if (!fout) {
    return;
  }
  xml.StartFile();
  WriteProjectHead(fout, name, xml);
  fout << "\t</buildSpec>\n"
          "\t<natures>\n"
          "\t</natures>\n"
          "</projectDescription>\n";
  // The question is asked after the last name has been passed to xml, since an earlier answer
  // could miss a name that is refused later.
  if (xml.FileRefused()) {
    fout.Discard();
  }
}


// Not const, because AppendLinkedResources records the links it writes. If the stream does not
// open, both link lists stay empty and the .cproject gets no path entries for links.
void plExtraEclipseCDT4Generator::CreateProjectFile(plProjectFileText& xml)
{
  plMakefile* mf = this->GetTopMakefile();
  std::string filename = this->HomeOutputDirectory + "/.project";
  plGeneratedFileStream fout(filename.c_str());
  if (!fout) {
    return;
  }
  // The C compiler decides, and the C++ compiler is asked only when there is no C id. When both
  // are empty, no compiler-specific variables or error parsers are written.
  std::string compilerId = mf->GetSafeDefinition("PLIMO_C_COMPILER_ID");
  if (compilerId.empty()) {
    compilerId = mf->GetSafeDefinition("PLIMO_CXX_COMPILER_ID");
  }
  std::string name =
    GenerateProjectName(mf->GetProjectName(),
                        mf->GetSafeDefinition("PLIMO_BUILD_TYPE"),
                        GetPathBasename(this->HomeOutputDirectory));

  xml.StartFile();
  WriteProjectHead(fout, name, xml);
  fout << "\t\t<buildCommand>\n"
          "\t\t\t<name>org.eclipse.cdt.make.core.makeBuilder</name>\n"
          "\t\t\t<triggers>clean,full,incremental,</triggers>\n"
          "\t\t\t<arguments>\n";
  this->AppendDictionaries(fout, mf, compilerId, xml);
  fout << "\t\t\t</arguments>\n"
          "\t\t</buildCommand>\n"
          "\t\t<buildCommand>\n"
          "\t\t\t<name>org.eclipse.cdt.make.core.ScannerConfigBuilder</name>\n"
          "\t\t\t<arguments>\n"
          "\t\t\t</arguments>\n"
          "\t\t</buildCommand>\n"
          "\t</buildSpec>\n"
          "\t<natures>\n"
          "\t\t<nature>org.eclipse.cdt.core.ccnature</nature>\n"
          "\t\t<nature>org.eclipse.cdt.make.core.makeNature</nature>\n"
          "\t\t<nature>org.eclipse.cdt.make.core.ScannerConfigNature</nature>\n"
          "\t\t<nature>org.eclipse.cdt.core.cnature</nature>\n"
          "\t</natures>\n";
  // In an in-source build the linkedResources element is left out and the link lists stay empty,
  // as Generate left them.
  if (this->OutOfSourceBuild) {
    this->AppendLinkedResources(fout, mf, xml);
  }
  fout << "</projectDescription>\n";
  if (xml.FileRefused()) {
    fout.Discard();
  }
}

// Writes the arguments of the make builder as key and value pairs. The variable parts are put
// together first, so that the table below can hold finished text.
void plExtraEclipseCDT4Generator::AppendDictionaries(
  std::ostream& fout, plMakefile* mf, std::string const& compilerId,
  plProjectFileText& xml) const
{
  std::string make = xml.Name(
    "The make program",
    GetEclipsePath(mf->GetRequiredDefinition("PLIMO_MAKE_PROGRAM")));
  std::string buildDir =
    xml.Name("The directory", GetEclipsePath(this->HomeOutputDirectory));
  std::ostringstream environment;
  // The environment is one string of NAME=value entries, each ended by a bar. AddEnvVar appends in
  // the same form, for example "INTEL_LICENSE_FILE=/opt/lic|".
  environment << "VERBOSE=1|PLIMO_NO_VERBOSE=1|";
  if (compilerId == "MSVC") {
    for (const char* var : { "PATH", "INCLUDE", "LIB", "LIBPATH" }) {
      AddEnvVar(environment, var, mf);
    }
  } else if (compilerId == "Intel") {
    AddEnvVar(environment, "INTEL_LICENSE_FILE", mf);
  }
  // The parser that belongs to the compiler comes first in the list, before the four that are
  // written for each compiler id. Each name ends with a semicolon, so the pieces can be joined
  // directly.
  std::string parsers;
  if (compilerId == "MSVC") {
    parsers = "org.eclipse.cdt.core.VCErrorParser;";
  } else if (compilerId == "Intel") {
    parsers = "org.eclipse.cdt.core.ICCErrorParser;";
  }
  parsers += "org.eclipse.cdt.core.MakeErrorParser;"
             "org.eclipse.cdt.core.GCCErrorParser;"
             "org.eclipse.cdt.core.GASErrorParser;"
             "org.eclipse.cdt.core.GLDErrorParser;";

  const std::string prefix = "org.eclipse.cdt.make.core.";
  struct Dictionary
  {
    const char* Key;
    std::string Value;
  };
  // The keys stand here without their common prefix, which the loop below adds: "contents" becomes
  // "org.eclipse.cdt.make.core.contents". The environment is escaped as a whole in this table,
  // because AddEnvVar writes its values raw.
  const Dictionary dictionaries[] = {
    { "cleanBuildTarget", "clean" },
    { "enableCleanBuild", "true" },
    { "append_environment", "true" },
    { "stopOnError", "true" },
    { "enabledIncrementalBuild", "true" },
    { "build.command", make },
    { "contents", prefix + "activeConfigSettings" },
    { "build.target.inc", "all" },
    { "build.arguments", "" },
    { "buildLocation", buildDir },
    { "useDefaultBuildCmd", "false" },
    { "environment", xml.Name("The environment", environment.str()) },
    { "enableFullBuild", "true" },
    { "build.target.auto", "all" },
    { "enableAutoBuild", "false" },
    { "build.target.clean", "clean" },
    { "fullBuildTarget", "all" },
    { "buildArguments", "" },
    { "build.location", buildDir },
    { "autoBuildTarget", "all" },
  };
  for (Dictionary const& d : dictionaries) {
    AppendDictionary(fout, (prefix + d.Key).c_str(), d.Value);
  }
  // This key does not begin with the common prefix, so it cannot be a row of the table.
  AppendDictionary(fout, "org.eclipse.cdt.core.errorOutputParser", parsers);
}

void plExtraEclipseCDT4Generator::AppendLinkedResources(
  std::ostream& fout, plMakefile* mf, plProjectFileText& xml)
{
  fout << "\t<linkedResources>\n";
  std::string sourceDir = GetEclipsePath(mf->GetStartDirectory());
  // The source directory is linked only when the build tree lies outside it. With the source in
  // "/p", a build in "/p/build" gets no link, while a build in "/b" does.
  if (!plsys::SystemTools::IsSubDirectory(this->HomeOutputDirectory.c_str(),
                                          sourceDir.c_str())) {
    AppendLinkedResource(fout, "[Source directory]", sourceDir, xml);
    // The recorded name must match the name in the link, because AppendPathEntries writes it as
    // the path of a source entry.
    this->SourceLinks.push_back("[Source directory]");
  }
  // The runtime directory goes first, so it wins when both directories end in the same name:
  // "/x/bin" is linked and "/y/bin" is then dropped as a duplicate.
  this->AppendOutLinkedResource(
    fout, mf->GetSafeDefinition("PLIMO_RUNTIME_OUTPUT_DIRECTORY"),
    mf->GetSafeDefinition("EXECUTABLE_OUTPUT_PATH"), xml);
  this->AppendOutLinkedResource(
    fout, mf->GetSafeDefinition("PLIMO_LIBRARY_OUTPUT_DIRECTORY"),
    mf->GetSafeDefinition("LIBRARY_OUTPUT_PATH"), xml);
  fout << "\t</linkedResources>\n";
}

// The value of an environment variable the IDE's make needs, kept in the
// cache so that a run without the variable still writes it.
void plExtraEclipseCDT4Generator::AddEnvVar(std::ostream& fout,
                                            const char* envVar, plMakefile* mf)
{
  // Both this pointer and the cached one below may be null, and the branches cover the four
  // combinations.
  const char* envVarValue = getenv(envVar);
  std::string cacheEntryName = "PLIMO_ECLIPSE_ENVVAR_";
  cacheEntryName += envVar;
  const char* cacheValue =
    mf->GetCacheManager()->GetCacheValue(cacheEntryName.c_str());

  std::string valueToUse;
  bool store = false;
  if (!envVarValue && !cacheValue) {
    // nothing to write
  } else if (envVarValue && !cacheValue) {
    valueToUse = envVarValue;
    store = true;
  } else if (!envVarValue) {
    valueToUse = cacheValue;
  } else {
    // The cached value stays if it contains the current one as a substring; otherwise the current
    // one replaces it and is stored. With "/a:/b" in the cache, "/b" in the environment changes
    // nothing, while "/c" takes over. A variable that is set but empty also keeps the cached
    // value.
    valueToUse = cacheValue;
    if (valueToUse.find(envVarValue) == std::string::npos) {
      valueToUse = envVarValue;
      store = true;
    }
  }
  if (store) {
    mf->AddCacheDefinition(cacheEntryName.c_str(), valueToUse.c_str(),
                           cacheEntryName.c_str(), plCacheManager::STRING,
                           true);
    // The cache is written as soon as one variable changes, so a first run with four new variables
    // saves it four times.
    mf->GetCacheManager()->SaveCache(mf->GetHomeOutputDirectory());
  }
  if (!valueToUse.empty()) {
    fout << envVar << "=" << valueToUse << "|";
  }
}

// Link type 2 stands for a folder in Eclipse's .project format. Name and path are escaped here, so
// callers pass them raw.
void plExtraEclipseCDT4Generator::AppendLinkedResource(
  std::ostream& fout, std::string const& name, std::string const& path,
  plProjectFileText& xml)
{
  fout << "\t\t<link>\n"
          "\t\t\t<name>"
       << xml.Name("The linked folder", name)
       << "</name>\n"
          "\t\t\t<type>2</type>\n"
          "\t\t\t<location>"
       << xml.Name("The directory", path)
       << "</location>\n"
          "\t\t</link>\n";
}

// The two string parameters take the values of the settings, not their variable names. The result
// is true only when a link was written and recorded.
bool plExtraEclipseCDT4Generator::AppendOutLinkedResource(
  std::ostream& fout, std::string const& defname,
  std::string const& altdefname, plProjectFileText& xml)
{
  if (defname.empty() && altdefname.empty()) {
    return false;
  }
  std::string outputPath = defname.empty() ? altdefname : defname;
  // A relative directory is taken from the top of the build tree: "bin" becomes "/b/bin" for a
  // build in "/b". It then lies inside the tree, so the next test ends the method without a link.
  if (!plsys::SystemTools::FileIsFullPath(outputPath.c_str())) {
    outputPath = this->HomeOutputDirectory + "/" + outputPath;
  }
  // Directories inside the build tree need no link, because AppendPathEntries already gives the
  // whole tree as an output entry.
  if (plsys::SystemTools::IsSubDirectory(outputPath.c_str(),
                                         this->HomeOutputDirectory.c_str())) {
    return false;
  }
  std::string name = GetPathBasename(outputPath);
  auto const& projects = this->GlobalGenerator->GetProjectMap();
  // A link must not share its name with a project of the build, so underscores are added until the
  // name is free: "app" becomes "app_" if there is a project "app".
  while (projects.count(name)) {
    name += "_";
  }
  // A name that is already linked is dropped rather than changed, which also covers the case where
  // both settings name the same directory.
  if (std::find(this->OutputLinks.begin(), this->OutputLinks.end(), name) !=
      this->OutputLinks.end()) {
    return false;
  }
  AppendLinkedResource(fout, name, GetEclipsePath(outputPath), xml);
  this->OutputLinks.push_back(name);
  return true;
}
