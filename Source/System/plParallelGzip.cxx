#include "System/plParallelGzip.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include <zlib.h>

#include <pthread.h>
#include <signal.h>

namespace {

// Large enough that hand-overs are few, small enough that the two threads
// overlap on a small archive too.
const std::size_t ChunkSize = 128 * 1024;
const std::size_t OutputStep = 64 * 1024;

} // namespace

struct plParallelGzip::Shared
{
  // Compresses Input onto the end of Output and empties Input; Last ends
  // the stream.
  void Compress();
  // Throws what the thread threw, once; the stream stays failed.
  void ThrowAgain();

  std::thread Worker;
  std::mutex Lock;
  std::condition_variable Changed;
  z_stream Stream;
  bool StreamReady = false;
  // The part handed over and what the thread made of the parts so far:
  // the thread's own while Busy, the caller's otherwise.
  std::vector<char> Input;
  std::string Output;
  bool Last = false;
  bool Failed = false;
  // What the thread threw, memory running out above all, for the caller
  // to throw again on its own thread.
  std::exception_ptr Thrown;
  // Set by the caller, cleared by the thread when the part is done.
  bool Busy = false;
  // Set by the caller when the thread is to end.
  bool Stop = false;
};

void plParallelGzip::Shared::Compress()
{
  if (this->Failed) {
    this->Input.clear();
    return;
  }
  this->Stream.next_in = reinterpret_cast<Bytef*>(this->Input.data());
  this->Stream.avail_in = static_cast<uInt>(this->Input.size());
  int flush = this->Last ? Z_FINISH : Z_NO_FLUSH;
  std::vector<char> buffer(OutputStep);
  for (;;) {
    this->Stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    this->Stream.avail_out = static_cast<uInt>(buffer.size());
    int rc = deflate(&this->Stream, flush);
    if (rc == Z_STREAM_ERROR) {
      this->Failed = true;
      break;
    }
    this->Output.append(buffer.data(), buffer.size() - this->Stream.avail_out);
    if (flush == Z_FINISH ? rc == Z_STREAM_END : this->Stream.avail_out != 0) {
      break;
    }
  }
  this->Input.clear();
}

void plParallelGzip::Shared::ThrowAgain()
{
  if (this->Thrown) {
    std::exception_ptr thrown = this->Thrown;
    this->Thrown = nullptr;
    std::rethrow_exception(thrown);
  }
}

plParallelGzip::plParallelGzip()
  : State(new Shared)
{
  z_stream& z = this->State->Stream;
  z.zalloc = Z_NULL;
  z.zfree = Z_NULL;
  z.opaque = Z_NULL;
  // Window bits above 15 ask for the gzip wrapper around the data.
  this->State->StreamReady =
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8,
                 Z_DEFAULT_STRATEGY) == Z_OK;
  this->State->Failed = !this->State->StreamReady;
  this->Filling.reserve(ChunkSize);
  // Signals stay with the program's own thread: the new one starts with
  // all of them blocked.
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    this->State->Worker = std::thread(&plParallelGzip::Run, this);
    this->Threaded = true;
  } catch (std::system_error const&) {
    // No thread to be had: the caller compresses.
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

plParallelGzip::~plParallelGzip()
{
  if (this->Threaded) {
    {
      std::lock_guard<std::mutex> lock(this->State->Lock);
      this->State->Stop = true;
    }
    this->State->Changed.notify_all();
    this->State->Worker.join();
  }
  if (this->State->StreamReady) {
    deflateEnd(&this->State->Stream);
  }
}

void plParallelGzip::Run()
{
  Shared& s = *this->State;
  std::unique_lock<std::mutex> lock(s.Lock);
  for (;;) {
    s.Changed.wait(lock, [&s] { return s.Busy || s.Stop; });
    if (!s.Busy) {
      return;
    }
    lock.unlock();
    try {
      s.Compress();
    } catch (...) {
      s.Thrown = std::current_exception();
      s.Failed = true;
    }
    lock.lock();
    s.Busy = false;
    s.Changed.notify_all();
  }
}

bool plParallelGzip::Write(const void* data, std::size_t n, std::string& out)
{
  const char* bytes = static_cast<const char*>(data);
  this->Filling.insert(this->Filling.end(), bytes, bytes + n);
  if (this->Filling.size() < ChunkSize) {
    return true;
  }
  return this->Hand(false, out);
}

bool plParallelGzip::Finish(std::string& out)
{
  if (!this->Hand(true, out)) {
    return false;
  }
  if (!this->Threaded) {
    return true;
  }
  Shared& s = *this->State;
  std::unique_lock<std::mutex> lock(s.Lock);
  s.Changed.wait(lock, [&s] { return !s.Busy; });
  s.ThrowAgain();
  out += s.Output;
  s.Output.clear();
  return !s.Failed;
}

bool plParallelGzip::Hand(bool last, std::string& out)
{
  Shared& s = *this->State;
  if (!this->Threaded) {
    s.Input.swap(this->Filling);
    s.Last = last;
    s.Compress();
    out += s.Output;
    s.Output.clear();
    return !s.Failed;
  }
  std::unique_lock<std::mutex> lock(s.Lock);
  s.Changed.wait(lock, [&s] { return !s.Busy; });
  s.ThrowAgain();
  out += s.Output;
  s.Output.clear();
  // The thread's emptied input becomes the next one to fill.
  s.Input.swap(this->Filling);
  s.Last = last;
  s.Busy = true;
  bool failed = s.Failed;
  lock.unlock();
  s.Changed.notify_all();
  return !failed;
}
