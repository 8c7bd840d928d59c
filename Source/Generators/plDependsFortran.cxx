/*
 * Scans Fortran sources for the files they include and the modules they require or provide, and
 * turns the result into make rules. WriteDependencies runs for each source and only parses,
 * leaving what it finds in the object's record in Internals. Finalize must follow the last scan,
 * because modules can be matched only when all objects are known. It looks for a stamp file for
 * each required module, in this target first and then in the linked ones, and writes the rules
 * from that. CopyModule works apart from a scan: it refreshes a stamp only when the module's
 * content changed.
 */
#include "Generators/plDependsFortran.h"

#include "Generators/plDependsFortranInternals.h"
#include "Generators/plDependsFortranParser.h"
#include "Generators/plDependsFortranSourceInfo.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/FileStream.h"

#include <fstream>
#include <iostream>

plDependsFortran::plDependsFortran()
{
}

plDependsFortran::plDependsFortran(plLocalGenerator* lg)
  : plDepends(lg)
  , Internals(new plDependsFortranInternals)
{
  this->SetIncludePathFromLanguage("Fortran");
  std::vector<std::string> definitions;
  if (const char* c_defines =
        lg->GetMakefile()->GetDefinition("PLIMO_TARGET_DEFINITIONS")) {
    plSystemTools::ExpandListArgument(c_defines, definitions);
  }
  // Only the name before the first equals sign is kept: NDIM=3 gives NDIM. A definition without
  // one is kept whole, since find returns npos and substr then takes everything.
  for (std::string const& def : definitions) {
    this->PredefinedSymbols.push_back(def.substr(0, def.find('=')));
  }
}

plDependsFortran::~plDependsFortran()
{
}

// Neither stream is written to: a module required here may be provided by a source scanned later,
// so the rules wait for Finalize.
bool plDependsFortran::WriteDependencies(const char* src, const char* obj,
                                         std::ostream&, std::ostream&)
{
  if (!src || !*src) {
    plSystemTools::Error("Cannot scan dependencies without an source file.");
    return false;
  }
  if (!obj || !*obj) {
    plSystemTools::Error("Cannot scan dependencies without an object file.");
    return false;
  }
  plDependsFortranSourceInfo& info =
    this->Internals->CreateObjectInfo(obj, src);
  // The set is built anew for each source, so whatever the parse does to it cannot reach the next
  // source.
  std::set<std::string> defines(this->PredefinedSymbols.begin(),
                                this->PredefinedSymbols.end());
  plDependsFortranParser_s parser(this, defines, info);
  // A source that does not open scans as empty.
  plDependsFortranParser_FilePush(&parser, src);
  // The parser returns zero only when it accepted the input, so a syntax error fails the scan of
  // this source.
  return plDependsFortran_yyparse(parser.Lexer) == 0;
}

bool plDependsFortran::Finalize(std::ostream& makeDepends,
                                std::ostream& internalDepends)
{
  // This has to come first: WriteDependenciesReal looks up each required module in the map filled
  // here, and ProvidedModules decides below whether a clean script is written.
  this->LocateModules();
  std::string stampDir = this->TargetDirectory;
  plMakefile* mf = this->LocalGenerator->GetMakefile();
  const char* moduleDir = mf->GetDefinition("PLIMO_Fortran_TARGET_MODULE_DIR");
  std::string modDir =
    moduleDir ? moduleDir : mf->GetCurrentOutputDirectory();
  for (auto const& entry : this->Internals->ObjectInfo) {
    if (!this->WriteDependenciesReal(entry.first.c_str(), entry.second,
                                     modDir, stampDir.c_str(), makeDepends,
                                     internalDepends)) {
      return false;
    }
  }
  // Written even when nothing is provided; the file then ends after the line "provides".
  this->WriteInternalFile(stampDir);
  if (!this->Internals->ProvidedModules.empty()) {
    this->WriteCleanScript(modDir, stampDir);
  }
  return true;
}

// The layout is the one MatchRemoteModules reads back when another target links to this one: a
// section name at the start of a line, then each module after exactly one space. Change both
// together.
void plDependsFortran::WriteInternalFile(std::string const& stampDir)
{
  std::string fiName = stampDir + "/fortran.internal";
  plGeneratedFileStream fiStream(fiName.c_str());
  fiStream << "# The fortran modules provided by this target.\n";
  fiStream << "provides\n";
  for (std::string const& m : this->Internals->ProvidedModules) {
    fiStream << " " << m << "\n";
  }
}

