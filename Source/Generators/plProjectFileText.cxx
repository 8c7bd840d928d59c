/*
 * Escapes names and texts for XML project files and keeps track of names that XML cannot hold.
 * Both Name overloads go through Problem, which marks the current file refused, and FirstReport,
 * which limits the messages. The set of reported names outlives StartFile, while the refusal does
 * not.
 */
#include "Generators/plProjectFileText.h"

#include "Driver/plimo.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"
#include "System/plXMLSafe.h"

namespace {

std::string Shown(std::string const& name)
{
  return plSystemTools::EscapeForDisplay(name,
                                         plSystemTools::DisplayQuotedName);
}

} // namespace

plProjectFileText::plProjectFileText(plimo* instance, const char* files)
  : Instance(instance)
  , Files(files)
{
}

std::string plProjectFileText::Problem(std::string const& name)
{
  std::string problem = plXMLSafe::FindProblem(name);
  // Set on every bad name, even one reported earlier, so a second file with the same name is
  // refused without a second message.
  if (!problem.empty()) {
    this->Refused = true;
  }
  return problem;
}

bool plProjectFileText::FirstReport(std::string const& name)
{
  // insert tells in second whether the name was new, so one lookup both tests and records it.
  return this->Reported.insert(name).second;
}

std::string plProjectFileText::Name(const char* what, std::string const& name)
{
  std::string problem = this->Problem(name);
  if (problem.empty()) {
    return plXMLSafe::Replacing(name);
  }
  if (this->FirstReport(name)) {
    this->Instance->IssueMessage(
      plimo::FATAL_ERROR, std::string(what) + " \"" + Shown(name) + "\" " +
        problem + ".  " + this->Files + " cannot hold it.");
  }
  return "";
}

std::string plProjectFileText::Name(plTarget const& target, const char* what,
                                    std::string const& name)
{
  std::string problem = this->Problem(name);
  if (problem.empty()) {
    return plXMLSafe::Replacing(name);
  }
  if (this->FirstReport(name)) {
    std::string e = "Target \"" + Shown(target.GetName()) + "\" has the " +
      what + " \"" + Shown(name) + "\", whose name " + problem + ".  " +
      this->Files + " cannot hold it.";
    this->Instance->IssueMessage(plimo::FATAL_ERROR, e,
                                 target.GetBacktrace());
  }
  return "";
}

bool plProjectFileText::CanHold(std::string const& name)
{
  // Leaves the refusal and the reported names alone, so a caller can ask beforehand.
  return plXMLSafe::FindProblem(name).empty();
}

std::string plProjectFileText::Text(std::string const& text)
{
  return plXMLSafe::Replacing(text);
}
