// SPDX-License-Identifier: MIT
#pragma once
// The members of Tools that stand on the formats: deep copies, XML reading, the text cipher.
#include <string>
#include <string_view>

#include "core/formats/nrbf/nrbf.h"
#include "core/formats/xml/xml_document.h"

namespace vornix::Tools {

// A copy made by writing the record as a binary object stream and reading it back; shared
// objects inside stay shared with each other and become new objects.
template <class T>
T DeepClone(const T& a) {
  return nrbf::Deserialize<T>(nrbf::Serialize(a));
}

// The record read from an XML document whose root element is named after it. Errors raise.
template <class T>
T XML(std::string_view xmlText) {
  return xml::ReadDocument<T>(xmlText);
}

std::string Encrypt(std::string_view toEncrypt, std::string_view key, bool useHashing, bool toBase64);
std::string Decrypt(std::string_view fromDecrypt, std::string_view key, bool useHashing, bool isBase64);

}  // namespace vornix::Tools
