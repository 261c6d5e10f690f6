// SPDX-License-Identifier: MIT
#include "core/content/image_pack.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/content/pack_info.h"
#include "core/content/pack_loading.h"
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

// Turns a document of Base64 pictures into separate files in the image folder, with a saved map
// from key to file name, and builds sprites from those files on request. Load either unpacks
// afresh or reuses the saved map; when it succeeds, the map is in memory and the items hold keys
// without picture data. GetByUrl and PreloadImages then go from key to map entry to file to
// sprite, and keep the sprite on the item. Load has to come first: without a map, GetByUrl has
// only a kept sprite or an item's Base64 text to work from.
std::shared_ptr<SavedGuidMapItem> MapItem(const std::string& key, const std::string& fileName) {
  auto item = std::make_shared<SavedGuidMapItem>();
  item->key = key;
  item->guidFileName = fileName;
  item->isPNG = fs::path(key).filename().extension().string().find("png") != std::string::npos;
  return item;
}

// Writes one picture of the pack into the image folder and returns its map item, or logs why
// it cannot and returns none: one bad picture costs only itself.
std::shared_ptr<SavedGuidMapItem> WritePicture(const fs::path& folder, const std::string& key, std::string_view base64) {
  try {
    auto name = ImagePack::HiddenFileName(key);
    // The map item is made only after the write has returned, so a failed decode or write never
    // leaves an entry pointing at a file that is not there.
    files::WriteNewFile(folder / name, cipher::Base64Decode(base64));
    return MapItem(key, name);
  } catch (const std::exception& e) {
    host::Log::Error("ImagePack > skipped the picture \"" + key + "\": " + e.what());
    return nullptr;
  }
}

// Entries that name anything but a plain file of the image folder are refused.
void DropUnsafeEntries(SavedGuidMap& map) {
  // Returning true erases the entry. The map comes from disk and its names are later joined to the
  // image folder's path, so this has to run before any lookup uses them.
  std::erase_if(map.items, [](const std::shared_ptr<SavedGuidMapItem>& m) {
    if (!m) return true;
    if (files::IsPlainFileName(m->guidFileName)) return false;
    host::Log::Error("ImagePack > the image map entry for \"" + m->key + "\" names no file of the image folder; refused");
    return true;
  });
}

}  // namespace

std::string ImagePack::ImageFolder() { return SaveLoad::PersistentPath("base/images").string(); }

std::string ImagePack::HiddenFileName(std::string_view key) {
  // Each call draws a new GUID, so two pictures with the same key get two files and only the map
  // leads back from a file to its key. "flags/fr.png" keeps just ".png" of its name.
  return host::Guid::NewGuid().ToString() + fs::path(key).filename().extension().string() + std::string(ImgMapHideExt);
}

// With duplicate keys the first item wins and later ones are never reached.
std::shared_ptr<ImagePackItem> ImagePack::Find(std::string_view key) const {
  for (auto& item : items)
    if (item && item->key == key) return item;
  return nullptr;
}

void ImagePack::Load() {
  try {
    auto info = DependencyService::GetInstance<PackInfo>();
    if (!info) host::Log::Error("DependencyService > QPackInfo not Found!");
    // A missing service counts as a reason to unpack, and being tested first it keeps the null
    // pointer from being dereferenced. PackInfo::Load should have run by now, because
    // NeedRegenerate starts out true and would force an unpack.
    bool unpack = !info || info->NeedRegenerate || !SaveLoad::FileExist(mapFileName, StorageRoot::PersistentData);
    if (unpack) {
      // The old map goes first: should unpacking fail, no map may point at the deleted files,
      // and the next start tries again.
      fs::remove(SaveLoad::PersistentPath(mapFileName));
      ClearImagesOnDisk();
      std::string compiled = SaveLoad::IsAndroid() ? SaveLoad::AndroidUnzip(CompiledFileName, "")
                                                   : SaveLoad::ShippedPath(CompiledFileName).string();
      UnpackStreaming(compiled);
      // Only the Android path is a copy made for this unpacking; elsewhere the variable names the
      // shipped pack itself, which must not be deleted.
      if (SaveLoad::IsAndroid()) fs::remove(compiled);
      host::Log::Warning(">>MAP images was Regenerated");
    }
    // The map is read back even right after unpacking, so both routes work from the stored form
    // and pass the same filter.
    map = SaveLoad::LoadBin<std::shared_ptr<SavedGuidMap>>(mapFileName, StorageRoot::PersistentData);
    if (map) DropUnsafeEntries(*map);
    // UnpackStreaming has already added its items; adding them again from the map would double
    // every key.
    if (!unpack && map) {
      for (auto& m : map->items) {
        if (!m) continue;
        auto item = std::make_shared<ImagePackItem>();
        item->key = m->key;
        items.push_back(item);
      }
    }
  } catch (const std::exception& e) {
    host::Log::Error(std::string("ImagePack.Load: ") + e.what());
  }
}

