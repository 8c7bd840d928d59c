/*
 * Parses the arguments of vardo_sleep, waits through the script handler and then refreshes the
 * elapsed time the script can read.
 */
#include "Vardo/plVardoSleepCommand.h"

#include "Vardo/plVardoScriptHandler.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The leading decimal number; a negative one counts as 0.
uint32_t Seconds(const std::string& arg)
{
  // Text without a leading number gives 0, and "12abc" gives 12.
  long long value = atoll(arg.c_str());
  return value < 0 ? 0 : static_cast<uint32_t>(value);
}

} // namespace

void plVardoSleepCommand::Sleep(unsigned int seconds)
{
  plVardoScriptHandler::SleepInSeconds(seconds);
  this->ScriptHandler->UpdateElapsedTime();
}

bool plVardoSleepCommand::InitialPass(std::vector<std::string> const& args,
                                      plExecutionStatus&)
{
  if (args.size() == 1) {
    this->Sleep(Seconds(args[0]));
    return true;
  }
  if (args.size() == 3) {
    uint32_t time1 = Seconds(args[0]);
    uint32_t duration = Seconds(args[1]);
    uint32_t time2 = Seconds(args[2]);
    // Compared before subtracting, as the unsigned difference would wrap: 1000, 60 and 1030 sleep
    // 30 seconds, while 1000, 60 and 1100 return at once.
    if (time1 + duration > time2) {
      this->Sleep(time1 + duration - time2);
    }
    return true;
  }
  this->SetError("called with incorrect number of arguments");
  return false;
}
