/*
 * Updates a git work tree and passes its new commits and local changes on, by running git as a
 * child process and parsing the output. UpdateImpl runs either a custom command or a fetch with a
 * hard reset, and then updates the submodules. LoadRevisions works on the range between the old
 * and the new revision, so both must have been noted before it is called. DiffParser turns raw
 * diff records into changes; LoadModifications uses it directly, while CommitParser extends it to
 * collect whole commits for DoRevision. The parsers and loggers all write to the shared Log.
 */
#include "Vardo/plVardoGIT.h"

#include "System/plSystemTools.h"
#include "Vardo/plVardo.h"

#include "ostra/FileStream.h"
#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <ostream>
#include <vector>

// Takes the first line of the output, even an empty one, and stops.
class plVardoGIT::OneLineParser : public plProcessTools::LineParser
{
public:
  OneLineParser(plVardoGIT* git, const char* prefix, std::string& target)
    : Target(target)
  {
    this->SetLog(&git->Log, prefix);
  }

private:
  // Refers to the caller's string, which keeps its value if the command prints nothing.
  std::string& Target;
  bool ProcessLine() override
  {
    this->Target = this->Line;
    return false;
  }
};

// Reads the NUL-separated records of "diff-tree -z" and "diff-index -z".
class plVardoGIT::DiffParser : public plProcessTools::LineParser
{
public:
  DiffParser(plVardoGIT* git, const char* prefix)
    : LineParser('\0', false)
    , Git(git)
  {
    this->SetLog(&git->Log, prefix);
  }

  // In output order; a copy is one added path, a rename a deleted one and
  // an added one.
  std::vector<Change> Changes;

protected:
  plVardoGIT* Git; // not owned
  // Says how the next record is read: DiffChange expects the modes and the status, DiffSource the
  // first path, and DiffDestination the second path of a copy or rename. In DiffNone, records are
  // dropped until one starts with a colon.
  enum DiffStateType
  {
    DiffNone,
    DiffChange,
    DiffSource,
    DiffDestination
  };
  DiffStateType DiffState = DiffNone;
  // Filled over several records and added to Changes once its path is known.
  Change CurrentChange;

  void DiffReset()
  {
    this->DiffState = DiffNone;
    this->Changes.clear();
  }

  bool ProcessLine() override
  {
    // An empty record is no problem here, since index 0 of an empty std::string reads as NUL.
    if (this->Line[0] == ':') {
      this->DiffState = DiffChange;
      this->CurrentChange = Change();
    }
    switch (this->DiffState) {
      case DiffChange:
        this->DoChangeRecord();
        break;
      case DiffSource:
        this->DoSourcePath();
        break;
      case DiffDestination:
        this->CurrentChange.Path = this->Line;
        this->Changes.push_back(this->CurrentChange);
        this->DiffState = DiffNone;
        break;
      case DiffNone:
        break;
    }
    return true;
  }

  // ":srcmode dstmode srcid dstid status"
  void DoChangeRecord()
  {
    const char* p = this->Line.c_str();
    if (*p != ':') {
      this->DiffState = DiffNone;
      return;
    }
    ++p;
    // Skips the two modes and the two ids. For ":100644 100644 1a2b 3c4d R086", p then points at
    // "R086" and the action becomes 'R'. The helpers stop at the terminating NUL, so a record with
    // too few fields ends with an empty status and is dropped.
    for (int field = 0; field < 4; ++field) {
      p = ConsumeSpace(ConsumeField(p));
    }
    const char* status = p;
    p = ConsumeField(p);
    if (p > status) {
      this->CurrentChange.Action = *status; // a score after it is ignored
      this->DiffState = DiffSource;
    } else {
      this->DiffState = DiffNone;
    }
  }

  void DoSourcePath()
  {
    if (this->CurrentChange.Action == 'C') {
      // A copy adds its destination only.
      this->CurrentChange.Action = 'A';
      this->DiffState = DiffDestination;
    } else if (this->CurrentChange.Action == 'R') {
      // A rename takes two paths: 'R' followed by "old.c" and "new.c" gives 'D' for old.c now and
      // 'A' for new.c when the next record arrives.
      this->CurrentChange.Action = 'D';
      this->CurrentChange.Path = this->Line;
      this->Changes.push_back(this->CurrentChange);
      this->CurrentChange = Change();
      this->CurrentChange.Action = 'A';
      this->DiffState = DiffDestination;
    } else {
      // Any other action has a single path, so the change is complete here.
      this->CurrentChange.Path = this->Line;
      this->Changes.push_back(this->CurrentChange);
      this->DiffState = DiffNone;
    }
  }

