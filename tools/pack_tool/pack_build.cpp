// SPDX-License-Identifier: MIT
#include "tools/pack_tool/pack_build.h"

#include "core/content/image_pack.h"
#include "core/content/pack_info.h"
#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"
#include "core/content/save_load.h"
#include "core/content/tools_formats.h"
#include "core/formats/cipher/cipher.h"
#include "core/formats/xml/xml_document.h"
#include "tools/pack_tool/content_set.h"

namespace packtool {
namespace fs = std::filesystem;

// The input is read and enciphered in full before WriteTextFile is called, so a throw in either
// step leaves an existing output as it was.
void EncipherFile(const fs::path& plainXml, const fs::path& out, const std::string& key) {
  WriteTextFile(out, vornix::cipher::EncipherPackSource(ReadTextFile(plainXml), key));
}

void DecipherFile(const fs::path& source, const fs::path& plainXml, const std::string& key) {
  WriteTextFile(plainXml, vornix::cipher::DecryptPackSource(ReadTextFile(source), key));
}

std::string ImagePackDocument(const fs::path& contentDir) {
  vornix::ImagePackFile pack;
  auto info = vornix::Tools::XML<vornix::PackInfoFile>(ReadTextFile(contentDir / "packinfo.xml"));
  pack.date = info.date;
  pack.uid = info.uid;
  // The file's own date and uid, set above, stay unless an "images" item replaces them. Null items
  // are skipped, and if several items match, the last one wins.
  for (auto& item : info.items)
    if (item && item->name == "images") {
      pack.date = item->date;
      pack.uid = item->uid;
    }
  auto content = LoadContentFolder(contentDir);
  // A key is also the file's name under images, so key "a.png" is read from images/a.png.
  for (auto& key : content.imageKeys) {
    auto picture = std::make_shared<vornix::ImagePackFileItem>();
    picture->key = key;
    // XML can't carry raw bytes, so the picture is stored as Base64 text, a third larger: 300
    // bytes become 400 characters.
    picture->bytes = vornix::cipher::Base64Encode(vornix::SaveLoad::ReadAllBytes(contentDir / "images" / key));
    pack.items.push_back(picture);
  }
  return vornix::xml::WriteDocument(pack);
}

// The sources are written one after another, so a throw partway leaves the earlier ones already
// replaced.
void WriteSources(const fs::path& contentDir, const fs::path& assetsDir, const std::string& key) {
  fs::create_directories(assetsDir);
  auto encipher = [&](const std::string& xml, std::string_view name) {
    WriteTextFile(assetsDir / fs::path(name), vornix::cipher::EncipherPackSource(xml, key));
  };
  encipher(ReadTextFile(contentDir / "packinfo.xml"), vornix::PackInfo::FileName);
  encipher(ReadTextFile(contentDir / "taxonomy.xml"), vornix::TaxonomyPack::FileName);
  encipher(vornix::xml::WriteDocument(MergeQuestionDocuments(QuestionFiles(contentDir))), vornix::QuestionPack::FileName);
  // Pictures are optional: without an images folder no image source is written here.
  if (fs::is_directory(contentDir / "images")) encipher(ImagePackDocument(contentDir), vornix::ImagePack::FileName);
}

void CompileSources(const fs::path& assetsDir, const std::string& key) {
  // The packs find their files and key through SaveLoad's shared roots, not through parameters.
  // The roots are swapped for this call and must be put back on every way out, and nothing else
  // should use SaveLoad meanwhile.
  auto previous = vornix::SaveLoad::Roots();
  vornix::StorageRoots roots;
  roots.shippedAssets = assetsDir;
  roots.persistentData = assetsDir / ".persistent-unused";
  roots.cipherKey = key;
  vornix::SaveLoad::Configure(roots);
  // The packs log a failed write and go on; for the tool it is a failed command.
  auto check = [&](bool written, std::string_view compiledFile) {
    if (!written) throw std::runtime_error("could not write " + (assetsDir / fs::path(compiledFile)).string());
  };
  // The first failure ends the run, and compiled files written before it stay in the folder.
  try {
    vornix::PackInfo info;
    check(info.Compile(), vornix::PackInfo::CompiledFileName);
    vornix::TaxonomyPack taxonomy;
    check(taxonomy.Compile(), vornix::TaxonomyPack::CompiledFileName);
    vornix::QuestionPack questions;
    check(questions.Compile(), vornix::QuestionPack::CompiledFileName);
    // The image source may be absent, so it is compiled only when found. The other three are
    // always compiled.
    if (fs::exists(assetsDir / vornix::ImagePack::FileName)) {
      vornix::ImagePack images;
      check(images.Compile(), vornix::ImagePack::CompiledFileName);
    }
  } catch (...) {
    // Catching everything restores the roots even for a failed check, and the bare throw passes
    // the same exception on to the caller.
    vornix::SaveLoad::Configure(previous);
    throw;
  }
  vornix::SaveLoad::Configure(previous);
}

}  // namespace packtool
