#ifndef plInstallCommandArguments_h
#define plInstallCommandArguments_h

#include "Language/plCommandArgumentsHelper.h"

#include <string>
#include <vector>

// One group of install keywords.  Each value comes from this group, else
// from the generic group it is linked to.  A mode registers its own
// keywords in Parser, and may make ArgumentGroup follow one of them.
class plInstallCommandArguments
{
public:
  plInstallCommandArguments();

  // Resets the keywords and parses the words; words no keyword takes are
  // appended to unconsumedArgs when it is given.
  void Parse(std::vector<std::string> const* args,
             std::vector<std::string>* unconsumedArgs);
  // Builds the permission and destination texts; false, without a
  // message, at the first invalid permission word.
  bool Finalize();

  // Not owned; null for none.
  void SetGenericArguments(plInstallCommandArguments* args)
  {
    this->GenericArguments = args;
  }

  std::string const& GetDestination() const;
  // "Unspecified" when no group names one.
  std::string const& GetComponent() const;
  std::string const& GetRename() const;
  // Each word after one blank.
  std::string const& GetPermissions() const;
  std::vector<std::string> const& GetConfigurations() const;
  bool GetOptional() const;
  bool GetNamelinkOnly() const;
  bool GetNamelinkSkip() const;

  // True, appending a blank and the word, when the word is a permission
  // name (exact); false, leaving the text alone, otherwise.
  static bool CheckPermissions(std::string const& word, std::string& text);

  // The parser and group come first: the keywords register in them.
  plCommandArgumentsHelper Parser;
  plCommandArgumentGroup ArgumentGroup;

private:
  bool CheckPermissions();

  // ORDER INSTALL KEYWORDS: the parser tries them in this order.
  plCAString Destination;
  plCAString Component;
  plCAString Rename;
  plCAStringVector Permissions;
  plCAStringVector Configurations;
  plCAEnabler Optional;
  plCAEnabler NamelinkOnly;
  plCAEnabler NamelinkSkip;

  std::string DestinationString; // set by Finalize
  std::string PermissionsString; // set by Finalize
  plInstallCommandArguments* GenericArguments;

  static const char* PermissionsTable[];
  static const std::string EmptyString;
};

#endif