void plDependsFortran::WriteCleanScript(std::string const& modDir,
                                        std::string const& stampDir)
{
  std::string fcName = stampDir + "/plimo_clean_Fortran.plimo";
  plGeneratedFileStream fcStream(fcName.c_str());
  fcStream << "# Remove fortran modules provided by this target.\n";
  fcStream << "FILE(REMOVE";
  for (std::string const& m : this->Internals->ProvidedModules) {
    // Both spellings of the module file are listed because compilers differ in the case they use.
    // For the module geom these are geom.mod and GEOM.mod in modDir, and geom.mod.stamp in
    // stampDir.
    std::string paths[] = {
      modDir + "/" + m + ".mod",
      modDir + "/" + plsys::SystemTools::UpperCase(m) + ".mod",
      stampDir + "/" + m + ".mod.stamp",
    };
    fcStream << "\n";
    for (std::string const& path : paths) {
      std::string rel = this->LocalGenerator->Convert(
        path.c_str(), plLocalGenerator::RootCurrentBinary);
      fcStream << "  " << plLocalGenerator::EscapeForPlimo(rel.c_str())
               << "\n";
    }
  }
  fcStream << "  )\n";
}

// Module location ----------------------------------------------------------

void plDependsFortran::LocateModules()
{
  plDependsFortranInternals& in = *this->Internals;
  // The provided and required names of all objects are gathered before any matching, so the order
  // of the sources does not matter.
  for (auto const& entry : in.ObjectInfo) {
    in.ProvidedModules.insert(entry.second.Provides.begin(),
                              entry.second.Provides.end());
    for (std::string const& m : entry.second.Requires) {
      // An empty stamp means required but not located yet; ConsiderModule fills only such entries.
      in.ModuleStamps[m] = "";
    }
  }
  if (in.ModuleStamps.empty()) {
    return;
  }
  // The target's own modules are matched before those of linked targets. As the first match stays,
  // a local module wins over a linked one of the same name.
  this->MatchLocalModules();
  std::vector<std::string> infoFiles;
  if (const char* infoFilesValue = this->LocalGenerator->GetMakefile()
        ->GetDefinition("PLIMO_TARGET_LINKED_INFO_FILES")) {
    plSystemTools::ExpandListArgument(infoFilesValue, infoFiles);
  }
  for (std::string const& infoFile : infoFiles) {
    // The folder of the info file serves twice: fortran.internal is read from it, and the stamps
    // of the modules listed there are taken to lie in it.
    std::string dir = plsys::SystemTools::GetFilenamePath(infoFile);
    std::string fname = dir + "/fortran.internal";
    plsys::ifstream fin(fname.c_str());
    // A linked target whose file does not open is passed over without an error.
    if (fin) {
      this->MatchRemoteModules(fin, dir.c_str());
    }
  }
}

void plDependsFortran::MatchLocalModules()
{
  const char* stampDir = this->TargetDirectory.c_str();
  for (std::string const& m : this->Internals->ProvidedModules) {
    this->ConsiderModule(m.c_str(), stampDir);
  }
}

void plDependsFortran::MatchRemoteModules(std::istream& fin,
                                          const char* stampDir)
{
  std::string line;
  bool doing_provides = false;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    if (line.empty() || line[0] == '#' || line[0] == '\r') {
      continue;
    }
    // An indented line belongs to the section above it and counts only under "provides". Any other
    // unindented line ends that section, so further sections are skipped.
    if (line[0] == ' ') {
      if (doing_provides) {
        this->ConsiderModule(line.c_str() + 1, stampDir);
      }
    } else {
      doing_provides = line == "provides";
    }
  }
}

void plDependsFortran::ConsiderModule(const char* name, const char* stampDir)
{
  // Names that no object requires are ignored, and a stamp already set is kept. If m is offered
  // from /b/one and then from /b/two, its stamp stays /b/one/m.mod.stamp.
  auto required = this->Internals->ModuleStamps.find(name);
  if (required != this->Internals->ModuleStamps.end() &&
      required->second.empty()) {
    required->second = std::string(stampDir) + "/" + name + ".mod.stamp";
  }
}

