/*
 * Writes the results as XML and prepares the test output that goes into it. GenerateTolvaOutput
 * emits the document, and for each result WriteResult writes the header, the measurements, the
 * output, the attached files and the footer, in that order, as the header opens an element that
 * the footer closes. GenerateRegressionImages turns measurement tags found in a text into finished
 * XML elements, and CleanTestOutput cuts long output down to a byte limit. Text from tests is
 * escaped with plXMLSafe or, inside character-data sections, with CDataSafe.
 */
#include "Vardo/plVardoTestHandler.h"

#include "System/plSystemTools.h"
#include "System/plXMLSafe.h"
#include "System/pl_utf8.h"

#include "ostra/Base64.h"
#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A text for a character-data section: "]]>" split across two sections,
// characters XML does not allow marked as plXMLSafe marks them.
std::string CDataSafe(const std::string& text)
{
  std::ostringstream os;
  const char* first = text.data();
  const char* last = first + text.size();
  while (first != last) {
    unsigned int ch;
    const char* next = pl_utf8_decode_character(first, last, &ch);
    if (!next) {
      // A byte that starts no valid character is handled alone, and decoding resumes at the next
      // byte, so one bad byte does not spoil the text after it.
      os << plXMLSafe(std::string(first, 1));
      ++first;
      continue;
    }
    bool allowed = ch == 0x9 || ch == 0xA || ch == 0xD ||
      (ch >= 0x20 && ch <= 0xD7FF) || (ch >= 0xE000 && ch <= 0xFFFD) ||
      (ch >= 0x10000 && ch <= 0x10FFFF);
    if (!allowed) {
      os << plXMLSafe(std::string(first, next));
    } else if (ch == ']' && last - first >= 3 && first[1] == ']' &&
               first[2] == '>') {
      // The first section ends after the two brackets and a new one begins with the angle sign. A
      // parser joins the two and gets the three characters back.
      os << "]]]]><![CDATA[>";
      // All three characters are consumed, though only the first was decoded.
      next = first + 3;
    } else {
      os.write(first, next - first);
    }
    first = next;
  }
  return os.str();
}

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path)
{
  // Binary mode keeps the bytes as they are on platforms that translate line ends in text mode.
  plsys::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Base64(const std::string& bytes)
{
  // Base64 makes four characters of three bytes, so half as much again plus 5 leaves room: one
  // byte needs 4 characters and gets 6. The constant also keeps the buffer non-empty for empty
  // input.
  std::vector<unsigned char> out(
    static_cast<size_t>(bytes.size() * 1.5 + 5));
  unsigned long n = plsysBase64_Encode(
    reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
    out.data(), 1);
  // Only the part that was written is returned, as the buffer is larger than the encoded text.
  return std::string(out.begin(), out.begin() + static_cast<long>(n));
}

// The measurement-tag patterns; W and A as the grammar names them.
const std::string W = "[ \t\r\n]*";
// Each use adds two groups, the name and the value. The group numbers in WritePairs and in the
// callers rest on this.
const std::string A = "(name|type|encoding|compression)=\"([^\"]*)\"";

// The attributes may come in any order, and the blanks around them are optional.
std::string Attributes(int pairs)
{
  std::string text;
  for (int i = 0; i < pairs; ++i) {
    text += W + A;
  }
  return text + W;
}

// Writes " name=\"value\"" for the pairs of groups first..first+2n-1.
void WritePairs(std::ostream& os, plsys::RegularExpression& re, int pairs,
                const char* typeOverride = nullptr)
{
  for (int i = 0; i < pairs; ++i) {
    // Pair 0 is in groups 1 and 2, pair 1 in groups 3 and 4. The name needs no escaping because
    // the pattern admits just four plain words.
    std::string name = re.match_text(1 + 2 * i);
    std::string value = re.match_text(2 + 2 * i);
    if (typeOverride && name == "type") {
      value = typeOverride;
    }
    os << " " << name << "=\"" << plXMLSafe(value) << "\"";
  }
}

} // namespace

