/*
 * Turns each form given to qt_wrap_ui() into three build rules and adds the results to two list
 * variables. InitialPass checks and expands the arguments, reads the uic and moc paths and walks
 * the forms, calling AddRule once per output. No tool is run here: the rules go to the makefile.
 * Locating a form, the exclusion test and the list appending are static helpers of
 * plQTWrapCPPCommand.
 */
#include "Commands/plQTWrapUICommand.h"

#include "Commands/plQTWrapCPPCommand.h"
#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommandLines.h"

#include <initializer_list>

namespace {

// A rule with one output and one command line, without comment.
void AddRule(plMakefile* mf, std::string const& output,
             std::initializer_list<std::string> words,
             std::vector<std::string> const& depends)
{
  plCustomCommandLine line;
  line.insert(line.end(), words.begin(), words.end());
  plCustomCommandLines lines;
  lines.push_back(line);
  mf->AddCustomCommandToOutput(output.c_str(), depends, nullptr, lines,
                               nullptr, nullptr, false, true);
}

} // namespace

bool plQTWrapUICommand::InitialPass(std::vector<std::string> const& argsIn,
                                    plExecutionStatus&)
{
  // Counted before expansion: the library name, two variable names and at least one further
  // argument.
  if (argsIn.size() < 4) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  plMakefile* mf = this->Makefile;
  std::vector<std::string> args;
  mf->ExpandSourceListArguments(argsIn, args, 3);
  std::string const uic = mf->GetRequiredDefinition("QT_UIC_EXECUTABLE");
  std::string const moc = mf->GetRequiredDefinition("QT_MOC_EXECUTABLE");
  std::string const& headerVar = args[1];
  std::string const& sourceVar = args[2];
  // Both lists start from the variables' present values, so files from an earlier call are kept.
  std::string headerList = mf->GetSafeDefinition(headerVar.c_str());
  std::string sourceList = mf->GetSafeDefinition(sourceVar.c_str());
  std::string const binDir = mf->GetCurrentOutputDirectory();

  for (std::size_t i = 3; i < args.size(); ++i) {
    std::string const& form = args[i];
    if (plQTWrapCPPCommand::IsExcluded(mf, form)) {
      continue;
    }
    // Only the base name is used: forms/main.ui gives main.h, main.cxx and moc_main.cxx, all
    // directly in the binary directory.
    std::string base = plsys::SystemTools::GetFilenameWithoutLastExtension(form);
    std::string hName = binDir + "/" + base + ".h";
    std::string cxxName = binDir + "/" + base + ".cxx";
    std::string mocName = binDir + "/moc_" + base + ".cxx";
    std::string uiName = plQTWrapCPPCommand::InputPath(mf, form);
    plQTWrapCPPCommand::AppendToList(headerList, hName);
    plQTWrapCPPCommand::AppendToList(sourceList, cxxName);
    plQTWrapCPPCommand::AppendToList(sourceList, mocName);

    // The rules are chained by their dependencies: uic makes the header from the form, the second
    // uic run names that header after -impl, and moc reads it. Without hName in the last two lists
    // a build could start them before the header exists.
    AddRule(mf, hName, { uic, "-o", hName, uiName }, { uiName });
    AddRule(mf, cxxName, { uic, "-impl", hName, "-o", cxxName, uiName },
            { uiName, hName });
    AddRule(mf, mocName, { moc, "-o", mocName, hName }, { hName });
  }
  mf->AddDefinition(sourceVar.c_str(), sourceList.c_str());
  mf->AddDefinition(headerVar.c_str(), headerList.c_str());
  return true;
}

const char* plQTWrapUICommand::GetFullDocumentation()
{
  return "  qt_wrap_ui(resultingLibraryName HeadersDestName\n"
         "             SourcesDestName SourceLists ...)\n"
         "Adds rules that run the Qt user-interface compiler, the program "
         "named by QT_UIC_EXECUTABLE, over each form file: it writes "
         "<name>.h and <name>.cxx in the binary directory, and moc, named "
         "by QT_MOC_EXECUTABLE, writes moc_<name>.cxx from the header.  "
         "The headers are appended to HeadersDestName, the two sources to "
         "SourcesDestName.  Forms marked WRAP_EXCLUDE are skipped.";
}
