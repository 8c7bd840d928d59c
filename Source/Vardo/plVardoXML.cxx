/*
 * Writes XML for submission and registers extra files to go with it. StartXML opens the Site
 * element and leaves it open for a caller to stream a body into, and EndXML closes it.
 * GenerateVardoNotesOutput stands apart: it writes a complete document with its own Site element.
 * Both build the stamp from CurrentTag, so the tag must be set before either runs. The entry
 * points that take one string split it at semicolons and hand the parts to their vector overloads.
 */
#include "Vardo/plVardo.h"

#include "Driver/plimo.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "System/plVersion.h"
#include "System/plXMLSafe.h"
#include "Vardo/plVardoScriptHandler.h"

#include "ostra/FileStream.h"
#include "ostra/SystemInformation.h"
#include "ostra/SystemTools.h"

#include <fstream>
#include <ostream>

namespace {

// Null is not handled here; both callers test for it first.
std::vector<std::string> SplitFileList(const char* cfiles)
{
  std::vector<std::string> files;
  for (const plsys::String& f :
       plsys::SystemTools::SplitString(cfiles, ';')) {
    files.push_back(f);
  }
  return files;
}

// Writes one attribute into a start tag that is still open. The value is escaped, so quotes, angle
// brackets and ampersands in it cannot end the attribute early.
void WriteAttribute(std::ostream& os, const char* name,
                    const std::string& value)
{
  os << "\t" << name << "=\"" << plXMLSafe(value) << "\"\n";
}

// The value goes out unescaped, so T must be a type that prints without XML special characters;
// text belongs in WriteAttribute.
template <typename T>
void WriteNumber(std::ostream& os, const char* name, T value)
{
  os << "\t" << name << "=\"" << value << "\"\n";
}

void WriteSystemInformation(std::ostream& ostr)
{
  // The checks run first because they gather the data that the getters below report.
  plsys::SystemInformation info;
  info.RunCPUCheck();
  info.RunOSCheck();
  info.RunMemoryCheck();
  WriteAttribute(ostr, "OSName", info.GetOSName());
  WriteAttribute(ostr, "Hostname", info.GetHostname());
  WriteAttribute(ostr, "OSRelease", info.GetOSRelease());
  WriteAttribute(ostr, "OSVersion", info.GetOSVersion());
  WriteAttribute(ostr, "OSPlatform", info.GetOSPlatform());
  WriteNumber(ostr, "Is64Bits", info.Is64Bits() ? 1 : 0);
  WriteAttribute(ostr, "VendorString", info.GetVendorString());
  WriteAttribute(ostr, "VendorID", info.GetVendorID());
  WriteAttribute(ostr, "FamilyID", info.GetFamilyID());
  WriteAttribute(ostr, "ModelID", info.GetModelID());
  WriteNumber(ostr, "ProcessorCacheSize", info.GetProcessorCacheSize());
  WriteNumber(ostr, "NumberOfLogicalCPU", info.GetNumberOfLogicalCPU());
  WriteNumber(ostr, "NumberOfPhysicalCPU", info.GetNumberOfPhysicalCPU());
  WriteNumber(ostr, "TotalVirtualMemory", info.GetTotalVirtualMemory());
  WriteNumber(ostr, "TotalPhysicalMemory", info.GetTotalPhysicalMemory());
  WriteNumber(ostr, "LogicalProcessorsPerPhysical",
              info.GetLogicalProcessorsPerPhysical());
  WriteNumber(ostr, "ProcessorClockFrequency",
              info.GetProcessorClockFrequency());
}

} // namespace

void plVardo::StartXML(std::ostream& ostr, bool append)
{
  // An empty tag raises the fatal error flag but does not stop the output: the document is still
  // written, with a BuildStamp that begins with "-".
  if (this->CurrentTag.empty()) {
    plVardoLog(this, ERROR_MESSAGE,
               "Current Tag empty, this may mean NightlStartTime was not set "
               "correctly."
                 << std::endl);
    plSystemTools::SetFatalErrorFlag();
  }
  ostr << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       << "<Site BuildName=\""
       << plXMLSafe(this->GetVardoConfiguration("BuildName")) << "\"\n";
  WriteAttribute(ostr, "BuildStamp",
                 this->CurrentTag + "-" + this->GetTestModelString());
  WriteAttribute(ostr, "Name", this->GetVardoConfiguration("Site"));
  WriteAttribute(ostr, "Generator", "vardo-" + plVersion::GetPlimoVersion());
  if (append) {
    ostr << "\tAppend=\"true\"\n";
  }
  WriteAttribute(ostr, "CompilerName",
                 this->GetVardoConfiguration("Compiler"));
  WriteSystemInformation(ostr);
  // The attributes end here. AddSiteProperties writes child elements, so it has to follow the ">".
  ostr << ">\n";
  this->AddSiteProperties(ostr);
}

