/*
 * Splits the words of an enable_language call into language names and the OPTIONAL flag, then
 * hands both to the makefile in one call. The makefile does the enabling itself. The command's own
 * result tells only whether the call had arguments.
 */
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
    // OPTIONAL is recognized at every position and covers the whole call: "C OPTIONAL CXX" gives
    // the list C, CXX with the flag set for both. The comparison is case-sensitive, so "optional"
    // would be passed on as a language name.
    if (arg == "OPTIONAL") {
      optional = true;
    } else {
      languages.push_back(arg);
    }
  }
  // The names keep the order of the call, and duplicates are passed on unchanged. The list is
  // empty when OPTIONAL was the only word.
  this->Makefile->EnableLanguage(languages, optional);
  return true;
}

const char* plEnableLanguageCommand::GetFullDocumentation()
{
  return "  enable_language(languageName [OPTIONAL] )\n"
         "Enables a language of the project after project(), running the "
         "scripts that find and test its compiler.  With OPTIONAL a "
         "compiler that is not found is no error; the script can test "
         "PLIMO_<LANG>_COMPILER_WORKS itself.\n"
         "The module directory knows C, CXX and Fortran, and three "
         "assembler languages, whose sources may sit beside C and C++ in "
         "one target (which then links with the C or C++ compiler; a "
         "program of ASM-ATT or ASM_NASM sources alone links with the C "
         "compiler, or cc):\n"
         "  ASM       .s, and .S with the preprocessor (include directories\n"
         "            and definitions), through the C compiler's driver\n"
         "            (the C compiler when C is enabled, else $ASM, gcc or\n"
         "            cc); flags PLIMO_ASM_FLAGS and those of the build type\n"
         "  ASM-ATT   .s through the GNU assembler as, with the include\n"
         "            directories; flags PLIMO_ASM-ATT_FLAGS\n"
         "  ASM_NASM  .nasm and .asm through nasm, with the include\n"
         "            directories and definitions, in the object format\n"
         "            PLIMO_ASM_NASM_OBJECT_FORMAT (elf64); flags\n"
         "            PLIMO_ASM_NASM_FLAGS\n"
         "Enable them with project(name C ASM) or enable_language(ASM).  "
         "When two enabled languages take one extension, the one enabled "
         "last gets it; the LANGUAGE property of a source file chooses "
         "for that file.";
}
