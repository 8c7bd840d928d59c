/*
 * Writes the .cproject file of the build tree, in which Eclipse CDT finds binary parsers, path
 * entries, make targets and scanner settings. CreateCProjectFile writes the outer XML and calls
 * the Append methods in the order in which their sections are nested, so moving a call moves its
 * section into another element. Macros and include directories are gathered from the local
 * generators first and from the compiler's settings afterwards, with a shared set that lets the
 * first entry win. The link names come from the earlier .project step, and one refused name makes
 * the whole file be discarded.
 */
#include "Generators/plExtraEclipseCDT4Generator.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Generators/plProjectFileText.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <cstring>

// Const, since it only reads what CreateProjectFile has recorded. It returns early when the stream
// does not open, before xml is told of a new file.
void plExtraEclipseCDT4Generator::CreateCProjectFile(
  plProjectFileText& xml) const
{
  std::string filename = this->HomeOutputDirectory + "/.cproject";
  plGeneratedFileStream fout(filename.c_str());
  if (!fout) {
    return;
  }
  xml.StartFile();
  plMakefile* mf = this->GetTopMakefile();
  fout << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
          "<?fileVersion 4.0.0?>\n\n"
          "<cproject>\n"
          "<storageModule moduleId=\"org.eclipse.cdt.core.settings\">\n"
          "<cconfiguration id=\"org.eclipse.cdt.core.default.config.1\">\n"
          "<storageModule"
          " buildSystemId=\"org.eclipse.cdt.core.defaultConfigDataProvider\""
          " id=\"org.eclipse.cdt.core.default.config.1\""
          " moduleId=\"org.eclipse.cdt.core.settings\" name=\"Configuration\">\n"
          "<externalSettings/>\n"
          "<extensions>\n";
  AppendBinaryParser(fout, mf);
  fout << "</extensions>\n"
          "</storageModule>\n"
          "<storageModule moduleId=\"org.eclipse.cdt.core.language.mapping\">\n"
          "<project-mappings/>\n"
          "</storageModule>\n"
          "<storageModule moduleId=\"org.eclipse.cdt.core.externalSettings\"/>\n"
          "<storageModule moduleId=\"org.eclipse.cdt.core.pathentry\">\n";
  this->AppendPathEntries(fout, xml);
  // One set serves two purposes in turn: it holds macro names first and include paths after the
  // clear. Without the clear, a path spelled like a macro name would be left out.
  std::set<std::string> emitted;
  this->AppendMacros(fout, emitted);
  emitted.clear();
  this->AppendAllIncludeDirectories(fout, emitted, xml);
  fout << "</storageModule>\n"
          "<storageModule moduleId=\"org.eclipse.cdt.make.core.buildtargets\">\n"
          "<buildTargets>\n";
  this->AppendMakeTargets(fout, xml);
  fout << "</buildTargets>\n"
          "</storageModule>\n";
  AppendStorageScanners(fout, mf, xml);
  // The name is escaped once and used twice: the project "app" gets the id "app.null.1" and the
  // name "app".
  std::string project = xml.Name("The project name", mf->GetProjectName());
  fout << "</cconfiguration>\n"
          "</storageModule>\n"
          "<storageModule moduleId=\"cdtBuildSystem\" version=\"4.0.0\">\n"
          "<project id=\""
       << project << ".null.1\" name=\"" << project
       << "\"/>\n"
          "</storageModule>\n"
          "</cproject>\n";
  // By now each section has passed its names to xml, so a refusal in any of them is known.
  if (xml.FileRefused()) {
    fout.Discard();
  }
}

