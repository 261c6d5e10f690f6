// SPDX-License-Identifier: MIT
#pragma once
// Turning the content folder into the shipped assets: plain sources are merged and
// enciphered, then compiled by the packs' own Compile into the files the game reads.
#include <filesystem>
#include <string>

namespace packtool {

// An enciphered source: a lead-in the reader skips, then the document.
void EncipherFile(const std::filesystem::path& plainXml, const std::filesystem::path& out, const std::string& key);
void DecipherFile(const std::filesystem::path& source, const std::filesystem::path& plainXml, const std::string& key);

// Writes the enciphered sources "packInfo", "cat", "z1" (and "imgPack1" when the content has
// pictures) into assetsDir, from contentDir's packinfo.xml, taxonomy.xml, questions/*.xml and images/.
void WriteSources(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
                  const std::string& key);

// The plain image pack of a pictures folder: one item per PNG or JPEG, keyed by its file name,
// in name order; date and uid from the pack info's "images" item.
std::string ImagePackDocument(const std::filesystem::path& contentDir);

// Compiles the sources found in assetsDir into their ".compiled" files beside them; throws when
// one of them cannot be written.
void CompileSources(const std::filesystem::path& assetsDir, const std::string& key);

}  // namespace packtool
