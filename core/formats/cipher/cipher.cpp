// SPDX-License-Identifier: MIT
#include "core/formats/cipher/cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

#include "host/base/text.h"

namespace vornix::cipher {
namespace {

// Enciphers and deciphers text with TripleDES through OpenSSL, and wraps documents as pack
// sources. A call turns its key string into bytes, draws an IV, passes both through EncryptBytes
// or DecryptBytes into Run, and converts the result to Base64 or UTF-8 text. The pack source
// functions add a lead-in on writing and search past it on reading, so their length limits must
// change together. Failures found here are thrown as CipherError, and no state is kept between
// calls.
constexpr std::size_t kBlock = 8;
// The platform looks for the document's "<" among the first 20 deciphered characters.
constexpr std::size_t kDocumentWithin = 20;

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Wipes the key bytes derived for one call.
struct KeyBytes {
  std::vector<std::uint8_t> bytes;
  // Runs on exceptions too. OPENSSL_cleanse is used because a plain memset on memory about to be
  // freed may be optimized away.
  ~KeyBytes() {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  }
};

// The span borrows the string's memory, so the string must outlive it.
std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The offsets a and b each need 8 bytes of key behind them; CipherFor checks the key size before
// calling. Bytes 0x40 and 0x41 count as equal here.
bool SamePart(std::span<const std::uint8_t> key, std::size_t a, std::size_t b) {
  // DES ignores the parity bit of every key byte.
  for (std::size_t i = 0; i < kBlock; i++)
    if ((key[a + i] & 0xFE) != (key[b + i] & 0xFE)) return false;
  return true;
}

const EVP_CIPHER* CipherFor(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, BlockMode mode) {
  if (key.size() != 16 && key.size() != 24)
    throw CipherError("cipher: the key must have 16 or 24 bytes, it has " + std::to_string(key.size()));
  if (SamePart(key, 0, 8) || (key.size() == 24 && SamePart(key, 8, 16)))
    throw CipherError("cipher: the key is weak (two of its 8-byte parts are equal)");
  if (mode == BlockMode::Cbc && iv.size() != kBlock)
    throw CipherError("cipher: the IV must have 8 bytes, it has " + std::to_string(iv.size()));
  // With 16 bytes, the two-key form uses the first 8-byte part again as the third.
  if (key.size() == 16) return mode == BlockMode::Cbc ? EVP_des_ede_cbc() : EVP_des_ede_ecb();
  return mode == BlockMode::Cbc ? EVP_des_ede3_cbc() : EVP_des_ede3_ecb();
}

// Serves both directions; only the encrypt flag differs. PKCS7 padding is the default of the EVP
// interface, so it is not switched on here.
std::vector<std::uint8_t> Run(std::span<const std::uint8_t> in, std::span<const std::uint8_t> key,
                              std::span<const std::uint8_t> iv, BlockMode mode, bool encrypt) {
  const EVP_CIPHER* cipher = CipherFor(key, iv, mode);
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), mode == BlockMode::Cbc ? iv.data() : nullptr,
                                encrypt ? 1 : 0) != 1)
    throw CipherError("cipher: TripleDES is not available");
  // Padding adds 1 to 8 bytes, so 16 bytes of plaintext become 24. The extra block leaves room for
  // that.
  std::vector<std::uint8_t> out(in.size() + kBlock);
  int n = 0, last = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1)
    throw CipherError("cipher: the text could not be processed");
  // The final call writes behind the n bytes already produced. When enciphering it adds the padded
  // block; when deciphering it checks and strips the padding of the last block, which the update
  // call held back.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &last) != 1)
    throw CipherError("cipher: bad PKCS7 padding (a wrong key, or a damaged text)");
  out.resize(static_cast<std::size_t>(n + last));
  return out;
}

// Drops at most one byte-order mark, and only ahead of the white space. The result is a view into
// the caller's text.
std::string_view SkipBomAndSpace(std::string_view t) {
  if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
    t.remove_prefix(1);
  return t;
}

// Base64Decode uses only the sign of the result. The '=' also gives -1, which is how padding in
// the middle of a text gets refused.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

