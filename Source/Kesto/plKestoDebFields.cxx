/*
 * Builds the text of a Debian control file from option values and judges each value by dpkg's
 * rules before it is written. ControlText walks two tables of fields with the Installed-Size line
 * between them; for each row it looks the option up, lets JudgeField decide, and writes the value
 * in the form the row asks for. Judge runs JudgeField on the same rows for a single value, so both
 * ways in give the same verdict. The checking functions share one convention: they return what is
 * wrong as text, and an empty string means no objection.
 */
#include "Kesto/plKestoDebFields.h"

#include "Kesto/plKestoGenerator.h"

#include "ostra/SystemTools.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>
#include <utility>

namespace {

// How a field's value may span lines: not at all; as a folded list, in
// which line breaks mean no more than blanks; or as the description's
// synopsis and extended text.
enum class FieldLines
{
  // Blank lines around the value do not count: "\n1.0\n" is still one line, because ValueLines
  // drops them before the count.
  One,
  Folded,
  // Written by ControlValue, which keeps inner blank lines as " ."; the other two kinds go through
  // FoldedValue, which drops them.
  Text
};

// What dpkg reads the value as, besides text.
enum class FieldSyntax
{
  Text,
  // Warned of, never refused: the field is written lower-cased.
  PackageName,
  Version,
  // An empty value is refused, an odd name is only warned of.
  Architecture,
  // Package relations: "|" between alternatives is taken or not.
  Relations,
  RelationsNoAlternatives
};

// The control lines in their order; the mandatory ones are written even
// when undefined.
struct ControlField
{
  // Serves both as the name written to the file and as the key Judge searches by, compared exactly
  // and with case.
  const char* Label;
  // Passed to the lookup and also quoted in messages, so that the user sees which setting to
  // change.
  const char* Option;
  // A mandatory field without a value is still judged: an empty Version or Architecture stops the
  // whole text, an empty Package only warns, and an empty Section is written as it is.
  bool Mandatory;
  FieldLines Lines;
  FieldSyntax Syntax;
};

// The order of the rows is the order of the lines in the file. A row added here is picked up by
// ControlText and Judge alike. Breaks, Conflicts, Provides and Replaces use the syntax without
// alternatives, since dpkg takes "|" only in the dependency fields.
const ControlField HeadFields[] = {
  { "Package", "KESTO_DEBIAN_PACKAGE_NAME", true, FieldLines::One,
    FieldSyntax::PackageName },
  { "Version", "KESTO_DEBIAN_PACKAGE_VERSION", true, FieldLines::One,
    FieldSyntax::Version },
  { "Section", "KESTO_DEBIAN_PACKAGE_SECTION", true, FieldLines::One,
    FieldSyntax::Text },
  { "Priority", "KESTO_DEBIAN_PACKAGE_PRIORITY", true, FieldLines::One,
    FieldSyntax::Text },
  { "Architecture", "KESTO_DEBIAN_PACKAGE_ARCHITECTURE", true,
    FieldLines::One, FieldSyntax::Architecture },
  { "Depends", "KESTO_DEBIAN_PACKAGE_DEPENDS", false, FieldLines::Folded,
    FieldSyntax::Relations },
  { "Recommends", "KESTO_DEBIAN_PACKAGE_RECOMMENDS", false,
    FieldLines::Folded, FieldSyntax::Relations },
  { "Suggests", "KESTO_DEBIAN_PACKAGE_SUGGESTS", false, FieldLines::Folded,
    FieldSyntax::Relations },
  { "Homepage", "KESTO_DEBIAN_PACKAGE_HOMEPAGE", false, FieldLines::One,
    FieldSyntax::Text },
  { "Pre-Depends", "KESTO_DEBIAN_PACKAGE_PREDEPENDS", false,
    FieldLines::Folded, FieldSyntax::Relations },
  { "Enhances", "KESTO_DEBIAN_PACKAGE_ENHANCES", false, FieldLines::Folded,
    FieldSyntax::Relations },
  { "Breaks", "KESTO_DEBIAN_PACKAGE_BREAKS", false, FieldLines::Folded,
    FieldSyntax::RelationsNoAlternatives },
  { "Conflicts", "KESTO_DEBIAN_PACKAGE_CONFLICTS", false,
    FieldLines::Folded, FieldSyntax::RelationsNoAlternatives },
  { "Provides", "KESTO_DEBIAN_PACKAGE_PROVIDES", false, FieldLines::Folded,
    FieldSyntax::RelationsNoAlternatives },
  { "Replaces", "KESTO_DEBIAN_PACKAGE_REPLACES", false, FieldLines::Folded,
    FieldSyntax::RelationsNoAlternatives },
};

// After Installed-Size.
const ControlField TailFields[] = {
  { "Maintainer", "KESTO_DEBIAN_PACKAGE_MAINTAINER", true, FieldLines::One,
    FieldSyntax::Text },
  { "Description", "KESTO_DEBIAN_PACKAGE_DESCRIPTION", true,
    FieldLines::Text, FieldSyntax::Text },
};

bool IsBlank(std::string const& line)
{
  return line.find_first_not_of(" \t") == std::string::npos;
}

// The lines of a value without their carriage returns; blank lines at
// either end are dropped, so that the first line has text.
std::vector<std::string> ValueLines(const std::string& value)
{
  // An empty value passes through the loop once and yields one empty line, which is then dropped,
  // so the result is an empty list. With "a\n" the second pass starts at the very end of the text,
  // which substr permits, and adds an empty line that is dropped too.
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start <= value.size()) {
    std::string::size_type end = value.find('\n', start);
    std::string line = value.substr(start, end - start);
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    lines.push_back(line);
    // One past the end is what ends the loop; stopping at size() itself would add an empty line
    // after the last one.
    start = end == std::string::npos ? value.size() + 1 : end + 1;
  }
  while (!lines.empty() && IsBlank(lines.back())) {
    lines.pop_back();
  }
  // The last line left has text after the loop above, so this stops there at the latest and inner
  // blank lines stay.
  lines.erase(lines.begin(),
              std::find_if_not(lines.begin(), lines.end(), IsBlank));
  return lines;
}

