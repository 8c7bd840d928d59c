// install(DIRECTORY ...): a keyword state machine of its own.
#include "Commands/plInstallCommand.h"

#include "Commands/plInstallCommandArguments.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plInstallDirectoryGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Generators/plScriptGenerator.h"
#include "Language/plMakefile.h"
#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

namespace {

// What the next word that is no keyword means. Directories, configurations and permissions are
// lists, so their states last until the next keyword; a destination, pattern, regex or component
// takes one word and then falls back to ExpectNothing.
enum DirectoryState
{
  ExpectDirectories,
  ExpectNothing,
  ExpectDestination,
  ExpectPattern,
  ExpectRegex,
  ExpectFilePermissions,
  ExpectDirectoryPermissions,
  ExpectMatchPermissions,
  ExpectConfigurations,
  ExpectComponent
};

// The literal text of a match expression inside double quotes: the
// installer reads it back through the script interpreter.  A final "$" is
// an anchor and stays bare.
std::string QuotedExpression(std::string const& regex)
{
  // For "\.h$" only "\.h" goes through Escape and the "$" is put back after it. The empty test
  // must come first, as back() needs a character.
  bool anchor = !regex.empty() && regex.back() == '$';
  std::string body = anchor ? regex.substr(0, regex.size() - 1) : regex;
  return "\"" + plScriptGenerator::Escape(body) + (anchor ? "$" : "") + "\"";
}

// The values one call collects.
struct DirectoryCall
{
  std::vector<std::string> Dirs;
  // Points into the caller's argument words, so it is valid only during the call. Null means no
  // destination was given.
  const char* Destination = nullptr;
  std::string FilePermissions;
  std::string DirPermissions;
  std::vector<std::string> Configurations;
  std::string Component = "Unspecified";
  // Grows in the order of the words, which keeps each EXCLUDE or PERMISSIONS behind the REGEX it
  // belongs to.
  std::string LiteralArgs;
  bool Optional = false;
  // Set by the first PATTERN or REGEX and not cleared again, so keywords for the whole rule have
  // to come before any match rule.
  bool MatchMode = false;
  DirectoryState State = ExpectDirectories;
};

// ORDER DIRECTORY KEYWORDS: the first keyword a word equals applies.
enum KeywordRule
{
  WholeRuleOnly, // refused after PATTERN or REGEX
  MatchRule,     // never refused
  AfterMatch     // refused before a match rule's expression
};
struct DirectoryKeyword
{
  const char* Name;
  KeywordRule Rule;
  const char* Literal; // appended to the literal arguments, or null
  DirectoryState Next;
};
const DirectoryKeyword DirectoryKeywords[] = {
  { "DESTINATION", WholeRuleOnly, nullptr, ExpectDestination },
  { "OPTIONAL", WholeRuleOnly, nullptr, ExpectNothing },
  { "PATTERN", MatchRule, nullptr, ExpectPattern },
  { "REGEX", MatchRule, nullptr, ExpectRegex },
  { "EXCLUDE", AfterMatch, " EXCLUDE", ExpectNothing },
  { "PERMISSIONS", AfterMatch, " PERMISSIONS", ExpectMatchPermissions },
  { "FILE_PERMISSIONS", WholeRuleOnly, nullptr, ExpectFilePermissions },
  { "DIRECTORY_PERMISSIONS", WholeRuleOnly, nullptr,
    ExpectDirectoryPermissions },
  { "USE_SOURCE_PERMISSIONS", WholeRuleOnly, " USE_SOURCE_PERMISSIONS",
    ExpectNothing },
  { "FILES_MATCHING", WholeRuleOnly, " FILES_MATCHING", ExpectNothing },
  { "CONFIGURATIONS", WholeRuleOnly, nullptr, ExpectConfigurations },
  { "COMPONENT", WholeRuleOnly, nullptr, ExpectComponent },
};

// Null when the word takes the keyword; else the message after the mode
// word, with the keyword in quotes to be put before it.
const char* RefuseKeyword(DirectoryKeyword const& kw,
                          DirectoryCall const& call)
{
  if (kw.Rule == WholeRuleOnly && call.MatchMode) {
    return " after PATTERN or REGEX.";
  }
  // MatchMode alone is not enough: in "PATTERN EXCLUDE" it is already set, but the state still
  // waits for the expression. After "PATTERN *.h" the state is ExpectNothing and EXCLUDE passes.
  if (kw.Rule == AfterMatch &&
      (!call.MatchMode || call.State == ExpectPattern ||
       call.State == ExpectRegex)) {
    return " before a PATTERN or REGEX is given.";
  }
  return nullptr;
}

} // namespace

