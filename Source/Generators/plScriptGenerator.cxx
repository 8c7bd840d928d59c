/*
 * Writes script code guarded by IF tests on a configuration variable that is read when the script
 * runs. Generate stores the configuration and the types, then control passes through
 * GenerateScript to GenerateScriptConfigs, which writes the actions once or once per configuration
 * type. With PerConfigActions set, the code itself comes from GenerateScriptForConfig, which
 * writes nothing here and is meant for overriding. The static helpers quote texts as arguments of
 * that script.
 */
#include "Generators/plScriptGenerator.h"

#include "ostra/SystemTools.h"

#include <ostream>

void plScriptGeneratorIndent::Write(std::ostream& os) const
{
  for (int i = 0; i < this->Level; ++i) {
    os << " ";
  }
}

plScriptGenerator::plScriptGenerator(
  const char* configVar, std::vector<std::string> const& configurations)
  : ConfigVariableName(configVar ? configVar : "")
  , RuleConfigurations(configurations)
  , CurrentConfig(nullptr)
  , CurrentConfigTypes(nullptr)
  , PerConfigActions(false)
{
}

plScriptGenerator::~plScriptGenerator()
{
}

std::string plScriptGenerator::Escape(std::string const& text)
{
  std::string result;
  for (char c : text) {
    if (c == '"' || c == '$' || c == '\\') {
      result += '\\';
    }
    result += c;
  }
  return result;
}

std::string plScriptGenerator::Quote(std::string const& text)
{
  return "\"" + Escape(text) + "\"";
}

std::string plScriptGenerator::QuoteListItem(std::string const& text)
{
  // Quote runs first, so that Escape does not double the backslash put before ";": a;b becomes
  // "a\;b".
  std::string quoted = Quote(text);
  plsys::SystemTools::ReplaceString(quoted, ";", "\\;");
  return quoted;
}

std::string plScriptGenerator::Argument(std::string const& text)
{
  // An empty text has to be quoted, or the argument would vanish from the written command.
  if (text.empty() ||
      text.find_first_of(" \t\r\n()\"#;$\\") != std::string::npos) {
    return Quote(text);
  }
  return text;
}

void plScriptGenerator::Generate(
  std::ostream& os, const char* config,
  std::vector<std::string> const& configurationTypes)
{
  // Both are borrowed for this call only. The virtual methods below reach them through the
  // members, so they are set before GenerateScript and cleared after it.
  this->CurrentConfig = config;
  this->CurrentConfigTypes = &configurationTypes;
  this->GenerateScript(os);
  this->CurrentConfig = nullptr;
  this->CurrentConfigTypes = nullptr;
}

namespace {

// A pattern matching the name in either letter case.
void plScriptGeneratorEncodeConfig(const char* config, std::string& result)
{
  // Letters become classes of both cases and other characters are copied: "Rel1" gives
  // "[Rr][Ee][Ll]1". The pointer must not be null.
  for (const char* c = config; *c; ++c) {
    if (*c >= 'a' && *c <= 'z') {
      result += "[";
      result += static_cast<char>(*c + 'A' - 'a');
      result += *c;
      result += "]";
    } else if (*c >= 'A' && *c <= 'Z') {
      result += "[";
      result += *c;
      result += static_cast<char>(*c + 'a' - 'A');
      result += "]";
    } else {
      result += *c;
    }
  }
}

} // namespace

std::string plScriptGenerator::CreateConfigTest(const char* config)
{
  std::string result = "\"${";
  result += this->ConfigVariableName;
  result += "}\" MATCHES \"^(";
  // A null or empty configuration leaves "^()$", which matches only an empty variable.
  if (config && *config) {
    plScriptGeneratorEncodeConfig(config, result);
  }
  result += ")$\"";
  return result;
}

std::string plScriptGenerator::CreateConfigTest(
  std::vector<std::string> const& configs)
{
  std::string result = "\"${";
  result += this->ConfigVariableName;
  result += "}\" MATCHES \"^(";
  // The separator is empty before the first name only. The group around the alternatives makes
  // both anchors hold for each of them.
  const char* sep = "";
  for (std::string const& config : configs) {
    result += sep;
    sep = "|";
    plScriptGeneratorEncodeConfig(config.c_str(), result);
  }
  result += ")$\"";
  return result;
}

void plScriptGenerator::GenerateScript(std::ostream& os)
{
  this->GenerateScriptConfigs(os, plScriptGeneratorIndent());
}

void plScriptGenerator::GenerateScriptConfigs(
  std::ostream& os, plScriptGeneratorIndent const& indent)
{
  if (this->PerConfigActions) {
    this->GenerateScriptActionsPerConfig(os, indent);
  } else {
    this->GenerateScriptActionsOnce(os, indent);
  }
}

void plScriptGenerator::GenerateScriptActions(
  std::ostream& os, plScriptGeneratorIndent const& indent)
{
  // Without PerConfigActions nothing is written unless a subclass overrides this method.
  if (this->PerConfigActions) {
    this->GenerateScriptForConfig(os, this->CurrentConfig, indent);
  }
}

void plScriptGenerator::GenerateScriptForConfig(
  std::ostream&, const char*, plScriptGeneratorIndent const&)
{
}

bool plScriptGenerator::GeneratesForConfig(const char* config)
{
  if (this->RuleConfigurations.empty()) {
    return true;
  }
  // Both sides are put in upper case to agree with CreateConfigTest, whose pattern ignores case
  // too: a rule for "debug" admits "Debug".
  std::string configUpper = plsys::SystemTools::UpperCase(config ? config : "");
  for (std::string const& ruleConfig : this->RuleConfigurations) {
    if (plsys::SystemTools::UpperCase(ruleConfig) == configUpper) {
      return true;
    }
  }
  return false;
}

void plScriptGenerator::GenerateScriptActionsOnce(
  std::ostream& os, plScriptGeneratorIndent const& indent)
{
  // No rule configurations means no restriction, so the code stands without an IF around it.
  if (this->RuleConfigurations.empty()) {
    this->GenerateScriptActions(os, indent);
    return;
  }
  std::string config_test = this->CreateConfigTest(this->RuleConfigurations);
  os << indent << "IF(" << config_test << ")\n";
  this->GenerateScriptActions(os, indent.Next());
  os << indent << "ENDIF(" << config_test << ")\n";
}

void plScriptGenerator::GenerateScriptActionsPerConfig(
  std::ostream& os, plScriptGeneratorIndent const& indent)
{
  // CurrentConfigTypes is set only while Generate runs, so this method must not be called outside
  // it.
  if (this->CurrentConfigTypes->empty()) {
    // A single-configuration build: once, for the build configuration.
    this->GenerateScriptActionsOnce(os, indent);
    return;
  }
  // With the types Debug and Release and a rule for Debug, one block is written, and Release is
  // passed over.
  for (std::string const& config : *this->CurrentConfigTypes) {
    if (!this->GeneratesForConfig(config.c_str())) {
      continue;
    }
    std::string config_test = this->CreateConfigTest(config.c_str());
    os << indent << "IF(" << config_test << ")\n";
    this->GenerateScriptForConfig(os, config.c_str(), indent.Next());
    os << indent << "ENDIF(" << config_test << ")\n";
  }
}
