/*
 * Writes the Build.xml stream: the header opens the Build element and the footer closes it, with
 * the body between them. The body comes either from records gathered while scanning the output or
 * from the fragment files in the launch directory. Scanned records are escaped and given a source
 * position here, while fragments are copied as they are. Collecting fragments also raises the
 * error and warning totals, so these are not complete before that.
 */
#include "Vardo/plVardoBuildHandler.h"

#include "System/plFileTimeComparison.h"
#include "System/plXMLSafe.h"

#include "ostra/Directory.h"
#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <set>

namespace {

bool HasPrefixAndXMLSuffix(const char* fname, const char* prefix)
{
  std::string name = fname;
  size_t n = strlen(prefix);
  // The length test comes first because size() - 4 would wrap for a shorter name. The shortest
  // error name accepted is error-.xml, with 10 characters.
  return name.size() >= n + 4 && name.compare(0, n, prefix) == 0 &&
    name.compare(name.size() - 4, 4, ".xml") == 0;
}

} // namespace

void plVardoBuildHandler::GenerateXMLHeader(std::ostream& os)
{
  this->Driver->StartXML(os, this->AppendMode);
  os << "<Build>\n"
     << "\t<StartDateTime>" << this->StartDateTime << "</StartDateTime>\n"
     << "\t<StartBuildTime>"
     << static_cast<unsigned int>(this->StartBuildTime)
     << "</StartBuildTime>\n"
     << "<BuildCommand>" << plXMLSafe(this->GetMakeCommand())
     << "</BuildCommand>" << std::endl;
}

void plVardoBuildHandler::GenerateXMLLogScraped(std::ostream& os)
{
  int errorsLeft = this->ErrorLimit;
  int warningsLeft = this->WarningLimit;
  std::string srcdir = plsys::SystemTools::CollapseFullPath(
    this->Driver->GetVardoConfiguration("SourceDirectory").c_str());
  srcdir += "/";
  for (plVardoBuildErrorWarning& cm : this->ErrorWarningList) {
    if (errorsLeft <= 0 && warningsLeft <= 0) {
      break;
    }
    int& left = cm.IsError ? errorsLeft : warningsLeft;
    // The list mixes both kinds in output order, so a used-up kind is skipped while the other goes
    // on.
    if (left <= 0) {
      continue;
    }
    --left;
    this->WriteEntry(os, cm, srcdir, left == 0);
  }
}

void plVardoBuildHandler::WriteEntry(std::ostream& os,
                                     plVardoBuildErrorWarning& cm,
                                     const std::string& srcdir,
                                     bool lastOfKind)
{
  const char* kind = cm.IsError ? "Error" : "Warning";
  os << "\t<" << kind << ">\n"
     << "\t\t<BuildLogLine>" << cm.BuildLogLine << "</BuildLogLine>\n"
     << "\t\t<Text>" << plXMLSafe(cm.Text).Quotes(false) << "\n</Text>"
     << std::endl;
  // Fills cm in place, so it must run before the fields are tested.
  this->FindSourcePosition(cm, srcdir);
  if (!cm.SourceFile.empty() && cm.SourceLineNumber >= 0) {
    os << "\t\t<SourceFile>" << plXMLSafe(cm.SourceFile).Quotes(false)
       << "</SourceFile>" << std::endl
       << "\t\t<SourceLineNumber>" << cm.SourceLineNumber
       << "</SourceLineNumber>" << std::endl;
  }
  os << "\t\t<PreContext>" << plXMLSafe(cm.PreContext).Quotes(false)
     << "</PreContext>\n"
     << "\t\t<PostContext>" << plXMLSafe(cm.PostContext).Quotes(false);
  if (lastOfKind) {
    os << "\nThe maximum number of reported warnings or errors has been "
          "reached!!!\n";
  }
  os << "</PostContext>\n"
     << "\t\t<RepeatCount>0</RepeatCount>\n"
     << "</" << kind << ">\n\n"
     << std::endl;
}

