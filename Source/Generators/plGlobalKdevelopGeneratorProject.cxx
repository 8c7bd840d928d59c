/*
 * Writes the body of a new KDevelop project file from a table of template lines.
 * WriteProjectFileBody turns the enabled languages and the version control directories into Flags
 * and gathers the replacement values. It then walks ProjectFileLines in order: Holds decides
 * whether a row applies, and Substitute fills in the placeholders. The blacklist row is the
 * exception, being repeated for each entry that CreateProjectFile collected. Refused names are not
 * handled here; the caller asks xml afterwards and discards the stream.
 */
#include "Generators/plGlobalKdevelopGenerator.h"

#include "Language/plMakefile.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Generators/plProjectFileText.h"
#include "ostra/SystemTools.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

// The condition on which a table row is written. Apart from Always and BlacklistEntry, each value
// is answered by Holds from the Flags of the project.
enum Condition
{
  Always,
  CFamily,
  Fortran,
  // Fortran is a secondary language only beside the C family, since a project with Fortran alone
  // has it as the primary language.
  FortranAndCFamily,
  Subversion,
  CVS,
  // A row of this kind is written once per Blacklist entry, so with no entries it disappears while
  // the enclosing tags stay.
  BlacklistEntry
};

struct Line
{
  // One output line without its newline. A placeholder must match a key in WriteProjectFileBody
  // exactly, including spaces and braces; an unknown one is written out as it stands.
  const char* Text;
  // Rows that open and close the same element need the same condition, or the XML loses its
  // nesting.
  Condition When;
};