// A hashed key always has 16 bytes and so selects two-key TripleDES. An unhashed key string must
// itself be 16 or 24 bytes long, which is checked later in CipherFor.
std::vector<std::uint8_t> KeyMaterial(std::string_view key, bool useHashing) {
  if (useHashing) {
    auto digest = Md5(AsBytes(key));
    return {digest.begin(), digest.end()};
  }
  return {key.begin(), key.end()};
}

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data) {
  std::array<std::uint8_t, 16> digest{};
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &len, EVP_md5(), nullptr) != 1 || len != digest.size())
    throw CipherError("cipher: MD5 is not available");
  return digest;
}

std::array<std::uint8_t, 8> RandomIv() {
  std::array<std::uint8_t, 8> iv{};
  if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) throw CipherError("cipher: no random bytes");
  return iv;
}

std::vector<std::uint8_t> EncryptBytes(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> key,
                                       std::span<const std::uint8_t> iv, BlockMode mode) {
  return Run(plain, key, iv, mode, true);
}

std::vector<std::uint8_t> DecryptBytes(std::span<const std::uint8_t> cipherText, std::span<const std::uint8_t> key,
                                       std::span<const std::uint8_t> iv, BlockMode mode) {
  if (cipherText.empty()) throw CipherError("cipher: the ciphertext is empty");
  // Checked ahead of Run so that a cut-off text, say 12 bytes, is reported by its length and not
  // as bad padding.
  if (cipherText.size() % kBlock != 0)
    throw CipherError("cipher: the ciphertext length " + std::to_string(cipherText.size()) +
                      " is not a whole number of 8-byte blocks");
  return Run(cipherText, key, iv, mode, false);
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
  // Every started group of 3 bytes takes 4 characters, so 8 bytes give 12. EVP_EncodeBlock also
  // writes a closing NUL, which lands on the string's own terminator.
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  // White space goes first, so the length check and the reported position both refer to the
  // cleaned text.
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
  if (clean.size() % 4 != 0)
    throw CipherError("Base64: the length " + std::to_string(clean.size()) + " is not a multiple of 4");
  std::size_t padding = 0;
  while (padding < clean.size() && clean[clean.size() - 1 - padding] == '=') padding++;
  if (padding > 2) throw CipherError("Base64: too much '=' padding");
  for (std::size_t i = 0; i + padding < clean.size(); i++)
    if (Base64Value(clean[i]) < 0)
      throw CipherError("Base64: invalid character at position " + std::to_string(i));
  std::vector<std::uint8_t> out(clean.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                          static_cast<int>(clean.size()));
  if (n < 0) throw CipherError("Base64: the text could not be decoded");
  // EVP_DecodeBlock counts padding as zero bytes: 12 characters ending in one '=' return 9, of
  // which 8 are data.
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

std::string DecodeUtf8(std::span<const std::uint8_t> b) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(b.size());
  std::size_t i = 0;
  while (i < b.size()) {
    std::uint8_t c = b[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      i++;
      continue;
    }
    // Length and the allowed range of the second byte of each well-formed sequence.
    std::size_t len = 0;
    // The narrower second-byte ranges below keep out overlong forms (E0, F0), surrogates (ED) and
    // values above U+10FFFF (F4).
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    // k counts the bytes this step consumes and is at least 1, so the loop always advances. For E2
    // 82 41 it stops at 2: one replacement character is written, and 41 is then read as "A".
    std::size_t k = 1;
    if (len) {
      for (; k < len && i + k < b.size(); k++) {
        std::uint8_t next = b[i + k];
        bool ok = k == 1 ? (next >= lo && next <= hi) : (next >= 0x80 && next <= 0xBF);
        if (!ok) break;
      }
    }
    if (len && k == len) {
      out.append(reinterpret_cast<const char*>(b.data() + i), len);
    } else {
      out += kReplacement;  // one replacement for the longest start of a sequence that was begun
    }
    i += k;
  }
  return out;
}

std::string Encrypt(std::string_view toEncrypt, std::string_view key, bool useHashing, bool toBase64) {
  KeyBytes k{KeyMaterial(key, useHashing)};
  auto iv = RandomIv();
  auto cipherText = EncryptBytes(AsBytes(toEncrypt), k.bytes, iv);
  return toBase64 ? Base64Encode(cipherText) : DecodeUtf8(cipherText);
}