  // The cast matters for bytes above 127, as in UTF-8 names: where char is signed they are
  // negative, and isspace is undefined for such values.
  static bool IsSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }
  static const char* ConsumeSpace(const char* p)
  {
    while (*p && IsSpace(*p)) {
      ++p;
    }
    return p;
  }
  static const char* ConsumeField(const char* p)
  {
    while (*p && !IsSpace(*p)) {
      ++p;
    }
    return p;
  }
};

// Reads the output of "rev-list | diff-tree --stdin --pretty=raw -z": per
// commit a newline-separated header and body, then NUL-separated diff
// records, each section closed by an empty line.
class plVardoGIT::CommitParser : public plVardoGIT::DiffParser
{
public:
  CommitParser(plVardoGIT* git, const char* prefix)
    : DiffParser(git, prefix)
  {
    // The base class starts with NUL as separator, but the output begins with a header, whose
    // lines end in newlines.
    this->Separator = SectionSep[this->Section];
  }

private:
  // ORDER SECTIONS: keep the enum and SectionSep in step.
  enum SectionType
  {
    SectionHeader,
    SectionBody,
    SectionDiff,
    SectionCount
  };
  static const char SectionSep[SectionCount];
  SectionType Section = SectionHeader;
  // Collected over the header and body lines, then handed on and cleared in NextSection.
  Revision Commit;

  struct Person
  {
    std::string Name;
    std::string Email;
    unsigned long Time = 0;
    long TimeZone = 0; // +0200 reads 200
  };

  // An empty line ends the current section. A blank line within the message does not, because git
  // still indents it and so it is not empty.
  bool ProcessLine() override
  {
    if (this->Line.empty()) {
      // A commit without changes has no diff section.
      if (this->Section == SectionBody && this->LineEnd == '\0') {
        // The NUL shows that the commit ends right after its body, so the diff section is stepped
        // over and the second call below completes the commit.
        this->NextSection();
      }
      this->NextSection();
    } else {
      switch (this->Section) {
        case SectionHeader:
          this->DoHeaderLine();
          break;
        case SectionBody:
          this->DoBodyLine();
          break;
        default:
          this->DiffParser::ProcessLine();
          break;
      }
    }
    return true;
  }

  void NextSection()
  {
    // Steps from header to body to diff and, by the modulo, back to the header of the next commit.
    this->Section = static_cast<SectionType>((this->Section + 1) %
                                             SectionCount);
    // The separator has to change along with the section, because the paths in the diff section
    // may themselves contain newlines.
    this->Separator = SectionSep[this->Section];
    if (this->Section == SectionHeader) {
      // Returning to the header means that the commit is complete. It must be passed on before
      // DiffReset, which empties Changes, and both are cleared so that nothing carries over into
      // the next commit.
      this->Git->DoRevision(this->Commit, this->Changes);
      this->Commit = Revision();
      this->DiffReset();
    }
  }

  // Takes the id, author and committer and ignores other header lines, such as tree and parent.
  // The offsets 7 and 10 are the lengths of the compared keywords with their blank.
  void DoHeaderLine()
  {
    std::string const& l = this->Line;
    if (l.compare(0, 7, "commit ") == 0) {
      this->Commit.Rev = l.substr(7);
    } else if (l.compare(0, 7, "author ") == 0) {
      Person author;
      ParsePerson(l.c_str() + 7, author);
      this->Commit.Author = author.Name;
      this->Commit.Email = author.Email;
      this->Commit.Date = FormatDateTime(author);
    } else if (l.compare(0, 10, "committer ") == 0) {
      Person committer;
      ParsePerson(l.c_str() + 10, committer);
      this->Commit.Committer = committer.Name;
      this->Commit.CommitterEmail = committer.Email;
      this->Commit.CommitDate = FormatDateTime(committer);
    }
  }

  void DoBodyLine()
  {
    // The raw format indents the message by four blanks.
    if (this->Line.size() > 3) {
      // A line of exactly four blanks gives an empty string here. The size check is needed because
      // substr(4) throws on a shorter line, which adds just the newline.
      this->Commit.Log += this->Line.substr(4);
    }
    this->Commit.Log += "\n";
  }

