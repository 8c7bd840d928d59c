/*
 * Brings a target's depend.make and depend.internal up to date, or leaves them when they still
 * hold. Run first judges the information files by their times and the objects by their blocks; if
 * anything is out of date, Renew removes stale objects and makes new lists. It tries RewriteStale,
 * which splices a few rescanned objects into the old texts, and falls back on ScanAll, which runs
 * a scanner for each known language. Both end in WriteFiles. The steps pass their findings on in
 * members such as Checker, Target, Valid and OldMake, so their order matters.
 */
#include "Generators/plDependsStep.h"

#include "Generators/plDependsC.h"
#include "Generators/plDependsFortran.h"
#include "Generators/plDependsHeaderRules.h"
#include "Generators/plDependsInternal.h"
#include "Generators/plDependsJava.h"
#include "Generators/plDependsRewrite.h"
#include "Generators/plDependsTarget.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include "ostra/Terminal.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace {

// Several languages share a scanner, so the kind alone decides which class NewScanner makes and
// whether lists are recorded.
enum ScannerKind
{
  IncludeScanner,
  FortranScanner,
  JavaScanner
};

struct LanguageScanner
{
  const char* Language;
  ScannerKind Kind;
};

// ORDER LANGUAGES
const LanguageScanner Scanners[] = {
  { "C", IncludeScanner },         { "CXX", IncludeScanner },
  { "RC", IncludeScanner },        { "ASM", IncludeScanner },
  { "Fortran", FortranScanner },   { "Java", JavaScanner },
};

// The match is exact and case counts: "CXX" is found, "cxx" gives null. The result points into the
// static table and is not to be freed.
LanguageScanner const* FindScanner(std::string const& lang)
{
  for (LanguageScanner const& s : Scanners) {
    if (lang == s.Language) {
      return &s;
    }
  }
  return nullptr;
}

} // namespace

// False for Java, whose scanner writes no blocks, and for a language the table does not hold.
bool plDependsStep::RecordsLists(std::string const& lang)
{
  LanguageScanner const* s = FindScanner(lang);
  return s && s->Kind != JavaScanner;
}

// plDependsRewrite asks this of each language of a target, as it rescans with plDependsC alone:
// one Fortran, Java or unknown language makes it decline.
bool plDependsStep::IsIncludeLanguage(std::string const& lang)
{
  LanguageScanner const* s = FindScanner(lang);
  return s && s->Kind == IncludeScanner;
}

// The caller owns the scanner and gets null for a language without one. Only the include scanner
// is given the directory and the old depend.make.
std::unique_ptr<plDepends> plDependsStep::NewScanner(
  plLocalUnixMakefileGenerator3* lg, std::string const& lang,
  std::string const& dir, std::string const* oldMakeDepends)
{
  LanguageScanner const* s = FindScanner(lang);
  if (!s) {
    return nullptr;
  }
  switch (s->Kind) {
    case IncludeScanner:
      return std::unique_ptr<plDepends>(
        new plDependsC(lg, dir.c_str(), lang.c_str(), oldMakeDepends));
    case FortranScanner:
      return std::unique_ptr<plDepends>(new plDependsFortran(lg));
    case JavaScanner:
      return std::unique_ptr<plDepends>(new plDependsJava());
  }
  // Each kind returns above; a kind added without a case would end here, and ScanAll would skip
  // its languages like unknown ones.
  return nullptr;
}

plDependsStep::plDependsStep(plLocalUnixMakefileGenerator3* lg,
                             plFileTimeComparison* ftc, bool verbose,
                             bool color)
  : LocalGenerator(lg)
  , FileTimeComparer(ftc)
  , Verbose(verbose)
  , Color(color)
{
}

plDependsStep::~plDependsStep() = default;

