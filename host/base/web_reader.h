#pragma once
// Blocking reads of whole resources by URL. "file://" is built in; platforms add schemes
// (the packaged-assets reader adds "jar:" for files inside the application package).
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class WebReadError : public std::runtime_error {
 public:
  explicit WebReadError(const std::string& what) : std::runtime_error(what) {}
};

class WebReader {
 public:
  // Reads the whole resource; throws WebReadError on failure.
  using Handler = std::function<std::vector<std::uint8_t>(std::string_view url)>;

  // The scheme is the part before the first ':' ("jar", "file"); a later registration replaces.
  static void RegisterScheme(std::string scheme, Handler handler);
  static void UnregisterScheme(const std::string& scheme);
  static std::vector<std::uint8_t> ReadAll(std::string_view url);

  // "file:///a/b%20c" -> "/a/b c"; throws WebReadError for anything that is not a local file URL.
  static std::string FileUrlToPath(std::string_view url);
};

}  // namespace host
