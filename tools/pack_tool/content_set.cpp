// SPDX-License-Identifier: MIT
#include "tools/pack_tool/content_set.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/content/save_load.h"
#include "core/content/tools_formats.h"

namespace packtool {
namespace fs = std::filesystem;

std::string ReadTextFile(const fs::path& path) {
  return vornix::SaveLoad::DecodeText(vornix::SaveLoad::ReadAllBytes(path));
}

// The span views the string's own bytes, so nothing is converted on the way and text must outlive
// the call. ReadTextFile, in contrast, passes what it reads through DecodeText.
void WriteTextFile(const fs::path& path, const std::string& text) {
  vornix::SaveLoad::WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                    vornix::files::Access::Shared);
}

std::vector<fs::path> QuestionFiles(const fs::path& contentDir) {
  std::vector<fs::path> files;
  auto dir = contentDir / "questions";
  // A content folder without questions gives an empty list; directory_iterator would throw on the
  // missing path.
  if (!fs::is_directory(dir)) return files;
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  // Directory order is unspecified. Sorting keeps the merged question order stable, and with it
  // the file that supplies date and uid.
  std::sort(files.begin(), files.end());
  return files;
}

template <class T>
static T ReadXmlFile(const fs::path& path) {
  try {
    return vornix::Tools::XML<T>(ReadTextFile(path));
  } catch (const std::exception& e) {
    // Reading and parsing both happen inside the try, so a failure of either kind gets the path in
    // front of its message.
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

vornix::JsonServerResponseClass MergeQuestionDocuments(const std::vector<fs::path>& files,
                                                       std::map<int, std::vector<std::string>>* origins) {
  vornix::JsonServerResponseClass merged;
  bool first = true;
  for (auto& file : files) {
    auto doc = ReadXmlFile<vornix::JsonServerResponseClass>(file);
    if (first) {
      merged.date = doc.date;
      merged.uid = doc.uid;
      first = false;
    }
    for (auto& q : doc.questions) {
      if (!q) continue;
      // An id used twice gets one entry per use, even within one file, and both questions stay in
      // the merged document.
      if (origins) (*origins)[q->id].push_back(file.filename().string());
      merged.questions.push_back(q);
    }
  }
  return merged;
}

ContentSet LoadContentFolder(const fs::path& contentDir) {
  ContentSet set;
  auto source = ReadXmlFile<vornix::TaxonomyPack>(contentDir / "taxonomy.xml");
  // The index counts null items too, so a reported position matches the place in the source list.
  for (std::size_t i = 0; i < source.items.size(); i++) {
    auto& item = source.items[i];
    if (!item) continue;
    if (!vornix::TaxonomyPack::IsValidItem(*item)) {
      // The first reason that applies wins: an item with no name and a negative id is reported as
      // "no name".
      std::string why = item->name.empty() ? "no name" : item->id < 0 ? "a negative id" : "a time of 1 s or less";
      set.droppedItems.push_back({static_cast<int>(i), item->name, why});
    }
  }
  set.taxonomy->Assign(source);
  set.questions->Assign(MergeQuestionDocuments(QuestionFiles(contentDir), &set.questionFiles));
  auto images = contentDir / "images";
  if (fs::is_directory(images)) {
    for (auto& entry : fs::directory_iterator(images)) {
      auto ext = entry.path().extension().string();
      // tolower needs an unsigned char value, as a negative char is undefined behaviour. Only the
      // extension copy is lowered: Map.PNG is accepted and its key stays Map.PNG.
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (entry.is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".jpeg"))
        set.imageKeys.insert(entry.path().filename().string());
    }
  }
  return set;
}

}  // namespace packtool