// True with nothing renewed when the lists still hold, otherwise the result of Renew. The other
// files are looked for beside infoFile: "x/foo.dir/info" leads to "x/foo.dir/depend.internal".
bool plDependsStep::Run(std::string const& infoFile)
{
  this->Info = infoFile;
  this->Directory = plsys::SystemTools::GetFilenamePath(infoFile);
  this->Internal = this->Directory + "/depend.internal";
  this->Make = this->Directory + "/depend.make";
  this->Flags = this->Directory + "/flags.make";
  this->JudgeTimes();
  // Objects are judged only by lists that were read and whose paths still count; otherwise Renew
  // follows at once. AllHaveBlocks also sets InOrder, without which Renew does not try a rewrite.
  if (!this->DirInfoNewer && this->Checker->GetChecked().WasRead()) {
    // An object without a block is scanned, whatever the times say.
    this->Complete =
      this->Target->AllHaveBlocks(this->Checker->GetChecked(), this->InOrder);
    this->JudgeObjects();
    if (!this->InfoNewer && !this->FlagsNewer && this->Valid &&
        this->Complete) {
      return true;
    }
  }
  return this->Renew();
}

// ReadChecked has to come before MayBeNewer, which looks up the recorded times and digests in the
// checker.
void plDependsStep::JudgeTimes()
{
  plFileTimeComparison* ftc = this->FileTimeComparer;
  this->DirInfo =
    this->LocalGenerator->GetMakefile()->GetStartOutputDirectory();
  this->DirInfo += "/PlimoFiles/PlimoDirectoryInformation.plimo";
  this->Checker.reset(new plDependsC);
  this->Checker->SetVerbose(this->Verbose);
  this->Checker->SetFileTimeComparer(ftc);
  this->Checker->ReadChecked(this->Internal.c_str());
  this->InfoNewer = this->MayBeNewer(this->Info);
  this->DirInfoNewer = this->MayBeNewer(this->DirInfo);
  // A new directory information file has every list scanned again, and
  // none judged.
  if (this->DirInfoNewer) {
    this->Checker.reset(new plDependsC);
    this->Checker->SetVerbose(this->Verbose);
    this->Checker->SetFileTimeComparer(ftc);
    // Nothing was found wrong with the old files, so PrepareRenewal leaves them in place until
    // WriteFiles replaces them.
    this->Valid = true;
  } else {
    this->Valid = this->Checker->CheckRead();
  }
  this->Target.reset(new plDependsTarget(this->LocalGenerator,
                                         this->Directory, ftc, this->Verbose));
}

// Doubt counts as newer and costs at most a needless renewal. With depend.internal at time 100, a
// file of 99 gives false, and one of 101 or a failed comparison gives true; a tie at 100 is
// settled by the recorded digest.
bool plDependsStep::MayBeNewer(std::string const& file)
{
  plFileTimeComparison* ftc = this->FileTimeComparer;
  int result = 0;
  bool compared = ftc->FileTimeCompare(this->Internal, file, &result);
  if (compared && result > 0) {
    return false;
  }
  // Written in the tick of the last step: it may have been written after
  // it, unless it is the text the step read.
  if (compared && result == 0) {
    // The digest asked for below is that of the text the generator has read, so these files are
    // read first.
    if (file == this->DirInfo) {
      this->LocalGenerator->ReadDirectoryInformation();
    } else if (file == this->Flags) {
      this->LocalGenerator->ReadInformationText(file);
    }
    long long time = 0;
    long long size = 0;
    long long had = 0;
    long long hadSize = 0;
    std::string_view digest;
    // Time, size and digest must all agree. An empty recorded digest proves nothing, since
    // WriteInfoLines leaves it empty for files older than its scan, and the tie then counts as
    // newer.
    if (this->FoundAs(file, time, size) &&
        this->Checker->GetChecked().GetInfo(file, had, hadSize, digest) &&
        had == time && hadSize == size && !digest.empty() &&
        this->LocalGenerator->GetInformationDigest(file) == digest) {
      return false;
    }
  }
  if (this->Verbose) {
    std::string msg = "Dependee \"" + file + "\" is newer than depender \"" +
      this->Internal + "\".\n";
    plSystemTools::Stdout(msg.c_str());
  }
  return true;
}

