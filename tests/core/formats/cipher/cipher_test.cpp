// SPDX-License-Identifier: MIT
#include "core/formats/cipher/cipher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/base/text.h"
#include "tests/support/paths.h"

namespace vornix::cipher {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Hex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

Bytes Of(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

const nlohmann::json& Vectors() {
  static const nlohmann::json v = [] {
    std::ifstream in(fixtures::SourceDir() / "tests/core/formats/cipher/vectors/tripledes.json");
    EXPECT_TRUE(in) << "tripledes.json not found";
    return nlohmann::json::parse(in);
  }();
  return v;
}

std::string Key() { return Vectors()["key_string"]; }

std::string FromFirstLt(const std::string& s) { return s.substr(s.find('<')); }

TEST(TripleDes, EveryReferenceVectorEnciphersAndDeciphersExactly) {
  const auto& all = Vectors();
  ASSERT_EQ(all["vectors"].size(), 15u);
  for (const auto& v : all["vectors"]) {
    SCOPED_TRACE(v["name"].get<std::string>());
    const bool hashed = v["key_mode"].get<std::string>().starts_with("md5");
    Bytes key = KeyMaterial(Key(), hashed);
    EXPECT_EQ(key, Hex(v["key_hex"].get<std::string>()));
    BlockMode mode = v["cipher_mode"] == "ECB" ? BlockMode::Ecb : BlockMode::Cbc;
    Bytes iv = v["iv_hex"].is_null() ? Bytes() : Hex(v["iv_hex"].get<std::string>());
    Bytes plain = Of(v["plaintext"].get<std::string>());
    ASSERT_EQ(plain, Hex(v["plaintext_utf8_hex"].get<std::string>()));

    Bytes cipherText = EncryptBytes(plain, key, iv, mode);
    EXPECT_EQ(cipherText, Hex(v["ciphertext_hex"].get<std::string>()));
    EXPECT_EQ(Base64Encode(cipherText), v["ciphertext_base64"].get<std::string>());
    EXPECT_EQ(DecryptBytes(Base64Decode(v["ciphertext_base64"].get<std::string>()), key, iv, mode), plain);
  }
}

TEST(TripleDes, ATwoKeyKeyIsTheThreeKeyKeyK1K2K1) {
  Bytes k16 = KeyMaterial(Key(), false);
  Bytes k24 = k16;
  k24.insert(k24.end(), k16.begin(), k16.begin() + 8);
  Bytes iv(8, 0x5A), plain = Of("Привет, мир: three blocks of text");
  EXPECT_EQ(EncryptBytes(plain, k16, iv), EncryptBytes(plain, k24, iv));
}

TEST(TripleDes, WrongIvGarblesOnlyTheFirstBlockAndDecodesAsThePlatformDoes) {
  Bytes key = KeyMaterial(Key(), false);
  for (const auto& c : Vectors()["wrong_iv_decrypt"]["cases"]) {
    SCOPED_TRACE(c["plaintext"].get<std::string>());
    Bytes out = DecryptBytes(Base64Decode(c["ciphertext_base64"].get<std::string>()), key,
                             Hex(c["decrypt_iv_hex"].get<std::string>()));
    EXPECT_EQ(out, Hex(c["decrypted_hex"].get<std::string>()));
    EXPECT_EQ(DecodeUtf8(out), c["decrypted_as_utf8_string"].get<std::string>());
  }
}

TEST(TripleDes, AWrongKeyFailsOnThePadding) {
  // Every long ciphertext of the vectors under the other key: the platform reports bad padding.
  for (const auto& v : Vectors()["vectors"]) {
    std::string name = v["name"];
    if (v["cipher_mode"] != "CBC" || v["plaintext_length"].get<int>() < 90) continue;
    SCOPED_TRACE(name);
    bool hashed = v["key_mode"].get<std::string>().starts_with("md5");
    try {
      Decrypt(v["ciphertext_base64"].get<std::string>(), Key(), !hashed, true);
      ADD_FAILURE() << "deciphered with the wrong key";
    } catch (const CipherError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr("padding"));
    }
  }
}

TEST(TripleDes, DecryptReturnsEverythingButTheFirstBlockExactly) {
  const std::string text = "k9Zt4WbN1sHq0<doc>ёжик и ещё немного текста</doc>";
  for (bool hashing : {false, true}) {
    std::string back = Decrypt(Encrypt(text, Key(), hashing, true), Key(), hashing, true);
    // The first 8 bytes decode to up to 8 characters of garbage; the rest is exact.
    ASSERT_GE(back.size(), text.size() - 8);
    EXPECT_TRUE(back.ends_with(text.substr(8))) << back;
  }
}

TEST(TripleDes, KeysThePlatformRefuses) {
  Bytes iv(8, 0), plain = Of("x");
  for (std::string key : {"short key", "exactly-17-bytes!", "abcdefghabcdefgh", "abcdefghijklmnopijklmnop"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(EncryptBytes(plain, Of(key), iv), CipherError);
  }
  // Parity bits do not count: 'a' (0x61) and '`' (0x60) are the same DES key byte.
  EXPECT_THROW(EncryptBytes(plain, Of("abcdefgh`bcdefgh"), iv), CipherError);
  EXPECT_NO_THROW(EncryptBytes(plain, Of("abcdefghijklmnopqrstuvwx"), iv));
}

TEST(TripleDes, CipherTextsThatCannotBeDeciphered) {
  Bytes key = KeyMaterial(Key(), false), iv(8, 0);
  EXPECT_THROW(DecryptBytes(Bytes(), key, iv), CipherError);
  EXPECT_THROW(DecryptBytes(Bytes(12, 1), key, iv), CipherError);
  EXPECT_THROW(DecryptBytes(Bytes(16, 1), key, iv), CipherError);  // padding byte 0x01 fails after deciphering
}

// ---- Pack sources ----

TEST(PackSource, ReferenceSourcesReadWhateverIvTheReaderDraws) {
  // The reader draws a new IV every time; about one in thirty draws puts a '<' into the garbage
  // block, which must not be taken for the document.
  int checked = 0;
  for (const auto& v : Vectors()["vectors"]) {
    std::string name = v["name"];
    if (!(name.starts_with("a:") || name.starts_with("b:"))) continue;
    SCOPED_TRACE(name);
    const std::string expected = FromFirstLt(v["plaintext"]);
    for (int i = 0; i < 100; i++) ASSERT_EQ(DecryptPackSource(v["ciphertext_base64"].get<std::string>(), Key()), expected);
    checked++;
  }
  EXPECT_EQ(checked, 6);
}

TEST(PackSource, ALessThanInTheLeadInsFirstBlockIsPassedOver) {
  const std::string doc = "<?xml version=\"1.0\"?><SPackInfo><uid>abc</uid></SPackInfo>";
  Bytes key = KeyMaterial(Key(), false);
  Bytes plain = Of("A<B<C<D<" + doc);
  std::string source = Base64Encode(EncryptBytes(plain, key, RandomIv()));
  for (int i = 0; i < 50; i++) EXPECT_EQ(DecryptPackSource(source, Key()), doc);
}

TEST(PackSource, TheWritersIvInFrontOfTheCipherTextReads) {
  const std::string doc = "<SPackInfo><uid>Ёлка-2024</uid></SPackInfo>";
  Bytes key = KeyMaterial(Key(), false);
  auto iv = RandomIv();
  Bytes source(iv.begin(), iv.end());
  Bytes body = EncryptBytes(Of(doc), key, iv);
  source.insert(source.end(), body.begin(), body.end());
  EXPECT_EQ(DecryptPackSource(Base64Encode(source), Key()), doc);
}

TEST(PackSource, EncipheredSourcesReadBackExactly) {
  const std::string doc = "<?xml version=\"1.0\"?>\n<QTaxonomyPack>\n  <uid>Столицы мира</uid>\n</QTaxonomyPack>";
  std::set<std::size_t> sizes;
  for (int i = 0; i < 200; i++) {
    std::string source = EncipherPackSource(doc, Key());
    ASSERT_EQ(DecryptPackSource(source, Key()), doc);
    sizes.insert(Base64Decode(source).size());
  }
  EXPECT_GT(sizes.size(), 1u) << "the lead-in length should vary";
  EXPECT_EQ(DecryptPackSource(EncipherPackSource("\xEF\xBB\xBF\n  " + doc, Key()), Key()), doc);
  EXPECT_THROW(EncipherPackSource("not xml", Key()), CipherError);
  EXPECT_THROW(EncipherPackSource("", Key()), CipherError);
}

TEST(PackSource, TextsThatAreNotSources) {
  Bytes key = KeyMaterial(Key(), false);
  auto encipher = [&](std::string_view plain) { return Base64Encode(EncryptBytes(Of(plain), key, RandomIv())); };
  struct Case {
    std::string name, text, message;
  } cases[] = {
      {"not Base64", "this is not base64!", "Base64"},
      {"not whole cipher blocks", "QUJD", "blocks"},
      {"empty", "", "empty"},
      {"nothing after the first block", encipher("ABCDEFGH"), "too short"},
      {"lead-in too long", encipher("ABCDEFGHIJKLMNOPQRSTUVWXY<doc/>"), "20"},
      {"no document at all", encipher("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "20"},
      // A fixed IV: with a random one, about one wrong key in 256 happens to decipher to valid padding.
      {"another key", Base64Encode(EncryptBytes(Of("ABCDEFGHIJ<doc>some text here</doc>"),
                                                KeyMaterial("another-key-1234", false), Bytes(8, 0))),
       "padding"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecryptPackSource(c.text, Key());
      ADD_FAILURE() << "accepted";
    } catch (const CipherError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
    }
  }
}

TEST(PackSource, TheLeadInOfAShortDocumentMakesUpTwentyCharacters) {
  // A reader of the platform refuses a deciphered text under 20 characters.
  Bytes key = KeyMaterial(Key(), false);
  for (std::string doc : {"<a/>", "<SPackInfo/>", "<r>ёжик</r>", "<document>longer than the window</document>"}) {
    for (int round = 0; round < 200; round++) {
      auto source = EncipherPackSource(doc, Key());
      auto plain = DecryptBytes(Base64Decode(source), key, RandomIv());
      std::size_t leadIn = plain.size() - doc.size();  // the lead-in is ASCII
      ASSERT_GE(leadIn, 8u) << doc;
      ASSERT_LE(leadIn, 19u) << doc;
      ASSERT_GE(leadIn + host::text::Length(doc), 20u) << doc << " round " << round;
      ASSERT_EQ(DecryptPackSource(source, Key()), doc);
    }
  }
}

TEST(PackSource, ShortDocumentsRead) {
  // The platform demanded 20 deciphered characters even when the document is complete sooner.
  Bytes key = KeyMaterial(Key(), false);
  EXPECT_EQ(DecryptPackSource(Base64Encode(EncryptBytes(Of("ABCDEFGH<a/>"), key, RandomIv())), Key()), "<a/>");
}

// ---- Base64 and UTF-8 ----

TEST(Base64, ReadsAsThePlatformDoes) {
  EXPECT_EQ(Str(Base64Decode("Zm9vYmFy")), "foobar");
  EXPECT_EQ(Str(Base64Decode("Zm9vYg==")), "foob");
  EXPECT_EQ(Str(Base64Decode(" Zm9v\r\nYmE=\n")), "fooba");
  EXPECT_TRUE(Base64Decode("").empty());
  for (std::string bad : {"Zm9", "Zm9vY===", "Zg=a", "Zm9v!A==", "=Zm9", "Zm9vYmFy\x01"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Base64Decode(bad), CipherError);
  }
  Bytes all;
  for (int n = 0; n < 12; n++) {
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
    all.push_back(static_cast<std::uint8_t>(0xF0 + n));
  }
}

TEST(Utf8, InvalidSequencesBecomeOneReplacementEach) {
  const std::string R = "\xEF\xBF\xBD";
  struct Case {
    std::string hex, text;
  } cases[] = {
      {"d096", "Ж"},
      {"f09f9880", "\xF0\x9F\x98\x80"},
      {"e28241", R + "A"},          // a sequence cut short: one replacement
      {"f080", R + R},              // F0 may not be followed by 80
      {"eda080", R + R + R},        // a surrogate is not a character
      {"c0af", R + R},              // overlong
      {"80bf41", R + R + "A"},      // stray continuation bytes
      {"f4908080", R + R + R + R},  // beyond U+10FFFF
      {"e2", R},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(DecodeUtf8(Hex(c.hex)), c.text);
  }
}

}  // namespace
}  // namespace vornix::cipher
