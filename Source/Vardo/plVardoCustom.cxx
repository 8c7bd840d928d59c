/*
 * Runs the custom configuration files of a directory in a makefile and then lets the testing
 * handlers take their settings from it. ReadCustomConfigurationFileTree chooses the files,
 * ReadCustomFile runs each one, and the handlers are called with the same makefile.
 * PopulateCustomVector and PopulateCustomInteger copy single definitions out of a makefile.
 */
#include "Vardo/plVardo.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardoGenericHandler.h"

#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

#include <cstdlib>

namespace {

// Runs one custom file with the error flags lowered around it; a flag that
// was up before is raised again.
void ReadCustomFile(plVardo* vardo, plMakefile* mf, const std::string& file)
{
  plVardoLog(vardo, DEBUG,
             "* Read custom Vardo configuration file: " << file
                                                        << std::endl);
  bool erroroc = plSystemTools::GetErrorFlag();
  // Without this reset, an error from earlier work would be reported as a problem of this file.
  plSystemTools::ResetErrorFlags();
  if (!mf->ReadListFile(nullptr, file.c_str()) ||
      plSystemTools::GetErrorFlag()) {
    plVardoLog(vardo, ERROR_MESSAGE,
               "Problem reading custom configuration: " << file
                                                        << std::endl);
  }
  if (erroroc) {
    plSystemTools::SetErrorFlag();
  }
}

} // namespace

// Returns 1 in every case, even when no file was found or one failed to read.
int plVardo::ReadCustomConfigurationFileTree(const char* dir, plMakefile* mf)
{
  bool found = false;
  plVardoLog(this, DEBUG,
             "* Read custom Vardo configuration directory: " << dir
                                                             << std::endl);
  std::string fname = std::string(dir) + "/VardoCustom.plimo";
  plVardoLog(this, DEBUG, "* Check for file: " << fname << std::endl);
  if (plsys::SystemTools::FileExists(fname.c_str())) {
    ReadCustomFile(this, mf, fname);
    found = true;
  }

  std::string rexpr = std::string(dir) + "/VardoCustom.vardo";
  plVardoLog(this, DEBUG, "* Check for file: " << rexpr << std::endl);
  // Considered only if VardoCustom.plimo is absent. The file must exist in dir itself before the
  // recursive search for that name starts.
  if (!found && plsys::SystemTools::FileExists(rexpr.c_str())) {
    plsys::Glob gl;
    gl.SetRecursive(true);
    gl.FindFiles(rexpr);
    for (const std::string& file : gl.GetFiles()) {
      ReadCustomFile(this, mf, file);
    }
    found = true;
  }

  if (found) {
    // The handlers come after the last file, so they see the definitions as all the files together
    // left them.
    for (auto& handler : this->TestingHandlers) {
      plVardoLog(this, DEBUG,
                 "* Read custom Vardo configuration vectors for handler: "
                   << handler.first << " (" << handler.second.get() << ")"
                   << std::endl);
      handler.second->PopulateCustomVectors(mf);
    }
  }
  return 1;
}

// Appends to vec and keeps what it already holds; a null name or an undefined one changes nothing.
void plVardo::PopulateCustomVector(plMakefile* mf, const char* def,
                                   std::vector<std::string>& vec)
{
  if (!def) {
    return;
  }
  const char* dval = mf->GetDefinition(def);
  if (!dval) {
    return;
  }
  plVardoLog(this, DEBUG, "PopulateCustomVector: " << def << std::endl);
  std::vector<std::string> slist;
  plSystemTools::ExpandListArgument(dval, slist);
  for (const std::string& item : slist) {
    plVardoLog(this, DEBUG, "  -- " << item << std::endl);
    vec.push_back(item);
  }
}

void plVardo::PopulateCustomInteger(plMakefile* mf, const char* def,
                                    int& val)
{
  if (!def) {
    return;
  }
  if (const char* dval = mf->GetDefinition(def)) {
    // An undefined name keeps the old val, but a defined text that does not start with a number
    // sets it to 0.
    val = atoi(dval);
  }
}
