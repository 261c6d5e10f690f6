/*
 * Keeps pictures by key and turns them into sprites on demand. Load either unpacks the compiled
 * pack into one image file per picture plus a map from key to file name, or reuses the map an
 * earlier run saved. GetByUrl then answers from the item's cached sprite, the mapped file or the
 * base64 text still in memory, in that order. Items made by Load carry only a key, while those
 * made by Assign also keep their base64 text. Compile and LoadFromShippedAssets start from the
 * encrypted source.
 */
#include "core/content/q_img_pack.h"

#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "core/content/pack_loading.h"
#include "core/content/q_pack_info.h"
#include "core/content/save_load.h"
#include "core/content/tools_formats.h"
#include "core/formats/cipher/cipher.h"
#include "core/services/dependency_service.h"
#include "host/base/guid.h"
#include "host/base/log.h"
#include "host/scene/pictures.h"

namespace vornix {
namespace fs = std::filesystem;

namespace {

// The stream is tested after opening and again after writing, because ofstream reports failure
// only through its state. Throwing here stops the caller before it saves a map that names an
// incomplete file.
void WritePictureFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot create " + path.string());
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::shared_ptr<SavedGuidMapItem> MapItem(const std::string& key, const std::string& fileName) {
  auto item = std::make_shared<SavedGuidMapItem>();
  item->key = key;
  item->guidFileName = fileName;
  // The test is case-sensitive: "a/cat.png" sets the flag, "a/cat.PNG" does not.
  item->isPNG = fs::path(key).filename().extension().string().find("png") != std::string::npos;
  return item;
}

}  // namespace

std::string QImgPack::ImageFolder() { return SaveLoad::PersistentPath("base/images").string(); }

// The random GUID keeps two keys with the same file name apart. The key's own extension stays
// inside the name: "a/cat.png" becomes GUID + ".png" + ImgMapHideExt. Two calls for one key give
// different names, so the map is the only way back to the file.
std::string QImgPack::HiddenFileName(std::string_view key) {
  return host::Guid::NewGuid().ToString() + fs::path(key).filename().extension().string() + std::string(ImgMapHideExt);
}

// A linear search in which the first match wins: with duplicate keys, later items cannot be
// reached by key.
std::shared_ptr<QImgPackItem> QImgPack::Find(std::string_view key) const {
  for (auto& item : items)
    if (item && item->key == key) return item;
  return nullptr;
}

// Errors are logged and not passed on, so a caller sees a failed load only as missing items or a
// missing map.
void QImgPack::Load() {
  try {
    auto info = DependencyService::GetInstance<QPackInfo>();
    if (!info) host::Log::Error("DependencyService > QPackInfo not Found!");
    // The null test comes first, so a missing QPackInfo forces an unpack and is not dereferenced.
    bool unpack = !info || info->NeedRegenerate || !SaveLoad::FileExist(mapFileName, APPDIRsystem::PersistentData);
    if (unpack) {
      // The old map goes first: should unpacking fail, no map may point at the deleted files,
      // and the next start tries again.
      fs::remove(SaveLoad::PersistentPath(mapFileName));
      ClearImagesOnDisk();
      std::string compiled = SaveLoad::IsAndroid() ? SaveLoad::AndroidUnzip(CompiledFileName, "")
                                                   : SaveLoad::ShippedPath(CompiledFileName).string();
      UnpackStreaming(compiled);
      // The unzipped pack is a working copy on Android. Elsewhere the path is the shipped file
      // itself, which must stay.
      if (SaveLoad::IsAndroid()) fs::remove(compiled);
      host::Log::Warning(">>MAP images was Regenerated");
    }
    map = SaveLoad::LoadBin<std::shared_ptr<SavedGuidMap>>(mapFileName, APPDIRsystem::PersistentData);
    // After an unpack the items are already in the list, and adding them from the map would double
    // them.
    if (!unpack && map) {
      for (auto& m : map->items) {
        if (!m) continue;
        auto item = std::make_shared<QImgPackItem>();
        item->key = m->key;
        items.push_back(item);
      }
    }
  } catch (const std::exception& e) {
    host::Log::Error(std::string("QImgPack.Load: ") + e.what());
  }
}

// Pictures are decoded and written one by one as the stream delivers them. Items are gathered
// aside, so an error while streaming leaves items, date and uid as they were.
void QImgPack::UnpackStreaming(const std::string& compiledPath) {
  std::ifstream in(compiledPath, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + compiledPath);
  fs::path folder = ImageFolder();
  fs::create_directories(folder);
  auto newMap = std::make_shared<SavedGuidMap>();
  std::vector<std::shared_ptr<QImgPackItem>> unpacked;
  SImgPack header;
  xml::StreamDocument<SImgPack, SImgPackItem>(in, header, "items", [&](SImgPackItem& picture) {
    // A picture that fails the check gets no file, map entry or item.
    if (!IsValidItem(picture)) return;
    auto name = HiddenFileName(picture.key);
    WritePictureFile(folder / name, cipher::Base64Decode(picture.bytes));
    newMap->items.push_back(MapItem(picture.key, name));
    auto item = std::make_shared<QImgPackItem>();
    item->key = picture.key;
    unpacked.push_back(item);
  });
  date = header.date;
  uid = header.uid;
  items.insert(items.end(), unpacked.begin(), unpacked.end());
  // Saved last, after the image files are written: a map on disk is what lets the next Load skip
  // unpacking.
  SaveLoad::Save(newMap, mapFileName, APPDIRsystem::PersistentData);
}

void QImgPack::ClearImagesOnDisk() {
  fs::path folder = ImageFolder();
  // directory_iterator throws on a missing folder, so the folder is created before it is listed.
  fs::create_directories(folder);
  for (auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

// Needs items that still hold their base64 text, so call it after Assign and before ClearXml. File
// names are new on each call, so image files from earlier calls are not overwritten.
void QImgPack::SaveImagesOnDisk() {
  auto newMap = std::make_shared<SavedGuidMap>();
  fs::path folder = ImageFolder();
  fs::create_directories(folder);
  for (auto& item : items) {
    if (!item) continue;
    auto name = HiddenFileName(item->key);
    newMap->items.push_back(MapItem(item->key, name));
    WritePictureFile(folder / name, cipher::Base64Decode(item->bytes));
  }
  SaveLoad::Save(newMap, mapFileName, APPDIRsystem::PersistentData);
}

// Swapping with an empty string releases the buffer, while clear() may keep its capacity.
// Afterwards GetByUrl can serve an item only from its cached sprite or the map.
void QImgPack::ClearXml() {
  for (auto& item : items)
    if (item) std::string().swap(item->bytes);
}

// Replaces date and uid but appends the items. The bytes stay base64 text until GetByUrl or
// SaveImagesOnDisk decodes them.
void QImgPack::Assign(const SImgPack& imgPack) {
  date = imgPack.date;
  uid = imgPack.uid;
  for (auto& picture : imgPack.items) {
    if (!picture || !IsValidItem(*picture)) continue;
    auto item = std::make_shared<QImgPackItem>();
    item->key = picture->key;
    item->bytes = picture->bytes;
    items.push_back(item);
  }
}

void QImgPack::LoadFromResContent() {
  auto path = SaveLoad::IsAndroid() ? SaveLoad::PersistentPath(CompiledFileName).string()
                                    : SaveLoad::ShippedPath(CompiledFileName).string();
  auto pack = SaveLoad::LoadFile<SImgPack>(path, APPDIRsystem::ShippedAssets);
  if (!pack) throw std::runtime_error("cannot read " + path);
  Assign(*pack);
}

// Gives null for an unknown key or a picture that cannot be loaded. A null result is not
// remembered, so the next call tries again.
std::shared_ptr<host::Sprite> QImgPack::GetByUrl(std::string_view key) {
  auto item = Find(key);
  if (!item) {
    host::Log::Warning("Item key is null");
    return nullptr;
  }
  if (item->sprite) return item->sprite;
  if (map) {
    for (auto& m : map->items) {
      // The first map entry with the key decides: if its file cannot be loaded, the result is null
      // and the base64 text is not tried.
      if (m && m->key == key) {
        item->sprite = LoadSprite((fs::path(ImageFolder()) / m->guidFileName).string());
        return item->sprite;
      }
    }
  }
  if (!item->bytes.empty()) item->sprite = BytesToSprite(std::string_view(item->bytes));
  return item->sprite;
}

// Returns pairs of the given name and the file's bytes, in the order the reads finish. A file that
// cannot be read is logged and left out, so the result may be shorter than the request.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> QImgPack::ReadFilesParaller(
    const std::vector<std::string>& keys, const std::string& path) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  std::mutex mutex;
  // Declared after files and mutex, so it is destroyed before them. Futures from std::async wait
  // in their destructor, so no running read outlives the data it refers to, even on an exception.
  std::vector<std::future<void>> reads;
  reads.reserve(keys.size());
  for (auto& name : keys) {
    // The name is captured by copy because the loop moves on while the thread runs.
    reads.push_back(std::async(std::launch::async, [&, name] {
      try {
        auto bytes = SaveLoad::ReadAllBytes(fs::path(path) / name);
        // Locked only after the read, so that reads overlap and only the append is serialized.
        std::lock_guard lock(mutex);
        files.emplace_back(name, std::move(bytes));
      } catch (const std::exception& e) {
        host::Log::Error(std::string("QImgPack.ReadFilesParaller: ") + e.what());
      }
    }));
  }
  for (auto& r : reads) r.get();
  host::Log::Warning("Parallel >>> all complete!");
  return files;
}

// Works only for keys found in the map; without a map nothing is read. A loaded picture replaces
// the item's present sprite.
void QImgPack::PreloadImages(const std::vector<std::string>& keys) {
  std::vector<std::pair<std::string, std::string>> keyOfFile;  // (file name, key)
  std::vector<std::string> names;
  if (map) {
    for (auto& key : keys) {
      for (auto& m : map->items) {
        if (m && m->key == key) {
          keyOfFile.emplace_back(m->guidFileName, key);
          names.push_back(m->guidFileName);
          break;
        }
      }
    }
  }
  auto files = ReadFilesParaller(names, ImageFolder());
  host::Log::Warning("preImgFiles.Count = " + std::to_string(files.size()));
  for (auto& [name, bytes] : files) {
    std::string key;
    // Results come back by file name and in no fixed order, so the key is looked up again here.
    for (auto& [file, k] : keyOfFile)
      if (file == name) key = k;
    auto item = Find(key);
    host::Log::Warning(std::string("=ITEM=> ") + (item ? "False" : "True"));
    if (item) item->sprite = BytesToSprite(std::span<const std::uint8_t>(bytes));
  }
}

// The first of each pair is a picture key, not the generated file name that PreloadImages works
// with. Keys without an item are passed over.
void QImgPack::AssignSpritesFromBytes(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
  for (auto& [key, bytes] : files)
    if (auto item = Find(key)) item->sprite = BytesToSprite(std::span<const std::uint8_t>(bytes));
}

std::shared_ptr<host::Sprite> QImgPack::BytesToSprite(std::span<const std::uint8_t> bytes) {
  // The picture covers the whole image, anchored at its bottom-left corner.
  return host::SpriteFromBytes(bytes, {0.f, 0.f});
}

// Text that cannot be decoded is logged and gives null, so GetByUrl can pass the result straight
// on.
std::shared_ptr<host::Sprite> QImgPack::BytesToSprite(std::string_view base64) {
  try {
    auto bytes = cipher::Base64Decode(base64);
    return BytesToSprite(std::span<const std::uint8_t>(bytes));
  } catch (const std::exception& e) {
    host::Log::Error(std::string("QImgPack.BytesToSprite: ") + e.what());
    return nullptr;
  }
}

std::shared_ptr<host::Sprite> QImgPack::LoadSprite(const std::string& filepath) {
  try {
    auto bytes = SaveLoad::ReadAllBytes(filepath);
    return BytesToSprite(std::span<const std::uint8_t>(bytes));
  } catch (const std::exception& e) {
    host::Log::Error(std::string("QImgPack.LoadSprite: ") + e.what());
    return nullptr;
  }
}

// Writes the compiled file that Load unpacks on later starts. Errors reach the caller.
void QImgPack::Compile() {
  auto pack = Tools::XML<SImgPack>(SaveLoad::Decrypt(SaveLoad::ReadXML(FileName)));
  SaveLoad::SaveFile(SaveLoad::ShippedPath(CompiledFileName).string(), pack, APPDIRsystem::ShippedAssets);
}

void QImgPack::LoadFromShippedAssets_() {
  auto pack = Tools::XML<SImgPack>(SaveLoad::Decrypt(SaveLoad::ReadXML(FileName)));
  Assign(pack);
  SaveLoad::SaveFile(CompiledFileName, pack, APPDIRsystem::PersistentData);
}

// The second attempt runs outside the try block, so its failure reaches the caller, while the
// first is only logged.
void QImgPack::LoadFromShippedAssets() {
  try {
    LoadFromShippedAssets_();
  } catch (const std::exception& e) {
    host::Log::Error(std::string("QImgPack.LoadFromShippedAssets: ") + e.what());
    LoadFromShippedAssets_();
  }
}

// When no pack comes back, the present items, date and uid stay.
void QImgPack::LoadFromPersistentDataPath() {
  if (auto pack = SaveLoad::LoadFile<SImgPack>(CompiledFileName, APPDIRsystem::PersistentData)) Assign(*pack);
}

}  // namespace vornix
