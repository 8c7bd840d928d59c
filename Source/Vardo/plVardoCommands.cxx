#include "Vardo/plVardo.h"

#include "System/plSystemTools.h"
#include "System/plVersion.h"
#include "Vardo/plVardoScriptHandler.h"

#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstring>
#include <ostream>

#include <curl/curl.h>

namespace {

const int TickLength = 1024;
const int TicksPerLine = 50;

std::vector<const char*> ArgumentVector(
  const std::vector<plsys::String>& args)
{
  std::vector<const char*> argv;
  for (const plsys::String& a : args) {
    argv.push_back(a.c_str());
  }
  argv.push_back(nullptr);
  return argv;
}

std::string TimeText(double seconds)
{
  std::ostringstream os;
  os << seconds;
  return os.str();
}

} // namespace

bool plVardo::RunCommand(const char* command, std::string* stdOut,
                         std::string* stdErr, int* retVal, const char* dir,
                         double timeout)
{
  std::vector<plsys::String> args = plSystemTools::ParseArguments(command);
  if (args.empty()) {
    return false;
  }
  std::vector<const char*> argv = ArgumentVector(args);
  stdOut->clear();
  stdErr->clear();

  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, argv.data());
  plsysProcess_SetWorkingDirectory(cp, dir);
  plsysProcess_SetTimeout(cp, timeout);
  plsysProcess_Execute(cp);

  std::vector<char> tempOutput;
  std::vector<char> tempError;
  char* data;
  int length;
  int res;
  while ((res = plsysProcess_WaitForData(cp, &data, &length, nullptr))) {
    std::vector<char>& buf =
      res == plsysProcess_Pipe_STDOUT ? tempOutput : tempError;
    buf.insert(buf.end(), data, data + length);
    if (this->ExtraVerbose) {
      plSystemTools::Stdout(data, length);
    }
  }
  plsysProcess_WaitForExit(cp, nullptr);
  stdOut->append(tempOutput.begin(), tempOutput.end());
  stdErr->append(tempError.begin(), tempError.end());

  bool result = true;
  switch (plsysProcess_GetState(cp)) {
    case plsysProcess_State_Exited:
      if (retVal) {
        *retVal = plsysProcess_GetExitValue(cp);
      } else if (plsysProcess_GetExitValue(cp) != 0) {
        result = false;
      }
      break;
    case plsysProcess_State_Exception: {
      const char* exception_str = plsysProcess_GetExceptionString(cp);
      plVardoLog(this, ERROR_MESSAGE, exception_str << std::endl);
      stdErr->append(exception_str);
      result = false;
      break;
    }
    case plsysProcess_State_Error: {
      const char* error_str = plsysProcess_GetErrorString(cp);
      plVardoLog(this, ERROR_MESSAGE, error_str << std::endl);
      stdErr->append(error_str);
      result = false;
      break;
    }
    case plsysProcess_State_Expired: {
      const char* error_str = "Process terminated due to timeout\n";
      plVardoLog(this, ERROR_MESSAGE, error_str << std::endl);
      stdErr->append(error_str);
      result = false;
      break;
    }
    default:
      break;
  }
  plsysProcess_Delete(cp);
  return result;
}