// Chooses the parsers with which the IDE reads built binaries. The executable format is tested
// before the system name, so an ELF platform gets the ELF parsers whatever its name is.
void plExtraEclipseCDT4Generator::AppendBinaryParser(std::ostream& fout,
                                                     plMakefile* mf)
{
  std::string system = mf->GetSafeDefinition("PLIMO_SYSTEM_NAME");
  // The std::string makes this a comparison of text; two C strings would be compared by address.
  if (std::string(mf->GetSafeDefinition("PLIMO_EXECUTABLE_FORMAT")) ==
      "ELF") {
    fout << "<extension id=\"org.eclipse.cdt.core.ELF\""
            " point=\"org.eclipse.cdt.core.BinaryParser\"/>\n"
            "<extension id=\"org.eclipse.cdt.core.GNU_ELF\""
            " point=\"org.eclipse.cdt.core.BinaryParser\">\n"
            "<attribute key=\"addr2line\" value=\"addr2line\"/>\n"
            "<attribute key=\"c++filt\" value=\"c++filt\"/>\n"
            "</extension>\n";
  } else if (system == "CYGWIN") {
    fout << "<extension id=\"org.eclipse.cdt.core.Cygwin_PE\""
            " point=\"org.eclipse.cdt.core.BinaryParser\">\n"
            "<attribute key=\"addr2line\" value=\"addr2line\"/>\n"
            "<attribute key=\"c++filt\" value=\"c++filt\"/>\n"
            "<attribute key=\"cygpath\" value=\"cygpath\"/>\n"
            "<attribute key=\"nm\" value=\"nm\"/>\n"
            "</extension>\n";
  } else if (system == "Windows") {
    fout << "<extension id=\"org.eclipse.cdt.core.PE\""
            " point=\"org.eclipse.cdt.core.BinaryParser\"/>\n";
  } else if (system == "Darwin") {
    fout << "<extension id=\"org.eclipse.cdt.core.MachO\""
            " point=\"org.eclipse.cdt.core.BinaryParser\">\n"
            "<attribute key=\"c++filt\" value=\"c++filt\"/>\n"
            "</extension>\n";
  } else {
    // An unknown platform does not stop the file: this element takes the place of the parser and
    // the rest is written as usual.
    fout << "<error_toolchain_type/>\n";
  }
}

// The source links, the build tree as output without its PlimoFiles, and
// the output directories linked from outside the tree.
void plExtraEclipseCDT4Generator::AppendPathEntries(
  std::ostream& fout, plProjectFileText& xml) const
{
  std::string excludeFromOut;
  for (std::string const& link : this->SourceLinks) {
    std::string name = xml.Name("The linked folder", link);
    fout << "<pathentry kind=\"src\" path=\"" << name << "\"/>\n";
    std::string linkDir = this->HomeOutputDirectory + "/" + link;
    if (!plsys::SystemTools::FileIsDirectory(linkDir.c_str())) {
      excludeFromOut += name + "/|";
    }
  }
  excludeFromOut += "**/PlimoFiles/";
  // The empty path stands for the project's own directory, which is the build tree.
  fout << "<pathentry excluding=\"" << excludeFromOut
       << "\" kind=\"out\" path=\"\"/>\n";
  for (std::string const& link : this->OutputLinks) {
    fout << "<pathentry kind=\"out\" path=\""
         << xml.Name("The linked folder", link) << "\"/>\n";
  }
}

void plExtraEclipseCDT4Generator::AppendMacro(std::ostream& fout,
                                              std::string const& name,
                                              std::string const& value,
                                              std::set<std::string>& emitted)
{
  // The first value given for a name stays and later ones are dropped, so the order in which the
  // callers add macros decides which value the indexer sees.
  if (!emitted.insert(name).second) {
    return;
  }
  // A macro is text for the indexer, not a name: what XML cannot hold
  // becomes U+FFFD.
  fout << "<pathentry kind=\"mac\" name=\"" << plProjectFileText::Text(name)
       << "\" path=\"\" value=\"" << plProjectFileText::Text(value)
       << "\"/>\n";
}

