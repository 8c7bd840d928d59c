/*
 * Collects the values of one group of install keywords and answers questions about them. Parse
 * fills the keyword members, Finalize turns the raw words into the destination and permission
 * texts, and the getters read the results. A getter that finds nothing in its own group asks the
 * linked generic group, so one call can give defaults that a section overrides. Destination and
 * permissions come from texts that stay empty until Finalize, whereas the other values are
 * readable right after Parse. The static permission check also serves callers that have no group.
 */
#include "Commands/plInstallCommandArguments.h"

#include "ostra/SystemTools.h"

// The permission names, ended by a null entry.
const char* plInstallCommandArguments::PermissionsTable[] = {
  "OWNER_READ",    "OWNER_WRITE",   "OWNER_EXECUTE", "GROUP_READ",
  "GROUP_WRITE",   "GROUP_EXECUTE", "WORLD_READ",    "WORLD_WRITE",
  "WORLD_EXECUTE", "SETUID",        "SETGID",        nullptr
};

const std::string plInstallCommandArguments::EmptyString;

plInstallCommandArguments::plInstallCommandArguments()
  : Destination(&Parser, "DESTINATION", &ArgumentGroup)
  , Component(&Parser, "COMPONENT", &ArgumentGroup)
  , Rename(&Parser, "RENAME", &ArgumentGroup)
  , Permissions(&Parser, "PERMISSIONS", &ArgumentGroup)
  , Configurations(&Parser, "CONFIGURATIONS", &ArgumentGroup)
  , Optional(&Parser, "OPTIONAL", &ArgumentGroup)
  , NamelinkOnly(&Parser, "NAMELINK_ONLY", &ArgumentGroup)
  , NamelinkSkip(&Parser, "NAMELINK_SKIP", &ArgumentGroup)
  , GenericArguments(nullptr)
{
}

void plInstallCommandArguments::Parse(
  std::vector<std::string> const* args,
  std::vector<std::string>* unconsumedArgs)
{
  this->Parser.Parse(args, unconsumedArgs);
}

bool plInstallCommandArguments::Finalize()
{
  if (!this->CheckPermissions()) {
    return false;
  }
  this->DestinationString = this->Destination.GetValue();
  plsys::SystemTools::ConvertToUnixSlashes(this->DestinationString);
  return true;
}

bool plInstallCommandArguments::CheckPermissions()
{
  // Starting from empty keeps a second Finalize from adding the words twice; OWNER_READ and
  // WORLD_READ give " OWNER_READ WORLD_READ".
  this->PermissionsString = "";
  for (std::string const& word : this->Permissions.GetValues()) {
    if (!CheckPermissions(word, this->PermissionsString)) {
      return false;
    }
  }
  return true;
}

bool plInstallCommandArguments::CheckPermissions(std::string const& word,
                                                 std::string& text)
{
  for (const char** name = PermissionsTable; *name; ++name) {
    if (word == *name) {
      text += " ";
      text += word;
      return true;
    }
  }
  return false;
}

std::string const& plInstallCommandArguments::GetDestination() const
{
  // An empty destination counts as not given. The generic group must be finalized too, or its text
  // is missing here.
  if (!this->DestinationString.empty()) {
    return this->DestinationString;
  }
  if (this->GenericArguments) {
    return this->GenericArguments->GetDestination();
  }
  return EmptyString;
}

std::string const& plInstallCommandArguments::GetComponent() const
{
  if (!this->Component.GetValue().empty()) {
    return this->Component.GetValue();
  }
  if (this->GenericArguments) {
    return this->GenericArguments->GetComponent();
  }
  // Reached only at the end of the chain; being static, the string stays valid behind the returned
  // reference.
  static const std::string unspecified = "Unspecified";
  return unspecified;
}

std::string const& plInstallCommandArguments::GetRename() const
{
  if (!this->Rename.GetValue().empty()) {
    return this->Rename.GetValue();
  }
  if (this->GenericArguments) {
    return this->GenericArguments->GetRename();
  }
  return EmptyString;
}

std::string const& plInstallCommandArguments::GetPermissions() const
{
  if (!this->PermissionsString.empty()) {
    return this->PermissionsString;
  }
  if (this->GenericArguments) {
    return this->GenericArguments->GetPermissions();
  }
  return EmptyString;
}

std::vector<std::string> const&
plInstallCommandArguments::GetConfigurations() const
{
  // One configuration in this group replaces the whole generic list; the two are not merged.
  if (this->Configurations.GetValues().empty() && this->GenericArguments) {
    return this->GenericArguments->GetConfigurations();
  }
  return this->Configurations.GetValues();
}

bool plInstallCommandArguments::GetOptional() const
{
  // Flags add up rather than override: a section cannot turn off what the generic group turned on.
  return this->Optional.GetFlag() ||
    (this->GenericArguments && this->GenericArguments->GetOptional());
}

bool plInstallCommandArguments::GetNamelinkOnly() const
{
  return this->NamelinkOnly.GetFlag() ||
    (this->GenericArguments && this->GenericArguments->GetNamelinkOnly());
}

bool plInstallCommandArguments::GetNamelinkSkip() const
{
  return this->NamelinkSkip.GetFlag() ||
    (this->GenericArguments && this->GenericArguments->GetNamelinkSkip());
}
