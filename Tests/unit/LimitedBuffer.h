#ifndef LimitedBuffer_h
#define LimitedBuffer_h

#include <cerrno>
#include <streambuf>
#include <string>

// Takes the bytes up to its limit; the write that would pass it fails as a
// full disk does.
class LimitedBuffer : public std::streambuf
{
public:
  explicit LimitedBuffer(size_t limit)
    : Limit(limit)
  {
  }
  std::string Data;

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override
  {
    if (this->Data.size() + static_cast<size_t>(n) > this->Limit) {
      errno = ENOSPC;
      return 0;
    }
    this->Data.append(s, static_cast<size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override
  {
    char ch = traits_type::to_char_type(c);
    return c == traits_type::eof() || this->xsputn(&ch, 1) == 1
      ? traits_type::not_eof(c)
      : traits_type::eof();
  }

private:
  size_t Limit;
};

#endif