// The new project file; {name} stands for a value.
const Line ProjectFileLines[] = {
  { "<?xml version = '1.0'?>", Always },
  { "<kdevelop>", Always },
  { "  <general>", Always },
  { "  <author></author>", Always },
  { "  <email></email>", Always },
  { "  <version>$VERSION$</version>", Always },
  { "  <projectmanagement>KDevCustomProject</projectmanagement>", Always },
  { "  <primarylanguage>{primary language}</primarylanguage>", Always },
  { "  <ignoreparts/>", Always },
  { "  <projectdirectory>{project directory}</projectdirectory>", Always },
  { "  <absoluteprojectpath>true</absoluteprojectpath>", Always },
  { "  <secondaryLanguages>", Always },
  { "     <language>Fortran</language>", FortranAndCFamily },
  { "     <language>C</language>", CFamily },
  { "  </secondaryLanguages>", Always },
  { "  <versioncontrol>kdevsubversion</versioncontrol>", Subversion },
  { "  <versioncontrol>kdevcvsservice</versioncontrol>", CVS },
  { "  </general>", Always },
  { "  <kdevcustomproject>", Always },
  { "    <filelistdirectory>{output directory}</filelistdirectory>", Always },
  { "    <run>", Always },
  { "      <mainprogram>{executable}</mainprogram>", Always },
  { "      <directoryradio>custom</directoryradio>", Always },
  { "      <customdirectory>{output directory}</customdirectory>", Always },
  { "      <programargs></programargs>", Always },
  { "      <terminal>false</terminal>", Always },
  { "      <autocompile>true</autocompile>", Always },
  { "      <envvars/>", Always },
  { "    </run>", Always },
  { "    <build>", Always },
  { "      <buildtool>make</buildtool>", Always },
  { "      <builddir>{output directory}</builddir>", Always },
  { "    </build>", Always },
  { "    <make>", Always },
  { "      <abortonerror>false</abortonerror>", Always },
  { "      <numberofjobs>1</numberofjobs>", Always },
  { "      <dontact>false</dontact>", Always },
  { "      <makebin>{build tool} </makebin>", Always },
  { "      <selectedenvironment>default</selectedenvironment>", Always },
  { "      <environments>", Always },
  { "        <default>", Always },
  { "          <envvar value=\"1\" name=\"VERBOSE\" />", Always },
  { "          <envvar value=\"1\" name=\"PLIMO_NO_VERBOSE\" />", Always },
  { "        </default>", Always },
  { "      </environments>", Always },
  { "    </make>", Always },
  { "    <blacklist>", Always },
  { "      <path>{entry}</path>", BlacklistEntry },
  { "    </blacklist>", Always },
  { "  </kdevcustomproject>", Always },
  { "  <kdevfilecreate>", Always },
  { "    <filetypes/>", Always },
  { "    <useglobaltypes>", Always },
  { "      <type ext=\"ui\" />", Always },
  { "      <type ext=\"cpp\" />", Always },
  { "      <type ext=\"h\" />", Always },
  { "    </useglobaltypes>", Always },
  { "  </kdevfilecreate>", Always },
  { "  <kdevdoctreeview>", Always },
  { "    <projectdoc>", Always },
  { "      <userdocDir>html/</userdocDir>", Always },
  { "      <apidocDir>html/</apidocDir>", Always },
  { "    </projectdoc>", Always },
  { "    <ignoreqt_xml/>", Always },
  { "    <ignoredoxygen/>", Always },
  { "    <ignorekdocs/>", Always },
  { "    <ignoretocs/>", Always },
  { "    <ignoredevhelp/>", Always },
  { "  </kdevdoctreeview>", Always },
  { "  <cppsupportpart>", CFamily },
  { "    <filetemplates>", CFamily },
  { "      <interfacesuffix>.h</interfacesuffix>", CFamily },
  { "      <implementationsuffix>.cpp</implementationsuffix>", CFamily },
  { "    </filetemplates>", CFamily },
  { "  </cppsupportpart>", CFamily },
  { "  <kdevcppsupport>", CFamily },
  { "    <codecompletion>", CFamily },
  { "      <includeGlobalFunctions>true</includeGlobalFunctions>", CFamily },
  { "      <includeTypes>true</includeTypes>", CFamily },
  { "      <includeEnums>true</includeEnums>", CFamily },
  { "      <includeTypedefs>false</includeTypedefs>", CFamily },
  { "      <automaticCodeCompletion>true</automaticCodeCompletion>", CFamily },
  { "      <automaticArgumentsHint>true</automaticArgumentsHint>", CFamily },
  { "      <automaticHeaderCompletion>true</automaticHeaderCompletion>", CFamily },
  { "      <codeCompletionDelay>250</codeCompletionDelay>", CFamily },
  { "      <argumentsHintDelay>400</argumentsHintDelay>", CFamily },
  { "      <headerCompletionDelay>250</headerCompletionDelay>", CFamily },
  { "    </codecompletion>", CFamily },
  { "    <references/>", CFamily },
  { "  </kdevcppsupport>", CFamily },
  { "  <kdevfortransupport>", Fortran },
  { "    <ftnchek>", Fortran },
  { "      <division>false</division>", Fortran },
  { "      <extern>false</extern>", Fortran },
  { "      <declare>false</declare>", Fortran },
  { "      <pure>false</pure>", Fortran },
  { "      <argumentsall>false</argumentsall>", Fortran },
  { "      <commonall>false</commonall>", Fortran },
  { "      <truncationall>false</truncationall>", Fortran },
  { "      <usageall>false</usageall>", Fortran },
  { "      <f77all>false</f77all>", Fortran },
  { "      <portabilityall>false</portabilityall>", Fortran },
  { "      <argumentsonly/>", Fortran },
  { "      <commononly/>", Fortran },
  { "      <truncationonly/>", Fortran },
  { "      <usageonly/>", Fortran },
  { "      <f77only/>", Fortran },
  { "      <portabilityonly/>", Fortran },
  { "    </ftnchek>", Fortran },
  { "  </kdevfortransupport>", Fortran },
  { "  <kdevfileview>", Always },
  { "    <groups>", Always },
  { "      <group pattern=\"{file pattern}\" name=\"Plimo\" />", Always },
  { "      <group pattern=\"*.h;*.hxx;*.hpp\" name=\"Header\" />", CFamily },
  { "      <group pattern=\"*.c\" name=\"C Sources\" />", CFamily },
  { "      <group pattern=\"*.cpp;*.C;*.cxx;*.cc\" name=\"C++ Sources\"/>", CFamily },
  { "      <group pattern=\"*.f;*.F;*.f77;*.F77;*.f90;*.F90;*.for;*.f95;*.F95\" name=\"Fortran Sources\" />", Fortran },
  { "      <group pattern=\"*.ui\" name=\"Qt Designer files\" />", Always },
  { "      <hidenonprojectfiles>true</hidenonprojectfiles>", Always },
  { "    </groups>", Always },
  { "    <tree>", Always },
  { "      <hidepatterns>*.o,*.lo,CVS,*~,plimo*</hidepatterns>", Always },
  { "      <hidenonprojectfiles>true</hidenonprojectfiles>", Always },
  { "    </tree>", Always },
  { "  </kdevfileview>", Always },
  { "</kdevelop>", Always },
};

