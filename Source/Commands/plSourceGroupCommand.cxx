/*
 * Finds or creates the source group named by the first argument, nested by splitting that name at
 * the delimiter, then gives it an expression, files or both. tokenize makes the path of names that
 * GetSourceGroup and AddSourceGroup take. The remaining words are read from left to right and
 * applied at once, with doingFiles remembering whether a bare word is a file.
 */
#include "Commands/plSourceGroupCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "Model/plSourceGroup.h"

std::vector<std::string> tokenize(std::string const& str,
                                  std::string const& sep)
{
  std::vector<std::string> tokens;
  std::string::size_type tokend = 0;
  do {
    // sep is a set of characters, not one string: with sep "/|", "a/|b" gives a and b. A trailing
    // separator leaves nothing to find and ends the loop without an empty name.
    std::string::size_type tokstart = str.find_first_not_of(sep, tokend);
    if (tokstart == std::string::npos) {
      break;
    }
    tokend = str.find_first_of(sep, tokstart);
    tokens.push_back(tokend == std::string::npos
                       ? str.substr(tokstart)
                       : str.substr(tokstart, tokend - tokstart));
  } while (tokend != std::string::npos);
  // Gives the group lookup at least one name, even when str holds separators alone.
  if (tokens.empty()) {
    tokens.push_back("");
  }
  return tokens;
}

bool plSourceGroupCommand::InitialPass(std::vector<std::string> const& args,
                                       plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string delimiter = "\\";
  if (const char* d = this->Makefile->GetDefinition("SOURCE_GROUP_DELIMITER")) {
    delimiter = d;
  }
  std::vector<std::string> folders = tokenize(args[0], delimiter);
  plSourceGroup* sg = this->Makefile->GetSourceGroup(folders);
  if (!sg) {
    this->Makefile->AddSourceGroup(folders, nullptr);
    // The group was created without an expression; a second lookup fetches the pointer to it.
    sg = this->Makefile->GetSourceGroup(folders);
  }
  if (!sg) {
    this->SetError("Could not create or find source group");
    return false;
  }
  // The older form: a name and an expression that is no keyword.
  if (args.size() == 2 && args[1] != "FILES" &&
      args[1] != "REGULAR_EXPRESSION") {
    sg->SetGroupRegex(args[1].c_str());
    return true;
  }
  bool doingFiles = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "REGULAR_EXPRESSION") {
      if (++i == args.size()) {
        this->SetError("REGULAR_EXPRESSION argument given without a regex.");
        return false;
      }
      sg->SetGroupRegex(args[i].c_str());
      // An expression closes a FILES section: in FILES a.c REGULAR_EXPRESSION x b.c, the word b.c
      // is an unknown argument unless FILES is given again.
      doingFiles = false;
    } else if (args[i] == "FILES") {
      doingFiles = true;
    } else if (doingFiles) {
      std::string src = args[i];
      if (!plsys::SystemTools::FileIsFullPath(src.c_str())) {
        // A relative name is taken from GetCurrentDirectory(), then ".." is folded away: with
        // /p/src, ../a.c becomes /p/src/../a.c and then /p/a.c.
        src = std::string(this->Makefile->GetCurrentDirectory()) + "/" + src;
      }
      src = plsys::SystemTools::CollapseFullPath(src.c_str());
      sg->AddGroupFile(src.c_str());
    } else {
      this->SetError("Unknown argument \"" + args[i] +
                     "\".  Perhaps the FILES keyword is missing.\n");
      return false;
    }
  }
  return true;
}

const char* plSourceGroupCommand::GetFullDocumentation()
{
  return "  source_group(name [REGULAR_EXPRESSION regex] "
         "[FILES src1 src2 ...])\n"
         "Defines a group of the directory's sources for the project files "
         "of development environments.  A source goes to the group that "
         "lists it explicitly after FILES, else to the last group whose "
         "regular expression matches its name.  A group is nested in "
         "another by naming both:\n"
         "  source_group(outer\\\\inner ...)\n"
         "The variable SOURCE_GROUP_DELIMITER replaces the backslash as "
         "the separator.  The older form\n"
         "  source_group(name regex)\n"
         "is the same as source_group(name REGULAR_EXPRESSION regex).";
}
