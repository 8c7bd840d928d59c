#ifndef plKestoDebFields_h
#define plKestoDebFields_h

#include <functional>
#include <string>
#include <vector>

// The fields of a Debian control file, each from its KESTO_DEBIAN_PACKAGE_*
// option, and how dpkg-deb judges the values written into them: a value it
// refuses is refused here, one it builds with a warning warns.
class plKestoDebFields
{
public:
  // The value of an option; null when it is undefined.
  using OptionLookup = std::function<const char*(const char*)>;

  enum class Verdict
  {
    Accepted,
    Warned,
    Refused
  };
  struct Judgement
  {
    Verdict Kind = Verdict::Accepted;
    // The warning or why the value is refused, naming the option; empty
    // when it is accepted.
    std::string Message;
  };

  explicit plKestoDebFields(OptionLookup lookup);

  // The control file's text, Installed-Size given in KiB.  False at the
  // first value refused, with GetError naming the option and why; the
  // warnings of the values accepted are in GetWarnings.
  bool ControlText(unsigned long long installedKiB, std::string& text);
  std::vector<std::string> const& GetWarnings() const
  {
    return this->Warnings;
  }
  std::string const& GetError() const { return this->Error; }

  // How dpkg-deb judges the option's value as the field of that label
  // ("Depends"); a label that is no field here is accepted.  The Package
  // field warns instead of refusing (PackageNameWarning).
  static Judgement Judge(const std::string& label, const std::string& value);

  // A control-file value: the first line with text, then each further
  // line after a blank, a blank one as " ."; carriage returns and blank
  // lines at either end are dropped.
  static std::string ControlValue(const std::string& value);
  // A folded field's value: the lines with text, each after the first
  // following a blank; blank lines and carriage returns are dropped.
  static std::string FoldedValue(const std::string& value);
  // Empty when the package name, lower-cased as the Package field writes
  // it, is one dpkg accepts and was lower case already; else the warning.
  static std::string PackageNameWarning(const std::string& name);
  // Empty when dpkg accepts the version ([epoch:]upstream[-revision]);
  // else the rule it breaks.
  static std::string VersionError(const std::string& version);

private:
  OptionLookup Lookup;
  std::vector<std::string> Warnings;
  std::string Error;
};

#endif
