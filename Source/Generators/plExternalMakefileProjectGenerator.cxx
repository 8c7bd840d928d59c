#include "Generators/plExternalMakefileProjectGenerator.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"
#include "System/pl_utf8.h"
#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstring>
#include <set>

std::string plExternalMakefileProjectGenerator::CreateFullGeneratorName(
  const char* globalGenerator, const char* extraGenerator)
{
  std::string fullName;
  if (globalGenerator) {
    if (extraGenerator && *extraGenerator) {
      fullName = extraGenerator;
      fullName += " - ";
    }
    fullName += globalGenerator;
  }
  return fullName;
}

const char* plExternalMakefileProjectGenerator::GetGlobalGeneratorName(
  const char* fullName) const
{
  if (!fullName) {
    return nullptr;
  }
  std::string currentName = fullName;
  if (currentName == this->GetName()) {
    return this->SupportedGlobalGenerators.front().c_str();
  }
  for (std::string const& gen : this->SupportedGlobalGenerators) {
    if (CreateFullGeneratorName(gen.c_str(), this->GetName()) ==
        currentName) {
      return gen.c_str();
    }
  }
  return nullptr;
}

namespace {

// Whether XML 1.0 can hold the character, as text or by reference.
bool IsXMLCharacter(unsigned int ch)
{
  return ch == 0x9 || ch == 0xA || ch == 0xD ||
    (ch >= 0x20 && ch <= 0xD7FF) || (ch >= 0xE000 && ch <= 0xFFFD) ||
    (ch >= 0x10000 && ch <= 0x10FFFF);
}

std::string Hex(unsigned int value, int width)
{
  char buf[16];
  snprintf(buf, sizeof(buf), "%0*X", width, value);
  return buf;
}

// Calls visit(first, next, ch) for each UTF-8 sequence [first, next) of
// the text with its value ch, and visit(first, nullptr, 0) for each byte
// that is not UTF-8, until visit answers false.
template <typename Visit>
void ForEachCharacter(std::string const& text, Visit const& visit)
{
  const char* first = text.data();
  const char* last = first + text.size();
  while (first != last) {
    unsigned int ch = 0;
    const char* next = pl_utf8_decode_character(first, last, &ch);
    if (!visit(first, next, ch)) {
      return;
    }
    first = next ? next : first + 1;
  }
}

} // namespace

std::string plExternalMakefileProjectGenerator::EscapeForXML(
  std::string const& text)
{
  std::string out;
  ForEachCharacter(text, [&out](const char* first, const char* next,
                                unsigned int ch) {
    if (!next || !IsXMLCharacter(ch)) {
      out += "\xEF\xBF\xBD";
      return true;
    }
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out.append(first, next); break;
    }
    return true;
  });
  return out;
}

std::string plExternalMakefileProjectGenerator::FindXMLTextProblem(
  std::string const& text)
{
  std::string problem;
  ForEachCharacter(text, [&problem](const char* first, const char* next,
                                    unsigned int ch) {
    if (!next) {
      problem = "holds the byte 0x" +
        Hex(static_cast<unsigned char>(*first), 2) + ", which is not UTF-8";
    } else if (ch < 0x20 && !IsXMLCharacter(ch)) {
      problem = "holds the control byte 0x" + Hex(ch, 2);
    } else if (!IsXMLCharacter(ch)) {
      problem =
        "holds the character U+" + Hex(ch, 4) + ", which XML cannot hold";
    }
    return problem.empty();
  });
  return problem;
}

bool plExternalMakefileProjectGenerator::IsDashboardStepTarget(
  std::string const& name)
{
  for (const char* model : { "Nightly", "Continuous", "Experimental" }) {
    std::string prefix = model;
    if (name.compare(0, prefix.size(), prefix) == 0 && name != prefix) {
      return true;
    }
  }
  return false;
}

bool plExternalMakefileProjectGenerator::ListsEditCache(plMakefile const* mf)
{
  const char* editor = mf->GetDefinition("PLIMO_EDIT_COMMAND");
  return editor && !strstr(editor, "tplimo");
}