  // "Name <email> seconds zone"
  static void ParsePerson(const char* str, Person& person)
  {
    // "A B <mail> 60 -0130" gives the name "A B", the email "mail", the time 60 and the zone -130.
    // Parts that are missing keep their defaults.
    const char* c = ConsumeSpace(str);
    const char* name_first = c;
    while (*c && *c != '<') {
      ++c;
    }
    const char* name_last = c;
    // Drops the blank between the name and the '<'; the first test keeps the loop from running
    // past the start of an empty name.
    while (name_last != name_first && IsSpace(name_last[-1])) {
      --name_last;
    }
    person.Name.assign(name_first, name_last - name_first);
    if (*c == '<') {
      const char* email_first = ++c;
      while (*c && *c != '>') {
        ++c;
      }
      person.Email.assign(email_first, c - email_first);
      if (*c == '>') {
        ++c;
      }
    }
    char* end = nullptr;
    c = ConsumeSpace(c);
    // Only a digit starts the time, so that if it is missing, a signed zone is left for the next
    // step and not taken as seconds.
    if (isdigit(static_cast<unsigned char>(*c))) {
      person.Time = strtoul(c, &end, 10);
      c = end;
    }
    c = ConsumeSpace(c);
    if (*c == '+' || *c == '-' || isdigit(static_cast<unsigned char>(*c))) {
      person.TimeZone = strtol(c, &end, 10);
    }
  }

  static std::string FormatDateTime(Person const& person)
  {
    time_t seconds = static_cast<time_t>(person.Time);
    struct tm t;
    gmtime_r(&seconds, &t);
    char buf[80];
    long tz = person.TimeZone;
    // The sign is printed separately because a minus would use up one place of the width: -130
    // comes out as "-0130" and 200 as "+0200".
    snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d %c%04ld",
             t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
             t.tm_sec, tz >= 0 ? '+' : '-', tz >= 0 ? tz : -tz);
    return buf;
  }
};

// ORDER SECTIONS: one separator per section.
const char plVardoGIT::CommitParser::SectionSep[SectionCount] = { '\n', '\n',
                                                                 '\0' };

plVardoGIT::plVardoGIT(plVardo* vardo, std::ostream& log)
  : plVardoGlobalVC(vardo, log)
{
}

plVardoGIT::~plVardoGIT() = default;

// The exit status is not looked at; if git prints no revision, the result is an empty string.
std::string plVardoGIT::GetWorkingRevision()
{
  const char* git = this->CommandLineTool.c_str();
  char const* git_rev_list[] = { git, "rev-list", "-n", "1", "HEAD",
                                 nullptr };
  std::string rev;
  OneLineParser out(this, "rl-out> ", rev);
  plProcessTools::OutputLogger err(this->Log, "rl-err> ");
  this->RunChild(git_rev_list, &out, &err);
  return rev;
}

void plVardoGIT::NoteOldRevision()
{
  this->SetOldRevision(this->GetWorkingRevision());
}

void plVardoGIT::NoteNewRevision()
{
  this->SetNewRevision(this->GetWorkingRevision());
}

std::string plVardoGIT::FindGitDir()
{
  std::string git_dir;
  const char* git = this->CommandLineTool.c_str();
  char const* git_rev_parse[] = { git, "rev-parse", "--git-dir", nullptr };
  std::string git_dir_line;
  OneLineParser rev_parse_out(this, "rev-parse-out> ", git_dir_line);
  plProcessTools::OutputLogger rev_parse_err(this->Log, "rev-parse-err> ");
  if (this->RunChild(git_rev_parse, &rev_parse_out, &rev_parse_err)) {
    git_dir = git_dir_line;
  }
  // A failed command and an empty answer both fall back to ".git", which is then placed below
  // SourceDirectory.
  if (git_dir.empty()) {
    git_dir = ".git";
  }
  // A relative answer is relative to the work tree.
  if (git_dir[0] == '.') {
    git_dir = this->SourceDirectory + "/" + git_dir;
  }
  return git_dir;
}

