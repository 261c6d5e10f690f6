// SPDX-License-Identifier: MIT
#include "core/content/tools_formats.h"

#include "core/formats/cipher/cipher.h"

namespace vornix::Tools {

// Hands the text cipher calls of Tools to the cipher namespace with their arguments unchanged, so
// key checks and CipherError come from there.
std::string Encrypt(std::string_view toEncrypt, std::string_view key, bool useHashing, bool toBase64) {
  return cipher::Encrypt(toEncrypt, key, useHashing, toBase64);
}

std::string Decrypt(std::string_view fromDecrypt, std::string_view key, bool useHashing, bool isBase64) {
  return cipher::Decrypt(fromDecrypt, key, useHashing, isBase64);
}

}  // namespace vornix::Tools