std::string Decrypt(std::string_view fromDecrypt, std::string_view key, bool useHashing, bool isBase64) {
  KeyBytes k{KeyMaterial(key, useHashing)};
  std::vector<std::uint8_t> input = isBase64 ? Base64Decode(fromDecrypt)
                                             : std::vector<std::uint8_t>(fromDecrypt.begin(), fromDecrypt.end());
  // A fresh IV will do because CBC mixes it into the first block only; each later block depends on
  // the ciphertext block before it.
  auto iv = RandomIv();
  return DecodeUtf8(DecryptBytes(input, k.bytes, iv));
}

std::string DecryptPackSource(std::string_view text, std::string_view key) {
  KeyBytes k{KeyMaterial(key, false)};
  auto iv = RandomIv();
  auto plain = DecryptBytes(Base64Decode(text), k.bytes, iv);
  // Also guarantees that the first-block span and the search start below lie inside the plaintext.
  if (plain.size() <= kBlock)
    throw CipherError("pack source: too short; nothing follows the first deciphered block");
  std::span<const std::uint8_t> bytes(plain);
  // The garbage block counts toward the 20 characters by its decoded length, which varies with the
  // random IV.
  const std::size_t garbage = host::text::Length(DecodeUtf8(bytes.first(kBlock)));
  // No character takes more than 4 bytes, so the "<" cannot lie further out.
  const std::size_t window = std::min(plain.size(), kBlock + 4 * kDocumentWithin);
  auto lt = std::find(plain.begin() + kBlock, plain.begin() + static_cast<std::ptrdiff_t>(window), '<');
  std::size_t at = static_cast<std::size_t>(lt - plain.begin());
  // A failed search leaves at equal to window. Otherwise the characters before the "<" are
  // counted: 8 of garbage and 11 of lead-in make 19 and pass, while one more is refused.
  if (at >= window || garbage + host::text::Length(DecodeUtf8(bytes.subspan(kBlock, at - kBlock))) >= kDocumentWithin)
    throw CipherError("pack source: no '<' within the first 20 deciphered characters (a wrong key, or not a source)");
  return DecodeUtf8(bytes.subspan(at));
}

std::string EncipherPackSource(std::string_view xmlDocument, std::string_view key) {
  std::string_view doc = SkipBomAndSpace(xmlDocument);
  if (doc.empty() || doc.front() != '<') throw CipherError("pack source: the document must begin with '<'");
  static constexpr std::string_view kLeadInChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Byte 0 picks the lead-in length and bytes 1 to 19 its characters, enough for the longest
  // lead-in.
  std::array<std::uint8_t, 20> random{};
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) throw CipherError("cipher: no random bytes");
  // 8 to 19 characters, and long enough that the deciphered text has at least 20: a reader of
  // the platform refuses a shorter one. The garbage block may decode to as few as 3 characters,
  // so lead-in and document make 25 where the window for the "<" allows it.
  constexpr std::size_t kShortestGarbage = 3;
  const std::size_t docLength = host::text::Length(doc);
  const std::size_t wanted = kDocumentWithin + kBlock - kShortestGarbage;
  // A document of 10 characters gives 25 - 10 = 15, so the length falls in 15 to 19. From 17
  // characters on the lower bound is 8, which keeps the garbage block within the lead-in.
  const std::size_t shortest = std::clamp<std::size_t>(wanted > docLength ? wanted - docLength : 0, kBlock, 19);
  std::size_t length = shortest + random[0] % (20 - shortest);
  std::string source;
  source.reserve(length + doc.size());
  // The alphabet has no "<", so the first one the reader meets after the garbage block is the
  // document's own.
  for (std::size_t i = 0; i < length; i++) source += kLeadInChars[random[i + 1] % kLeadInChars.size()];
  source.append(doc);
  // No hashing and Base64 output must match what DecryptPackSource expects.
  return Encrypt(source, key, false, true);
}

}  // namespace vornix::cipher