void plVardoBuildHandler::FindSourcePosition(plVardoBuildErrorWarning& cm,
                                             const std::string& srcdir)
{
  // The first matcher that fits decides, so their order matters; with none, SourceFile stays empty
  // and WriteEntry leaves the position out.
  for (plVardoCompileErrorWarningRex& m : this->FileLineMatchers) {
    if (!m.Expression.find(cm.Text)) {
      continue;
    }
    cm.SourceFile = m.Expression.match_text(m.FileGroup);
    plsys::SystemTools::ConvertToUnixSlashes(cm.SourceFile);
    // A shortened path cannot be collapsed to a full one. For /.../proj/lib/a.c the marker goes,
    // then the first directory, which leaves lib/a.c.
    if (cm.SourceFile.find("/.../") != std::string::npos) {
      plsys::SystemTools::ReplaceString(cm.SourceFile, "/.../", "");
      std::string::size_type p = cm.SourceFile.find('/');
      if (p != std::string::npos) {
        cm.SourceFile = cm.SourceFile.substr(p + 1);
      }
    } else {
      cm.SourceFile =
        plsys::SystemTools::CollapseFullPath(cm.SourceFile.c_str());
      plsys::SystemTools::ReplaceString(cm.SourceFile, srcdir.c_str(), "");
    }
    // Text without leading digits gives 0, which WriteEntry still writes.
    cm.SourceLineNumber = atoi(m.Expression.match_text(m.LineGroup).c_str());
    return;
  }
}

void plVardoBuildHandler::GenerateXMLLaunched(std::ostream& os)
{
  if (this->LaunchDirectory.empty()) {
    return;
  }
  plFileTimeComparison ftc;
  FragmentCompare fragmentCompare(&ftc);
  // The set keeps a pointer to ftc through its comparator, so ftc must be declared first and
  // outlive it.
  std::set<std::string, FragmentCompare> fragments(fragmentCompare);

  plsys::Directory launchDir;
  launchDir.Load(this->LaunchDirectory);
  for (unsigned long i = 0; i < launchDir.GetNumberOfFiles(); ++i) {
    const char* fname = launchDir.GetFile(i);
    if (IsLaunchedErrorFile(fname)) {
      fragments.insert(this->LaunchDirectory + "/" + fname);
      // Scanning counts no lines when launchers are in use, so the files are counted instead. The
      // totals are added to, so a second call would count them twice.
      ++this->ErrorTotal;
    } else if (IsLaunchedWarningFile(fname)) {
      fragments.insert(this->LaunchDirectory + "/" + fname);
      ++this->WarningTotal;
    }
  }
  for (const std::string& f : fragments) {
    this->GenerateXMLLaunchedFragment(os, f.c_str());
  }
}

void plVardoBuildHandler::GenerateXMLLaunchedFragment(std::ostream& os,
                                                      const char* fname)
{
  plsys::ifstream fin(fname, std::ios::in | std::ios::binary);
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    // Copied without escaping: the fragments must already be well-formed XML.
    os << line << "\n";
  }
}

bool plVardoBuildHandler::IsLaunchedErrorFile(const char* fname)
{
  return HasPrefixAndXMLSuffix(fname, "error-");
}

bool plVardoBuildHandler::IsLaunchedWarningFile(const char* fname)
{
  return HasPrefixAndXMLSuffix(fname, "warning-");
}

void plVardoBuildHandler::GenerateXMLFooter(std::ostream& os, double elapsed)
{
  // Elapsed seconds become minutes cut to one decimal: 100 / 6 is cut to 16, and 16 / 10.0 gives
  // 1.6.
  os << "\t<Log Encoding=\"base64\" Compression=\"/bin/gzip\">\n\t</Log>\n"
     << "\t<EndDateTime>" << this->EndDateTime << "</EndDateTime>\n"
     << "\t<EndBuildTime>" << static_cast<unsigned int>(this->EndBuildTime)
     << "</EndBuildTime>\n"
     << "<ElapsedMinutes>"
     << static_cast<int>(elapsed / 6) / 10.0 << "</ElapsedMinutes>"
     << "</Build>" << std::endl;
  this->Driver->EndXML(os);
}
