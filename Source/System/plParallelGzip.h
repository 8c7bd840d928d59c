#ifndef plParallelGzip_h
#define plParallelGzip_h

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Compresses a byte stream into the gzip format on a second thread while
// the caller produces the next part, as "tar | gzip" runs two processes.
// The caller writes what comes out; the thread only compresses.  Where no
// thread can be started, the caller's own thread compresses.  What the
// thread throws (memory running out) is thrown again on the caller's
// thread by the next Write or Finish that waits for it.
class plParallelGzip
{
public:
  plParallelGzip();
  // Ends the thread; an unfinished stream is dropped.
  ~plParallelGzip();
  plParallelGzip(plParallelGzip const&) = delete;
  plParallelGzip& operator=(plParallelGzip const&) = delete;

  // Takes the next n bytes and appends to out what has been compressed by
  // now.  False once compression has failed.
  bool Write(const void* data, std::size_t n, std::string& out);
  // Ends the stream, appending the rest of it to out; false when
  // compression failed.  Nothing may be written after.
  bool Finish(std::string& out);

private:
  struct Shared;

  // Hands the filled input to the thread, after appending to out what the
  // thread made of the part before.
  bool Hand(bool last, std::string& out);
  void Run();

  // The state both threads use, under its lock.
  std::unique_ptr<Shared> State;
  // What the caller has written since the last hand-over.
  std::vector<char> Filling;
  // False where no thread could be started.
  bool Threaded = false;
};

#endif
