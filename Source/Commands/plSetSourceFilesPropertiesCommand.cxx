/*
 * Splits the arguments of set_source_files_properties() into file names and property words, turns
 * the words into name and value pairs, and sets the pairs on the source files found or created.
 * InitialPass finds the split and hands both ranges to the static RunCommand, which needs nothing
 * from the command object. All words are read before the first file is looked up, so a bad word
 * leaves the directory as it was.
 */
#include "Commands/plSetSourceFilesPropertiesCommand.h"

#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "System/plSystemTools.h"

#include <utility>

namespace {

// A vector keeps the pairs in the order written, repeated names included, and SetProperty is
// called in that order.
typedef std::vector<std::pair<std::string, std::string>> Pairs;
typedef plSetSourceFilesPropertiesCommand::Iterator Iterator;

// The words that end the file names and begin the property words.
bool IsPropertyKeyword(std::string const& word)
{
  // Must hold every word ReadProperties accepts; a word missing here would be taken for a file
  // name when it comes first. The match is exact, so "abstract" is a file name.
  static const char* const keywords[] = { "ABSTRACT",      "WRAP_EXCLUDE",
                                          "GENERATED",     "COMPILE_FLAGS",
                                          "OBJECT_DEPENDS", "PROPERTIES" };
  for (const char* keyword : keywords) {
    if (word == keyword) {
      return true;
    }
  }
  return false;
}

// The pairs after PROPERTIES; false for a name without a value.
bool ReadPropertyPairs(Iterator i, Iterator end, Pairs& pairs,
                       bool& generated, std::string& errors)
{
  // With three words left, A 1 B, the second round finds B at the end and fails; the test also
  // keeps i += 2 from stepping past end.
  for (; i != end; i += 2) {
    if (i + 1 == end) {
      errors = "called with incorrect number of arguments.";
      return false;
    }
    // Only turns the flag on: a later GENERATED with an off value is still stored as a pair, but
    // does not clear it.
    if (*i == "GENERATED" && plSystemTools::IsOn((i + 1)->c_str())) {
      generated = true;
    }
    pairs.emplace_back(*i, *(i + 1));
  }
  return true;
}

// The property words of both forms; false, with the reason in errors.
bool ReadProperties(Iterator i, Iterator end, Pairs& pairs, bool& generated,
                    std::string& errors)
{
  struct Valued
  {
    const char* Keyword;
    const char* Missing;
  };
  static const Valued valued[] = {
    { "COMPILE_FLAGS", "called with incorrect number of arguments "
                       "COMPILE_FLAGS with no flags" },
    { "OBJECT_DEPENDS", "called with incorrect number of arguments "
                        "OBJECT_DEPENDS with no dependencies" },
  };
  for (; i != end; ++i) {
    if (*i == "ABSTRACT" || *i == "WRAP_EXCLUDE" || *i == "GENERATED") {
      generated = generated || *i == "GENERATED";
      pairs.emplace_back(*i, "1");
      continue;
    }
    if (*i == "PROPERTIES") {
      // Everything after PROPERTIES is names and values, so ABSTRACT there is a name that needs a
      // value.
      return ReadPropertyPairs(i + 1, end, pairs, generated, errors);
    }
    Valued const* v = nullptr;
    for (Valued const& candidate : valued) {
      if (*i == candidate.Keyword) {
        v = &candidate;
      }
    }
    if (!v) {
      errors = "called with illegal arguments, maybe missing a PROPERTIES "
               "specifier?";
      return false;
    }
    if (i + 1 == end) {
      errors = v->Missing;
      return false;
    }
    // Steps onto the value, whatever it says: COMPILE_FLAGS ABSTRACT sets the flags to "ABSTRACT".
    // The loop's own ++i then moves past it.
    ++i;
    pairs.emplace_back(v->Keyword, *i);
  }
  return true;
}

} // namespace

bool plSetSourceFilesPropertiesCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  Iterator props = args.begin();
  while (props != args.end() && !IsPropertyKeyword(*props)) {
    ++props;
  }
  std::string errors;
  if (!RunCommand(this->Makefile, args.begin(), props, props, args.end(),
                  errors)) {
    this->SetError(errors);
    return false;
  }
  return true;
}

bool plSetSourceFilesPropertiesCommand::RunCommand(
  plMakefile* mf, Iterator fileBegin, Iterator fileEnd, Iterator propBegin,
  Iterator propEnd, std::string& errors)
{
  Pairs pairs;
  bool generated = false;
  if (!ReadProperties(propBegin, propEnd, pairs, generated, errors)) {
    return false;
  }
  for (Iterator f = fileBegin; f != fileEnd; ++f) {
    // generated has to be known here, before any property is set, because it goes into the lookup
    // that may create the file.
    plSourceFile* sf = mf->GetOrCreateSource(f->c_str(), generated);
    if (!sf) {
      continue;
    }
    for (auto const& pair : pairs) {
      sf->SetProperty(pair.first.c_str(), pair.second.c_str());
    }
  }
  return true;
}

const char* plSetSourceFilesPropertiesCommand::GetFullDocumentation()
{
  return "  set_source_files_properties([file1 [file2 [...]]]\n"
         "                              PROPERTIES prop1 value1\n"
         "                              [prop2 value2 [...]])\n"
         "Sets properties of source files, each value one argument.  "
         "Among them: COMPILE_FLAGS and COMPILE_DEFINITIONS add compile "
         "flags; OBJECT_DEPENDS names files the object depends on; "
         "GENERATED marks a file made during the build; LANGUAGE chooses "
         "the compiler; HEADER_FILE_ONLY keeps the file out of the build.  "
         "The older keywords ABSTRACT, WRAP_EXCLUDE and GENERATED set their "
         "property to 1, and COMPILE_FLAGS and OBJECT_DEPENDS take the next "
         "argument as value.  Files the directory does not know yet are "
         "added to it.";
}