// Output ---------------------------------------------------------------------

std::string plDependsFortran::MakeForm(std::string const& path, bool target)
{
  // The callers pass true for a name left of the colon and false for one on the right.
  return this->LocalGenerator->ConvertToRuleName(path, target);
}

std::string plDependsFortran::FileForm(std::string const& path)
{
  return this->LocalGenerator->ConvertToFileRuleName(path, false);
}

std::string plDependsFortran::ShellForm(std::string const& path)
{
  // Used for the paths in recipe lines, which the shell reads, while the two forms above go into
  // rule lines.
  return this->LocalGenerator->Convert(path.c_str(),
                                       plLocalGenerator::RootBinaryTop,
                                       plLocalGenerator::FormatShell);
}

bool plDependsFortran::WriteDependenciesReal(
  const char* obj, plDependsFortranSourceInfo const& info,
  std::string const& modDir, const char* stampDir, std::ostream& makeDepends,
  std::ostream& internalDepends)
{
  std::string const object = obj;
  std::string const target = this->MakeForm(object, true);
  ScannedList list;
  list.Dependees.insert(info.Source);
  list.Dependees.insert(info.Includes.begin(), info.Includes.end());
  list.Absent = info.Absent;
  list.Searched = info.Searched;
  this->WriteBlock(internalDepends, object, list);
  this->WriteRuleLine(object, list.Dependees, makeDepends);

  plDependsFortranInternals const& in = *this->Internals;
  std::string stampBase = std::string(stampDir) + "/";
  for (std::string const& m : info.Requires) {
    // An object that provides the module itself must not wait for it, or it would depend on its
    // own output.
    if (info.Provides.count(m)) {
      continue;
    }
    // For a module m of this target, made by b.o and used by a.o, the lines chain a.o.requires to
    // m.mod.proxy and, from the loop over Provides below, m.mod.proxy to b.o.provides. So b.o is
    // dealt with before a.o.
    if (in.ProvidedModules.count(m)) {
      makeDepends << this->MakeForm(object + ".requires", true) << ": "
                  << this->MakeForm(stampBase + m + ".mod.proxy", false)
                  << "\n";
    }
    // The lookup cannot miss, because LocateModules entered each required name, with an empty
    // stamp if no target provides it. Such a module is searched for along the include path, and if
    // it is not there either, no line is written for it.
    std::string const& stamp = in.ModuleStamps.find(m)->second;
    std::string module;
    if (!stamp.empty()) {
      makeDepends << target << ": " << this->MakeForm(stamp, false) << "\n";
    } else if (this->FindModule(m, module)) {
      makeDepends << target << ": " << this->FileForm(module) << "\n";
    }
  }
  for (std::string const& m : info.Provides) {
    makeDepends << this->MakeForm(stampBase + m + ".mod.proxy", true) << ": "
                << this->MakeForm(object + ".provides", false) << "\n";
  }
  if (info.Provides.empty()) {
    return true;
  }
  std::string const build = object + ".provides.build";
  makeDepends << this->MakeForm(build, true) << ":\n";
  const char* compilerId =
    this->LocalGenerator->GetMakefile()->GetDefinition(
      "PLIMO_Fortran_COMPILER_ID");
  // Each module gets a copy command of its own. The path is given without .mod, since CopyModule
  // tries both spellings and adds the extension itself.
  for (std::string const& m : info.Provides) {
    makeDepends << "\t$(PLIMO_COMMAND) -E plimo_copy_f90_mod "
                << this->ShellForm(modDir + "/" + m) << " "
                << this->ShellForm(stampBase + m + ".mod.stamp");
    if (compilerId && *compilerId) {
      makeDepends << " " << compilerId;
    }
    makeDepends << "\n";
  }
  // The touch comes last: make stops at a failing command, so the file is marked as built only
  // after all copies succeeded.
  makeDepends << "\t$(PLIMO_COMMAND) -E touch " << this->ShellForm(build)
              << "\n";
  // Without this line nothing written here would make the target's build run the copies.
  makeDepends << this->MakeForm(this->TargetDirectory + "/build", true)
              << ": " << this->MakeForm(build, false) << "\n";
  return true;
}

// File lookups ---------------------------------------------------------------