double plVardoTestHandler::ElapsedMinutes() const
{
  // Dividing seconds by 6 gives tenths of a minute, which are cut, not rounded: 100 seconds become
  // 16 tenths, written as 1.6.
  return static_cast<int>(this->TestingDuration / 6.0) / 10.0;
}

void plVardoTestHandler::WriteTestList(std::ostream& os)
{
  os << "\t<StartDateTime>" << this->StartTimeText << "</StartDateTime>\n"
     << "\t<StartTestTime>" << this->StartTimeSeconds << "</StartTestTime>\n"
     << "\t<TestList>\n";
  for (const plVardoTestResult& r : this->Results) {
    std::string path = r.Path + "/" + r.Name;
    os << "\t\t<Test>"
       << plXMLSafe(this->Driver->GetShortPathToFile(path.c_str()))
       << "</Test>" << std::endl;
  }
  os << "\t</TestList>\n";
}

void plVardoTestHandler::GenerateTolvaOutput(std::ostream& os)
{
  // With XML switched off nothing is written, not even the enclosing elements.
  if (!this->Driver->GetProduceXML()) {
    return;
  }
  this->Driver->StartXML(os, this->AppendMode);
  os << "<Testing>\n";
  this->WriteTestList(os);
  // The results are not const here because AttachFiles may extend the properties they point to.
  for (plVardoTestResult& r : this->Results) {
    this->WriteResult(os, r);
  }
  os << "\t<EndDateTime>" << this->EndTimeText << "</EndDateTime>\n"
     << "\t<EndTestTime>" << this->EndTimeSeconds << "</EndTestTime>\n"
     << "<ElapsedMinutes>" << this->ElapsedMinutes() << "</ElapsedMinutes>"
     << "</Testing>" << std::endl;
  this->Driver->EndXML(os);
}

void plVardoTestHandler::WriteResult(std::ostream& os, plVardoTestResult& r)
{
  this->WriteTestResultHeader(os, &r);
  os << "\t\t<Results>" << std::endl;
  // A test that did not run has no exit value or time to report, but its command line and output
  // are still written below.
  if (r.Status != NOT_RUN) {
    // The exit details are also given for a completed test whose return value is not 0.
    if (r.Status != COMPLETED || r.ReturnValue != 0) {
      os << "\t\t\t<NamedMeasurement type=\"text/string\" name=\"Exit "
            "Code\"><Value>"
         << plXMLSafe(GetTestStatus(r.Status))
         << "</Value></NamedMeasurement>\n"
         << "\t\t\t<NamedMeasurement type=\"text/string\" name=\"Exit "
            "Value\"><Value>"
         << r.ReturnValue << "</Value></NamedMeasurement>" << std::endl;
    }
    // Written without escaping, so this text must already be well-formed XML.
    os << r.RegressionImages;
    os << "\t\t\t<NamedMeasurement type=\"numeric/double\" "
       << "name=\"Execution Time\"><Value>" << r.ExecutionTime
       << "</Value></NamedMeasurement>\n";
    if (!r.Reason.empty()) {
      os << "\t\t\t<NamedMeasurement type=\"text/string\" name=\""
         << (r.Status != COMPLETED ? "Fail Reason" : "Pass Reason")
         << "\"><Value>" << plXMLSafe(r.Reason)
         << "</Value></NamedMeasurement>\n";
    }
    os << "\t\t\t<NamedMeasurement type=\"text/string\" "
       << "name=\"Completion Status\"><Value>"
       << plXMLSafe(r.CompletionStatus) << "</Value></NamedMeasurement>\n";
  }
  os << "\t\t\t<NamedMeasurement type=\"text/string\" "
     << "name=\"Command Line\"><Value>" << plXMLSafe(r.FullCommandLine)
     << "</Value></NamedMeasurement>\n";
  // A result may have no properties; the footer and AttachFiles check for that as well.
  if (r.Properties) {
    for (const auto& m : r.Properties->Measurements) {
      os << "\t\t\t<NamedMeasurement type=\"text/string\" name=\""
         << plXMLSafe(m.first) << "\"><Value>" << plXMLSafe(m.second)
         << "</Value></NamedMeasurement>\n";
    }
  }
  // Only the attributes are chosen here. With CompressOutput set, Output must already hold the
  // compressed and encoded text.
  os << "\t\t\t<Measurement>\n\t\t\t\t<Value"
     << (r.CompressOutput ? " encoding=\"base64\" compression=\"gzip\">"
                          : ">")
     << plXMLSafe(r.Output) << "</Value>\n"
     << "\t\t\t</Measurement>\n\t\t</Results>\n";
  // Attachments belong after the closed results element but still inside the test element.
  this->AttachFiles(os, &r);
  this->WriteTestResultFooter(os, &r);
}

