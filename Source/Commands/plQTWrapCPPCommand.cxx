#include "Commands/plQTWrapCPPCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommandLines.h"
#include "Model/plSourceFile.h"

std::string plQTWrapCPPCommand::InputPath(plMakefile* mf,
                                          std::string const& arg)
{
  if (plsys::SystemTools::FileIsFullPath(arg.c_str())) {
    return arg;
  }
  plSourceFile* sf = mf->GetSource(arg.c_str());
  if (sf && sf->GetPropertyAsBool("GENERATED")) {
    return std::string(mf->GetCurrentOutputDirectory()) + "/" + arg;
  }
  return std::string(mf->GetCurrentDirectory()) + "/" + arg;
}

bool plQTWrapCPPCommand::IsExcluded(plMakefile* mf, std::string const& arg)
{
  plSourceFile* sf = mf->GetSource(arg.c_str());
  return sf && sf->GetPropertyAsBool("WRAP_EXCLUDE");
}

void plQTWrapCPPCommand::AppendToList(std::string& list,
                                      std::string const& item)
{
  if (!list.empty()) {
    list += ";";
  }
  list += item;
}

bool plQTWrapCPPCommand::InitialPass(std::vector<std::string> const& argsIn,
                                     plExecutionStatus&)
{
  if (argsIn.size() < 3) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  plMakefile* mf = this->Makefile;
  std::vector<std::string> args;
  mf->ExpandSourceListArguments(argsIn, args, 2);
  std::string const moc = mf->GetRequiredDefinition("QT_MOC_EXECUTABLE");
  std::string const& destName = args[1];
  std::string sourceList = mf->GetSafeDefinition(destName.c_str());

  for (std::size_t i = 2; i < args.size(); ++i) {
    std::string const& header = args[i];
    if (IsExcluded(mf, header)) {
      continue;
    }
    std::string newName = std::string(mf->GetCurrentOutputDirectory()) +
      "/moc_" + plsys::SystemTools::GetFilenameWithoutLastExtension(header) +
      ".cxx";
    plSourceFile* file = mf->GetOrCreateSource(newName.c_str(), true);
    if (plSourceFile* curr = mf->GetSource(header.c_str())) {
      file->SetProperty("ABSTRACT", curr->GetProperty("ABSTRACT"));
    }
    std::string hname = InputPath(mf, header);
    AppendToList(sourceList, newName);

    plCustomCommandLine line;
    line.push_back(moc);
    line.push_back("-o");
    line.push_back(newName);
    line.push_back(hname);
    plCustomCommandLines lines;
    lines.push_back(line);
    std::vector<std::string> depends;
    depends.push_back(moc);
    depends.push_back(hname);
    mf->AddCustomCommandToOutput(newName.c_str(), depends, nullptr, lines,
                                 "Qt Wrapped File", nullptr, false, true);
  }
  mf->AddDefinition(destName.c_str(), sourceList.c_str());
  return true;
}

const char* plQTWrapCPPCommand::GetFullDocumentation()
{
  return "  qt_wrap_cpp(resultingLibraryName DestName\n"
         "              SourceLists ...)\n"
         "Adds a rule that runs the Qt meta-object compiler, the program "
         "named by QT_MOC_EXECUTABLE, over each header, and appends the "
         "generated moc_<name>.cxx files of the binary directory to the "
         "list variable DestName.  Headers marked WRAP_EXCLUDE are "
         "skipped.";
}
