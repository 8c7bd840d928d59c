#include "Language/plCommandArgumentsHelper.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Words(const std::string& text)
{
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    words.push_back(w);
  }
  return words;
}

std::string Join(const std::vector<std::string>& v)
{
  std::string out;
  for (std::string const& s : v) {
    out += (out.empty() ? "" : ",") + s;
  }
  return out;
}

// The READ form of the file command.
struct ReadForm
{
  plCommandArgumentsHelper Helper;
  plCommandArgumentGroup Group;
  plCAString Read{ &Helper, "READ" };
  plCAString File{ &Helper, nullptr };
  plCAString Var{ &Helper, "" };
  plCAString Offset{ &Helper, "OFFSET", &Group };
  plCAString Limit{ &Helper, "LIMIT", &Group };
  plCAEnabler Hex{ &Helper, "HEX", &Group };

  ReadForm()
  {
    this->Read.Follows(nullptr);
    this->File.Follows(&this->Read);
    this->Var.Follows(&this->File);
    this->Group.Follows(&this->Var);
  }
  std::string Results() const
  {
    return "file=" + this->File.GetValue() + " var=" + this->Var.GetValue() +
      " offset=" + this->Offset.GetValue() + " limit=" +
      this->Limit.GetValue() + " hex=" + (this->Hex.GetFlag() ? "on" : "off");
  }
};

TEST(CommandArgumentsHelper, ReadForm)
{
  struct Case
  {
    const char* Words;
    const char* Expected;
    const char* Unconsumed;
  };
  // One helper parses every row in turn: each parse starts from reset values.
  const Case cases[] = {
    { "READ data.txt CONTENT LIMIT 10 HEX",
      "file=data.txt var=CONTENT offset= limit=10 hex=on", "" },
    // The keyless file name, registered before LIMIT, takes the key.
    { "READ LIMIT 10 data.txt CONTENT",
      "file=LIMIT var=10 offset= limit= hex=off", "data.txt,CONTENT" },
    { "", "file= var= offset= limit= hex=off", "" },
    { "READ f v HEX OFFSET 5 LIMIT 3",
      "file=f var=v offset=5 limit=3 hex=on", "" },
    // A keyed value given as the last word stays empty.
    { "READ f v LIMIT", "file=f var=v offset= limit= hex=off", "" },
    // Keys match exactly.
    { "READ f v limit 10", "file=f var=v offset= limit= hex=off",
      "limit,10" },
    // LIMIT may not follow itself, so the waiting LIMIT takes the word.
    { "READ f v LIMIT LIMIT 4", "file=f var=v offset= limit=LIMIT hex=off",
      "4" },
    // READ may only stand first among the words taken.
    { "junk READ f v READ", "file=f var=v offset= limit= hex=off",
      "junk,READ" },
    // A second occurrence after another member re-activates the key.
    { "READ f v LIMIT 1 HEX LIMIT 2",
      "file=f var=v offset= limit=2 hex=on", "" },
  };
  ReadForm form;
  for (Case const& c : cases) {
    std::vector<std::string> words = Words(c.Words);
    std::vector<std::string> unconsumed;
    form.Helper.Parse(&words, &unconsumed);
    EXPECT_EQ(c.Expected, form.Results()) << c.Words;
    EXPECT_EQ(c.Unconsumed, Join(unconsumed)) << c.Words;
  }

  // A null word list resets nothing; no unconsumed list drops the words.
  std::vector<std::string> words = Words("READ f v OFFSET 7 extra");
  form.Helper.Parse(&words, nullptr);
  form.Helper.Parse(nullptr, nullptr);
  EXPECT_EQ("file=f var=v offset=7 limit= hex=off", form.Results());
}

TEST(CommandArgumentsHelper, ListsAndSwitches)
{
  plCommandArgumentsHelper helper;
  plCommandArgumentGroup group;
  plCAStringVector targets(&helper, nullptr);
  plCAStringVector archive(&helper, "ARCHIVE", &group);
  plCAStringVector library(&helper, "LIBRARY", &group);
  plCAEnabler optional(&helper, "OPTIONAL", &group);
  plCADisabler noLink(&helper, "NO_LINK", &group);
  plCAStringVector extra(&helper, "EXTRA");
  targets.Follows(nullptr);
  archive.Follows(&targets);
  library.Follows(&targets);
  library.SetIgnoredWord("IGNORED");
  extra.Follows(&targets);
  // optional and noLink stay unrestricted: they may follow anything.

  auto results = [&]() {
    return "t=" + Join(targets.GetValues()) + " a=" +
      Join(archive.GetValues()) + " l=" + Join(library.GetValues()) +
      " e=" + Join(extra.GetValues()) + " opt=" +
      (optional.GetFlag() ? "on" : "off") +
      " link=" + (noLink.GetFlag() ? "on" : "off");
  };
  struct Case
  {
    const char* Words;
    const char* Expected;
    const char* Unconsumed;
  };
  const Case cases[] = {
    { "t1 t2 ARCHIVE DESTINATION lib LIBRARY DESTINATION IGNORED x",
      "t=t1,t2 a=DESTINATION,lib l=DESTINATION,x e= opt=off link=on",
      "kept" },
    // The keyless list may stand first, so it takes a leading key.
    { "ARCHIVE x", "t=ARCHIVE,x a= l= e= opt=off link=on", "kept" },
    // Group members follow each other; EXTRA may follow only the targets,
    // so a list swallows it, and it swallows a group key.
    { "t ARCHIVE a LIBRARY b ARCHIVE c",
      "t=t a=a,c l=b e= opt=off link=on", "kept" },
    { "t ARCHIVE a EXTRA b", "t=t a=a,EXTRA,b l= e= opt=off link=on",
      "kept" },
    { "t EXTRA b ARCHIVE a", "t=t a= l= e=b,ARCHIVE,a opt=off link=on",
      "kept" },
    // After a switch nothing waits for values; the unconsumed word goes
    // behind what the list already held.
    { "t OPTIONAL x NO_LINK", "t=t a= l= e= opt=on link=off", "kept,x" },
  };
  for (Case const& c : cases) {
    std::vector<std::string> words = Words(c.Words);
    std::vector<std::string> unconsumed = { "kept" };
    helper.Parse(&words, &unconsumed);
    EXPECT_EQ(c.Expected, results()) << c.Words;
    EXPECT_EQ(c.Unconsumed, Join(unconsumed)) << c.Words;
  }
}

} // namespace
