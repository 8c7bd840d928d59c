#include "Kesto/plKestoBackgroundRemoval.h"

#include "Kesto/plKestoLog.h"
#include "ostra/SystemTools.h"

#include <exception>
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
  bool OnThread = false;
  bool Removed = false;
  // What the thread threw, memory running out above all.
  std::exception_ptr Thrown;
};

plKestoBackgroundRemoval::plKestoBackgroundRemoval(
  plKestoLog* log, std::string const& directory)
  : Log(log)
  , Directory(directory)
{
}

plKestoBackgroundRemoval::~plKestoBackgroundRemoval()
{
  // Reached without Finish only while something else is thrown.
  try {
    this->Finish();
  } catch (...) {
  }
}

void plKestoBackgroundRemoval::Finish()
{
  // Every thread is joined before anything here may throw.
  std::vector<std::unique_ptr<Job>> jobs;
  jobs.swap(this->Jobs);
  for (std::unique_ptr<Job> const& job : jobs) {
    if (job->Worker.joinable()) {
      job->Worker.join();
    }
  }
  std::exception_ptr thrown;
  for (std::unique_ptr<Job> const& job : jobs) {
    if (job->Thrown) {
      thrown = thrown ? thrown : job->Thrown;
    }
    // A thread short of memory throws, or fails to list a directory: the
    // tree is tried again here, as a removal without a thread is.
    if (job->OnThread && !job->Removed) {
      job->Removed = plsys::SystemTools::RemoveADirectory(job->Moved.c_str());
    }
    if (!job->Removed) {
      plKesto_Log(this->Log, plKestoLog::MSG_WARNING,
                  "Cannot remove the scratch tree " << job->Tree);
    }
  }
  if (thrown) {
    std::rethrow_exception(thrown);
  }
}

void plKestoBackgroundRemoval::Remove(std::string const& tree,
                                      std::string const& out)
{
  // Listed before its thread starts: no thread is left unjoined when
  // memory runs out on the way.
  this->Jobs.push_back(std::unique_ptr<Job>(new Job));
  Job* job = this->Jobs.back().get();
  job->Tree = tree;
  job->Moved = tree;
  // Moved under a new name, never over anything that stands there.
  std::string moved;
  if (!this->Directory.empty() &&
      !plsys::SystemTools::LiesInside(this->Directory, out,
                                      plsys::SystemTools::Physical) &&
      plsys::SystemTools::RenameToTemporaryName(
        tree, this->Directory + "/.removed", moved)) {
    job->Moved = moved;
    this->Start(*job);
  }
  if (!job->Worker.joinable()) {
    job->Removed = plsys::SystemTools::RemoveADirectory(job->Moved.c_str());
  }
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
      try {
        job.Removed =
          plsys::SystemTools::RemoveADirectory(job.Moved.c_str());
      } catch (...) {
        job.Thrown = std::current_exception();
      }
    });
    job.OnThread = true;
  } catch (std::system_error const&) {
    // No thread to be had: the caller removes the tree.
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}
