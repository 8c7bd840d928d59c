#include "System/plArchiveFile.h"

#include "System/plArchiveWrite.h"

#include "ostra/SystemTools.h"

#include <cerrno>
#include <cstring>
#include <streambuf>
#include <vector>

#include <unistd.h>

// A buffer on the temporary file's descriptor.  After the first failed
// write it takes nothing more, and keeps that write's reason.
class plArchiveFile::Buffer : public std::streambuf
{
public:
  explicit Buffer(int descriptor)
    : Descriptor(descriptor)
    , Space(BufferSize)
  {
    this->setp(this->Space.data(), this->Space.data() + this->Space.size());
  }
  ~Buffer() override { this->Close(); }
  Buffer(Buffer const&) = delete;
  Buffer& operator=(Buffer const&) = delete;

  // Writes what is buffered and closes the descriptor; false when that or
  // an earlier write failed.
  bool Close()
  {
    if (this->Descriptor < 0) {
      return this->Reason == 0;
    }
    this->Flush();
    if (close(this->Descriptor) != 0 && this->Reason == 0) {
      this->Reason = errno;
    }
    this->Descriptor = -1;
    return this->Reason == 0;
  }

  // The system's reason of the first failure; 0 while all is well.
  int Reason = 0;

  // -1 once closed.
  int GetDescriptor() const { return this->Descriptor; }

protected:
  int_type overflow(int_type c) override
  {
    if (!this->Flush()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *this->pptr() = traits_type::to_char_type(c);
      this->pbump(1);
    }
    return traits_type::not_eof(c);
  }

  // Large blocks, as the archive writer gives, go past the buffer.
  std::streamsize xsputn(const char* s, std::streamsize n) override
  {
    size_t size = static_cast<size_t>(n);
    if (size <= static_cast<size_t>(this->epptr() - this->pptr())) {
      std::memcpy(this->pptr(), s, size);
      this->pbump(static_cast<int>(n));
      return n;
    }
    if (!this->Flush() || !this->WriteAll(s, size)) {
      return 0;
    }
    return n;
  }

  int sync() override { return this->Flush() ? 0 : -1; }

private:
  static const size_t BufferSize = 65536;

  bool Flush()
  {
    size_t n = static_cast<size_t>(this->pptr() - this->pbase());
    this->setp(this->Space.data(), this->Space.data() + this->Space.size());
    return this->WriteAll(this->Space.data(), n);
  }

  bool WriteAll(const char* p, size_t n)
  {
    while (n > 0 && this->Reason == 0) {
      ssize_t done = write(this->Descriptor, p, n);
      if (done < 0 && errno == EINTR) {
        continue;
      }
      if (done <= 0) {
        this->Reason = done < 0 ? errno : EIO;
        break;
      }
      p += done;
      n -= static_cast<size_t>(done);
    }
    return this->Reason == 0;
  }

  int Descriptor;
  std::vector<char> Space;
};

plArchiveFile::plArchiveFile(std::string const& name)
  : Name(name)
  , Stream(nullptr)
{
  int fd =
    plsys::SystemTools::CreateTemporaryFile(name, 0666, this->Temporary);
  if (fd < 0) {
    this->ErrorText = "Cannot open output file \"" + this->Name +
      "\": " + plsys::SystemTools::GetLastSystemError();
    this->Stream.setstate(std::ios::badbit);
    this->Done = true;
    return;
  }
  this->File.reset(new Buffer(fd));
  this->Stream.rdbuf(this->File.get());
}

plArchiveFile::~plArchiveFile()
{
  if (!this->Done) {
    this->File->Close();
    plsys::SystemTools::DiscardTemporaryFile(this->Temporary);
  }
}

std::string plArchiveFile::FileError(int reason) const
{
  std::string text = "Cannot write output file \"" + this->Name + "\"";
  if (reason != 0) {
    text += ": ";
    text += std::strerror(reason);
  }
  return text;
}

bool plArchiveFile::Commit(plArchiveWrite& archive)
{
  if (this->Done) {
    return false;
  }
  // Memory running out in the close leaves the temporary file to the
  // destructor.
  bool closed = archive.Close();
  this->Done = true;
  bool flushed = static_cast<bool>(this->Stream.flush());
  // The file written anew keeps the mode of the one it replaces.
  bool kept = plsys::SystemTools::TakePermissions(this->File->GetDescriptor(),
                                                  this->Name);
  int modeReason = errno;
  bool written = this->File->Close() && flushed;
  bool whole = closed && written;
  if (whole && !kept) {
    errno = modeReason;
  }
  if (!plsys::SystemTools::CommitTemporaryFile(this->Temporary, this->Name,
                                               whole && kept)) {
    // A stream whose buffer was replaced keeps no reason of its own.
    this->ErrorText = this->File->Reason != 0 || closed
      ? this->FileError(whole ? errno : this->File->Reason)
      : archive.GetErrorText();
    return false;
  }
  return true;
}