void plExtraEclipseCDT4Generator::AppendMacros(
  std::ostream& fout, std::set<std::string>& emitted) const
{
  for (auto const& lg : this->GlobalGenerator->GetLocalGenerators()) {
    const char* defs = lg->GetMakefile()->GetProperty("COMPILE_DEFINITIONS");
    // A directory without the property gives null, which must not reach the list expansion.
    if (!defs) {
      continue;
    }
    std::vector<std::string> definitions;
    plSystemTools::ExpandListArgument(defs, definitions);
    for (std::string const& def : definitions) {
      // The split is at the first equals sign: "A=b=c" gives the name "A" and the value "b=c". For
      // "NDEBUG" nothing is found, so substr takes the whole text as the name and the value is
      // empty.
      std::string::size_type equals = def.find('=');
      std::string name = def.substr(0, equals);
      std::string value =
        equals == std::string::npos ? "" : def.substr(equals + 1);
      AppendMacro(fout, name, value, emitted);
    }
  }
  // The compiler's own macros come after those of the project, so a definition made by the project
  // wins over a built-in one of the same name.
  plMakefile* mf = this->GetTopMakefile();
  for (const char* variable : { "PLIMO_ECLIPSE_C_SYSTEM_DEFINED_MACROS",
                                "PLIMO_ECLIPSE_CXX_SYSTEM_DEFINED_MACROS" }) {
    const char* macros = mf->GetDefinition(variable);
    if (!macros) {
      continue;
    }
    std::vector<std::string> pairs;
    // The list alternates names and values, so an empty value has to keep its place: "A;;B;2" must
    // count as four elements, not three.
    plSystemTools::ExpandListArgument(macros, pairs, true);
    // With an odd count the pairs cannot be told apart, and a single missing value would turn
    // later names into values. The whole variable is skipped, and the other one is still read.
    if (pairs.size() % 2 != 0) {
      continue;
    }
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
      AppendMacro(fout, pairs[i], pairs[i + 1], emitted);
    }
  }
}

// Adds the directories of the project before those of the compilers. The set spans both, so a
// compiler directory that the project also names appears once, at its earlier place.
void plExtraEclipseCDT4Generator::AppendAllIncludeDirectories(
  std::ostream& fout, std::set<std::string>& emitted,
  plProjectFileText& xml) const
{
  for (auto const& lg : this->GlobalGenerator->GetLocalGenerators()) {
    AppendIncludeDirectories(fout, lg->GetMakefile()->GetIncludeDirectories(),
                             emitted, xml);
  }
  plMakefile* mf = this->GetTopMakefile();
  struct CompilerDirs
  {
    const char* Compiler;
    const char* Dirs;
  };
  const CompilerDirs compilers[] = {
    { "PLIMO_C_COMPILER", "PLIMO_ECLIPSE_C_SYSTEM_INCLUDE_DIRS" },
    { "PLIMO_CXX_COMPILER", "PLIMO_ECLIPSE_CXX_SYSTEM_INCLUDE_DIRS" },
  };
  for (CompilerDirs const& c : compilers) {
    // An empty compiler variable means that the language has no compiler here, so its system
    // directories are not asked for.
    if (!*mf->GetSafeDefinition(c.Compiler)) {
      continue;
    }
    std::vector<std::string> dirs;
    plSystemTools::ExpandListArgument(mf->GetSafeDefinition(c.Dirs), dirs);
    AppendIncludeDirectories(fout, dirs, emitted, xml);
  }
}

void plExtraEclipseCDT4Generator::AppendIncludeDirectories(
  std::ostream& fout, std::vector<std::string> const& dirs,
  std::set<std::string>& emitted, plProjectFileText& xml)
{
  for (std::string const& dir : dirs) {
    // An empty entry is dropped before the path is made full, as it names no directory.
    if (dir.empty()) {
      continue;
    }
    // The full path is what the set compares, so "/p/src" and "/p/inc/../src" count as one
    // directory.
    std::string path = plsys::SystemTools::CollapseFullPath(dir.c_str());
    if (emitted.insert(path).second) {
      fout << "<pathentry include=\""
           << xml.Name("The include directory", GetEclipsePath(path))
           << "\" kind=\"inc\" path=\"\" system=\"true\"/>\n";
    }
  }
}

