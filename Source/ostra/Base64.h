#ifndef plsys_Base64_h
#define plsys_Base64_h

// Base64 in the standard alphabet, with an optional end marker of four "="
// after data whose length is a multiple of three.  Buffers belong to the
// caller; nothing is zero-terminated.

extern "C" {

// Three, two or one source bytes into four characters ("=" padded).
void plsysBase64_Encode3(const unsigned char* src, unsigned char* dest);
void plsysBase64_Encode2(const unsigned char* src, unsigned char* dest);
void plsysBase64_Encode1(const unsigned char* src, unsigned char* dest);

// Returns the number of characters written: four per started group, and
// four more for the end marker when mark_end is set and length % 3 == 0.
// The output needs 4 * (length / 3 + 1) characters.
unsigned long plsysBase64_Encode(const unsigned char* input,
                                 unsigned long length, unsigned char* output,
                                 int mark_end);

// Bytes the group carries (1 to 3), or 0, writing nothing, for a character
// outside the alphabet.
int plsysBase64_Decode3(const unsigned char* src, unsigned char* dest);

// With max_input_length above 0, decodes that many characters (three bytes
// of room per group; a group the input does not hold whole is ignored);
// with 0, decodes until length bytes are written, never beyond.  Stops at
// a padded, invalid or end-marker group; returns the bytes decoded.
unsigned long plsysBase64_Decode(const unsigned char* input,
                                 unsigned long length, unsigned char* output,
                                 unsigned long max_input_length);
}

#endif