// Sets FlagsNewer, and can only turn Valid to false, so that what JudgeTimes found wrong stays
// wrong.
void plDependsStep::JudgeObjects()
{
  // Flags that may be newer than the lists have each object compared with
  // them as the step read them.
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  long long flags = 0;
  long long size = 0;
  // Existence is tested first because MayBeNewer answers true when a comparison fails, and a
  // target without flags.make could then be renewed on every run.
  this->FlagsNewer = this->FileTimeComparer->FileExists(this->Flags) &&
    this->MayBeNewer(this->Flags);
  if (this->FlagsNewer && !lg->GetInformationRead(this->Flags, flags, size)) {
    this->FlagsNewer = lg->ReadInformationText(this->Flags) &&
      lg->GetInformationRead(this->Flags, flags, size);
  }
  // The time passed is the one the generator read the flags with; null means the flags need no
  // comparing.
  if (!this->Target->JudgeObjects(*this->Checker,
                                  this->FlagsNewer ? &flags : nullptr)) {
    this->Valid = false;
  }
}

// What the generator recorded on reading wins over the disk, so a file replaced since then is not
// mistaken for the text in use.
bool plDependsStep::FoundAs(std::string const& file, long long& time,
                            long long& size)
{
  return this->LocalGenerator->GetInformationRead(file, time, size) ||
    this->FileTimeComparer->FileTimeAndSize(file, &time, &size);
}

// The order counts: nothing is removed until the pairs prove to be in step, and the old
// depend.make is read before Clear is given its path. The checker keeps the old lists in memory,
// so later steps can still draw on them after depend.internal is gone.
bool plDependsStep::PrepareRenewal()
{
  std::string misplaced;
  if (!this->Target->PairsInStep(misplaced)) {
    // Removing a product of the generate step has the next build generate
    // the files again; nothing is removed on the word of such a list.
    plSystemTools::Error(
      ("The pairs of sources and objects in " + this->Info +
       " are out of step: the source \"" + misplaced +
       "\" lies among the objects.  The next build generates the build "
       "files again.")
        .c_str());
    plsys::SystemTools::RemoveFile(this->Info.c_str());
    return false;
  }
  this->Target->RemoveStaleObjects(this->Checker->GetChecked(),
                                   this->Checker->GetVerdicts());
  // An unreadable depend.make becomes an empty text; lacking the generated header, it makes
  // plDependsRewrite decline.
  if (!plsys::SystemTools::ReadWholeFile(this->Make.c_str(), this->OldMake)) {
    this->OldMake.clear();
  }
  // Lists found wrong leave the disk now, so a step that stops before WriteFiles leaves no
  // depend.internal for the next run to believe.
  if (!this->Valid) {
    this->Checker->Clear(this->Make.c_str());
    plsys::SystemTools::RemoveFile(this->Internal.c_str());
  }
  return true;
}

bool plDependsStep::Renew()
{
  if (!this->PrepareRenewal()) {
    return false;
  }
  // The directory is named after the target with ".dir" behind it.
  std::string name = plsys::SystemTools::GetFilenameName(this->Directory);
  // "hello.dir" has 9 characters and keeps the first 5, "hello". A name under 4 characters is
  // caught first, as the unsigned subtraction would wrap around.
  name = name.size() < 4 ? std::string() : name.substr(0, name.size() - 4);
  std::string message = "Scanning dependencies of target " + name;
  plSystemTools::MakefileColorEcho(plsysTerminal_Ink_Magenta |
                                     plsysTerminal_Bold,
                                   message.c_str(), true, this->Color);
  if (!this->LocalGenerator->ReadDirectoryInformation()) {
    plSystemTools::Error("Directory Information file not found");
  }
  // Every list made from here on was scanned after this moment; without
  // it they count as scanned at the beginning of time.
  plsys::SystemTools::FileSystemTime(this->Internal, &this->ScanTime);
  // Only the check found lists out of date: the others stay as they are,
  // and so do the lines of what the information files were.
  if (!this->InfoNewer && !this->DirInfoNewer && !this->FlagsNewer &&
      this->InOrder) {
    RewriteOutcome outcome = this->RewriteStale();
    // Declined means nothing was scanned or written, so ScanAll can still start afresh; a failed
    // write ends the step.
    if (outcome != RewriteDeclined) {
      return outcome == RewriteWritten;
    }
  }
  // A new directory information file may name every path anew.
  if (this->DirInfoNewer) {
    this->OldMake.clear();
  }
  return this->ScanAll(this->DirInfoNewer ? nullptr : this->Checker.get());
}

