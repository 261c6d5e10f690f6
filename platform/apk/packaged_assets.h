#pragma once
// Files shipped inside an Android application package (a zip), read through
// "jar:file://<package>!/assets/<name>" URLs as the phone's web reader does.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Makes host::WebReader answer "jar:" URLs from zip files.
void RegisterJarScheme();

// "jar:file:///data/app/base.apk!/assets/cat.compiled" -> the bytes of that entry.
// Throws host::WebReadError for a malformed URL, a missing package or entry, or a damaged zip.
std::vector<std::uint8_t> ReadJarUrl(std::string_view url);

// The URL of a shipped asset inside a package.
std::string JarAssetUrl(std::string_view packagePath, std::string_view assetName);

// Writes a package holding the given entries (tests and tools build their packages with it).
void WritePackage(const std::string& path, const std::map<std::string, std::vector<std::uint8_t>>& entries);

}  // namespace platform
