#ifndef plsys_MD5_h
#define plsys_MD5_h

// Incremental MD5 digests (RFC 1321) over an opaque handle.  Every function
// accepts a null handle and then does nothing.

struct plsysMD5_s;
typedef struct plsysMD5_s plsysMD5;

// A new digest state, to be initialised before use; null when out of memory.
plsysMD5* plsysMD5_New();

// Frees the state.
void plsysMD5_Delete(plsysMD5* md5);

// Starts a new digest.
void plsysMD5_Initialize(plsysMD5* md5);

// Adds length bytes; a negative length means data is a zero-terminated text.
void plsysMD5_Append(plsysMD5* md5, unsigned char const* data, int length);

// Pads the message and writes the 16-byte digest.
void plsysMD5_Finalize(plsysMD5* md5, unsigned char digest[16]);

// Writes the digest as 32 lower-case hexadecimal characters, unterminated.
void plsysMD5_FinalizeHex(plsysMD5* md5, char buffer[32]);

// Writes 32 lower-case hexadecimal characters, unterminated.
void plsysMD5_DigestToHex(unsigned char const digest[16], char buffer[32]);

#endif
