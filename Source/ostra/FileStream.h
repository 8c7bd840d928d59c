#ifndef plsys_FileStream_h
#define plsys_FileStream_h

#include "SystemTools.h"

#include <ext/stdio_filebuf.h>
#include <istream>
#include <ostream>
#include <string>

namespace plsys {

// The descriptor for a file stream in mode, opened close-on-exec (for
// reading through SystemTools::OpenForReading with kinds); -1 with errno.
int OpenFileStreamDescriptor(const char* name, std::ios_base::openmode mode,
                             SystemTools::ReadableKinds kinds);
// Closes a descriptor no stream took, keeping errno.
void CloseFileStreamDescriptor(int fd);

// A file stream to use in place of std::ifstream, std::ofstream and
// std::fstream (the names below), with their constructors, open, is_open
// and close: no program this process starts inherits its file, and
// opening one to read never waits for the writer of a named pipe.  Always
// is added to every mode, Default is the mode when none is given.
template <class Base, std::ios_base::openmode Always,
          std::ios_base::openmode Default>
class FileStream : public Base
{
public:
  typedef std::ios_base::openmode Mode;

  FileStream()
    : Base(nullptr)
  {
    this->init(&this->Buffer);
  }
  explicit FileStream(const std::string& name, Mode mode = Default,
                      SystemTools::ReadableKinds kinds =
                        SystemTools::ReadAnyFile)
    : FileStream()
  {
    this->open(name, mode, kinds);
  }
  FileStream(FileStream const&) = delete;
  FileStream& operator=(FileStream const&) = delete;

  // As the standard streams: the state is cleared when the file opens,
  // failbit is set when it does not (errno says why) or one is open.
  void open(const std::string& name, Mode mode = Default,
            SystemTools::ReadableKinds kinds = SystemTools::ReadAnyFile)
  {
    int fd = this->Buffer.is_open()
      ? -1
      : OpenFileStreamDescriptor(name.c_str(), mode | Always, kinds);
    this->attach(fd, mode);
  }
  // The same for a file already open as fd, which the stream takes (and
  // closes when it cannot); a negative fd only sets failbit.
  void attach(int fd, Mode mode = Default)
  {
    if (fd >= 0 && this->Buffer.is_open()) {
      CloseFileStreamDescriptor(fd);
      fd = -1;
    }
    if (fd < 0) {
      this->setstate(std::ios_base::failbit);
      return;
    }
    this->Buffer = __gnu_cxx::stdio_filebuf<char>(fd, mode | Always);
    if (!this->Buffer.is_open()) {
      CloseFileStreamDescriptor(fd);
      this->setstate(std::ios_base::failbit);
      return;
    }
    this->clear();
    if ((mode & std::ios_base::ate) &&
        this->Buffer.pubseekoff(0, std::ios_base::end) ==
          std::streampos(-1)) {
      this->close();
      this->setstate(std::ios_base::failbit);
    }
  }
  bool is_open() const { return this->Buffer.is_open(); }
  // The open file's descriptor, -1 when none is open.
  int descriptor() { return this->Buffer.fd(); }
  // Sets failbit when nothing was open or the data could not be written.
  void close()
  {
    if (!this->Buffer.close()) {
      this->setstate(std::ios_base::failbit);
    }
  }

private:
  __gnu_cxx::stdio_filebuf<char> Buffer;
};

typedef FileStream<std::istream, std::ios_base::in, std::ios_base::in>
  ifstream;
typedef FileStream<std::ostream, std::ios_base::out, std::ios_base::out>
  ofstream;
typedef FileStream<std::iostream, static_cast<std::ios_base::openmode>(0),
                   std::ios_base::in | std::ios_base::out>
  fstream;

} // namespace plsys

#endif
