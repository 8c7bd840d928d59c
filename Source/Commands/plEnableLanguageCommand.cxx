#include "Commands/plEnableLanguageCommand.h"

#include "Language/plMakefile.h"

bool plEnableLanguageCommand::InitialPass(std::vector<std::string> const& args,
                                          plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  bool optional = false;
  std::vector<std::string> languages;
  for (std::string const& arg : args) {
    if (arg == "OPTIONAL") {
      optional = true;
    } else {
      languages.push_back(arg);
    }
  }
  this->Makefile->EnableLanguage(languages, optional);
  return true;
}

const char* plEnableLanguageCommand::GetFullDocumentation()
{
  return "  enable_language(languageName [OPTIONAL] )\n"
         "Enables a language of the project after project(), running the "
         "scripts that find and test its compiler.  With OPTIONAL a "
         "compiler that is not found is no error; the script can test "
         "PLIMO_<LANG>_COMPILER_WORKS itself.";
}
