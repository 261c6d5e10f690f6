// SPDX-License-Identifier: MIT
#pragma once
// Files shipped inside an Android application package (a zip), read through
// "jar:file://<package>!/assets/<name>" URLs as the phone's web reader does.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// No shipped asset comes near this; a larger entry (or one that inflates beyond it) is refused.
inline constexpr std::uint64_t kMaxEntryBytes = 64ull * 1024 * 1024;

// Makes host::WebReader answer "jar:" URLs from zip files, streaming each entry.
void RegisterJarScheme();

// "jar:file:///data/app/base.apk!/assets/cat.compiled" -> the bytes of that entry, handed to
// the sink in pieces as they inflate: what an entry claims is never allocated up front.
// Throws host::WebReadError for a malformed URL, a missing package or entry, a damaged zip, and
// an entry over maxBytes, whatever its header says.
void StreamJarUrl(std::string_view url, const std::function<void(std::span<const std::uint8_t>)>& sink,
                  std::uint64_t maxBytes = kMaxEntryBytes);
// The whole entry.
std::vector<std::uint8_t> ReadJarUrl(std::string_view url);

// The URL of a shipped asset inside a package; the package path is escaped, so that reading
// the URL opens exactly that file.
std::string JarAssetUrl(std::string_view packagePath, std::string_view assetName);

// Writes a package holding the given entries (tests and tools build their packages with it).
void WritePackage(const std::string& path, const std::map<std::string, std::vector<std::uint8_t>>& entries);

}  // namespace platform