int plVardo::RunMakeCommand(const char* command, std::string* output,
                            int* retVal, const char* dir, int timeout,
                            std::ostream& ofs)
{
  std::vector<plsys::String> args = plSystemTools::ParseArguments(command);
  if (args.empty()) {
    return 0;
  }
  std::vector<const char*> argv = ArgumentVector(args);
  if (output) {
    output->clear();
  }
  std::ostringstream words;
  for (const plsys::String& a : args) {
    words << " \"" << a << "\"";
  }
  plVardoLog(this, HANDLER_VERBOSE_OUTPUT,
             "Run command:" << words.str() << std::endl);

  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, argv.data());
  plsysProcess_SetWorkingDirectory(cp, dir);
  plsysProcess_SetTimeout(cp, timeout);
  plsysProcess_Execute(cp);

  plVardoLog(this, HANDLER_OUTPUT,
             "   Each . represents " << TickLength << " bytes of output"
                                     << std::endl
                                     << "    " << std::flush);
  size_t tick = 0;
  char* data;
  int length;
  while (plsysProcess_WaitForData(cp, &data, &length, nullptr)) {
    std::string chunk(data, static_cast<size_t>(length));
    if (output) {
      for (char& c : chunk) {
        if (c == '\0') {
          c = '\n';
        }
      }
      output->append(chunk);
      while (output->size() > tick * TickLength) {
        ++tick;
        plVardoLog(this, HANDLER_OUTPUT, "." << std::flush);
        if (tick % TicksPerLine == 0) {
          plVardoLog(this, HANDLER_OUTPUT,
                     "  Size: " << int((output->size() / 1024.0) + 1) << "K"
                                << std::endl
                                << "    " << std::flush);
        }
      }
    }
    plVardoLog(this, HANDLER_VERBOSE_OUTPUT, chunk);
    if (ofs) {
      ofs.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      ofs.flush();
    }
  }
  plVardoLog(this, OUTPUT,
             " Size of output: "
               << int((output ? output->size() : 0) / 1024.0) << "K"
               << std::endl);

  plsysProcess_WaitForExit(cp, nullptr);
  int result = plsysProcess_GetState(cp);
  if (result == plsysProcess_State_Exited) {
    *retVal = plsysProcess_GetExitValue(cp);
    plVardoLog(this, HANDLER_VERBOSE_OUTPUT,
               "Command exited with the value: " << *retVal << std::endl);
  } else if (result == plsysProcess_State_Exception) {
    *retVal = plsysProcess_GetExitException(cp);
    plVardoLog(this, WARNING,
               "There was an exception: " << *retVal << std::endl);
  } else if (result == plsysProcess_State_Expired) {
    plVardoLog(this, WARNING, "There was a timeout" << std::endl);
  } else if (result == plsysProcess_State_Error) {
    const char* error = plsysProcess_GetErrorString(cp);
    if (output) {
      *output += "\n*** ERROR executing: ";
      *output += error;
      *output += "\n***The build process failed.";
    }
    plVardoLog(this, ERROR_MESSAGE,
               "There was an error: " << error << std::endl);
  }
  plsysProcess_Delete(cp);
  return result;
}

double plVardo::ComputeTestTimeout(double testTimeOut)
{
  double timeout = this->GetRemainingTimeAllowed() - 120;
  if (this->TimeOut > 0 && this->TimeOut < timeout) {
    timeout = this->TimeOut;
  }
  if (testTimeOut > 0 && testTimeOut < this->GetRemainingTimeAllowed()) {
    timeout = testTimeOut;
  }
  return timeout <= 0 ? 1 : timeout;
}

int plVardo::RunTest(std::vector<const char*> argv, std::string* output,
                     int* retVal, std::ostream* log, double testTimeOut,
                     std::vector<std::string>* environment)
{
  double timeout = this->ComputeTestTimeout(testTimeOut);
  plVardoLog(this, HANDLER_VERBOSE_OUTPUT,
             "Test timeout computed to be: " << timeout << "\n");
  if (!argv.empty() && argv[0] &&
      plsys::SystemTools::SameFile(argv[0], this->VardoSelf.c_str()) &&
      !this->ForceNewVardoProcess) {
    this->RunNestedTest(argv, output, retVal, log, timeout, environment);
    return plsysProcess_State_Exited;
  }
  return this->RunChildTest(argv, output, retVal, log, timeout, environment);
}

void plVardo::RunNestedTest(std::vector<const char*> const& argv,
                            std::string* output, int* retVal,
                            std::ostream* log, double timeout,
                            std::vector<std::string>* environment)
{
  std::string localOutput;
  if (!output) {
    output = &localOutput;
  }
  plVardo inst;
  inst.ConfigType = this->ConfigType;
  // Both streams of the nested driver go into one text.
  std::ostringstream oss;
  inst.SetStreams(&oss, &oss);

  std::vector<std::string> args;
  for (const char* arg : argv) {
    if (!arg) {
      continue;
    }
    if (strcmp(arg, "--build-generator") == 0) {
      args.push_back("--test-timeout");
      args.push_back(TimeText(timeout));
    }
    args.push_back(arg);
  }
  if (log) {
    *log << "* Run internal Vardo" << std::endl;
  }
  std::string oldpath = plsys::SystemTools::GetCurrentWorkingDirectory();
  bool modifyEnv = environment && !environment->empty();
  std::vector<std::string> origEnv;
  if (modifyEnv) {
    origEnv = plSystemTools::AppendEnv(environment);
  }
  *retVal = inst.Run(args, output);
  *output += oss.str();
  if (log) {
    *log << *output;
  }
  plsys::SystemTools::ChangeDirectory(oldpath.c_str());
  plVardoLog(this, HANDLER_VERBOSE_OUTPUT,
             "Internal plVardo object used to run test." << std::endl
                                                         << *output
                                                         << std::endl);
  if (modifyEnv) {
    plSystemTools::RestoreEnv(origEnv);
  }
}

