/*
 * Runs a byte stream through zlib to learn whether each gzip member in it is whole, and throws the
 * inflated bytes away. Feed hands its input to Look, which decides from two bytes whether a member
 * begins, or to Inflate, which consumes a member up to the end of its trailer; the state in Now
 * picks between them. Ignored and Damaged are final, so Feed drops whatever follows. Finish
 * belongs after the last Feed, since the end of the input is what shows a member cut short.
 */
#include "System/plGzipCheck.h"

#include <algorithm>

#include <zlib.h>

namespace {

// The gzip wrapper alone, with the largest window.
const int GzipWindowBits = 15 + 16;

} // namespace

plGzipCheck::plGzipCheck()
  : Stream(new z_stream_s())
{
}

plGzipCheck::~plGzipCheck()
{
  // inflateEnd may follow only a successful inflateInit2, which input without the magic does not
  // reach.
  if (this->StreamReady) {
    inflateEnd(this->Stream.get());
  }
}

bool plGzipCheck::Feed(const void* data, std::size_t n)
{
  const unsigned char* p = static_cast<const unsigned char*>(data);
  while (n > 0 && !this->Settled()) {
    std::size_t used = this->Now == Member ? this->Inflate(p, n)
                                           : this->Look(p, n);
    p += used;
    n -= used;
  }
  return this->Now != Damaged;
}

bool plGzipCheck::Finish()
{
  if (this->Now == Member) {
    this->Fail("member " + std::to_string(this->Members) +
               " ends before its trailer");
  }
  return this->Now != Damaged;
}

bool plGzipCheck::Settled() const
{
  return this->Now == Ignored || this->Now == Damaged;
}

std::size_t plGzipCheck::Look(const unsigned char* p, std::size_t n)
{
  // One byte cannot decide. With 1f and 8b in separate calls, the first call stores 0x1f in Held
  // and the second compares it as first, with p[0] as second.
  if (this->Held < 0 && n == 1) {
    this->Held = p[0];
    return 1;
  }
  int first = this->Held < 0 ? p[0] : this->Held;
  int second = this->Held < 0 ? p[1] : p[0];
  if (first != 0x1f || second != 0x8b) {
    this->Now = Ignored;
    return n;
  }
  z_stream_s* z = this->Stream.get();
  int r = this->StreamReady ? inflateReset(z)
                            : inflateInit2(z, GzipWindowBits);
  this->StreamReady = this->StreamReady || r == Z_OK;
  ++this->Members;
  if (r != Z_OK) {
    this->Fail("cannot inflate member " + std::to_string(this->Members));
    return n;
  }
  this->Now = Member;
  // The held byte has already left the caller's input, so zlib gets it ahead of p. Returning 0
  // afterwards makes Feed pass p on to Inflate.
  if (this->Held >= 0) {
    unsigned char held = static_cast<unsigned char>(this->Held);
    this->Held = -1;
    this->Inflate(&held, 1);
  }
  return 0;
}

std::size_t plGzipCheck::Inflate(const unsigned char* p, std::size_t n)
{
  // zlib counts its input in an unsigned int.
  n = std::min<std::size_t>(n, 1u << 30);
  z_stream_s* z = this->Stream.get();
  // Bytes are only read: zlib's interface names them without const.
  z->next_in = const_cast<unsigned char*>(p);
  z->avail_in = static_cast<uInt>(n);
  unsigned char out[16384];
  do {
    z->next_out = out;
    z->avail_out = sizeof(out);
    int r = inflate(z, Z_NO_FLUSH);
    // The bytes zlib did not take lie behind the trailer; Feed gives them to Look.
    if (r == Z_STREAM_END) {
      this->Now = Between;
      return n - z->avail_in;
    }
    if (r == Z_BUF_ERROR) {
      break;
    }
    if (r != Z_OK) {
      this->Fail(this->Fault(z->msg));
      return n;
    }
  } while (z->avail_in > 0 || z->avail_out == 0);
  return n;
}

void plGzipCheck::Fail(std::string const& why)
{
  this->ErrorText = why;
  this->Now = Damaged;
}

// zlib's word for a member's fault, said for people.
std::string plGzipCheck::Fault(const char* zlibText) const
{
  std::string member = std::to_string(this->Members);
  std::string text = zlibText ? zlibText : "inflate failed";
  if (text == "incorrect data check") {
    return "the CRC-32 in the trailer of member " + member +
      " does not match its data";
  }
  if (text == "incorrect length check") {
    return "the length in the trailer of member " + member +
      " does not match its data";
  }
  return "member " + member + " is damaged: " + text;
}