void plVardoTestHandler::WriteTestResultHeader(std::ostream& os,
                                               plVardoTestResult* result)
{
  os << "\t<Test Status=\"";
  // Any status other than completed or not run is reported as failed.
  if (result->Status == COMPLETED) {
    os << "passed";
  } else if (result->Status == NOT_RUN) {
    os << "notrun";
  } else {
    os << "failed";
  }
  std::string full = result->Path + "/" + result->Name;
  os << "\">\n"
     << "\t\t<Name>" << plXMLSafe(result->Name) << "</Name>\n"
     << "\t\t<Path>"
     << plXMLSafe(this->Driver->GetShortPathToFile(result->Path.c_str()))
     << "</Path>\n"
     << "\t\t<FullName>"
     << plXMLSafe(this->Driver->GetShortPathToFile(full.c_str()))
     << "</FullName>\n"
     << "\t\t<FullCommandLine>" << plXMLSafe(result->FullCommandLine)
     << "</FullCommandLine>\n";
}

void plVardoTestHandler::WriteTestResultFooter(std::ostream& os,
                                               plVardoTestResult* result)
{
  // Without labels the whole element is left out rather than written empty.
  if (result->Properties && !result->Properties->Labels.empty()) {
    os << "\t\t<Labels>\n";
    for (const std::string& label : result->Properties->Labels) {
      os << "\t\t\t<Label>" << plXMLSafe(label) << "</Label>\n";
    }
    os << "\t\t</Labels>\n";
  }
  os << "\t</Test>" << std::endl;
}

void plVardoTestHandler::AttachFiles(std::ostream& os,
                                     plVardoTestResult* result)
{
  plVardoTestProperties* p = result->Properties;
  if (!p) {
    return;
  }
  // The extra files of a failed test are appended to the record's own list, so the one loop below
  // covers both kinds.
  if (result->Status != COMPLETED && !p->AttachedFilesOnFail.empty()) {
    p->AttachedFiles.insert(p->AttachedFiles.end(),
                            p->AttachedFilesOnFail.begin(),
                            p->AttachedFilesOnFail.end());
  }
  for (const std::string& file : p->AttachedFiles) {
    // If encoding fails this is empty, and the element is still written with the file's name and a
    // blank value.
    std::string encoded = this->EncodeFile(file);
    os << "\t\t<NamedMeasurement name=\"Attached File\" encoding=\"base64\" "
          "compression=\"tar/gzip\" filename=\""
       << plXMLSafe(plsys::SystemTools::GetFilenameName(file))
       << "\" type=\"file\">\n\t\t\t<Value>\n\t\t\t" << encoded
       << "\n\t\t\t</Value>\n\t\t</NamedMeasurement>\n";
  }
}