plDependsStep::RewriteOutcome plDependsStep::RewriteStale()
{
  plDependsInternal const& previous = this->Checker->GetChecked();
  // The folders the lists were looked for along are the ones of now.
  std::vector<std::string> folders = this->IncludeFolders();
  std::vector<std::string_view> const& had = previous.GetFolders();
  // The order counts too: when {a, b} has become {b, a}, a header may be found in another folder,
  // and a list kept as it stands could name the wrong file.
  if (!std::equal(folders.begin(), folders.end(), had.begin(), had.end())) {
    return RewriteDeclined;
  }
  plDependsRewrite::Text makeDepends;
  plDependsRewrite::Text internalDepends;
  // This object must live until WriteFiles is done, because the pieces view its strings as well as
  // the old texts.
  plDependsRewrite rewrite(this->LocalGenerator, this->Directory,
                           this->FileTimeComparer, this->ScanTime,
                           &this->Checker->GetChangedFiles());
  if (!rewrite.Rewrite(previous, this->Checker->GetVerdicts(), this->OldMake,
                       *this->Target, makeDepends, internalDepends)) {
    return RewriteDeclined;
  }
  // Outdated objects go before the new lists are written, so a failed write does not leave them
  // behind.
  this->Target->RemoveOutdatedObjects(rewrite.GetOutdatedObjects());
  return this->WriteFiles(makeDepends, internalDepends) ? RewriteWritten
                                                        : RewriteFailed;
}

// Each folder appears once, where it was first met: C with /a and /b, then CXX with /b and /c,
// gives /a, /b, /c. ScanAll records this list and RewriteStale compares it, so its order must be
// reproducible.
std::vector<std::string> plDependsStep::IncludeFolders() const
{
  plMakefile* mf = this->LocalGenerator->GetMakefile();
  std::vector<std::string> langs;
  plSystemTools::ExpandListArgument(
    mf->GetSafeDefinition("PLIMO_DEPENDS_LANGUAGES"), langs);
  std::vector<std::string> folders;
  for (std::string const& lang : langs) {
    std::vector<std::string> path;
    plDepends::ReadIncludePath(mf, lang, path);
    for (std::string& folder : path) {
      if (std::find(folders.begin(), folders.end(), folder) ==
          folders.end()) {
        folders.push_back(std::move(folder));
      }
    }
  }
  return folders;
}

// MayBeNewer looks these lines up on the next run. A file that is not found gets no line.
void plDependsStep::WriteInfoLines(std::ostream& internalDepends)
{
  for (std::string const* file : { &this->Info, &this->DirInfo,
                                   &this->Flags }) {
    plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
    long long time = 0;
    long long size = 0;
    if (!this->FoundAs(*file, time, size)) {
      continue;
    }
    // One of the step's own tick is known by the text the step read; the
    // flags, which it needs only then, are read for it.
    std::string digest;
    // With a scan time of 100, a file of 99 gets an empty digest and one of 100 a real one, which
    // can settle a later tie with depend.internal.
    if (time >= this->ScanTime) {
      if (file == &this->Flags && !lg->GetInformationRead(*file, time, size) &&
          lg->ReadInformationText(*file)) {
        // The file may have changed between the first look and the reading; time and size are
        // fetched again to match the digest's text.
        this->FoundAs(*file, time, size);
      }
      digest = lg->GetInformationDigest(*file);
    }
    plDependsInternal::WriteInfo(internalDepends, *file, time, size, digest);
  }
}

