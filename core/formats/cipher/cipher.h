// SPDX-License-Identifier: MIT
#pragma once
// The text cipher of the content pack sources, compatible with the platform's
// TripleDESCryptoServiceProvider: two-key TripleDES (a 24-byte key gives three-key), CBC,
// PKCS7 padding, the key either the UTF-8 bytes of a key string or their MD5 digest, the
// ciphertext carried as Base64.
//
// Every call draws a fresh random IV that is neither stored nor sent, so a reader never knows
// the writer's IV: the first 8 deciphered bytes are garbage and everything after them is exact.
// Pack sources live with that by putting a lead-in of 8 to 19 characters in front of the
// document (see DecryptPackSource).
//
// The cipher is what the stored sources were made with; it hides content, it does not protect
// it (no integrity check, and the key ships with the game). The key is always the caller's:
// the game reads it from its settings.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/format_error.h"

namespace vornix::cipher {

// Bad Base64, bad padding, a wrong block length, an unusable key, no document in a source.
class CipherError : public formats::FormatError {
 public:
  using FormatError::FormatError;
};

// ---- The platform's Tools.Encrypt / Tools.Decrypt ------------------------------------------

// Plaintext = the UTF-8 bytes of toEncrypt. With toBase64 the result is the Base64 text of the
// ciphertext; otherwise the ciphertext bytes read as UTF-8 (lossy: that form cannot be
// deciphered again, and is kept only because the platform offers it).
std::string Encrypt(std::string_view toEncrypt, std::string_view key, bool useHashing, bool toBase64);
// Input = the Base64 decoding of fromDecrypt with isBase64, otherwise its UTF-8 bytes. The
// plaintext is returned as the platform decodes UTF-8: each invalid sequence becomes U+FFFD.
// Throws CipherError.
std::string Decrypt(std::string_view fromDecrypt, std::string_view key, bool useHashing, bool isBase64);

// ---- Pack sources ----------------------------------------------------------------------------

// The XML document inside an enciphered pack source (the platform's SaveLoad.Decrypt, key
// without hashing, Base64): the deciphered text from its first "<" on. The "<" is looked for
// from the ninth deciphered byte on, since the first block is garbage and may hold one, and it
// must fall within the first 20 characters. Both forms of source read: a lead-in of 8 to 19
// ASCII characters before the document, or the writer's IV placed in front of the ciphertext.
// Throws CipherError for bad Base64 or padding, a text with nothing after the first block, and
// a document that does not begin in time.
std::string DecryptPackSource(std::string_view text, std::string_view key);

// A pack source DecryptPackSource reads back exactly: a random lead-in of 8 to 19 letters and
// digits (long enough that the deciphered text keeps at least 20 characters), then the
// document, through Encrypt (key, no hashing, Base64). The document must begin
// with "<" (a UTF-8 byte-order mark and white space before it are dropped); otherwise throws
// CipherError.
std::string EncipherPackSource(std::string_view xmlDocument, std::string_view key);

// ---- Building blocks ---------------------------------------------------------------------------

enum class BlockMode { Cbc, Ecb };

// The key bytes: the UTF-8 bytes of the string, or with useHashing their MD5 digest.
std::vector<std::uint8_t> KeyMaterial(std::string_view key, bool useHashing);
std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data);
std::array<std::uint8_t, 8> RandomIv();

// TripleDES with PKCS7 padding. The key must have 16 or 24 bytes whose 8-byte parts differ
// where the platform demands it (it refuses a key whose first two parts, or last two, are equal:
// that is single DES). The IV (8 bytes) is ignored in ECB. Decrypting throws CipherError for a
// length that is not a whole number of blocks, no blocks at all, or bad padding; a wrong key or
// IV can also pass and give garbage.
std::vector<std::uint8_t> EncryptBytes(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> key,
                                       std::span<const std::uint8_t> iv, BlockMode mode = BlockMode::Cbc);
std::vector<std::uint8_t> DecryptBytes(std::span<const std::uint8_t> cipherText, std::span<const std::uint8_t> key,
                                       std::span<const std::uint8_t> iv, BlockMode mode = BlockMode::Cbc);

// Standard alphabet with "=" padding and no line breaks, as Convert.ToBase64String writes.
std::string Base64Encode(std::span<const std::uint8_t> data);
// As Convert.FromBase64String reads: white space anywhere is ignored; anything else outside
// the alphabet, a length that is not a multiple of 4, or "=" other than at the end throws
// CipherError.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

// Bytes as UTF-8 text, each maximal invalid subsequence replaced by U+FFFD, as the platform's
// decoder does.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes);

}  // namespace vornix::cipher
