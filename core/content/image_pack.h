// SPDX-License-Identifier: MIT
#pragma once
// Pictures by key. The shipped image pack (an XML document of Base64 pictures) is unpacked
// once into an image folder under the persistent folder, one GUID-named file per picture, with
// a map from key to file; afterwards pictures are built from their files on first request.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/formats/record.h"
#include "host/base/date_time.h"

namespace host {
struct Sprite;
}

namespace vornix {

// One picture of a pack file.
struct ImagePackFileItem {
  static constexpr std::string_view kTypeName = "Vornix.SImgPackItem";
  std::string key;
  std::string bytes;  // the picture file, PNG or JPEG, in Base64

  template <class V>
  void Visit(V& v) {
    v("key", key);
    v("bytes", bytes);
  }
};

// The record of the image pack files ("imgPack1" and "imgPack1.compiled").
struct ImagePackFile {
  static constexpr std::string_view kTypeName = "Vornix.SImgPack";
  host::DateTime date;
  std::string uid;
  std::vector<std::shared_ptr<ImagePackFileItem>> items;

  template <class V>
  void Visit(V& v) {
    v("date", date);
    v("uid", uid);
    v("items", items);
  }
};

struct SavedGuidMapItem {
  static constexpr std::string_view kTypeName = "Vornix.SavedGuidMapItem";
  std::string key;
  std::string guidFileName;  // the picture's file in the image folder
  bool isPNG = false;        // stored, not read

  template <class V>
  void Visit(V& v) {
    v("key", key);
    v("guidFileName", guidFileName);
    v("isPNG", isPNG);
  }
};

// The image map, "imgMap.bf".
struct SavedGuidMap {
  static constexpr std::string_view kTypeName = "Vornix.SavedGuidMap";
  std::vector<std::shared_ptr<SavedGuidMapItem>> items;

  template <class V>
  void Visit(V& v) {
    v("items", items);
  }
};

struct ImagePackItem {
  static constexpr std::string_view kTypeName = "Vornix.QImgPackItem";
  std::string key;
  std::shared_ptr<host::Sprite> sprite;  // built on first request, held in memory only
  std::string bytes;                     // Base64, held only while unpacking

  template <class V>
  void Visit(V& v) {
    v("key", key);
    v("bytes", bytes, formats::NotInXml);
  }
};

class ImagePack {
 public:
  static constexpr std::string_view FileName = "imgPack1";
  static constexpr std::string_view mapFileName = "imgMap.bf";
  static constexpr std::string_view CompiledFileName = "imgPack1.compiled";
  static constexpr std::string_view Compiled_unzipped = "imgPack1_unzipped";
  static constexpr bool UsePersistentFile = true;
  static constexpr bool SystemUseImgMap = true;
  static constexpr std::string_view ImgMapHideExt = ".hide";

  host::DateTime date;
  std::string uid;
  std::vector<std::shared_ptr<ImagePackItem>> items;

  // Unpacks on the first start, after a content change and when the map is missing; then reads
  // the map. Never raises: failures are logged and what was done stays. A picture that cannot
  // be written is skipped; a map entry that names no plain file of the image folder is refused.
  void Load();
  // The picture for a key, or none (with the warning "Item key is null"). Built once, then kept.
  std::shared_ptr<host::Sprite> GetByUrl(std::string_view key);

  // Builds the pictures of the keys at once, reading their files on worker threads.
  void PreloadImages(const std::vector<std::string>& imagesKeysListForPreload);
  // Reads the named files of a folder on a pool of one thread per core; (name, bytes) pairs in
  // completion order.
  static std::vector<std::pair<std::string, std::vector<std::uint8_t>>> ReadFilesParallel(
      const std::vector<std::string>& keys, const std::string& path);
  void AssignSpritesFromBytes(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files);

  static std::shared_ptr<host::Sprite> BytesToSprite(std::span<const std::uint8_t> bytes);
  static std::shared_ptr<host::Sprite> BytesToSprite(std::string_view base64);
  static std::shared_ptr<host::Sprite> LoadSprite(const std::string& filepath);

  // The unpacking steps.
  void SaveImagesOnDisk();
  static void ClearImagesOnDisk();
  void ClearXml();
  void LoadFromResContent();
  void Assign(const ImagePackFile& imgPack);
  static bool IsValidItem(const ImagePackFileItem& item) { return !item.key.empty(); }

  // Authoring: the enciphered source into the plain "imgPack1.compiled" of the shipped folder.
  // Whether the compiled file was written (a failed write is logged).
  bool Compile();
  void LoadFromShippedAssets_();
  void LoadFromShippedAssets();
  void LoadFromPersistentDataPath();
  void Unzip() {}

  // The image folder: "base/images" under the persistent folder.
  static std::string ImageFolder();
  // GUID + the extension of the key's file name (as written, dot included) + ".hide".
  static std::string HiddenFileName(std::string_view key);
  const SavedGuidMap* Map() const { return map.get(); }

  template <class V>
  void Visit(V& v) {
    v("date", date);
    v("uid", uid);
    v("items", items);
  }

 private:
  // Unpacks the shipped pack straight from its file: each picture is written, and its Base64
  // text dropped, as soon as it has been read.
  void UnpackStreaming(const std::string& compiledPath);
  // Writes the map of the pictures written; raises when there are none or it cannot be written.
  static void SaveMap(const SavedGuidMap& newMap);
  std::shared_ptr<ImagePackItem> Find(std::string_view key) const;
  std::shared_ptr<SavedGuidMap> map;
};

}  // namespace vornix