bool plDependsFortran::FindModule(std::string const& name,
                                  std::string& module)
{
  // The name is used as it stands for the lower-case file, so it is expected in lower case
  // already. The folder order counts before the spelling: M.mod in the first folder beats m.mod in
  // the second.
  std::string mod_upper = plsys::SystemTools::UpperCase(name) + ".mod";
  std::string mod_lower = name + ".mod";
  for (std::string const& dir : this->IncludePath) {
    for (std::string const& file : { mod_lower, mod_upper }) {
      std::string path = dir + "/" + file;
      if (plsys::SystemTools::FileExists(path.c_str(), true)) {
        module = this->FoundFileName(path);
        return true;
      }
    }
  }
  return false;
}

// Looks in dir, the folder given by the caller, and then along the include path; a full path is
// its only candidate. On failure fileName is left as it was.
bool plDependsFortran::FindIncludeFile(const char* dir,
                                       const char* includeName,
                                       std::string& fileName,
                                       std::set<std::string>* absent)
{
  std::vector<std::string> candidates;
  if (plsys::SystemTools::FileIsFullPath(includeName)) {
    candidates.push_back(includeName);
  } else {
    candidates.push_back(std::string(dir) + "/" + includeName);
    for (std::string const& inc : this->IncludePath) {
      candidates.push_back(inc + "/" + includeName);
    }
  }
  for (std::string const& path : candidates) {
    if (plsys::SystemTools::FileExists(path.c_str(), true)) {
      fileName = this->FoundFileName(path);
      return true;
    }
  }
  // Only a search that found nothing records its candidates, each as a full entry; a null absent
  // asks for no record.
  if (absent) {
    absent->insert(candidates.begin(), candidates.end());
  }
  return false;
}

bool plDependsFortran::FindAngleInclude(const char* includeName,
                                        std::string& fileName,
                                        plDependsFortranSourceInfo& info)
{
  if (plsys::SystemTools::FileIsFullPath(includeName)) {
    if (plsys::SystemTools::FileExists(includeName, true)) {
      fileName = this->FoundFileName(includeName);
      return true;
    }
    // A full path is not looked for in the include folders, so it is recorded as one absent file
    // and not as a searched name.
    info.Absent.insert(includeName);
    return false;
  }
  for (std::string const& inc : this->IncludePath) {
    std::string path = inc + "/" + includeName;
    if (plsys::SystemTools::FileExists(path.c_str(), true)) {
      fileName = this->FoundFileName(path);
      return true;
    }
  }
  // The bare name stands for all include folders: with 30 of them it is one entry in Searched, not
  // 30 in Absent. With no folders nothing was searched, so nothing is recorded.
  if (!this->IncludePath.empty()) {
    info.Searched.insert(includeName);
  }
  return false;
}

// Module copies --------------------------------------------------------------

bool plDependsFortran::CopyModule(std::vector<std::string> const& args)
{
  // The arguments must number at least four: the module path without extension, the stamp, and
  // optionally the compiler id, which is empty when not given.
  std::string const& mod = args[2];
  std::string const& stamp = args[3];
  std::string compilerId = args.size() > 4 ? args[4] : "";
  std::string mod_dir = plsys::SystemTools::GetFilenamePath(mod);
  // A module without a folder keeps an empty prefix; a bare slash would turn geom into /geom.mod,
  // at the root.
  std::string prefix = mod_dir.empty() ? "" : mod_dir + "/";
  std::string name = plsys::SystemTools::GetFilenameName(mod);
  std::string mod_upper = prefix + plsys::SystemTools::UpperCase(name) + ".mod";
  std::string mod_lower = prefix + plsys::SystemTools::LowerCase(name) + ".mod";
  std::string modFile;
  // When both spellings exist, the upper-case file is the one copied.
  if (plsys::SystemTools::FileExists(mod_upper.c_str(), true)) {
    modFile = mod_upper;
  } else if (plsys::SystemTools::FileExists(mod_lower.c_str(), true)) {
    modFile = mod_lower;
  } else {
    std::cerr << "Error copying Fortran module \"" << mod << "\".  Tried \""
              << mod_upper << "\" and \"" << mod_lower << "\".\n";
    return false;
  }
  // An unchanged module is not copied, so the stamp keeps its time and the objects that depend on
  // it are not rebuilt. That case also counts as success.
  if (ModulesDiffer(modFile.c_str(), stamp.c_str(), compilerId.c_str()) &&
      !plsys::SystemTools::CopyFileAlways(modFile.c_str(), stamp.c_str())) {
    std::cerr << "Error copying Fortran module from \"" << modFile
              << "\" to \"" << stamp << "\".\n";
    return false;
  }
  return true;
}