namespace {

std::string ShownName(std::string const& name)
{
  return plSystemTools::EscapeForDisplay(name,
                                         plSystemTools::DisplayQuotedName);
}

// Reports each name of the build tree that XML cannot hold, once.
class XMLNameCheck
{
public:
  XMLNameCheck(plimo* instance, const char* files)
    : Instance(instance)
    , Files(files)
  {
  }
  // what is "The list file", "The directory", ...
  void Check(const char* what, std::string const& name);
  void CheckSource(plTarget const& target, std::string const& file);
  bool Okay() const { return this->Seen.empty(); }

private:
  // The problem of a name not reported yet; empty otherwise.
  std::string NewProblem(std::string const& name);

  plimo* Instance;
  const char* Files;
  std::set<std::string> Seen; // the names reported
};

std::string XMLNameCheck::NewProblem(std::string const& name)
{
  std::string problem =
    plExternalMakefileProjectGenerator::FindXMLTextProblem(name);
  if (problem.empty() || !this->Seen.insert(name).second) {
    return "";
  }
  return problem;
}

void XMLNameCheck::Check(const char* what, std::string const& name)
{
  std::string problem = this->NewProblem(name);
  if (!problem.empty()) {
    this->Instance->IssueMessage(
      plimo::FATAL_ERROR, std::string(what) + " \"" + ShownName(name) +
        "\" " + problem + ".  " + this->Files + " cannot hold it.");
  }
}

void XMLNameCheck::CheckSource(plTarget const& target,
                               std::string const& file)
{
  std::string problem = this->NewProblem(file);
  if (!problem.empty()) {
    std::string e = "Target \"" + ShownName(target.GetName()) +
      "\" has the file \"" + ShownName(file) + "\", whose name " + problem +
      ".  " + this->Files + " cannot hold it.";
    this->Instance->IssueMessage(plimo::FATAL_ERROR, e,
                                 target.GetBacktrace());
  }
}

void CheckTargetNames(XMLNameCheck& check, plTarget& target,
                      bool publicHeaders)
{
  bool buildsFile = false;
  switch (target.GetType()) {
    case plTarget::UTILITY:
    case plTarget::GLOBAL_TARGET:
      break;
    case plTarget::EXECUTABLE:
    case plTarget::STATIC_LIBRARY:
    case plTarget::SHARED_LIBRARY:
    case plTarget::MODULE_LIBRARY:
      buildsFile = true;
      break;
    default:
      return;
  }
  check.Check("The target name", target.GetName());
  if (!buildsFile) {
    return;
  }
  for (plSourceFile* sf : target.GetSourceFiles()) {
    check.CheckSource(target, sf->GetFullPath());
  }
  if (publicHeaders) {
    for (std::string const& header :
         plExternalMakefileProjectGenerator::GetPublicHeaders(target)) {
      check.CheckSource(target, header);
    }
  }
}

} // namespace

std::vector<std::string> plExternalMakefileProjectGenerator::GetPublicHeaders(
  plTarget& target)
{
  std::vector<std::string> names;
  if (const char* headers = target.GetProperty("PUBLIC_HEADER")) {
    plSystemTools::ExpandListArgument(headers, names);
  }
  const char* dir = target.GetMakefile()->GetCurrentDirectory();
  for (std::string& name : names) {
    name = plsys::SystemTools::CollapseFullPath(name.c_str(), dir);
  }
  return names;
}

bool plExternalMakefileProjectGenerator::CheckXMLNames(
  const char* files, bool publicHeaders) const
{
  XMLNameCheck check(this->GlobalGenerator->GetPlimoInstance(), files);
  for (auto const& lg : this->GlobalGenerator->GetLocalGenerators()) {
    plMakefile* mf = lg->GetMakefile();
    check.Check("The project name", mf->GetProjectName());
    check.Check("The directory", mf->GetStartDirectory());
    check.Check("The directory", mf->GetStartOutputDirectory());
    for (std::string const& file : mf->GetListFiles()) {
      check.Check("The list file", file);
    }
    for (std::string const& dir : mf->GetIncludeDirectories()) {
      check.Check("The include directory", dir);
    }
    for (auto& entry : mf->GetTargets()) {
      CheckTargetNames(check, entry.second, publicHeaders);
    }
  }
  return check.Okay();
}