std::string Trimmed(const std::string& text)
{
  std::string::size_type first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return std::string();
  }
  // Some character is known to be neither blank nor tab here, so the second search cannot fail.
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// Line breaks count as space here, unlike in IsBlank, because the relation reader is given folded
// values that still hold "\n " between their lines.
bool IsSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
    c == '\v';
}

// Tests ASCII ranges and not the locale, so the bytes of an accented letter are refused whatever
// the user's language settings are.
bool IsAlnum(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
    (c >= '0' && c <= '9');
}

// Why dpkg refuses the name of a package or an architecture, or empty:
// a letter or a digit, then letters, digits and the others.
std::string NameError(const std::string& name, const std::string& others)
{
  if (name.empty()) {
    return "it is empty";
  }
  if (!IsAlnum(name[0])) {
    return "it must start with a letter or a digit";
  }
  for (char c : name) {
    if (!IsAlnum(c) && others.find(c) == std::string::npos) {
      return "\"" + plKestoGenerator::ShownName(std::string(1, c)) +
        "\" is not allowed: only letters, digits and \"" + others + "\"";
    }
  }
  return std::string();
}

// Reads relation fields as dpkg does: relations separated by ",", each of
// alternatives separated by "|", each a package name, an optional
// ":architecture" and an optional "(relation version)".
class RelationReader
{
public:
  // Keeps a reference to the text, not a copy: the string must outlive the reader. SyntaxError
  // uses each reader up within one expression.
  RelationReader(std::string const& text, bool alternatives)
    : Text(text)
    , Alternatives(alternatives)
  {
  }

