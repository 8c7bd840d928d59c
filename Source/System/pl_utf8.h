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

#endif