std::string plVardoTestHandler::EncodeFile(std::string file)
{
  // Never beside the user's file: a name of our own in Testing/Temporary.
  std::string dir = this->Driver->GetBinaryDir() + "/Testing/Temporary";
  plsys::SystemTools::MakeDirectory(dir.c_str());
  std::string tarFile;
  // Takes the first free number: if 0 and 1 are in use, the archive gets 2. Files already there
  // are not overwritten.
  for (int n = 0;; ++n) {
    tarFile = dir + "/VardoAttach-" + std::to_string(n) + ".tar.gz";
    if (!plsys::SystemTools::FileExists(tarFile.c_str())) {
      break;
    }
  }
  std::vector<std::string> files(1, file);
  if (!plSystemTools::CreateTar(tarFile.c_str(), files, true, false,
                                false)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Error creating tar while attaching file: " << file
                                                           << std::endl);
    // Removes whatever a failed attempt may have left, so that its number is free again.
    plsys::SystemTools::RemoveFile(tarFile.c_str());
    return "";
  }
  // The archive is just a stopover and is deleted as soon as its bytes are in memory.
  std::string bytes = ReadFile(tarFile);
  plsys::SystemTools::RemoveFile(tarFile.c_str());
  return Base64(bytes);
}

bool plVardoTestHandler::CleanTestOutput(std::string& output, size_t length,
                                         bool whole)
{
  // A length of 0 means no limit. When whole is false the notice is added even if the text is
  // within the limit, as the caller says that part of it is already gone.
  if (!length || (whole && length >= output.size()) ||
      output.find("VARDO_FULL_OUTPUT") != std::string::npos) {
    return true;
  }
  const char* const begin = output.data();
  const char* const end = begin + output.size();
  const char* const limit = begin + std::min(length, output.size());
  const char* current = begin;
  while (current < limit) {
    unsigned int ch;
    // Decodes up to the end of the text, not up to the limit, so a character that straddles the
    // limit is recognised as one.
    const char* next = pl_utf8_decode_character(current, end, &ch);
    // Such a character is left out completely. With a length of 4, "abc" and a two-byte character
    // would end at 5, so just "abc" is kept.
    if (next && next > begin + length) {
      break;
    }
    // An undecodable byte counts as one, which keeps the loop moving.
    current = next ? next : current + 1;
  }
  output.erase(static_cast<size_t>(current - begin));
  std::ostringstream msg;
  // The notice comes on top of the kept bytes, so the result can be longer than length.
  msg << "...\n"
         "The rest of the test output was removed since it exceeds the "
         "threshold of "
      << length << " bytes.\n";
  output += msg.str();
  return true;
}

// Returns false with os and cxml untouched when the opening or its closing is not found, so the
// caller can try the next kind of tag.
bool plVardoTestHandler::WriteCDataMeasurement(
  std::ostream& os, std::string& cxml, plsys::RegularExpression& start,
  plsys::RegularExpression& end)
{
  if (!start.find(cxml)) {
    return false;
  }
  size_t from = start.match_start();
  size_t contentStart = start.match_end();
  // The closing is looked for only after the opening.
  std::string rest = cxml.substr(contentStart);
  if (!end.find(rest)) {
    return false;
  }
  os << "\t\t\t<NamedMeasurement";
  WritePairs(os, start, 2);
  os << "><Value><![CDATA["
     << CDataSafe(rest.substr(0, end.match_start()))
     << "]]></Value></NamedMeasurement>" << std::endl;
  // The closing's offsets count from contentStart. If the opening spans 10 to 60 and the closing
  // ends at 30 in rest, 60 - 10 + 30 = 80 characters go.
  cxml.erase(from, contentStart - from + end.match_end());
  return true;
}