  // Why dpkg cannot read the field, or empty.
  std::string Error()
  {
    // Relation returns without an error only at a "," or at the end, so what is stepped over below
    // is the comma. After a trailing comma, as in "a,", another relation is still expected and the
    // missing package name is reported; an empty text fails the same way.
    this->SkipSpace();
    for (;;) {
      std::string why = this->Relation();
      if (!why.empty() || this->At == this->Text.size()) {
        return why;
      }
      ++this->At;
      this->SkipSpace();
    }
  }

private:
  // One relation, up to its "," or the end.
  std::string Relation()
  {
    // Each pass reads one alternative. For "a | b (>= 1)" the first pass reads "a", finds "|" and
    // steps over it; the second reads "b" and its version, finds the end and returns empty.
    for (;;) {
      std::string name;
      std::string why = this->Package(name);
      if (why.empty()) {
        // Must follow the name directly, before blanks are skipped: in "a:any" the colon is taken
        // here, while in "a :any" it is left over and refused below as a stray character.
        why = this->Architecture(name);
      }
      this->SkipSpace();
      if (why.empty() && this->Peek() == '(') {
        why = this->Version(name);
      }
      if (!why.empty()) {
        return why;
      }
      char c = this->Peek();
      if (c == 0 || c == ',') {
        return std::string();
      }
      if (c != '|') {
        return "\"" + plKestoGenerator::ShownName(std::string(1, c)) +
          "\" after " + name + ": a relation ends at \",\" and an "
          "alternative follows \"|\"";
      }
      // Tested only once a "|" is met, so an error in the first alternative is reported before
      // this one.
      if (!this->Alternatives) {
        return "the field takes no alternatives (\"|\")";
      }
      ++this->At;
      this->SkipSpace();
    }
  }

  std::string Package(std::string& name)
  {
    // Stops at a blank as well as at these characters, so "a b" gives the name "a" and the "b" is
    // refused by Relation.
    name = this->Word(":(,|");
    if (name.empty()) {
      char c = this->Peek();
      return c == 0 ? std::string("a package name is missing at the end")
                    : "a package name is missing before \"" +
          plKestoGenerator::ShownName(std::string(1, c)) + "\"";
    }
    // Looser than PackageNameWarning: upper case, "_" and a single character pass in a relation.
    std::string why = NameError(name, "-+._");
    if (!why.empty()) {
      return "the package name \"" + plKestoGenerator::ShownName(name) +
        "\" is no name dpkg accepts: " + why;
    }
    return why;
  }

  std::string Architecture(std::string const& name)
  {
    if (this->Peek() != ':') {
      return std::string();
    }
    ++this->At;
    // The colon is not among the stops, so in "a:b:c" the architecture read is "b:c", which
    // NameError refuses for its colon.
    std::string arch = this->Word("(,|");
    std::string why = NameError(arch, "-");
    if (why.empty()) {
      return why;
    }
    return "the architecture \"" + plKestoGenerator::ShownName(arch) +
      "\" of " + name + " is none dpkg accepts: " + why;
  }

  // "(", a relation (<< <= = >= >>, or the old < and >) and a version, ")".
  std::string Version(std::string const& name)
  {
    ++this->At;
    this->SkipSpace();
    char first = this->Peek();
    // Takes one or two characters: "<<", "<=", ">=" and ">>" are read whole, a lone "<" or ">" is
    // the old form, and "<>" or "><" is refused. Without a relation, as in "(1.0)", nothing is
    // consumed and the version is read directly.
    if (first == '<' || first == '>') {
      ++this->At;
      char second = this->Peek();
      if (second == '=' || second == first) {
        ++this->At;
      } else if (second == '<' || second == '>') {
        return "\"" + std::string(1, first) + second + "\" after " + name +
          " is no relation: the relations are << <= = >= >>";
      }
    } else if (first == '=') {
      // Only one "=" is taken: in "(== 1)" the second becomes the version "=", which VersionError
      // refuses because it does not start with a digit.
      ++this->At;
    }
    this->SkipSpace();
    std::string version = this->Word("()");
    this->SkipSpace();
    char c = this->Peek();
    // The bracket is checked before the version, so "(>= 1 2)" is reported for the "2" standing
    // where the bracket belongs.
    if (c != ')') {
      return "the version of " + name +
        (c == 0 ? std::string(" lacks its closing \")\"")
                : " holds \"" + plKestoGenerator::ShownName(std::string(1, c)) +
                   "\" where its closing \")\" belongs");
    }
    ++this->At;
    this->SkipSpace();
    std::string why = plKestoDebFields::VersionError(version);
    if (why.empty()) {
      return why;
    }
    return "the version \"" + plKestoGenerator::ShownName(version) +
      "\" of " + name + " is none dpkg accepts: " + why;
  }

