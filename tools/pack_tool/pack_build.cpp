/*
 * Carries content packs from plain XML through enciphered sources to compiled files. WriteSources
 * stores each document under the file name its pack class declares, and CompileSources has those
 * classes compile what lies in the same folder, so writing comes first and both steps need the
 * same key. Compiling depends on the roots held by SaveLoad, which are swapped for the length of
 * the call.
 */
#include "tools/pack_tool/pack_build.h"

#include "core/content/q_img_pack.h"
#include "core/content/q_pack_info.h"
#include "core/content/q_questions_pack.h"
#include "core/content/q_taxonomy_pack.h"
#include "core/content/save_load.h"
#include "core/content/tools_formats.h"
#include "core/formats/cipher/cipher.h"
#include "core/formats/xml/xml_document.h"
#include "tools/pack_tool/content_set.h"

namespace packtool {
namespace fs = std::filesystem;

void EncipherFile(const fs::path& plainXml, const fs::path& out, const std::string& key) {
  WriteTextFile(out, vornix::cipher::EncipherPackSource(ReadTextFile(plainXml), key));
}

void DecipherFile(const fs::path& source, const fs::path& plainXml, const std::string& key) {
  WriteTextFile(plainXml, vornix::cipher::DecryptPackSource(ReadTextFile(source), key));
}

std::string ImagePackDocument(const fs::path& contentDir) {
  vornix::SImgPack pack;
  auto info = vornix::Tools::XML<vornix::SPackInfo>(ReadTextFile(contentDir / "packinfo.xml"));
  pack.date = info.date;
  pack.uid = info.uid;
  // The date and uid set above stay unless an item named images replaces them. The loop has no
  // break, so the last of several such items wins.
  for (auto& item : info.items)
    if (item && item->name == "images") {
      pack.date = item->date;
      pack.uid = item->uid;
    }
  auto content = LoadContentFolder(contentDir);
  for (auto& key : content.imageKeys) {
    auto picture = std::make_shared<vornix::SImgPackItem>();
    picture->key = key;
    // XML carries text, so the raw picture bytes are stored as Base64, which grows them by a
    // third: 3,000 bytes become 4,000 characters.
    picture->bytes = vornix::cipher::Base64Encode(vornix::SaveLoad::ReadAllBytes(contentDir / "images" / key));
    pack.items.push_back(picture);
  }
  return vornix::xml::WriteDocument(pack);
}

void WriteSources(const fs::path& contentDir, const fs::path& assetsDir, const std::string& key) {
  fs::create_directories(assetsDir);
  auto encipher = [&](const std::string& xml, std::string_view name) {
    WriteTextFile(assetsDir / fs::path(name), vornix::cipher::EncipherPackSource(xml, key));
  };
  encipher(ReadTextFile(contentDir / "packinfo.xml"), vornix::QPackInfo::FileName);
  encipher(ReadTextFile(contentDir / "taxonomy.xml"), vornix::QTaxonomyPack::FileName);
  // The questions pack has a single source, so the question files are merged into one document
  // before enciphering.
  encipher(vornix::xml::WriteDocument(MergeQuestionDocuments(QuestionFiles(contentDir))), vornix::QQuestionsPack::FileName);
  if (fs::is_directory(contentDir / "images")) encipher(ImagePackDocument(contentDir), vornix::QImgPack::FileName);
}

void CompileSources(const fs::path& assetsDir, const std::string& key) {
  // The pack classes are built without arguments and rely on SaveLoad for folder and key. The
  // caller's roots are kept here and put back on both ways out, the normal end and the catch
  // block.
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
  try {
    vornix::QPackInfo info;
    check(info.Compile(), vornix::QPackInfo::CompiledFileName);
    vornix::QTaxonomyPack taxonomy;
    check(taxonomy.Compile(), vornix::QTaxonomyPack::CompiledFileName);
    vornix::QQuestionsPack questions;
    check(questions.Compile(), vornix::QQuestionsPack::CompiledFileName);
    // Pictures are optional: WriteSources writes this source only if the content has an images
    // folder.
    if (fs::exists(assetsDir / vornix::QImgPack::FileName)) {
      vornix::QImgPack images;
      check(images.Compile(), vornix::QImgPack::CompiledFileName);
    }
  } catch (...) {
    vornix::SaveLoad::Configure(previous);
    throw;
  }
  vornix::SaveLoad::Configure(previous);
}

}  // namespace packtool