void plVardo::AddSiteProperties(std::ostream& ostr)
{
  // Relies on the handler registered as "script" being a plVardoScriptHandler, since static_cast
  // does not check.
  plVardoScriptHandler* ch =
    static_cast<plVardoScriptHandler*>(this->GetHandler("script"));
  plimo* cm = ch->GetPlimoInstance();
  // Without an instance there are no properties to read, and Site gets no Subproject or Labels
  // children.
  if (!cm) {
    return;
  }
  if (const char* subproject = cm->GetProperty("SubProject")) {
    ostr << "<Subproject name=\"" << plXMLSafe(subproject) << "\">\n";
    // SubProjectLabels counts only when SubProject is set, and is expanded into one Label per
    // item; the Label property below is written whole as a single Label.
    if (const char* labels = cm->GetProperty("SubProjectLabels")) {
      ostr << "  <Labels>\n";
      std::vector<std::string> args;
      plSystemTools::ExpandListArgument(labels, args);
      for (const std::string& label : args) {
        ostr << "    <Label>" << plXMLSafe(label) << "</Label>\n";
      }
      ostr << "  </Labels>\n";
    }
    ostr << "</Subproject>\n";
  }
  if (const char* label = cm->GetProperty("Label")) {
    ostr << "<Labels>\n"
         << "  <Label>" << plXMLSafe(label) << "</Label>\n"
         << "</Labels>\n";
  }
}

void plVardo::EndXML(std::ostream& ostr)
{
  ostr << "</Site>" << std::endl;
}

void plVardo::GenerateVardoNotesOutput(std::ostream& os,
                                       const std::vector<std::string>& files)
{
  std::string buildname = this->GetVardoConfiguration("BuildName");
  os << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     << "<?xml-stylesheet type=\"text/xsl\" "
        "href=\"Tolva/Source/Server/XSL/Build.xsl "
        "<file:///Tolva/Source/Server/XSL/Build.xsl> \"?>\n"
     << "<Site BuildName=\"" << plXMLSafe(buildname) << "\" BuildStamp=\""
     << plXMLSafe(this->CurrentTag + "-" + this->GetTestModelString())
     << "\" Name=\"" << plXMLSafe(this->GetVardoConfiguration("Site"))
     << "\" Generator=\"vardo" << plVersion::GetPlimoVersion() << "\">\n";
  this->AddSiteProperties(os);
  os << "<Notes>\n";
  for (const std::string& file : files) {
    plVardoLog(this, OUTPUT, "\tAdd file: " << file << std::endl);
    std::string currentTime = this->CurrentTime();
    os << "<Note Name=\"" << plXMLSafe(file) << "\">\n"
       << "<Time>" << plsys::SystemTools::GetTime() << "</Time>\n"
       << "<DateTime>" << currentTime << "</DateTime>\n"
       << "<Text>\n";
    // A file that cannot be opened still gets its Note: the message takes the place of the text,
    // so the elements stay balanced and the remaining files are processed.
    plsys::ifstream ifs(file.c_str());
    if (ifs) {
      std::string line;
      while (plsys::SystemTools::GetLineFromStream(ifs, line)) {
        os << plXMLSafe(line) << std::endl;
      }
    } else {
      os << "Problem reading file: " << plXMLSafe(file) << std::endl;
      plVardoLog(this, ERROR_MESSAGE,
                 "Problem reading file: " << file << " while creating notes"
                                          << std::endl);
    }
    os << "</Text>\n"
       << "</Note>\n";
  }
  os << "</Notes>\n"
     << "</Site>" << std::endl;
}

// Returns 0 on success and 1 on failure. An unreadable input file is only logged and does not
// change the result, which reflects the output file alone.
int plVardo::GenerateNotesFile(const std::vector<std::string>& files)
{
  plGeneratedFileStream ofs;
  if (!this->OpenOutputFile(this->CurrentTag, "Notes.xml", ofs)) {
    plVardoLog(this, ERROR_MESSAGE, "Cannot open notes file" << std::endl);
    return 1;
  }
  this->GenerateVardoNotesOutput(ofs, files);
  // Closed before asking, so that an error met while flushing the last data can still show up in
  // WriteFailed.
  ofs.Close();
  return ofs.WriteFailed() ? 1 : 0;
}

// Unlike the extra files below, having no notes to write counts as failure.
int plVardo::GenerateNotesFile(const char* cfiles)
{
  if (!cfiles) {
    return 1;
  }
  plVardoLog(this, OUTPUT, "Create notes file" << std::endl);
  std::vector<std::string> files = SplitFileList(cfiles);
  if (files.empty()) {
    return 1;
  }
  return this->GenerateNotesFile(files);
}

void plVardo::SetNotesFiles(const char* notes)
{
  // Null keeps the earlier list rather than clearing it.
  if (notes) {
    this->NotesFiles = notes;
  }
}

bool plVardo::SubmitExtraFiles(const std::vector<std::string>& files)
{
  for (const std::string& file : files) {
    // Files are added one at a time, so those ahead of a missing file are already in the
    // submission when false is returned.
    if (!plsys::SystemTools::FileExists(file.c_str())) {
      plVardoLog(this, ERROR_MESSAGE,
                 "Cannot find extra file: " << file << " to submit."
                                            << std::endl);
      return false;
    }
    this->AddSubmitFile(PartExtraFiles, file.c_str());
  }
  return true;
}

// Null or an empty list means there is nothing to do, which succeeds.
bool plVardo::SubmitExtraFiles(const char* cfiles)
{
  if (!cfiles) {
    return true;
  }
  plVardoLog(this, OUTPUT, "Submit extra files" << std::endl);
  std::vector<std::string> files = SplitFileList(cfiles);
  if (files.empty()) {
    return true;
  }
  return this->SubmitExtraFiles(files);
}
