/*
 * Runs a loop of configuring, asking and saving on the terminal. Each round configures the tree,
 * loads the cache back from the output directory, puts new or changed entries to the user and
 * saves the answers, so that the next round configures with them. A table of last seen values
 * lives across the rounds and decides what counts as changed. The build files are generated only
 * after a round that asked nothing.
 */
#include "Driver/plimowizard.h"

#include "System/plSystemTools.h"
#include "Driver/plimo.h"

#include <cstdio>

namespace {

// One whole answer line, however long, with its line end; end of input
// gives an empty line.
std::string ReadAnswer()
{
  // The prompts end without a newline, so a line-buffered stdout would hold them back while the
  // program waits for input.
  fflush(stdout);
  std::string line;
  char buffer[4096];
  // A line longer than 4095 characters arrives in several pieces, and only the piece that ends in
  // a newline stops the loop.
  while (fgets(buffer, sizeof(buffer), stdin)) {
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      break;
    }
  }
  return line;
}

void TrimTrailingBlanks(std::string& s)
{
  std::string::size_type end = s.find_last_not_of(" \n\r\t");
  // "ab \n" gives end 1 and is cut from position 2; a string of blanks only gives npos and is
  // emptied.
  s.erase(end == std::string::npos ? 0 : end + 1);
}

bool IsQuestionType(plCacheManager::CacheEntryType t)
{
  return t != plCacheManager::INTERNAL && t != plCacheManager::STATIC &&
    t != plCacheManager::UNINITIALIZED;
}

} // namespace

plimowizard::plimowizard()
  : ShowAdvanced(false)
{
}

plimowizard::~plimowizard() = default;

bool plimowizard::AskAdvanced()
{
  printf("Would you like to see advanced options? [No]:");
  std::string answer = ReadAnswer();
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

void plimowizard::AskUser(const char* key,
                          plCacheManager::CacheIterator& iter)
{
  printf("Variable Name: %s\n", key);
  const char* helpString = iter.GetProperty("HELPSTRING");
  printf("Description: %s\n", helpString ? helpString : "(none)");
  printf("Current Value: %s\n", iter.GetValue());
  printf("New Value (Enter to keep current value): ");
  std::string value = ReadAnswer();
  TrimTrailingBlanks(value);
  if (!value.empty()) {
    plCacheManager::CacheEntryType t = iter.GetType();
    if (t == plCacheManager::PATH || t == plCacheManager::FILEPATH) {
      plsys::SystemTools::ConvertToUnixSlashes(value);
    }
    // Whatever IsOn does not accept is stored as OFF, a mistyped word included.
    if (t == plCacheManager::BOOL && !plSystemTools::IsOn(value.c_str())) {
      value = "OFF";
    }
    iter.SetValue(value.c_str());
  }
  printf("\n");
}

void plimowizard::ShowMessage(const char* msg)
{
  printf("%s\n", msg);
}

int plimowizard::RunWizard(std::vector<std::string> const& args)
{
  this->ShowAdvanced = this->AskAdvanced();
  // Configure's child commands must not interleave with the questions.
  plSystemTools::s_DisableRunCommandOutput = true;

  plimo make;
  make.SetArgs(args, false);
  make.SetPlimoCommand(args.empty() ? std::string() : args[0]);
  make.LoadCache();
  make.SetCacheArgs(args);

  plCacheManager& cache = *make.GetCacheManager();
  SeenTable seen;
  bool asked = true;
  while (asked) {
    this->ShowMessage(
      "Please wait while plimo processes PlimoLists.txt files....\n");
    make.Configure();
    this->ShowMessage("\n");
    // The questions see exactly what configure saved.
    cache.LoadCache(make.GetHomeOutputDirectory());
    asked = this->AskAboutEntries(cache, seen);
    cache.SaveCache(make.GetHomeOutputDirectory());
  }
  if (make.Generate() != 0) {
    return 1;
  }
  this->ShowMessage("Plimo complete, run make to build project.\n");
  return 0;
}

bool plimowizard::AskAboutEntries(plCacheManager& cache, SeenTable& seen)
{
  bool asked = false;
  plCacheManager::CacheIterator i = cache.GetCacheIterator();
  for (i.Begin(); !i.IsAtEnd(); i.Next()) {
    if (!IsQuestionType(i.GetType())) {
      continue;
    }
    std::string key = i.GetName();
    SeenTable::iterator pos = seen.find(key);
    // An answer can make configure change other entries, so a value that differs from the last one
    // seen is asked about again.
    bool isNew = pos == seen.end() || pos->second != i.GetValue();
    // An advanced entry the user chose not to see counts as seen.
    if (isNew && (this->ShowAdvanced || !i.GetPropertyAsBool("ADVANCED"))) {
      this->AskUser(key.c_str(), i);
      asked = true;
    }
    // This reads the value after AskUser, so the user's own answer does not look like a change in
    // the next round.
    seen[key] = i.GetValue();
  }
  return asked;
}