  // The characters up to a blank, the end or one of the stops.
  std::string Word(const char* stops)
  {
    std::string::size_type start = this->At;
    while (this->At < this->Text.size() && !IsSpace(this->Text[this->At]) &&
           std::strchr(stops, this->Text[this->At]) == nullptr) {
      ++this->At;
    }
    return this->Text.substr(start, this->At - start);
  }

  void SkipSpace()
  {
    while (this->At < this->Text.size() && IsSpace(this->Text[this->At])) {
      ++this->At;
    }
  }

  // The current character; 0 at the end.
  char Peek() const
  {
    return this->At < this->Text.size() ? this->Text[this->At] : 0;
  }

  std::string const& Text;
  bool Alternatives;
  // Only moves forward and stays within the text: each step is taken on a character already seen
  // there.
  std::string::size_type At = 0;
};

// Why dpkg cannot read the value as the field's syntax, or empty.
std::string SyntaxError(FieldSyntax syntax, std::string const& value)
{
  switch (syntax) {
    case FieldSyntax::Text:
    case FieldSyntax::PackageName:
      return std::string();
    case FieldSyntax::Version:
      return plKestoDebFields::VersionError(value);
    case FieldSyntax::Architecture:
      // A name dpkg does not know as one it only warns of.
      return value.empty() ? "it is empty" : std::string();
    // ControlText skips an optional field that is undefined or empty before it gets here; Judge
    // does not, so an empty relation value handed to Judge is refused.
    case FieldSyntax::Relations:
      return RelationReader(value, true).Error();
    case FieldSyntax::RelationsNoAlternatives:
      return RelationReader(value, false).Error();
  }
  return std::string();
}

// dpkg-deb's own warning for an architecture it builds but does not take
// for a name, or empty.
std::string ArchitectureWarning(std::string const& arch)
{
  std::string why;
  // The caller passes no empty value, which is to be refused and not warned of.
  if (!IsAlnum(arch[0])) {
    why = "must start with an alphanumeric";
  }
  for (char c : arch) {
    // Once a reason is found the rest is passed over, so only the first fault is named: "amd_64"
    // is reported for its "_".
    if (why.empty() && !IsAlnum(c) && c != '-') {
      why = "character '" + plKestoGenerator::ShownName(std::string(1, c)) +
        "' not allowed (only letters, digits and characters '-')";
    }
  }
  if (why.empty()) {
    return why;
  }
  return "'" + plKestoGenerator::ShownName(arch) +
    "' is not a valid architecture name in 'Architecture' field: " + why;
}

plKestoDebFields::Judgement Refused(std::string message)
{
  return { plKestoDebFields::Verdict::Refused, std::move(message) };
}

plKestoDebFields::Judgement Warned(std::string message)
{
  return { plKestoDebFields::Verdict::Warned, std::move(message) };
}

plKestoDebFields::Judgement JudgeField(ControlField const& field,
                                       std::string const& text)
{
  // A line break in a one-line field would start a field of its own.
  if (field.Lines == FieldLines::One && ValueLines(text).size() > 1) {
    return Refused(std::string(field.Option) +
                   " holds more than one line: the " + field.Label +
                   " field of a Debian package takes one");
  }
  // The checks see the folded, trimmed value, while the messages quote the text as it was given.
  std::string value = Trimmed(plKestoDebFields::FoldedValue(text));
  std::string warning;
  if (field.Syntax == FieldSyntax::PackageName) {
    warning = plKestoDebFields::PackageNameWarning(text);
  } else if (field.Syntax == FieldSyntax::Architecture && !value.empty()) {
    warning = ArchitectureWarning(value);
    if (!warning.empty()) {
      warning = std::string(field.Option) + ": " + warning;
    }
  }
  // A warning ends the judging here, so the syntax check below runs only for values without one.
  if (!warning.empty()) {
    return Warned(warning);
  }
  std::string why = SyntaxError(field.Syntax, value);
  if (why.empty()) {
    return plKestoDebFields::Judgement();
  }
  // Null for the relation fields, whose message then uses the label, as in "is no Depends field
  // dpkg accepts".
  const char* kind = field.Syntax == FieldSyntax::Version ? "version"
    : field.Syntax == FieldSyntax::Architecture ? "architecture"
                                                : nullptr;
  return Refused(std::string(field.Option) + " \"" +
                 plKestoGenerator::ShownName(text) + "\" is no " +
                 (kind ? kind : field.Label + std::string(" field")) +
                 " dpkg accepts: " + why);
}

} // namespace

