// SPDX-License-Identifier: MIT
#include "platform/apk/packaged_assets.h"

#include <zip.h>

#include <memory>

#include "host/base/web_reader.h"

namespace platform {
namespace {

// Reads assets out of zip packages through "jar:" URLs, and writes such packages. StreamJarUrl
// does the reading: it splits the URL into package path and entry name, checks the claimed size,
// then inflates the entry through one reused buffer into the caller's sink. ReadJarUrl and the
// handler set up by RegisterJarScheme are thin layers over it, both with the default size limit.
// Failures surface as host::WebReadError.
constexpr std::size_t kPiece = 64 * 1024;

struct ZipCloser {
  // Discarding closes the archive without writing anything back, which suits one opened only for
  // reading.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

std::string JarAssetUrl(std::string_view packagePath, std::string_view assetName) {
  // The asset name goes in unescaped, matching StreamJarUrl, which uses the text after "!/" as the
  // entry name without decoding it.
  return "jar:" + host::WebReader::FileUrlFromPath(packagePath) + "!/assets/" + std::string(assetName);
}

void StreamJarUrl(std::string_view url, const std::function<void(std::span<const std::uint8_t>)>& sink,
                  std::uint64_t maxBytes) {
  constexpr std::string_view prefix = "jar:";
  if (url.substr(0, prefix.size()) != prefix) throw host::WebReadError("not a jar URL: " + std::string(url));
  auto bang = url.find("!/");
  if (bang == std::string_view::npos) throw host::WebReadError("jar URL without an entry: " + std::string(url));
  std::string packagePath = host::WebReader::FileUrlToPath(url.substr(prefix.size(), bang - prefix.size()));
  std::string entry(url.substr(bang + 2));
  if (entry.empty()) throw host::WebReadError("jar URL without an entry: " + std::string(url));

  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(packagePath.c_str(), ZIP_RDONLY, &error));
  if (!archive) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw host::WebReadError("cannot open the package " + packagePath + ": " + why);
  }
  zip_stat_t st;
  zip_stat_init(&st);
  // The size must be known, since both the limit below and the final completeness check compare
  // against it.
  if (zip_stat(archive.get(), entry.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    throw host::WebReadError("no entry " + entry + " in " + packagePath);
  if (st.size > maxBytes)
    throw host::WebReadError("entry " + entry + " claims " + std::to_string(st.size) + " bytes, more than the " +
                             std::to_string(maxBytes) + " allowed");
  // Declared after archive, so it is destroyed first and the entry closes before its archive does.
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen(archive.get(), entry.c_str(), 0));
  if (!file) throw host::WebReadError("cannot open entry " + entry + ": " + zip_strerror(archive.get()));
  std::vector<std::uint8_t> piece(kPiece);
  std::uint64_t total = 0;
  for (;;) {
    zip_int64_t got = zip_fread(file.get(), piece.data(), piece.size());
    if (got < 0) throw host::WebReadError("damaged entry " + entry + " in " + packagePath + ": " + zip_file_strerror(file.get()));
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
    // The header may lie: what actually inflates counts.
    if (total > st.size || total > maxBytes)
      throw host::WebReadError("entry " + entry + " in " + packagePath + " inflates beyond what it claims");
    // The span points into the reused buffer, so a sink must copy what it wants to keep. Pieces
    // arrive before the entry has proved complete, so a later throw can follow data already
    // delivered. An empty entry never reaches the sink.
    sink(std::span<const std::uint8_t>(piece.data(), static_cast<std::size_t>(got)));
  }
  if (total != st.size) throw host::WebReadError("damaged entry " + entry + " in " + packagePath + ": it ends early");
}

std::vector<std::uint8_t> ReadJarUrl(std::string_view url) {
  std::vector<std::uint8_t> bytes;
  // If streaming throws, the bytes gathered so far are dropped with the local vector.
  StreamJarUrl(url, [&](std::span<const std::uint8_t> piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); });
  return bytes;
}

void RegisterJarScheme() {
  host::WebReader::RegisterStreamScheme("jar", [](std::string_view url, const host::WebReader::Sink& sink) {
    StreamJarUrl(url, sink);
  });
}

void WritePackage(const std::string& path, const std::map<std::string, std::vector<std::uint8_t>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw host::WebReadError("cannot create the package " + path);
  for (auto& [name, bytes] : entries) {
    // libzip reads the buffer at close time, so the entries' storage must outlive zip_close.
    zip_source_t* src = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!src || zip_file_add(archive, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // libzip takes over the source only when the add succeeds; after a failed add it still has
      // to be freed here.
      if (src) zip_source_free(src);
      zip_discard(archive);
      throw host::WebReadError("cannot add " + name + " to " + path);
    }
  }
  if (zip_close(archive) != 0) {
    // A failed zip_close leaves the archive open, so the error text is copied before zip_discard
    // frees the handle that owns it.
    std::string why = zip_strerror(archive);
    zip_discard(archive);
    throw host::WebReadError("cannot write the package " + path + ": " + why);
  }
}

}  // namespace platform
