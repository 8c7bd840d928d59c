#ifndef plScriptGenerator_h
#define plScriptGenerator_h

#include <iosfwd>
#include <string>
#include <vector>

// The indentation of a generated line, in spaces.
class plScriptGeneratorIndent
{
public:
  plScriptGeneratorIndent()
    : Level(0)
  {
  }
  explicit plScriptGeneratorIndent(int level)
    : Level(level)
  {
  }
  void Write(std::ostream& os) const;
  plScriptGeneratorIndent Next(int step = 2) const
  {
    return plScriptGeneratorIndent(this->Level + step);
  }

private:
  int Level;
};

inline std::ostream& operator<<(std::ostream& os,
                                plScriptGeneratorIndent const& indent)
{
  indent.Write(os);
  return os;
}

// Base of the writers of install-script and test-list code: wraps the code
// in tests of the configuration, which is known only when the script runs.
class plScriptGenerator
{
public:
  plScriptGenerator(const char* configVar,
                    std::vector<std::string> const& configurations);
  virtual ~plScriptGenerator();

  // The only entry: writes this generator's code for the build
  // configuration (may be null) and the configuration types.
  void Generate(std::ostream& os, const char* config,
                std::vector<std::string> const& configurationTypes);

  // The text between the double quotes of a quoted argument: "\", "\"" and
  // "$" are preceded by a backslash.
  static std::string Escape(std::string const& text);
  // One double-quoted argument of the script language.
  static std::string Quote(std::string const& text);
  // An unquoted argument when the text needs no quotes, else Quote.
  static std::string Argument(std::string const& text);
  // Quote, with each ";" as "\;": one item of a list, however it is split.
  static std::string QuoteListItem(std::string const& text);

protected:
  virtual void GenerateScript(std::ostream& os);
  virtual void GenerateScriptConfigs(std::ostream& os,
                                     plScriptGeneratorIndent const& indent);
  virtual void GenerateScriptActions(std::ostream& os,
                                     plScriptGeneratorIndent const& indent);
  virtual void GenerateScriptForConfig(std::ostream& os, const char* config,
                                       plScriptGeneratorIndent const& indent);

  // The case-insensitive test of the configuration variable.
  std::string CreateConfigTest(const char* config);
  std::string CreateConfigTest(std::vector<std::string> const& configs);
  // Whether this generator's code applies to the configuration.
  bool GeneratesForConfig(const char* config);
  void GenerateScriptActionsOnce(std::ostream& os,
                                 plScriptGeneratorIndent const& indent);
  void GenerateScriptActionsPerConfig(std::ostream& os,
                                      plScriptGeneratorIndent const& indent);

  std::string ConfigVariableName;
  std::vector<std::string> RuleConfigurations; // empty: every configuration
  // Valid only while Generate runs; null otherwise.
  const char* CurrentConfig;
  std::vector<std::string> const* CurrentConfigTypes;
  bool PerConfigActions;
};

#endif