// The lookup is called once for each table row by ControlText, so it must hold a callable by then.
plKestoDebFields::plKestoDebFields(OptionLookup lookup)
  : Lookup(std::move(lookup))
{
}

bool plKestoDebFields::ControlText(unsigned long long installedKiB,
                                   std::string& text)
{
  // Both are reset first, so one object can be used again without carrying over messages from the
  // last call.
  this->Warnings.clear();
  this->Error.clear();
  std::ostringstream out;
  // Returns false only for a refused value; an optional field that is left out counts as success,
  // so the loops go on.
  auto write = [this, &out](ControlField const& field) {
    const char* value = this->Lookup(field.Option);
    if (!field.Mandatory && !(value && *value)) {
      return true;
    }
    // Copied at once, so the pointer from the lookup need not outlive the next lookup.
    std::string given = value ? value : "";
    Judgement judged = JudgeField(field, given);
    if (judged.Kind == Verdict::Refused) {
      this->Error = judged.Message;
      return false;
    }
    if (judged.Kind == Verdict::Warned) {
      this->Warnings.push_back(judged.Message);
    }
    // Lowered only after judging, because the warning has to compare the name as given with its
    // lower-case form.
    if (field.Syntax == FieldSyntax::PackageName) {
      given = plsys::SystemTools::LowerCase(given);
    }
    out << field.Label << ": "
        << (field.Lines == FieldLines::Text ? ControlValue(given)
                                            : FoldedValue(given))
        << "\n";
    return true;
  };
  for (ControlField const& field : HeadFields) {
    if (!write(field)) {
      return false;
    }
  }
  out << "Installed-Size: " << installedKiB << "\n";
  for (ControlField const& field : TailFields) {
    if (!write(field)) {
      return false;
    }
  }
  out << "\n";
  // Assigned only when all fields passed; after a refusal the caller's string is unchanged.
  text = out.str();
  return true;
}

plKestoDebFields::Judgement plKestoDebFields::Judge(const std::string& label,
                                                    const std::string& value)
{
  auto same = [&label](ControlField const& field) {
    return label == field.Label;
  };
  auto head = std::find_if(std::begin(HeadFields), std::end(HeadFields), same);
  if (head != std::end(HeadFields)) {
    return JudgeField(*head, value);
  }
  auto tail = std::find_if(std::begin(TailFields), std::end(TailFields), same);
  if (tail != std::end(TailFields)) {
    return JudgeField(*tail, value);
  }
  return Judgement();
}

std::string plKestoDebFields::ControlValue(const std::string& value)
{
  std::vector<std::string> lines = ValueLines(value);
  std::string result;
  // The first line has text, so an empty result means exactly that no line was added yet.
  // "Tool\n\nDoes it" becomes "Tool\n .\n Does it". A line with an indent of its own keeps it
  // behind the added blank.
  for (std::string const& line : lines) {
    // A continuation line starts with a blank; an empty one is " .".
    if (!result.empty()) {
      result += IsBlank(line) ? "\n ." : "\n " + line;
    } else {
      result = line;
    }
  }
  return result;
}

std::string plKestoDebFields::FoldedValue(const std::string& value)
{
  std::string result;
  for (std::string const& line : ValueLines(value)) {
    if (IsBlank(line)) {
      continue;
    }
    // The line break stays, followed by a blank that marks a continuation: "a,\n\nb" becomes "a,\n
    // b".
    result += result.empty() ? line : "\n " + line;
  }
  return result;
}

