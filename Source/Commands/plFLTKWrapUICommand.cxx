/*
 * Registers build rules that turn fluid interface files into C++ sources and headers, then checks
 * that the target uses the results. InitialPass adds the rules, collects the generated sources in
 * GeneratedSources and publishes them in a variable. FinalPass relies on that list and on
 * TargetName, and looks the target up only then, because the project may create it after this
 * command. A project that did not list the sources gets a warning, and they are added to the
 * target for it.
 */
#include "Commands/plFLTKWrapUICommand.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommandLines.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

bool plFLTKWrapUICommand::InitialPass(std::vector<std::string> const& argsIn,
                                      plExecutionStatus&)
{
  // The least is a target name and one source.
  if (argsIn.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  plMakefile* mf = this->Makefile;
  std::string const fluid = mf->GetRequiredDefinition("FLTK_FLUID_EXECUTABLE");
  this->TargetName = argsIn[0];
  std::vector<std::string> args;
  // Only the words from index 1 on are expanded, so the target name stays in args[0] and the loop
  // below starts at 1.
  mf->ExpandSourceListArguments(argsIn, args, 1);
  std::string const binDir = mf->GetCurrentOutputDirectory();
  // The generated headers are included by the sources.
  mf->AddIncludeDirectory(binDir.c_str(), false);

  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    // A file the directory has no entry for yet gives null here; it cannot carry the property, so
    // it is wrapped.
    plSourceFile* curr = mf->GetSource(arg.c_str());
    if (curr && curr->GetPropertyAsBool("WRAP_EXCLUDE")) {
      continue;
    }
    // Only the base name survives: with /b as the output directory, "ui/Main.fl" gives /b/Main.h
    // and /b/Main.cxx. Inputs of one directory therefore need distinct base names.
    std::string stem =
      binDir + "/" + plsys::SystemTools::GetFilenameWithoutExtension(arg);
    std::string hname = stem + ".h";
    std::string cxxres = stem + ".cxx";
    // A full path is used as written.
    std::string origname = arg;
    if (!plsys::SystemTools::FileIsFullPath(arg.c_str())) {
      origname = std::string(mf->GetCurrentDirectory()) + "/" + arg;
    }
    // The rule depends on the fluid program as well as on the input, so a changed fluid also
    // regenerates the files.
    std::vector<std::string> depends;
    depends.push_back(origname);
    depends.push_back(fluid);
    plCustomCommandLine line;
    line.push_back(fluid);
    line.push_back("-c"); // instructs fluid to run in command line
    line.push_back("-h"); // optionally rename .h files
    line.push_back(hname);
    line.push_back("-o"); // optionally rename .cxx files
    line.push_back(cxxres);
    line.push_back(origname);
    plCustomCommandLines lines;
    // One run of fluid writes both files, and the same command is registered for each of them, so
    // that either one has a rule that makes it.
    lines.push_back(line);
    mf->AddCustomCommandToOutput(cxxres.c_str(), depends, nullptr, lines,
                                 nullptr, nullptr, false, true);
    mf->AddCustomCommandToOutput(hname.c_str(), depends, nullptr, lines,
                                 nullptr, nullptr, false, true);
    plSourceFile* sf = mf->GetSource(cxxres.c_str());
    if (!sf) {
      continue; // the directory refused the rule and said why
    }
    // The .cxx depends on its header, so the header is brought up to date before the source is
    // compiled.
    sf->AddDepend(hname.c_str());
    sf->AddDepend(origname.c_str());
    this->GeneratedSources.push_back(sf);
  }

  // The full paths are joined as a list, such as "/b/A.cxx;/b/B.cxx". When every input was
  // excluded the variable is still defined, with an empty value.
  std::string sourceListValue;
  for (plSourceFile* sf : this->GeneratedSources) {
    if (!sourceListValue.empty()) {
      sourceListValue += ";";
    }
    sourceListValue += sf->GetFullPath();
  }
  std::string varName = this->TargetName + "_FLTK_UI_SRCS";
  mf->AddDefinition(varName.c_str(), sourceListValue.c_str());
  return true;
}

void plFLTKWrapUICommand::FinalPass()
{
  plMakefile* mf = this->Makefile;
  std::string const srcDir = mf->GetCurrentDirectory();
  plTarget* target = mf->FindTarget(this->TargetName.c_str());
  if (!target) {
    std::string msg = "FLTK_WRAP_UI was called with a target that was never "
                      "created: " +
      this->TargetName +
      ".  The problem was found while processing the source directory: " +
      srcDir + ".  This FLTK_WRAP_UI call will be ignored.";
    plSystemTools::Message(msg.c_str(), "Warning");
    return;
  }
  // Nothing to compare or add when every input was excluded.
  if (this->GeneratedSources.empty()) {
    return;
  }
  // The first generated source stands for all of them: when the target has it, the project is
  // taken to have used the whole variable, and nothing is added.
  std::string const& first = this->GeneratedSources[0]->GetFullPath();
  for (plSourceFile* sf : target->GetSourceFiles()) {
    if (sf->GetFullPath() == first) {
      return;
    }
  }
  std::string msg =
    "In Plimo 2.2 the FLTK_WRAP_UI command sets a variable to the list of "
    "source files that should be added to your executable or library. It "
    "appears that you have not added these source files to your target. "
    "You should change your PlimoLists.txt file to directly add the "
    "generated files to the target. For example FTLK_WRAP_UI(foo src1 src2 "
    "src3) will create a variable named foo_FLTK_UI_SRCS that contains the "
    "list of sources to add to your target when you call ADD_LIBRARY or "
    "ADD_EXECUTABLE. For now Plimo will add the sources to your target for "
    "you as was done in Plimo 2.0 and earlier. In the future this may "
    "become an error.The problem was found while processing the source "
    "directory: " +
    srcDir;
  plSystemTools::Message(msg.c_str(), "Warning");
  // Reached only when the first generated source is not in the target; then the whole list is
  // added.
  for (plSourceFile* sf : this->GeneratedSources) {
    target->AddSourceFile(sf);
  }
}

const char* plFLTKWrapUICommand::GetFullDocumentation()
{
  return "  fltk_wrap_ui(resultingLibraryName source1\n"
         "               source2 ... sourceN )\n"
         "Adds rules that run fluid, the program named by "
         "FLTK_FLUID_EXECUTABLE, over each .fl or .fld file, writing "
         "<name>.cxx and <name>.h in the binary directory, which becomes an "
         "include directory.  The generated sources are listed in the "
         "variable resultingLibraryName_FLTK_UI_SRCS; add them to the "
         "target of that name.";
}
