/*
 * Prepares the driver for a dashboard from the arguments of vardo_start, with script variables
 * standing in for directories that were not given. InitialPass stores the absolute paths in the
 * driver's configuration, opens the start log, lets InitialCheckout create the source tree and
 * only then hands over to the driver. The APPEND choice stays in the command object, which is
 * itself passed to the driver.
 */
#include "Vardo/plVardoStartCommand.h"

#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "Vardo/plVardo.h"
#include "Vardo/plVardoVC.h"

#include "ostra/SystemTools.h"

const char* plVardoStartCommand::GetFullDocumentation()
{
  return "  vardo_start(Model [TRACK <track>] [APPEND] [source [binary]])\n"
         "Starts the testing for a given model. The command should be called "
         "after the binary directory is initialized. If the 'source' and "
         "'binary' directory are not specified, it reads the "
         "VARDO_SOURCE_DIRECTORY and VARDO_BINARY_DIRECTORY. If the track is "
         "specified, the submissions will go to the specified track. If "
         "APPEND is used, the existing TAG is used rather than creating a "
         "new one based on the current time stamp.";
}

plCommand* plVardoStartCommand::Clone()
{
  plVardoStartCommand* copy = this->CloneReferences(new plVardoStartCommand);
  // A new object starts with CreateNewTag true, so an APPEND seen by this one has to be copied
  // explicitly.
  copy->CreateNewTag = this->CreateNewTag;
  return copy;
}

bool plVardoStartCommand::InitialPass(std::vector<std::string> const& args,
                                      plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  const char* model = args[0].c_str();
  // Clears a track left by an earlier vardo_start, so that a call without TRACK has none.
  this->Driver->SetSpecificTrack(nullptr);
  // Index of the next unread argument. For (Nightly TRACK Big APPEND src bin) it goes from 1 to 3
  // to 4, leaving src at 4 and bin at 5. The keywords are recognised only in this order.
  size_t cnt = 1;
  if (cnt + 1 < args.size() && args[cnt] == "TRACK") {
    this->Driver->SetSpecificTrack(args[cnt + 1].c_str());
    cnt += 2;
  }
  if (cnt < args.size() && args[cnt] == "APPEND") {
    this->CreateNewTag = false;
    ++cnt;
  }
  const char* srcDir = cnt < args.size() ? args[cnt].c_str() : nullptr;
  const char* binDir = cnt + 1 < args.size() ? args[cnt + 1].c_str() : nullptr;
  // The two directories fall back separately: a single path is the source, and the binary
  // directory then comes from its variable.
  if (!srcDir) {
    srcDir = this->Makefile->GetDefinition("VARDO_SOURCE_DIRECTORY");
  }
  if (!binDir) {
    binDir = this->Makefile->GetDefinition("VARDO_BINARY_DIRECTORY");
  }
  if (!srcDir) {
    this->SetError("source directory not specified. Specify source directory "
                   "as an argument or set VARDO_SOURCE_DIRECTORY");
    return false;
  }
  if (!binDir) {
    this->SetError("binary directory not specified. Specify binary directory "
                   "as an argument or set VARDO_BINARY_DIRECTORY");
    return false;
  }

  plsys::SystemTools::AddKeepPath(srcDir);
  plsys::SystemTools::AddKeepPath(binDir);
  std::string source = plsys::SystemTools::CollapseFullPath(srcDir);
  std::string binary = plsys::SystemTools::CollapseFullPath(binDir);
  // The old configuration is dropped first, so both directories must be set after this call.
  this->Driver->EmptyVardoConfiguration();
  this->Driver->SetVardoConfiguration("SourceDirectory", source.c_str());
  this->Driver->SetVardoConfiguration("BuildDirectory", binary.c_str());

  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "Run dashboard with model "
               << model << std::endl
               << "   Source directory: " << srcDir << std::endl
               << "   Build directory: " << binDir << std::endl);
  if (const char* track = this->Driver->GetSpecificTrack()) {
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               "   Track: " << track << std::endl);
  }

  // Opened before the checkout because the checkout writes its log here; failing to open it ends
  // the command.
  plGeneratedFileStream log(
    (binary + "/Testing/Temporary/LastStart.log").c_str());
  if (!log) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot create log file: LastStart.log" << std::endl);
    return false;
  }
  if (!this->InitialCheckout(log, source)) {
    return false;
  }
  // Checked only after the checkout, which may be what creates the directory.
  if (!plsys::SystemTools::FileIsDirectory(source.c_str())) {
    this->SetError(("given source path\n  " + source +
                    "\nwhich is not an existing directory.  "
                    "Set VARDO_CHECKOUT_COMMAND to a command line to create "
                    "it.")
                     .c_str());
    return false;
  }

  // The same definition that RunCurrentScript sets before it runs a classic dashboard.
  this->Makefile->AddDefinition("VARDO_RUN_CURRENT_SCRIPT", "OFF");
  this->Driver->SetSuppressUpdatingVardoConfiguration(true);
  this->Driver->SetTestModel(plVardo::GetTestModelFromString(model));
  this->Driver->SetProduceXML(true);
  // Comes last, when the model and directories are set; through the command passed in, the driver
  // can ask ShouldCreateNewTag.
  return this->Driver->InitializeFromCommand(this);
}

bool plVardoStartCommand::InitialCheckout(std::ostream& log,
                                          const std::string& source)
{
  const char* command =
    this->Makefile->GetDefinition("VARDO_CHECKOUT_COMMAND");
  // VARDO_CVS_CHECKOUT, the variable of the classic dashboard, counts only when
  // VARDO_CHECKOUT_COMMAND is undefined.
  if (!command) {
    command = this->Makefile->GetDefinition("VARDO_CVS_CHECKOUT");
  }
  if (!command) {
    return true;
  }
  plVardoVC vc(this->Driver, log);
  vc.SetSourceDirectory(source);
  return vc.InitialCheckout(command);
}
