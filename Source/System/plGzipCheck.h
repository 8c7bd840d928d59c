#ifndef plGzipCheck_h
#define plGzipCheck_h

#include <cstddef>
#include <memory>
#include <string>

struct z_stream_s;

// Checks a gzip stream as its bytes come, for readers that do not: each
// member must inflate whole and match its trailer, the CRC-32 and the
// length of its data.  Bytes that do not begin with the gzip magic are no
// gzip stream and pass unchecked; so do the bytes after a member that do
// not begin another one, which readers of the format ignore.
class plGzipCheck
{
public:
  plGzipCheck();
  ~plGzipCheck();
  plGzipCheck(plGzipCheck const&) = delete;
  plGzipCheck& operator=(plGzipCheck const&) = delete;

  // Takes the next n bytes; false once the stream is found damaged.
  bool Feed(const void* data, std::size_t n);
  // Ends the input; false when the stream is damaged or its last member
  // was cut short.
  bool Finish();
  // True once no further byte can change the verdict: the input is no
  // gzip stream, only ignored bytes follow, or it is damaged.
  bool Settled() const;
  // Why the stream is damaged; empty while it is not.
  std::string const& GetErrorText() const { return this->ErrorText; }

private:
  enum State
  {
    Start,    // before the first member's magic
    Member,   // inflating a member
    Between,  // after a member's trailer
    Ignored,  // no gzip stream, or bytes after the last member
    Damaged
  };

  // Feeds bytes that belong to a member; stops at the member's end and
  // returns how many were taken.
  std::size_t Inflate(const unsigned char* p, std::size_t n);
  // Decides, from the first bytes after a member or at the start, whether
  // a member begins; returns how many bytes it kept aside for that.
  std::size_t Look(const unsigned char* p, std::size_t n);
  std::string Fault(const char* zlibText) const;
  void Fail(std::string const& why);

  std::unique_ptr<z_stream_s> Stream;
  bool StreamReady = false;
  State Now = Start;
  // The first byte of a possible magic, when the input split it.
  int Held = -1;
  // The members begun so far, for the message.
  unsigned long Members = 0;
  std::string ErrorText;
};

#endif