void plVardoTestHandler::WriteFileMeasurement(std::ostream& os,
                                              plsys::RegularExpression& re)
{
  // Two attribute pairs fill groups 1 to 4, so the content is group 5.
  std::string filename = plVardo::CleanString(re.match_text(5));
  if (plsys::SystemTools::FileExists(filename.c_str())) {
    std::string bytes = ReadFile(filename);
    if (!bytes.empty()) {
      std::string encoded = Base64(bytes);
      os << "\t\t\t<NamedMeasurement";
      WritePairs(os, re, 2);
      os << " encoding=\"base64\">" << std::endl << "\t\t\t\t<Value>";
      for (size_t i = 0; i < encoded.size(); ++i) {
        os << encoded[i];
        // Breaks the encoded text into lines. The test for i prevents a break right after the
        // first character.
        if (i % 60 == 0 && i) {
          os << std::endl;
        }
      }
      os << "</Value>" << std::endl
         << "\t\t\t</NamedMeasurement>" << std::endl;
    } else {
      os << "\t\t\t<NamedMeasurement";
      // The value is now a message instead of the file's data, so the declared type is replaced by
      // a text type.
      WritePairs(os, re, 2, "text/string");
      os << " encoding=\"none\"><Value>Image " << plXMLSafe(filename)
         << " is empty</Value></NamedMeasurement>";
    }
    return;
  }
  // The attributes come in either order, so if the first pair is not the name, the second pair's
  // value is used.
  std::string name = re.match_text(1) == "name" ? re.match_text(2)
                                                : re.match_text(4);
  os << "\t\t\t<NamedMeasurement"
     << " name=\"" << plXMLSafe(name) << "\""
     << " text=\"text/string\""
     << "><Value>File " << plXMLSafe(filename)
     << " not found</Value></NamedMeasurement>" << std::endl;
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "File \"" << filename << "\" not found." << std::endl);
}

std::string plVardoTestHandler::GenerateRegressionImages(
  const std::string& xml)
{
  const std::string open = "<TolvaMeasurement";
  // Two, three and four attributes, tried in this order.
  plsys::RegularExpression plain[3];
  for (int n = 0; n < 3; ++n) {
    // Entry n expects n + 2 attributes, which puts the content in group 2n + 5: group 5 for two
    // attributes, 9 for four.
    plain[n].compile(
      (open + Attributes(n + 2) + ">([^<]*)</TolvaMeasurement>").c_str());
  }
  // Such content may contain an opening angle sign, where the plain patterns stop. Opening and
  // closing are therefore separate expressions, searched one after the other.
  plsys::RegularExpression cdatastart(
    (open + Attributes(2) + ">" + W + "<!\\[CDATA\\[").c_str());
  plsys::RegularExpression cdataend(("]]>" + W + "</TolvaMeasurement>").c_str());
  plsys::RegularExpression measurementfile(
    (open + "File" + Attributes(2) + ">([^<]*)</TolvaMeasurementFile>")
      .c_str());

  std::ostringstream ostr;
  std::string cxml = xml;
  // Each round handles one tag and erases it from the copy, so the text shrinks until no pattern
  // matches.
  for (;;) {
    int n = 0;
    // Fewer attributes are tried first over the whole text, so the elements come out grouped by
    // kind and not in the order of the tags.
    while (n < 3 && !plain[n].find(cxml)) {
      ++n;
    }
    if (n < 3) {
      plsys::RegularExpression& re = plain[n];
      ostr << "\t\t\t<NamedMeasurement";
      WritePairs(ostr, re, n + 2);
      ostr << "><Value>" << plXMLSafe(re.match_text(2 * n + 5))
           << "</Value></NamedMeasurement>" << std::endl;
      // The offsets belong to the text as it was searched, so cxml must not change before this.
      cxml.erase(re.match_start(), re.match_end() - re.match_start());
    } else if (this->WriteCDataMeasurement(ostr, cxml, cdatastart,
                                           cdataend)) {
    } else if (measurementfile.find(cxml)) {
      // WriteFileMeasurement only writes, so the tag is erased here. The branch above is empty
      // because WriteCDataMeasurement does both itself.
      this->WriteFileMeasurement(ostr, measurementfile);
      cxml.erase(measurementfile.match_start(),
                 measurementfile.match_end() - measurementfile.match_start());
    } else {
      break;
    }
  }
  return ostr.str();
}
