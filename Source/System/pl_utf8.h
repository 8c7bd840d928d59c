#ifndef pl_utf8_h
#define pl_utf8_h

extern "C" {

// Decodes the UTF-8 sequence at first; end is one past the last byte that
// may be read, and first must lie before it.  Returns the position after
// the sequence and stores its value, or returns null (value untouched) for
// a byte that cannot lead, a missing or wrong continuation byte, or an
// over-long form.  Surrogates and values up to 0x7FFFFFFF are accepted.
const char* pl_utf8_decode_character(const char* first, const char* end,
                                     unsigned int* value);
}

// Walks the text [first, end): calls visit(first, next, value) for each
// UTF-8 sequence [first, next), and visit(first, nullptr, byte) for each
// byte at first that is not UTF-8, until visit answers false.
template <typename Visit>
void pl_utf8_walk(const char* first, const char* end, Visit const& visit)
{
  while (first != end) {
    unsigned int value = 0;
    const char* next = pl_utf8_decode_character(first, end, &value);
    if (!next) {
      value = static_cast<unsigned char>(*first);
    }
    if (!visit(first, next, value)) {
      return;
    }
    first = next ? next : first + 1;
  }
}

// True when [first, end) is UTF-8 as Unicode defines it: every sequence
// well formed, none a surrogate or above 0x10FFFF.
bool pl_utf8_is_valid(const char* first, const char* end);

#endif