// Lists the make targets of each directory: its own targets, then the all and clean targets, then
// the rules for single object files. The program, the arguments and the path are escaped once and
// reused, while AppendTarget escapes each target name.
void plExtraEclipseCDT4Generator::AppendMakeTargets(
  std::ostream& fout, plProjectFileText& xml) const
{
  plMakefile* top = this->GetTopMakefile();
  std::string make = xml.Name(
    "The make program",
    GetEclipsePath(top->GetRequiredDefinition("PLIMO_MAKE_PROGRAM")));
  std::string makeArgs =
    xml.Name("The make arguments",
             top->GetSafeDefinition("PLIMO_ECLIPSE_MAKE_ARGUMENTS"));
  const char* allTarget = this->GlobalGenerator->GetAllTargetName();
  const char* cleanTarget = this->GlobalGenerator->GetCleanTargetName();

  for (auto const& lg : this->GlobalGenerator->GetLocalGenerators()) {
    plMakefile* mf = lg->GetMakefile();
    std::string subdir =
      lg->Convert(mf->GetStartOutputDirectory(), plLocalGenerator::RootBinaryTop);
    // The top directory converts to ".", and an empty string stands for it from here on, both in
    // the path attribute and in the test for global targets below.
    if (subdir == ".") {
      subdir.clear();
    }
    std::string path = xml.Name("The directory", subdir);
    for (auto& entry : mf->GetTargets()) {
      std::string const& name = entry.first;
      switch (entry.second.GetType()) {
        case plTarget::GLOBAL_TARGET:
          // plGlobalGenerator copies the global targets into each directory, so listing them for
          // each would repeat them. They are shown for the top directory only, and edit_cache
          // needs the consent of ListsEditCache as well.
          if (subdir.empty() &&
              (name != "edit_cache" || ListsEditCache(mf))) {
            AppendTarget(fout, name, make, makeArgs, path, ": ", xml);
          }
          break;
        case plTarget::UTILITY:
          if (!IsDashboardStepTarget(name)) {
            AppendTarget(fout, name, make, makeArgs, path, ": ", xml);
          }
          break;
        case plTarget::EXECUTABLE:
        case plTarget::STATIC_LIBRARY:
        case plTarget::SHARED_LIBRARY:
        case plTarget::MODULE_LIBRARY: {
          const char* prefix =
            entry.second.GetType() == plTarget::EXECUTABLE ? "[exe] "
                                                           : "[lib] ";
          AppendTarget(fout, name, make, makeArgs, path, prefix, xml);
          // Each program and library gets two entries with the same prefix, for example "[exe]
          // app" and "[exe] app/fast".
          AppendTarget(fout, name + "/fast", make, makeArgs, path, prefix,
                       xml);
          break;
        }
        // Target types that are not named above get no entry.
        default:
          break;
      }
    }
    // The name may be null or empty, and in both cases there is nothing to list. This stands
    // inside the directory loop, so each directory gets its own entry.
    if (allTarget && *allTarget) {
      AppendTarget(fout, allTarget, make, makeArgs, path, ": ", xml);
    }
    if (cleanTarget && *cleanTarget) {
      AppendTarget(fout, cleanTarget, make, makeArgs, path, ": ", xml);
    }
    std::vector<std::string> objectFileTargets;
    // Nothing tests this cast at run time. It holds because the constructor names "Unix Makefiles"
    // as the one supported generator.
    static_cast<plLocalUnixMakefileGenerator3*>(lg.get())
      ->GetIndividualFileTargets(objectFileTargets);
    // The preprocess and assembly rules follow their object rule and hold
    // its name: a refused object rule stands for them.
    bool objectRefused = false;
    for (std::string const& target : objectFileTargets) {
      const char* prefix = "[obj] ";
      // The last letter tells the kind of rule: "foo.o" is shown as "[obj] ", "foo.i" as "[pre] "
      // and "foo.s" as "[to asm] ". The names must not be empty, since back() needs a character.
      if (target.back() == 's') {
        prefix = "[to asm] ";
      } else if (target.back() == 'i') {
        prefix = "[pre] ";
      } else {
        // The flag changes only at an object rule and keeps its value for the rules that follow.
        // If "foo.o" held a character that XML cannot carry, "foo.i" and "foo.s" after it would be
        // skipped.
        objectRefused = !plProjectFileText::CanHold(target);
      }
      // The object rule itself is always passed on, even with such a name, so that xml.Name meets
      // it and the file can be refused. strcmp compares the text, as the prefix is a plain C
      // string.
      if (!objectRefused || strcmp(prefix, "[obj] ") == 0) {
        AppendTarget(fout, target, make, makeArgs, path, prefix, xml);
      }
    }
  }
}