void ImagePack::UnpackStreaming(const std::string& compiledPath) {
  std::ifstream in(compiledPath, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + compiledPath);
  fs::path folder = ImageFolder();
  fs::create_directories(folder);
  auto newMap = std::make_shared<SavedGuidMap>();
  std::vector<std::shared_ptr<ImagePackItem>> unpacked;
  ImagePackFile header;
  xml::StreamDocument<ImagePackFile, ImagePackFileItem>(in, header, "items", [&](ImagePackFileItem& picture) {
    // A picture without a key, or one that could not be written, is left out of both the map and
    // the item list, so the two stay in step.
    if (!IsValidItem(picture)) return;
    auto written = WritePicture(folder, picture.key, picture.bytes);
    if (!written) return;
    newMap->items.push_back(written);
    auto item = std::make_shared<ImagePackItem>();
    item->key = picture.key;
    unpacked.push_back(item);
  });
  // The members change only once the whole document has been read, so an exception while reading
  // leaves them as they were. SaveMap comes last; if it raises, the items added here remain.
  date = header.date;
  uid = header.uid;
  items.insert(items.end(), unpacked.begin(), unpacked.end());
  SaveMap(*newMap);
}

void ImagePack::SaveMap(const SavedGuidMap& newMap) {
  // Without a map the next start unpacks again, which is what a run that wrote nothing wants.
  if (newMap.items.empty()) throw std::runtime_error("no picture could be written; the next start tries again");
  if (!SaveLoad::Save(newMap, mapFileName, StorageRoot::PersistentData))
    throw std::runtime_error("the image map could not be written; the next start tries again");
}

void ImagePack::ClearImagesOnDisk() {
  // Links are removed, never followed: a link in the folder's place must not cost another
  // folder its files.
  files::MakeEmptyFolder(ImageFolder(), SaveLoad::PersistentPath(""));
}

void ImagePack::SaveImagesOnDisk() {
  // Works from the Base64 text in the items, so it belongs after Assign and before ClearXml. The
  // new map goes to disk only; the map in memory is not replaced.
  auto newMap = std::make_shared<SavedGuidMap>();
  fs::path folder = ImageFolder();
  fs::create_directories(folder);
  for (auto& item : items) {
    if (!item) continue;
    if (auto written = WritePicture(folder, item->key, item->bytes)) newMap->items.push_back(written);
  }
  SaveMap(*newMap);
}

void ImagePack::ClearXml() {
  // Swapping with a temporary hands the buffer over to be freed, whereas clear() may keep its
  // capacity.
  for (auto& item : items)
    if (item) std::string().swap(item->bytes);
}

// Appends to the items without emptying them first, so assigning the same pack twice leaves
// duplicates, of which Find returns the first.
void ImagePack::Assign(const ImagePackFile& imgPack) {
  date = imgPack.date;
  uid = imgPack.uid;
  for (auto& picture : imgPack.items) {
    if (!picture || !IsValidItem(*picture)) continue;
    auto item = std::make_shared<ImagePackItem>();
    item->key = picture->key;
    item->bytes = picture->bytes;
    items.push_back(item);
  }
}

void ImagePack::LoadFromResContent() {
  auto path = SaveLoad::IsAndroid() ? SaveLoad::PersistentPath(CompiledFileName).string()
                                    : SaveLoad::ShippedPath(CompiledFileName).string();
  auto pack = SaveLoad::LoadFile<ImagePackFile>(path, StorageRoot::ShippedAssets);
  if (!pack) throw std::runtime_error("cannot read " + path);
  Assign(*pack);
}

