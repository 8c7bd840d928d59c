#include "Kesto/plKestoSTGZGenerator.h"

#include "System/plSystemTools.h"
#include "ostra/FileStream.h"
#include "ostra/System.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <vector>

namespace {

// The file's lines, each ended by "\n"; empty when it cannot be read.
std::string ReadLines(const char* file)
{
  std::string text;
  if (!file) {
    return text;
  }
  plsys::ifstream in(file);
  std::string line;
  while (in && plsys::SystemTools::GetLineFromStream(in, line)) {
    text += line + "\n";
  }
  return text;
}

// The text as one word of a Unix shell, quoted where it needs to be.
std::string ShellWord(const char* text)
{
  std::vector<char> word(plsysSystem_Shell_GetArgumentSizeForUnix(text, 0));
  plsysSystem_Shell_GetArgumentForUnix(text, word.data(), 0);
  return word.data();
}

} // namespace

bool plKestoSTGZGenerator::IsA(const char* type)
{
  return std::strcmp(type, "plKestoSTGZGenerator") == 0 ||
    this->plKestoTGZGenerator::IsA(type);
}

int plKestoSTGZGenerator::InitializeInternal()
{
  this->SetOptionIfNotSet("KESTO_INCLUDE_TOPLEVEL_DIRECTORY", "0");
  std::string inFile = this->FindTemplate("Kesto.STGZ_Header.sh.in");
  if (inFile.empty()) {
    plKestoLogger(MSG_ERROR, "Cannot find template file: ");
    return 0;
  }
  this->SetOptionIfNotSet("KESTO_STGZ_HEADER_FILE", inFile.c_str());
  this->SetOptionIfNotSet("KESTO_AT_SIGN", "@");
  return this->plKestoTGZGenerator::InitializeInternal();
}

int plKestoSTGZGenerator::PackageFiles()
{
  if (!this->plKestoTGZGenerator::PackageFiles()) {
    return 0;
  }
  // Not world-writable, and every script of a component run alike.
  for (std::string const& file : this->PackageFilePaths) {
    if (!plsys::SystemTools::SetPermissions(file.c_str(), 0755)) {
      return 0;
    }
  }
  return 1;
}

int plKestoSTGZGenerator::GenerateHeader(std::ostream* os)
{
  plKestoLogger(MSG_DEBUG, "Writing header");
  // An undefined license option reads as an empty license.
  std::string license = ReadLines(this->GetOption("KESTO_RESOURCE_FILE_LICENSE"));
  this->SetOptionIfNotSet("KESTO_RESOURCE_FILE_LICENSE_CONTENT",
                          license.c_str());
  std::string header = ReadLines(this->GetOption("KESTO_STGZ_HEADER_FILE"));
  // Each value goes in as one shell word: the script reads back exactly
  // that text and runs nothing of it.
  std::string output = this->ConfigureQuoted(header, ShellWord);
  long counter = std::count(output.begin(), output.end(), '\n') + 1;
  plKestoLogger(MSG_DEBUG, "Number of lines: " << counter);
  plsys::SystemTools::ReplaceString(output, "###KESTO_HEADER_LENGTH###",
                                    std::to_string(counter).c_str());
  *os << output;
  return this->plKestoTGZGenerator::GenerateHeader(os);
}