// git answers with the way up to the top of the work tree: for /src/a/b it is "../../", which
// collapses to /src. At the top the answer is empty, and then, as after a failure, SourceDirectory
// itself is returned.
std::string plVardoGIT::FindTopDir()
{
  std::string top_dir = this->SourceDirectory;
  const char* git = this->CommandLineTool.c_str();
  char const* git_rev_parse[] = { git, "rev-parse", "--show-cdup", nullptr };
  std::string cdup;
  OneLineParser rev_parse_out(this, "rev-parse-out> ", cdup);
  plProcessTools::OutputLogger rev_parse_err(this->Log, "rev-parse-err> ");
  if (this->RunChild(git_rev_parse, &rev_parse_out, &rev_parse_err) &&
      !cdup.empty()) {
    top_dir += "/";
    top_dir += cdup;
    top_dir = plsys::SystemTools::CollapseFullPath(top_dir.c_str());
  }
  return top_dir;
}

// In a dry run the command is only logged and counts as a success, so the caller goes on and the
// log shows the remaining steps too.
bool plVardoGIT::RunWorkTreeCommand(char const* const* cmd,
                                    plProcessTools::OutputParser* out,
                                    plProcessTools::OutputParser* err,
                                    const char* workDir)
{
  if (this->Vardo->GetShowOnly()) {
    this->Log << ComputeCommandLine(cmd) << "\n";
    return true;
  }
  return this->RunChild(cmd, out, err, workDir);
}

// Returns the id of the first entry that git has not marked as not-for-merge. An empty string
// stands both for a file that cannot be opened and for one without such an entry.
std::string plVardoGIT::ReadFetchHead()
{
  std::string fetch_head = this->FindGitDir() + "/FETCH_HEAD";
  plsys::ifstream fin(fetch_head.c_str(), std::ios::in | std::ios::binary);
  if (!fin) {
    this->Log << "Unable to open " << fetch_head << "\n";
    return std::string();
  }
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    this->Log << "FETCH_HEAD> " << line << "\n";
    if (line.find("\tnot-for-merge\t") == std::string::npos) {
      std::string::size_type pos = line.find('\t');
      if (pos != std::string::npos) {
        // The id is the text before the first tab; a line without a tab is passed over.
        return line.substr(0, pos);
      }
    }
  }
  this->Log << "FETCH_HEAD has no upstream branch candidate!\n";
  return std::string();
}

bool plVardoGIT::UpdateByFetchAndReset()
{
  const char* git = this->CommandLineTool.c_str();
  std::string opts = this->Vardo->GetVardoConfiguration("UpdateOptions");
  // GITUpdateOptions is read only when the general UpdateOptions is empty.
  if (opts.empty()) {
    opts = this->Vardo->GetVardoConfiguration("GITUpdateOptions");
  }
  std::vector<std::string> words = { git, "fetch" };
  for (std::string const& w : plSystemTools::ParseArguments(opts.c_str())) {
    words.push_back(w);
  }
  std::vector<char const*> git_fetch = ToArgv(words);
  plProcessTools::OutputLogger fetch_out(this->Log, "fetch-out> ");
  plProcessTools::OutputLogger fetch_err(this->Log, "fetch-err> ");
  // Stopping here keeps a failed fetch from resetting the work tree to whatever an earlier fetch
  // left in FETCH_HEAD.
  if (!this->RunUpdateCommand(git_fetch.data(), &fetch_out, &fetch_err)) {
    return false;
  }

  std::string sha1 = this->ReadFetchHead();
  if (sha1.empty()) {
    // Nothing was fetched in a dry run, so FETCH_HEAD may not say yet
    // what the reset would take.
    if (!this->Vardo->GetShowOnly()) {
      return false;
    }
    // The name stands in for the id, so that the dry run can still log a complete reset command.
    sha1 = "FETCH_HEAD";
  }
  // A hard reset makes the tracked files match the fetched commit, so local changes to them are
  // lost.
  char const* git_reset[] = { git, "reset", "--hard", sha1.c_str(), nullptr };
  plProcessTools::OutputLogger reset_out(this->Log, "reset-out> ");
  plProcessTools::OutputLogger reset_err(this->Log, "reset-err> ");
  return this->RunWorkTreeCommand(git_reset, &reset_out, &reset_err);
}

