#ifndef plsys_SHA256_h
#define plsys_SHA256_h

#include <cstddef>
#include <cstdint>
#include <string>

namespace plsys {

// Incremental SHA-256 digests (FIPS 180-4).
class SHA256
{
public:
  SHA256();

  void Append(const unsigned char* data, std::size_t length);
  // The digest as 64 lower-case hexadecimal characters; the state is spent
  // afterwards.
  std::string FinalizeHex();

  // The digest of a file's contents; false when it cannot be read.
  static bool FileHex(const std::string& path, std::string& hex);

private:
  void Transform(const unsigned char block[64]);

  std::uint32_t State[8];
  std::uint64_t Length; // bytes appended so far
  unsigned char Block[64];
  std::size_t Pending; // bytes of Block in use
};

} // namespace plsys

#endif