int plVardo::RunChildTest(std::vector<const char*> const& argv,
                          std::string* output, int* retVal,
                          std::ostream* log, double timeout,
                          std::vector<std::string>* environment)
{
  if (output) {
    output->clear();
  }
  bool modifyEnv = environment && !environment->empty();
  std::vector<std::string> origEnv;
  if (modifyEnv) {
    origEnv = plSystemTools::AppendEnv(environment);
  }
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, argv.data());
  plVardoLog(this, DEBUG, "Command is: " << argv[0] << std::endl);
  plsysProcess_SetTimeout(cp, timeout);
  plsysProcess_Execute(cp);

  std::vector<char> tempOutput;
  char* data;
  int length;
  while (plsysProcess_WaitForData(cp, &data, &length, nullptr)) {
    if (output) {
      tempOutput.insert(tempOutput.end(), data, data + length);
    }
    plVardoLog(this, HANDLER_VERBOSE_OUTPUT,
               std::string(data, static_cast<size_t>(length)));
    if (log) {
      log->write(data, length);
    }
  }
  plsysProcess_WaitForExit(cp, nullptr);
  if (output && !tempOutput.empty()) {
    output->append(tempOutput.begin(), tempOutput.end());
  }
  plVardoLog(this, HANDLER_VERBOSE_OUTPUT,
             "-- Process completed" << std::endl);

  int result = plsysProcess_GetState(cp);
  std::string outerr;
  if (result == plsysProcess_State_Exited) {
    *retVal = plsysProcess_GetExitValue(cp);
    if (*retVal != 0 && this->OutputTestOutputOnTestFailure) {
      this->OutputTestErrors(tempOutput);
    }
  } else if (result == plsysProcess_State_Exception) {
    if (this->OutputTestOutputOnTestFailure) {
      this->OutputTestErrors(tempOutput);
    }
    *retVal = plsysProcess_GetExitException(cp);
    outerr = "\n*** Exception executing: ";
    outerr += plsysProcess_GetExceptionString(cp);
  } else if (result == plsysProcess_State_Error) {
    outerr = "\n*** ERROR executing: ";
    outerr += plsysProcess_GetErrorString(cp);
  }
  if (!outerr.empty()) {
    if (output) {
      *output += outerr;
    }
    plVardoLog(this, HANDLER_VERBOSE_OUTPUT, outerr << std::endl);
  }
  plsysProcess_Delete(cp);
  if (modifyEnv) {
    plSystemTools::RestoreEnv(origEnv);
  }
  return result;
}

void plVardo::OutputTestErrors(std::vector<char> const& process_output)
{
  std::string test_outputs("\n*** Test Failed:\n");
  test_outputs.append(process_output.begin(), process_output.end());
  plVardoLog(this, HANDLER_OUTPUT, test_outputs << std::endl << std::flush);
}

double plVardo::GetRemainingTimeAllowed()
{
  plVardoGenericHandler* h = this->GetHandler("script");
  if (!h) {
    return 1e7;
  }
  return static_cast<plVardoScriptHandler*>(h)->GetRemainingTimeAllowed();
}

void plVardo::BlockTestErrorDiagnostics()
{
  plsys::SystemTools::PutEnv("TOLVA_TEST_FROM_TOLVA=1");
  std::string dashboard =
    "DASHBOARD_TEST_FROM_VARDO=" + plVersion::GetPlimoVersion();
  plsys::SystemTools::PutEnv(dashboard.c_str());
}

time_t plVardo::ParseStopTime(const std::string& time_str,
                              time_t current_time)
{
  struct tm gm = *gmtime(&current_time);
  int gm_hour = gm.tm_hour;
  time_t gm_time = mktime(&gm);
  struct tm local = *localtime(&current_time);
  int local_hour = local.tm_hour;

  int tzone_offset = local_hour - gm_hour;
  if (gm_time > current_time && gm_hour < local_hour) {
    tzone_offset -= 24;
  } else if (gm_time < current_time && gm_hour > local_hour) {
    tzone_offset += 24;
  }
  tzone_offset *= 100;
  char buf[1024];
  snprintf(buf, sizeof(buf), "%d%02d%02d %s %+05i", local.tm_year + 1900,
           local.tm_mon + 1, local.tm_mday, time_str.c_str(), tzone_offset);
  return curl_getdate(buf, &current_time);
}

bool plVardo::SetStopTime(std::string time_str)
{
  time_t current_time = this->Now();
  time_t stop_time = ParseStopTime(time_str, current_time);
  if (stop_time == -1) {
    plVardoLog(this, ERROR_MESSAGE,
               "Cannot parse stop time: " << time_str << std::endl);
    return false;
  }
  this->StopTime = time_str;
  if (stop_time < current_time) {
    this->NextDayStopTime = true;
  }
  return true;
}