std::shared_ptr<host::Sprite> ImagePack::GetByUrl(std::string_view key) {
  auto item = Find(key);
  if (!item) {
    host::Log::Warning("Item key is null");
    return nullptr;
  }
  if (item->sprite) return item->sprite;
  if (map) {
    for (auto& m : map->items) {
      if (m && m->key == key) {
        item->sprite = LoadSprite((fs::path(ImageFolder()) / m->guidFileName).string());
        // A mapped key ends the search here even when its file gave no sprite; the Base64 text
        // below serves only keys the map lacks. A null result is not remembered, so the next
        // request reads the file again.
        return item->sprite;
      }
    }
  }
  if (!item->bytes.empty()) item->sprite = BytesToSprite(std::string_view(item->bytes));
  return item->sprite;
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> ImagePack::ReadFilesParallel(
    const std::vector<std::string>& keys, const std::string& path) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  std::mutex mutex;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic counter gives each index to exactly one worker. With 3 keys and 2 workers, 0, 1
    // and 2 are read, then each worker draws one more number (3 and 4) and stops.
    for (std::size_t i = next++; i < keys.size(); i = next++) {
      // Caught per file, inside the worker: an exception leaving a thread's function would end the
      // program, and one bad file should not stop the rest.
      try {
        if (!files::IsPlainFileName(keys[i])) throw std::runtime_error("\"" + keys[i] + "\" is no file of " + path);
        auto bytes = SaveLoad::ReadAllBytes(fs::path(path) / keys[i]);
        // The lock is taken after the read, so the disk work runs in parallel and only the append
        // waits.
        std::lock_guard lock(mutex);
        files.emplace_back(keys[i], std::move(bytes));
      } catch (const std::exception& e) {
        host::Log::Error(std::string("ImagePack.ReadFilesParallel: ") + e.what());
      }
    }
  };
  // As many readers as the machine has cores, however many files are asked for.
  std::size_t workers = std::min<std::size_t>(keys.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> readers;
  // Room is reserved up front so that growing the vector cannot fail while threads are already
  // running.
  readers.reserve(workers);
  try {
    for (std::size_t i = 0; i < workers; i++) readers.emplace_back(work);
  } catch (const std::system_error& e) {
    // Fewer threads than asked for still read every file; none at all reads them here.
    host::Log::Warning(std::string("ImagePack.ReadFilesParallel: ") + e.what());
    if (readers.empty()) work();
  }
  // The workers use this function's locals by reference, so all must have finished before it
  // returns.
  for (auto& r : readers) r.join();
  host::Log::Warning("Parallel >>> all complete!");
  return files;
}

void ImagePack::PreloadImages(const std::vector<std::string>& keys) {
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
  auto files = ReadFilesParallel(names, ImageFolder());
  host::Log::Warning("preImgFiles.Count = " + std::to_string(files.size()));
  for (auto& [name, bytes] : files) {
    std::string key;
    // Files arrive in completion order, not in the order asked for, so each is matched to its key
    // by file name.
    for (auto& [file, k] : keyOfFile)
      if (file == name) key = k;
    auto item = Find(key);
    // The logged word tells whether the item is missing: "False" means it was found.
    host::Log::Warning(std::string("=ITEM=> ") + (item ? "False" : "True"));
    // Sprites are built here on the calling thread, after the readers have finished, and replace
    // any sprite the item already had.
    if (item) item->sprite = BytesToSprite(std::span<const std::uint8_t>(bytes));
  }
}

// The first half of each pair is taken as a picture key, unlike the pairs PreloadImages receives,
// which carry file names.
void ImagePack::AssignSpritesFromBytes(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
  for (auto& [key, bytes] : files)
    if (auto item = Find(key)) item->sprite = BytesToSprite(std::span<const std::uint8_t>(bytes));
}

std::shared_ptr<host::Sprite> ImagePack::BytesToSprite(std::span<const std::uint8_t> bytes) {
  // The picture covers the whole image, anchored at its bottom-left corner.
  return host::SpriteFromBytes(bytes, {0.f, 0.f});
}

std::shared_ptr<host::Sprite> ImagePack::BytesToSprite(std::string_view base64) {
  try {
    auto bytes = cipher::Base64Decode(base64);
    return BytesToSprite(std::span<const std::uint8_t>(bytes));
  } catch (const std::exception& e) {
    host::Log::Error(std::string("ImagePack.BytesToSprite: ") + e.what());
    return nullptr;
  }
}

std::shared_ptr<host::Sprite> ImagePack::LoadSprite(const std::string& filepath) {
  try {
    auto bytes = SaveLoad::ReadAllBytes(filepath);
    return BytesToSprite(std::span<const std::uint8_t>(bytes));
  } catch (const std::exception& e) {
    host::Log::Error(std::string("ImagePack.LoadSprite: ") + e.what());
    return nullptr;
  }
}

bool ImagePack::Compile() {
  auto pack = Tools::XML<ImagePackFile>(SaveLoad::Decrypt(SaveLoad::ReadXML(FileName)));
  return SaveLoad::SaveFile(SaveLoad::ShippedPath(CompiledFileName).string(), pack, StorageRoot::ShippedAssets);
}

void ImagePack::LoadFromShippedAssets_() {
  auto pack = Tools::XML<ImagePackFile>(SaveLoad::Decrypt(SaveLoad::ReadXML(FileName)));
  Assign(pack);
  SaveLoad::SaveFile(CompiledFileName, pack, StorageRoot::PersistentData);
}

void ImagePack::LoadFromShippedAssets() {
  try {
    LoadFromShippedAssets_();
  } catch (const std::exception& e) {
    host::Log::Error(std::string("ImagePack.LoadFromShippedAssets: ") + e.what());
    // The second attempt runs outside the try, so its failure reaches the caller.
    LoadFromShippedAssets_();
  }
}

void ImagePack::LoadFromPersistentDataPath() {
  if (auto pack = SaveLoad::LoadFile<ImagePackFile>(CompiledFileName, StorageRoot::PersistentData)) Assign(*pack);
}

}  // namespace vornix
