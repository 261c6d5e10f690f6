#include "tools/pack_tool/pack_build.h"

#include "core/content/q_pack_info.h"
#include "core/content/q_questions_pack.h"
#include "core/content/q_taxonomy_pack.h"
#include "core/content/save_load.h"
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

void WriteSources(const fs::path& contentDir, const fs::path& assetsDir, const std::string& key) {
  fs::create_directories(assetsDir);
  auto encipher = [&](const std::string& xml, std::string_view name) {
    WriteTextFile(assetsDir / fs::path(name), vornix::cipher::EncipherPackSource(xml, key));
  };
  encipher(ReadTextFile(contentDir / "packinfo.xml"), vornix::QPackInfo::FileName);
  encipher(ReadTextFile(contentDir / "taxonomy.xml"), vornix::QTaxonomyPack::FileName);
  encipher(vornix::xml::WriteDocument(MergeQuestionDocuments(QuestionFiles(contentDir))), vornix::QQuestionsPack::FileName);
}

void CompileSources(const fs::path& assetsDir, const std::string& key) {
  auto previous = vornix::SaveLoad::Roots();
  vornix::StorageRoots roots;
  roots.shippedAssets = assetsDir;
  roots.persistentData = assetsDir / ".persistent-unused";
  roots.cipherKey = key;
  vornix::SaveLoad::Configure(roots);
  try {
    vornix::QPackInfo info;
    info.Compile();
    vornix::QTaxonomyPack taxonomy;
    taxonomy.Compile();
    vornix::QQuestionsPack questions;
    questions.Compile();
  } catch (...) {
    vornix::SaveLoad::Configure(previous);
    throw;
  }
  vornix::SaveLoad::Configure(previous);
}

}  // namespace packtool
