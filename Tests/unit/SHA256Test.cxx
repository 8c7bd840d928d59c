// SHA-256 digests against the published test vectors and sha256sum.
#include "ostra/SHA256.h"

#include "System/plSystemTools.h"
#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Appends the text in steps of piece bytes, the last one shorter if need be. piece must not be 0,
// or the loop would never advance. Empty text skips Append altogether and finalizes a fresh
// object.
std::string Digest(std::string const& text, std::size_t piece)
{
  plsys::SHA256 sha;
  for (std::size_t i = 0; i < text.size(); i += piece) {
    std::string part = text.substr(i, piece);
    sha.Append(reinterpret_cast<const unsigned char*>(part.data()),
               part.size());
  }
  return sha.FinalizeHex();
}

} // namespace

TEST(SHA256Test, PublishedVectors)
{
  const char* cases[][2] = {
    { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
    { "abc",
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
    { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
      "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
  };
  for (auto const& c : cases) {
    // The digest must not depend on how the input is split, whether below, at or above the 64-byte
    // block.
    for (std::size_t piece : { 1, 7, 64, 1000 }) {
      EXPECT_EQ(Digest(c[0], piece), c[1]) << c[0] << " in pieces of " << piece;
    }
  }
  EXPECT_EQ(Digest(std::string(1000000, 'a'), 4096),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(SHA256Test, FilesAgreeWithSha256sum)
{
  sttest::TempDir dir;
  std::string hex;
  EXPECT_FALSE(plsys::SHA256::FileHex(dir / "missing", hex));
  // Sizes sit around the padding limits: 55 bytes still fit one block with their padding, 56 need
  // a second.
  for (std::size_t size : { 0, 55, 56, 63, 64, 65, 8192, 8193, 100000 }) {
    std::string path = dir / "f";
    std::string content;
    for (std::size_t i = 0; i < size; ++i) {
      content += static_cast<char>(i * 7 + size);
    }
    sttest::WriteFile(path, content);
    ASSERT_TRUE(plsys::SHA256::FileHex(path, hex));
    std::string output;
    // Starts as a failure, so a run that never sets it is caught.
    int rc = 1;
    plSystemTools::RunSingleCommand({ "sha256sum", path }, &output, &rc,
                                    nullptr, false);
    ASSERT_EQ(rc, 0);
    // The digest is the first 64 characters; the file name follows it.
    EXPECT_EQ(hex, output.substr(0, 64)) << size << " bytes";
  }
}
