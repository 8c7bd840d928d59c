#include "Kesto/plKestoBackgroundRemoval.h"

#include "Kesto/plKestoLog.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <system_error>
#include <thread>

#include <pthread.h>
#include <signal.h>

struct plKestoBackgroundRemoval::Job
{
  // The tree as given, for the warning, and where it was moved.
  std::string Tree;
  std::string Moved;
  std::thread Worker;
  bool Removed = false;
};

plKestoBackgroundRemoval::plKestoBackgroundRemoval(
  plKestoLog* log, std::string const& directory)
  : Log(log)
  , Directory(directory)
{
}

plKestoBackgroundRemoval::~plKestoBackgroundRemoval()
{
  for (std::unique_ptr<Job> const& job : this->Jobs) {
    if (job->Worker.joinable()) {
      job->Worker.join();
    }
    if (!job->Removed) {
      plKesto_Log(this->Log, plKestoLog::MSG_WARNING,
                  "Cannot remove the scratch tree " << job->Tree);
    }
  }
}

void plKestoBackgroundRemoval::Remove(std::string const& tree,
                                      std::string const& out)
{
  std::unique_ptr<Job> job(new Job);
  job->Tree = tree;
  job->Moved = tree;
  std::string moved =
    plsys::SystemTools::UniqueTemporaryName(this->Directory + "/.removed");
  if (!this->Directory.empty() &&
      !plsys::SystemTools::LiesInside(this->Directory, out,
                                      plsys::SystemTools::Physical) &&
      plSystemTools::RenameFile(tree.c_str(), moved.c_str())) {
    job->Moved = moved;
    this->Start(*job);
  }
  if (!job->Worker.joinable()) {
    job->Removed = plsys::SystemTools::RemoveADirectory(job->Moved.c_str());
  }
  this->Jobs.push_back(std::move(job));
}

void plKestoBackgroundRemoval::Start(Job& job)
{
  // Signals stay with the program's own thread: the new one starts with
  // all of them blocked.
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    job.Worker = std::thread([&job] {
      job.Removed = plsys::SystemTools::RemoveADirectory(job.Moved.c_str());
    });
  } catch (std::system_error const&) {
    // No thread to be had: the caller removes the tree.
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}
