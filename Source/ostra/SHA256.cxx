/*
 * Computes digests by cutting the input into 64-byte blocks and mixing each into eight running
 * 32-bit words. Append gathers bytes in Block and hands every full one to Transform, which updates
 * State. FinalizeHex pads through Append too, so padding takes the same path as data, and it may
 * be called once per object. FileHex drives the whole sequence for one file.
 */
#include "SHA256.h"

#include "SystemTools.h"

#include <cstdio>
#include <cstring>

namespace {

const std::uint32_t kRound[64] = {
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1,
  0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3,
  0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
  0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
  0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
  0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
  0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
  0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
  0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
  0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
  0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2
};

// n must lie between 1 and 31: a shift by 32 would be undefined for a 32-bit value.
std::uint32_t Rotr(std::uint32_t x, unsigned n)
{
  return (x >> n) | (x << (32 - n));
}

} // namespace

namespace plsys {

SHA256::SHA256()
  : State{ 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 }
  , Length(0)
  , Block()
  , Pending(0)
{
}

void SHA256::Transform(const unsigned char block[64])
{
  std::uint32_t w[64];
  // Bytes are joined most significant first, whatever the host's byte order: 61 62 63 80 becomes
  // 0x61626380.
  for (int i = 0; i < 16; ++i) {
    w[i] = std::uint32_t(block[4 * i]) << 24 |
      std::uint32_t(block[4 * i + 1]) << 16 |
      std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
  }
  for (int i = 16; i < 64; ++i) {
    std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^
      (w[i - 15] >> 3);
    std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^
      (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t v[8];
  std::memcpy(v, this->State, sizeof(v));
  for (int i = 0; i < 64; ++i) {
    std::uint32_t s1 = Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25);
    std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
    std::uint32_t t1 = v[7] + s1 + ch + kRound[i] + w[i];
    std::uint32_t s0 = Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22);
    std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    // Moves v[0..6] up one place, with memmove because the ranges overlap. The old v[3] is then in
    // v[4] and takes t1, while v[0] is free to be overwritten.
    std::memmove(v + 1, v, 7 * sizeof(v[0]));
    v[4] += t1;
    v[0] = t1 + s0 + maj;
  }
  for (int i = 0; i < 8; ++i) {
    this->State[i] += v[i];
  }
}

// Pending is below 64 on entry and on return. With 60 bytes pending and 10 more given, 4 complete
// the block, Transform runs, and 6 stay pending.
void SHA256::Append(const unsigned char* data, std::size_t length)
{
  this->Length += length;
  while (length > 0) {
    std::size_t n = 64 - this->Pending;
    if (n > length) {
      n = length;
    }
    std::memcpy(this->Block + this->Pending, data, n);
    this->Pending += n;
    data += n;
    length -= n;
    if (this->Pending == 64) {
      this->Transform(this->Block);
      this->Pending = 0;
    }
  }
}

std::string SHA256::FinalizeHex()
{
  // Taken before the padding is appended, because Append adds to Length.
  std::uint64_t bits = this->Length * 8;
  unsigned char pad[72] = { 0x80 };
  // Fills up to byte 56 of a block, leaving 8 for the bit count. Pending 3 gives 53; Pending 60
  // gives 60 and spills into a second block. The largest case, Pending 56, needs 64 + 8 bytes, the
  // size of pad.
  std::size_t padLength =
    this->Pending < 56 ? 56 - this->Pending : 120 - this->Pending;
  for (int i = 0; i < 8; ++i) {
    pad[padLength + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  }
  this->Append(pad, padLength + 8);
  std::string hex;
  char digits[9];
  for (std::uint32_t word : this->State) {
    std::snprintf(digits, sizeof(digits), "%08x", word);
    hex += digits;
  }
  return hex;
}

bool SHA256::FileHex(const std::string& path, std::string& hex)
{
  std::FILE* in =
    SystemTools::OpenStreamForReading(path.c_str(), SystemTools::ReadAnyFile);
  if (!in) {
    return false;
  }
  SHA256 digest;
  unsigned char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), in)) > 0) {
    digest.Append(buffer, n);
  }
  // fread returns 0 both at the end and on an error, so the flag must be read before the stream is
  // closed. On failure hex keeps its old value.
  bool ok = !std::ferror(in);
  std::fclose(in);
  if (ok) {
    hex = digest.FinalizeHex();
  }
  return ok;
}

} // namespace plsys
