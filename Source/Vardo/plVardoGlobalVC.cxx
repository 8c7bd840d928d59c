/*
 * Collects the revisions and local changes that a derived driver reports and writes them as XML
 * grouped by directory. WriteXMLUpdates runs the sequence: the two Load methods are the driver's
 * hooks for calling DoRevision and DoModification, which fill Dirs before the output begins.
 * Entries in Dirs hold plain pointers to PriorRevision and to elements of Revisions, so they are
 * valid only while this object lives. SetOldRevision has to run before the revisions are loaded,
 * because DoRevision compares against OldRevision.
 */
#include "Vardo/plVardoGlobalVC.h"

#include "System/plXMLSafe.h"
#include "Vardo/plVardo.h"

#include "ostra/SystemTools.h"

#include <ostream>

plVardoGlobalVC::plVardoGlobalVC(plVardo* vardo, std::ostream& log)
  : plVardoVC(vardo, log)
{
  this->PriorRevision = this->Unknown;
}

plVardoGlobalVC::~plVardoGlobalVC() = default;

void plVardoGlobalVC::SetOldRevision(std::string const& rev)
{
  this->OldRevision = rev;
  plVardoLog(this->Vardo, HANDLER_OUTPUT,
             "   Old revision of repository is: " << rev << "\n");
  // Only the identifier is known here; the other fields keep the values of Unknown until
  // DoRevision meets this revision and replaces the record.
  this->PriorRevision.Rev = rev;
}

void plVardoGlobalVC::SetNewRevision(std::string const& rev)
{
  this->NewRevision = rev;
  plVardoLog(this->Vardo, HANDLER_OUTPUT,
             "   New revision of repository is: " << rev << "\n");
}

const char* plVardoGlobalVC::LocalPath(std::string const& path)
{
  return path.c_str();
}

void plVardoGlobalVC::DoRevision(Revision const& revision,
                                 std::vector<Change> const& changes)
{
  if (revision.Rev == this->OldRevision) {
    // Assigning in place keeps the address, so files that already point here see the full record.
    // The changes of this revision are skipped, as the old work tree already had them.
    this->PriorRevision = revision;
    return;
  }
  plVardoLog(this->Vardo, HANDLER_OUTPUT, "." << std::flush);
  this->Revisions.push_back(revision);
  // Files must point to the stored copy, because the caller may reuse its own object for the next
  // revision.
  Revision const& rev = this->Revisions.back();
  this->Log << "Found revision " << rev.Rev << "\n"
            << "  author = " << rev.Author << "\n"
            << "  date = " << rev.Date << "\n";
  for (Change const& c : changes) {
    const char* local = this->LocalPath(c.Path);
    if (!local) {
      continue;
    }
    std::string dir = plsys::SystemTools::GetFilenamePath(local);
    std::string name = plsys::SystemTools::GetFilenameName(local);
    File& file = this->Dirs[dir][name];
    // This relies on revisions arriving oldest first. If r1 and then r2 touch a.c, r1 sets Prior
    // to PriorRevision and Current to r1; r2 then moves Prior to r1 and Current to r2.
    file.Prior = file.Current ? file.Current : &this->PriorRevision;
    file.Current = &rev;
    this->Log << "  " << c.Action << " " << local << " "
              << "\n";
  }
}

void plVardoGlobalVC::DoModification(PathStatus status,
                                     std::string const& path)
{
  std::string dir = plsys::SystemTools::GetFilenamePath(path);
  std::string name = plsys::SystemTools::GetFilenameName(path);
  File& file = this->Dirs[dir][name];
  file.Status = status;
  // A file touched by the update keeps its revisions and gains only the status, which is why the
  // revisions are loaded first. Any other file gets the old state as Prior and no Current.
  if (!file.Current && !file.Prior) {
    file.Prior = &this->PriorRevision;
  }
}

bool plVardoGlobalVC::WriteXMLUpdates(std::ostream& xml)
{
  plVardoLog(this->Vardo, HANDLER_OUTPUT,
             "   Gathering version information (one . per revision):\n"
             "    "
               << std::flush);
  this->LoadRevisions();
  plVardoLog(this->Vardo, HANDLER_OUTPUT, std::endl);
  this->LoadModifications();
  this->WriteXMLGlobal(xml);
  for (auto const& d : this->Dirs) {
    this->WriteXMLDirectory(xml, d.first, d.second);
  }
  return true;
}

void plVardoGlobalVC::WriteXMLGlobal(std::ostream& xml)
{
  if (!this->NewRevision.empty()) {
    xml << "\t<Revision>" << plXMLSafe(this->NewRevision)
        << "</Revision>\n";
  }
  if (!this->OldRevision.empty() && this->OldRevision != this->NewRevision) {
    xml << "\t<PriorRevision>" << plXMLSafe(this->OldRevision)
        << "</PriorRevision>\n";
  }
}

void plVardoGlobalVC::WriteXMLDirectory(std::ostream& xml,
                                        std::string const& path,
                                        Directory const& dir)
{
  // The top directory has an empty path: its file stays "a.c" rather than "/a.c", while "src"
  // gives "src/a.c".
  const char* slash = path.empty() ? "" : "/";
  xml << "\t<Directory>\n"
      << "\t\t<Name>" << plXMLSafe(path) << "</Name>\n";
  for (auto const& f : dir) {
    std::string full = path + slash + f.first;
    this->WriteXMLEntry(xml, path, f.first, full, f.second);
  }
  xml << "\t</Directory>\n";
}
