/*
 * Fills a cache entry with the first word printed by a host-name program, or with "unknown" when
 * no word is obtained. A variable that is already defined ends the command before any program is
 * looked for or run.
 */
#include "Commands/plSiteNameCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include "ostra/RegularExpression.h"

namespace {

// HOSTNAME when defined, else the hostname program from the usual places
// first and then from PATH; empty when there is none.
std::string HostNameCommand(plMakefile* mf)
{
  // A defined HOSTNAME is returned as it stands and skips the search.
  if (const char* command = mf->GetDefinition("HOSTNAME")) {
    return command;
  }
  std::vector<std::string> places = { "/usr/bsd", "/usr/sbin",
                                      "/usr/bin", "/bin",
                                      "/sbin",    "/usr/local/bin" };
  std::string found =
    plsys::SystemTools::FindProgram("hostname", places, true);
  if (found.empty()) {
    found = plsys::SystemTools::FindProgram("hostname");
  }
  return found;
}

} // namespace

bool plSiteNameCommand::InitialPass(std::vector<std::string> const& args,
                                    plExecutionStatus&)
{
  if (args.size() != 1) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  if (this->Makefile->GetDefinition(args[0].c_str())) {
    return true;
  }
  std::string command = HostNameCommand(this->Makefile);
  std::string siteName = "unknown";
  // A HOSTNAME that counts as off, such as "OFF", means that no program is run and the name stays
  // "unknown".
  if (!plSystemTools::IsOff(command.c_str())) {
    std::string output;
    plSystemTools::RunSingleCommand(command.c_str(), &output, nullptr,
                                    nullptr, false);
    // Skips leading white space and captures up to the next white space: "\n myhost lab\n" gives
    // "myhost". The group can match nothing, as for output of blanks alone, hence the empty test
    // below.
    plsys::RegularExpression firstWord(
      "[ \t\n\r]*([^\t\n\r ]*)[ \t\n\r]*");
    if (!output.empty() && firstWord.find(output) &&
        !firstWord.match_text(1).empty()) {
      siteName = firstWord.match_text(1);
    }
  }
  // "unknown" is stored like a real name, so a later call finds it defined and does not ask again.
  this->Makefile->AddCacheDefinition(
    args[0].c_str(), siteName.c_str(),
    "Name of the computer/site where compile is being run",
    plCacheManager::STRING);
  return true;
}

const char* plSiteNameCommand::GetFullDocumentation()
{
  return "  site_name(variable)\n"
         "Sets the cache entry <variable> to the name of the computer, the "
         "first word that the program named by HOSTNAME, or else the "
         "hostname program, prints.  An entry that already has a value is "
         "kept.";
}