std::string plKestoDebFields::PackageNameWarning(const std::string& name)
{
  std::string field = plsys::SystemTools::LowerCase(name);
  auto alnum = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  // Tested on the lower-case form, so "Foo" passes here and gets the milder warning below, while
  // "foo_bar" fails. The length test comes first and guards the look at the first character.
  bool valid = field.size() >= 2 && alnum(field[0]) &&
    std::all_of(field.begin(), field.end(), [&alnum](char c) {
                  return alnum(c) || c == '+' || c == '-' || c == '.';
                });
  std::string option = "KESTO_DEBIAN_PACKAGE_NAME \"" + name + "\" ";
  if (!valid) {
    return option + "is no package name dpkg accepts: the Package field "
                    "needs two or more of a-z, 0-9, \"+\", \"-\" and \".\", "
                    "the first a letter or a digit";
  }
  if (field != name) {
    return option + "is not lower case: the Package field is \"" + field +
      "\"";
  }
  return std::string();
}

std::string plKestoDebFields::VersionError(const std::string& version)
{
  if (version.empty()) {
    return "the version is empty";
  }
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // Gives the first character that is neither a letter, a digit nor one of the others, as a string
  // of one, or empty when the part holds none.
  auto held = [&isDigit](const std::string& part, const char* others) {
    for (char c : part) {
      bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (!letter && !isDigit(c) && std::string(others).find(c) ==
            std::string::npos) {
        return std::string(1, c);
      }
    }
    return std::string();
  };
  // [epoch:]upstream[-revision]: the epoch ends at the first colon, the
  // revision starts after the last hyphen.
  std::string::size_type colon = version.find(':');
  std::string::size_type start = colon == std::string::npos ? 0 : colon + 1;
  if (colon != std::string::npos) {
    std::string epoch = version.substr(0, colon);
    bool number =
      !epoch.empty() && std::all_of(epoch.begin(), epoch.end(), isDigit);
    // Drops leading zeros so that the length tells the size: "0012" becomes "12", and "0" becomes
    // empty, which still counts as a number because that was settled above.
    epoch.erase(0, std::min(epoch.find_first_not_of('0'), epoch.size()));
    // Compares as text to avoid overflow. Ten digits against ten sort as numbers do, so
    // "2147483648" is refused; longer ones are too large in any case.
    if (!number || epoch.size() > 10 ||
        (epoch.size() == 10 && epoch > "2147483647")) {
      return "the epoch before the first \":\" must be a number up to "
             "2147483647";
    }
  }
  std::string::size_type hyphen = version.rfind('-');
  bool revised = hyphen != std::string::npos && hyphen >= start;
  // In "2:1.0-rc1-3" the epoch ends at the colon, the last hyphen is at position 9, and the
  // upstream version is the 7 characters from position 2, "1.0-rc1"; the revision is "3".
  std::string upstream =
    version.substr(start, revised ? hyphen - start : std::string::npos);
  if (upstream.empty()) {
    return "the upstream version is empty";
  }
  if (!isDigit(upstream[0])) {
    return "the upstream version must start with a digit";
  }
  // Hyphens and colons are allowed here because the split has already taken out the ones that
  // separate: what remains belongs to the upstream version.
  std::string bad = held(upstream, ".+~-:");
  if (!bad.empty()) {
    return "\"" + plKestoGenerator::ShownName(bad) + "\" is not allowed: the upstream "
           "version holds only letters, digits and \". + ~\", a \"-\" only "
           "before a Debian revision and a \":\" only after an epoch";
  }
  if (!revised) {
    return std::string();
  }
  std::string revision = version.substr(hyphen + 1);
  if (revision.empty()) {
    return "the Debian revision after the last \"-\" is empty";
  }
  // Narrower than the upstream set: in "1:2-3:4" the revision is "3:4" and is refused for its
  // colon.
  bad = held(revision, ".+~");
  if (!bad.empty()) {
    return "\"" + plKestoGenerator::ShownName(bad) + "\" is not allowed: the Debian revision "
           "after the last \"-\" holds only letters, digits and \". + ~\"";
  }
  return std::string();
}