// What Holds knows about the project. The members have no default values, so all four must be set
// before the first row is tested.
struct Flags
{
  bool CFamily;
  bool Fortran;
  bool Subversion;
  bool CVS;
};

// Inside the switch the bare names are the Condition values, while the members of the same name
// are reached through flags.
bool Holds(Condition when, Flags const& flags)
{
  switch (when) {
    case CFamily:
      return flags.CFamily;
    case Fortran:
      return flags.Fortran;
    case FortranAndCFamily:
      return flags.Fortran && flags.CFamily;
    case Subversion:
      return flags.Subversion;
    case CVS:
      return flags.CVS;
    // Always and BlacklistEntry end here. A new Condition without its own case would also count as
    // true, so its rows would appear in every new project file.
    default:
      return true;
  }
}

// A placeholder with its braces, and the text that takes its place. The key is a bare pointer, so
// its characters have to outlive the pair; string literals do.
typedef std::pair<const char*, std::string> Value;

// One pass, so a value never has its own braces replaced.
std::string Substitute(std::string const& text,
                       std::vector<Value> const& values)
{
  // Copies the text up to a brace, then the replacement. For "a{entry}b" with the value "build" it
  // appends "a", then "build", and after the loop the tail "b", giving "abuildb".
  std::string result;
  std::string::size_type pos = 0;
  while (pos < text.size()) {
    std::string::size_type open = text.find('{', pos);
    if (open == std::string::npos) {
      break;
    }
    result.append(text, pos, open - pos);
    // Moving past the brace guarantees progress when no key matches: the brace is kept as plain
    // text and the search goes on behind it.
    pos = open + 1;
    std::string replacement = "{";
    for (Value const& value : values) {
      std::string key = value.first;
      // The comparison is limited to what is left of the text, so a key longer than the tail
      // simply does not match. Keys must not be empty, because pos would then return to the same
      // brace forever.
      if (text.compare(open, key.size(), key) == 0) {
        replacement = value.second;
        pos = open + key.size();
        break;
      }
    }
    result += replacement;
  }
  result.append(text, pos, std::string::npos);
  return result;
}

} // namespace

// Expects the caller to have called StartFile on xml, since the names passed here decide what
// FileRefused answers later.
void plGlobalKdevelopGenerator::WriteProjectFileBody(std::ostream& fout,
                                                     Project const& project,
                                                     bool cFamily,
                                                     bool fortran,
                                                     plProjectFileText& xml)
  const
{
  Flags flags;
  flags.CFamily = cFamily;
  flags.Fortran = fortran;
  flags.Subversion =
    plsys::SystemTools::FileExists((project.ProjectDir + "/.svn").c_str());
  // A .svn entry takes precedence, so at most one versioncontrol row is written even when both
  // exist.
  flags.CVS = !flags.Subversion &&
    plsys::SystemTools::FileExists((project.ProjectDir + "/CVS").c_str());

  // The build tool is read through the first local generator, so at least one must exist.
  plMakefile* top =
    this->GlobalGenerator->GetLocalGenerators()[0]->GetMakefile();
  // Built once for all rows. Fortran alone gives "Fortran77" as primary language; Fortran with C,
  // C alone or neither gives "C++", and the secondary rows add to that.
  const std::vector<Value> values = {
    { "{primary language}", fortran && !cFamily ? "Fortran77" : "C++" },
    { "{project directory}", xml.Name("The directory", project.ProjectDir) },
    { "{output directory}", xml.Name("The directory", project.OutputDir) },
    { "{executable}", xml.Name("The executable", project.Executable) },
    { "{build tool}",
      xml.Name("The build tool",
               top->GetRequiredDefinition("PLIMO_BUILD_TOOL")) },
    { "{file pattern}", xml.Name("The file pattern", project.FilePattern) },
  };
  for (Line const& line : ProjectFileLines) {
    if (!Holds(line.When, flags)) {
      continue;
    }
    // This row contains only {entry}, which is not among the common values because it changes with
    // each directory.
    if (line.When == BlacklistEntry) {
      for (std::string const& entry : this->Blacklist) {
        std::string name = xml.Name("The directory", entry);
        fout << Substitute(line.Text, { Value("{entry}", name) })
             << "\n";
      }
      continue;
    }
    fout << Substitute(line.Text, values) << "\n";
  }
}