void plExtraEclipseCDT4Generator::AppendTarget(std::ostream& fout,
                                               std::string const& target,
                                               std::string const& make,
                                               std::string const& makeArgs,
                                               std::string const& path,
                                               const char* prefix,
                                               plProjectFileText& xml)
{
  // The same escaped name is used twice: with the prefix for display, as in "[lib] util", and
  // without it as the target given to make. The prefix is written raw, so it must be plain text.
  std::string name = xml.Name("The make target", target);
  fout << "<target name=\"" << prefix << name << "\" path=\"" << path
       << "\" targetID=\"org.eclipse.cdt.make.MakeTargetBuilder\">\n"
          "<buildCommand>"
       << make
       << "</buildCommand>\n"
          "<buildArguments>"
       << makeArgs
       << "</buildArguments>\n"
          "<buildTarget>"
       << name
       << "</buildTarget>\n"
          "<stopOnError>true</stopOnError>\n"
          "<useDefaultCommand>false</useDefaultCommand>\n"
          "</target>\n";
}

// Writes two discovery profiles: one runs the compiler for its built-in settings, the other runs
// make on a generated makefile. The first is the selected one.
void plExtraEclipseCDT4Generator::AppendStorageScanners(
  std::ostream& fout, plMakefile* mf, plProjectFileText& xml)
{
  std::string make = xml.Name(
    "The make program", mf->GetRequiredDefinition("PLIMO_MAKE_PROGRAM"));
  // The C compiler is preferred, then the C++ compiler, and "gcc" if neither is set, so the
  // command is never empty. Escaping comes after the choice, so that it covers whichever was
  // taken.
  std::string compiler = mf->GetSafeDefinition("PLIMO_C_COMPILER");
  if (compiler.empty()) {
    compiler = mf->GetSafeDefinition("PLIMO_CXX_COMPILER");
  }
  if (compiler.empty()) {
    compiler = "gcc";
  }
  compiler = xml.Name("The compiler", compiler);
  fout << "<storageModule moduleId=\"scannerConfiguration\">\n"
          "<autodiscovery enabled=\"true\" problemReportingEnabled=\"true\""
          " selectedProfileId="
          "\"org.eclipse.cdt.make.core.GCCStandardMakePerProjectProfile\"/>\n";
  // The ${...} parts are plain text to this code; they go into the file as they are, for the IDE
  // to fill in.
  AppendScannerProfile(
    fout, "org.eclipse.cdt.make.core.GCCStandardMakePerProjectProfile", true,
    "", true, "specsFile",
    "-E -P -v -dD ${plugin_state_location}/${specs_file}", compiler, true,
    true);
  AppendScannerProfile(
    fout, "org.eclipse.cdt.make.core.GCCStandardMakePerFileProfile", true, "",
    true, "makefileGenerator", "-f ${project_name}_scd.mk", make, true, true);
  fout << "</storageModule>\n";
}

// Strings are written without escaping, so a caller must pass the command through xml.Name first.
// The flags are positional: the first two belong to the build output provider and the last two to
// the scanner info provider.
void plExtraEclipseCDT4Generator::AppendScannerProfile(
  std::ostream& fout, std::string const& profileID, bool openActionEnabled,
  std::string const& openActionFilePath, bool pParserEnabled,
  std::string const& scannerInfoProviderID,
  std::string const& runActionArguments, std::string const& runActionCommand,
  bool runActionUseDefault, bool sipParserEnabled)
{
  // A bool sent to the stream directly would appear as 1 or 0, while the attributes use the words
  // true and false.
  auto flag = [](bool on) { return on ? "true" : "false"; };
  fout << "<profile id=\"" << profileID
       << "\">\n"
          "<buildOutputProvider>\n"
          "<openAction enabled=\""
       << flag(openActionEnabled) << "\" filePath=\""
       << openActionFilePath
       << "\"/>\n"
          "<parser enabled=\""
       << flag(pParserEnabled)
       << "\"/>\n"
          "</buildOutputProvider>\n"
          "<scannerInfoProvider id=\""
       << scannerInfoProviderID
       << "\">\n"
          "<runAction arguments=\""
       << runActionArguments << "\" command=\""
       << runActionCommand << "\" useDefault=\""
       << flag(runActionUseDefault)
       << "\"/>\n"
          "<parser enabled=\""
       << flag(sipParserEnabled)
       << "\"/>\n"
          "</scannerInfoProvider>\n"
          "</profile>\n";
}