bool plVardoGIT::UpdateByCustom(std::string const& custom)
{
  std::vector<std::string> words;
  plSystemTools::ExpandListArgument(custom, words, true);
  std::vector<char const*> cmd = ToArgv(words);
  plProcessTools::OutputLogger custom_out(this->Log, "custom-out> ");
  plProcessTools::OutputLogger custom_err(this->Log, "custom-err> ");
  return this->RunUpdateCommand(cmd.data(), &custom_out, &custom_err);
}

bool plVardoGIT::UpdateInternal()
{
  std::string custom = this->Vardo->GetVardoConfiguration("GITUpdateCustom");
  // A custom command replaces both the fetch and the reset; the submodule update in UpdateImpl
  // still follows it.
  if (!custom.empty()) {
    return this->UpdateByCustom(custom);
  }
  return this->UpdateByFetchAndReset();
}

bool plVardoGIT::UpdateImpl()
{
  if (!this->UpdateInternal()) {
    return false;
  }
  // SourceDirectory may lie below the top of the work tree, so the top is looked up and the
  // submodule command is run there.
  std::string top_dir = this->FindTopDir();
  const char* git = this->CommandLineTool.c_str();
  char const* git_submodule[] = { git, "submodule", "update", nullptr };
  plProcessTools::OutputLogger submodule_out(this->Log, "submodule-out> ");
  plProcessTools::OutputLogger submodule_err(this->Log, "submodule-err> ");
  return this->RunWorkTreeCommand(git_submodule, &submodule_out,
                                  &submodule_err, top_dir.c_str());
}

void plVardoGIT::LoadRevisions()
{
  // "old..new" selects the commits reachable from new but not from old, so equal revisions give
  // none. With --reverse they reach DoRevision with the oldest first.
  std::string range = this->OldRevision + ".." + this->NewRevision;
  const char* git = this->CommandLineTool.c_str();
  char const* git_rev_list[] = { git,           "rev-list", "--reverse",
                                 range.c_str(), "--",       nullptr };
  // --stdin makes diff-tree take the commits from rev-list, and --always keeps a commit in the
  // output even when its diff is empty, a case that CommitParser handles.
  char const* git_diff_tree[] = {
    git,  "diff-tree",    "--stdin",          "--always",
    "-z", "-r",           "--pretty=raw",     "--encoding=utf-8",
    nullptr
  };
  this->Log << ComputeCommandLine(git_rev_list) << " | "
            << ComputeCommandLine(git_diff_tree) << "\n";

  plsysProcess* cp = plsysProcess_New();
  // The order of the two calls forms the pipeline: the output of the first command is the input of
  // the second.
  plsysProcess_AddCommand(cp, git_rev_list);
  plsysProcess_AddCommand(cp, git_diff_tree);
  plsysProcess_SetWorkingDirectory(cp, this->SourceDirectory.c_str());

  // A commit is reported only when its last section is closed, so after the run one NUL, the
  // terminator of the empty literal, is fed in. If there was no output at all, it merely moves the
  // parser from header to body and no revision is reported.
  CommitParser out(this, "dt-out> ");
  plProcessTools::OutputLogger err(this->Log, "dt-err> ");
  plProcessTools::RunProcess(cp, &out, &err);
  // Closes the last record.
  out.ProcessChunk("", 1);
  plsysProcess_Delete(cp);
}

void plVardoGIT::LoadModifications()
{
  const char* git = this->CommandLineTool.c_str();
  char const* git_update_index[] = { git, "update-index", "--refresh",
                                     nullptr };
  plProcessTools::OutputLogger ui_out(this->Log, "ui-out> ");
  plProcessTools::OutputLogger ui_err(this->Log, "ui-err> ");
  // The refresh has to come before diff-index, which would otherwise also list files whose
  // timestamps changed but whose content did not. Its result is ignored, because git also returns
  // a failure when files really are modified.
  this->RunChild(git_update_index, &ui_out, &ui_err);

  // Comparing with HEAD covers staged and unstaged changes of tracked files; untracked files do
  // not appear.
  char const* git_diff_index[] = { git, "diff-index", "-z", "HEAD",
                                   nullptr };
  DiffParser out(this, "di-out> ");
  plProcessTools::OutputLogger err(this->Log, "di-err> ");
  this->RunChild(git_diff_index, &out, &err);

  for (Change const& c : out.Changes) {
    // The action is not passed on, so added and deleted paths are reported as modified too.
    this->DoModification(PathModified, c.Path);
  }
}