// A null checked means no old block may be reused. Both texts are built in memory, and the files
// are opened only after the last scanner has run.
bool plDependsStep::ScanAll(plDepends const* checked)
{
  std::ostringstream ruleStream;
  std::ostringstream internalRuleStream;
  this->LocalGenerator->WriteDisclaimer(ruleStream);
  this->LocalGenerator->WriteDisclaimer(internalRuleStream);
  // These lines and the folders stand ahead of the blocks, so a later rewrite copies them
  // unchanged with the text before its first stale block.
  this->WriteInfoLines(internalRuleStream);
  for (std::string const& folder : this->IncludeFolders()) {
    plDependsInternal::WriteFolder(internalRuleStream, folder);
  }
  plMakefile* mf = this->LocalGenerator->GetMakefile();
  std::vector<std::string> langs;
  plSystemTools::ExpandListArgument(
    mf->GetSafeDefinition("PLIMO_DEPENDS_LANGUAGES"), langs);
  for (std::string const& lang : langs) {
    std::unique_ptr<plDepends> scanner = NewScanner(
      this->LocalGenerator, lang, this->Directory, &this->OldMake);
    if (!scanner) {
      continue;
    }
    scanner->SetLocalGenerator(this->LocalGenerator);
    scanner->SetFileTimeComparer(this->FileTimeComparer);
    scanner->SetLanguage(lang.c_str());
    scanner->SetTargetDirectory(this->Directory.c_str());
    scanner->SetScanTime(this->ScanTime);
    scanner->SetTarget(this->Target.get());
    if (checked) {
      scanner->SetPrevious(&checked->GetChecked(), &checked->GetVerdicts());
      scanner->SetChangedFiles(&checked->GetChangedFiles());
    }
    // A failed scan has reported itself; the other languages still run.
    scanner->Write(ruleStream, internalRuleStream);
    this->Target->RemoveOutdatedObjects(scanner->GetOutdatedObjects());
  }
  plDependsInternal::WriteEnd(internalRuleStream);
  // The header rules need the dependees of all languages together, so they are gathered from the
  // finished text.
  plDependsInternal written;
  written.Parse(internalRuleStream.str());
  std::string make = ruleStream.str();
  std::vector<std::string_view> dependees;
  plDependsHeaderRules::AddNames(written, dependees);
  plDependsHeaderRules rules(this->LocalGenerator, *this->Target);
  std::string headers = rules.Write(dependees);
  return this->WriteFiles({ make, headers }, { written.GetText() });
}

// The pieces are views, so their texts must stay alive until this returns.
bool plDependsStep::WriteFiles(
  std::vector<std::string_view> const& makeDepends,
  std::vector<std::string_view> const& internalDepends)
{
  plGeneratedFileStream ruleFileStream(this->Make.c_str());
  // Only depend.make may keep its file when the text is the same; the time of depend.internal is
  // what MayBeNewer measures by, so it gets no such setting.
  ruleFileStream.SetCopyIfDifferent(true);
  if (!ruleFileStream) {
    return false;
  }
  // An empty folder in its place goes; one holding anything stays, and the
  // write fails.
  plsys::SystemTools::RemoveEmptyDirectory(this->Internal.c_str());
  plGeneratedFileStream internalRuleFileStream(this->Internal.c_str());
  if (!internalRuleFileStream) {
    return false;
  }
  for (std::string_view piece : makeDepends) {
    ruleFileStream.write(piece.data(), piece.size());
  }
  for (std::string_view piece : internalDepends) {
    internalRuleFileStream.write(piece.data(), piece.size());
  }
  // A dependency file that could not be written fails the step.
  ruleFileStream.Close();
  internalRuleFileStream.Close();
  // Asked after both are closed, so that a failure in finishing a file counts too.
  return !ruleFileStream.WriteFailed() &&
    !internalRuleFileStream.WriteFailed();
}