namespace {

// Leaves the stream just after the first run of the sequence; false when
// it has none.  After a mismatch, matching starts again at the next byte.
bool plDependsFortranStreamContainsSequence(plsys::ifstream& ifs,
                                            const char* seq, int len)
{
  for (;;) {
    int i = 0;
    for (; i < len; ++i) {
      char c;
      ifs.get(c);
      if (!ifs) {
        return false;
      }
      if (c != seq[i]) {
        break;
      }
    }
    if (i == len) {
      return true;
    }
  }
}

// Whether the rest of the two streams differ.
bool plDependsFortranStreamsDiffer(plsys::ifstream& ifs1, plsys::ifstream& ifs2)
{
  for (;;) {
    char ifs1_c;
    char ifs2_c;
    ifs1.get(ifs1_c);
    ifs2.get(ifs2_c);
    // Both streams ending at the same read means equal content. With "ab" against "abc" the third
    // read fails on one side only, which counts as a difference.
    if (!ifs1 && !ifs2) {
      return false;
    }
    if (!ifs1 || !ifs2 || ifs1_c != ifs2_c) {
      return true;
    }
  }
}

// gfortran writes its modules compressed, with no time in the header: the
// same interface gives the same bytes, and the data need hold no newline.
bool IsGzipFile(plsys::ifstream& ifs)
{
  char magic[2] = { 0, 0 };
  ifs.read(magic, 2);
  // The casts matter where char is signed: 0x8b would be read as a negative number and never
  // match.
  bool gzip = ifs.gcount() == 2 && static_cast<unsigned char>(magic[0]) ==
      0x1f && static_cast<unsigned char>(magic[1]) == 0x8b;
  // A file shorter than two bytes leaves the fail bit set, and seekg does nothing until it is
  // cleared. The rewind lets the caller read from the first byte again.
  ifs.clear();
  ifs.seekg(0);
  return gzip;
}

// Skips the compiler's header; false, after a message for the module,
// when a file lacks it.
bool SkipModuleHeader(plsys::ifstream& finModFile,
                      plsys::ifstream& finStampFile, const char* modFile,
                      const char* compilerId, const char* seq, int len)
{
  if (!plDependsFortranStreamContainsSequence(finModFile, seq, len)) {
    std::cerr << compilerId << " fortran module " << modFile
              << " has unexpected format." << std::endl;
    return false;
  }
  // A stamp without the header gives no message: the caller reports a difference, and the copy
  // then replaces the stamp.
  return plDependsFortranStreamContainsSequence(finStampFile, seq, len);
}

} // namespace

bool plDependsFortran::ModulesDiffer(const char* modFile,
                                     const char* stampFile,
                                     const char* compilerId)
{
  std::string id = compilerId;
  if (id == "SunPro") {
    return plsys::SystemTools::FilesDiffer(modFile, stampFile);
  }
  plsys::ifstream finModFile(modFile, std::ios::in | std::ios::binary);
  plsys::ifstream finStampFile(stampFile, std::ios::in | std::ios::binary);
  // A stamp that does not exist yet ends here, so the first build makes the copy.
  if (!finModFile || !finStampFile) {
    return true;
  }
  if (id == "GNU") {
    if (IsGzipFile(finModFile)) {
      return plsys::SystemTools::FilesDiffer(modFile, stampFile);
    }
    // Only what follows the first newline is compared, so "A 1\nxyz" and "A 2\nxyz" count as the
    // same module.
    if (!SkipModuleHeader(finModFile, finStampFile, modFile, compilerId,
                          "\n", 1)) {
      return true;
    }
  } else if (id == "Intel") {
    // The length is passed because the sequence contains a zero byte, at which strlen would stop
    // after one character.
    if (!SkipModuleHeader(finModFile, finStampFile, modFile, compilerId,
                          "\n\0", 2)) {
      return true;
    }
  }
  // For GNU and Intel both streams now stand just after the header; for any other id, or none,
  // they are still at the start and every byte counts.
  return plDependsFortranStreamsDiffer(finModFile, finStampFile);
}
