// Escaping of words for the shell and for the script language.
#include "Generators/plLocalGenerator.h"

#include "Generators/plScriptGenerator.h"
#include "ostra/System.h"

#include <cstring>
#include <vector>

namespace {

bool plLocalGeneratorIsShellOperator(const char* str)
{
  static const char* const operators[] = { "<",  ">",  "<<", ">>",
                                           "|",  "||", "&&", "&>",
                                           "1>", "2>", "2>&1", "1>&2" };
  for (const char* op : operators) {
    if (strcmp(str, op) == 0) {
      return true;
    }
  }
  return false;
}

} // namespace

std::string plLocalGenerator::EscapeForShell(const char* str, bool makeVars,
                                             bool forEcho)
{
  if (plLocalGeneratorIsShellOperator(str)) {
    return str;
  }
  int flags = 0;
  if (this->IdeBuildSteps) {
    flags |= plsysSystem_Shell_Flag_IDE;
  } else if (!this->CommandsInLinkScript) {
    flags |= plsysSystem_Shell_Flag_Make;
  }
  if (makeVars) {
    flags |= plsysSystem_Shell_Flag_AllowMakeVariables;
  }
  if (forEcho) {
    flags |= plsysSystem_Shell_Flag_EchoWindows;
  }
  // The three bits the quoting calls read for the make tools.
  if (this->MakeIsWatcom) {
    flags |= plsysSystem_Shell_Flag_MakeHash;
  }
  if (this->MakeIsMinGW) {
    flags |= plsysSystem_Shell_Flag_MakePercent;
  }
  if (this->MakeIsNMake) {
    flags |= plsysSystem_Shell_Flag_MakePercentAlt;
  }

  std::vector<char> arg;
  if (this->ShellIsWindows) {
    arg.resize(plsysSystem_Shell_GetArgumentSizeForWindows(str, flags));
    plsysSystem_Shell_GetArgumentForWindows(str, arg.data(), flags);
  } else {
    arg.resize(plsysSystem_Shell_GetArgumentSizeForUnix(str, flags));
    plsysSystem_Shell_GetArgumentForUnix(str, arg.data(), flags);
  }
  return std::string(arg.data());
}

std::string plLocalGenerator::EscapeForShellOldStyle(const char* str)
{
  // The project writes these words for make: "$$" and "$(VAR)" are its own.
  std::string result;
  for (const char* ch = str; *ch != '\0'; ++ch) {
    switch (*ch) {
      case '\n':
        // A line break would end the make command; the shell gives one back.
        result += "\"$${IFS#??}\"";
        break;
      case '\r':
        // Make drops a carriage return at the end of a command.
        result += "\"\r\"";
        break;
      case ' ':
        result += "\\ ";
        break;
      default:
        result += *ch;
        break;
    }
  }
  return result;
}

std::string plLocalGenerator::EscapeForPlimo(const char* str)
{
  return plScriptGenerator::Quote(str);
}