bool plInstallCommand::HandleDirectoryMode(
  std::vector<std::string> const& args)
{
  DirectoryCall call;
  // Word 0 is the mode name, which the messages below use as their prefix.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    std::string quoted = "\"" + arg + "\"";
    DirectoryKeyword const* keyword = nullptr;
    // Keywords win over any expected value. In "DESTINATION COMPONENT x" the word COMPONENT is not
    // taken as the destination; x becomes the component and the destination stays null.
    for (DirectoryKeyword const& kw : DirectoryKeywords) {
      if (arg == kw.Name) {
        keyword = &kw;
        break;
      }
    }
    if (keyword) {
      if (const char* refusal = RefuseKeyword(*keyword, call)) {
        this->SetError(args[0] + " does not allow " + quoted + refusal);
        return false;
      }
      if (keyword->Rule == MatchRule) {
        call.MatchMode = true;
      } else if (keyword->Name == std::string("OPTIONAL")) {
        call.Optional = true;
      }
      if (keyword->Literal) {
        call.LiteralArgs += keyword->Literal;
      }
      call.State = keyword->Next;
      continue;
    }

    switch (call.State) {
      case ExpectDirectories: {
        std::string dir = arg;
        if (!plsys::SystemTools::FileIsFullPath(dir.c_str())) {
          // No normalisation: a trailing slash means the contents.
          dir = this->Makefile->GetCurrentDirectory();
          dir += "/";
          dir += arg;
        }
        // A path that does not exist is accepted; only an existing non-directory is refused.
        if (plsys::SystemTools::FileExists(dir.c_str()) &&
            !plsys::SystemTools::FileIsDirectory(dir.c_str())) {
          this->SetError(args[0] + " given non-directory " + quoted +
                         " to install.");
          return false;
        }
        call.Dirs.push_back(dir);
        break;
      }
      case ExpectConfigurations:
        call.Configurations.push_back(arg);
        break;
      case ExpectDestination:
        call.Destination = arg.c_str();
        call.State = ExpectNothing;
        break;
      case ExpectPattern:
        // The slash and the "$" tie the pattern to a whole name at the end of a path: "foo"
        // matches "/a/foo" but not "/a/myfoo" or "/a/foo.txt". A REGEX expression gets no such
        // frame.
        call.LiteralArgs += " REGEX " +
          QuotedExpression("/" + plsys::Glob::PatternToRegex(arg, false) +
                           "$");
        call.State = ExpectNothing;
        break;
      case ExpectRegex:
        call.LiteralArgs += " REGEX " + QuotedExpression(arg);
        call.State = ExpectNothing;
        break;
      case ExpectComponent:
        call.Component = arg;
        call.State = ExpectNothing;
        break;
      case ExpectFilePermissions:
        if (!plInstallCommandArguments::CheckPermissions(
              arg, call.FilePermissions)) {
          this->SetError(args[0] + " given invalid file permission " +
                         quoted + ".");
          return false;
        }
        break;
      case ExpectDirectoryPermissions:
        if (!plInstallCommandArguments::CheckPermissions(
              arg, call.DirPermissions)) {
          this->SetError(args[0] + " given invalid directory permission " +
                         quoted + ".");
          return false;
        }
        break;
      case ExpectMatchPermissions:
        // These permissions go straight into the literal arguments, right behind the "
        // PERMISSIONS" that the keyword appended, while the file and directory lists above are
        // kept apart for the generator.
        if (!plInstallCommandArguments::CheckPermissions(arg,
                                                         call.LiteralArgs)) {
          this->SetError(args[0] + " given invalid permission " + quoted +
                         ".");
          return false;
        }
        break;
      // A word left over after a single value or a flag ends here, such as "extra" in "DESTINATION
      // share extra".
      case ExpectNothing:
        this->SetError(args[0] + " given unknown argument " + quoted + ".");
        return false;
    }
  }

  // Only a destination: the rule creates the directory itself.
  if (call.Dirs.empty() && call.Destination) {
    // The empty name stands for no source: "DIRECTORY DESTINATION var/log" passes one empty entry
    // and so gets past the test below.
    call.Dirs.push_back("");
  }
  if (call.Dirs.empty()) {
    // Neither directories nor a destination: the call succeeds without a rule, and its component
    // is not registered.
    return true;
  }
  if (!call.Destination) {
    this->SetError(args[0] + " given no DESTINATION!");
    return false;
  }
  // Made only after every word was accepted, so a call that fails adds no rule.
  this->Makefile->AddInstallGenerator(new plInstallDirectoryGenerator(
    call.Dirs, call.Destination, call.FilePermissions.c_str(),
    call.DirPermissions.c_str(), call.Configurations, call.Component.c_str(),
    call.LiteralArgs.c_str(), call.Optional));
  this->Makefile->GetLocalGenerator()->GetGlobalGenerator()
    ->AddInstallComponent(call.Component.c_str());
  return true;
}
