// SPDX-License-Identifier: MIT
#pragma once
// Blocking reads of whole resources by URL. "file://" is built in; platforms add schemes
// (the packaged-assets reader adds "jar:" for files inside the application package).
#include <cstdint>
#include <functional>
#include <span>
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
  // Receives a resource piece by piece; it may throw to stop the read.
  using Sink = std::function<void(std::span<const std::uint8_t> piece)>;
  // Hands the resource to the sink in pieces; throws WebReadError on failure.
  using StreamHandler = std::function<void(std::string_view url, const Sink& sink)>;

  // The scheme is the part before the first ':' ("jar", "file"); a later registration replaces.
  static void RegisterScheme(std::string scheme, Handler handler);
  static void RegisterStreamScheme(std::string scheme, StreamHandler handler);
  static void UnregisterScheme(const std::string& scheme);
  static std::vector<std::uint8_t> ReadAll(std::string_view url);
  // The resource in pieces, so that a large one never has to be held whole.
  static void ReadTo(std::string_view url, const Sink& sink);

  // "file:///a/b%20c" -> "/a/b c"; throws WebReadError for anything that is not a local file URL.
  static std::string FileUrlToPath(std::string_view url);
  // "/a/b c" -> "file:///a/b%20c": every byte but letters, digits, "-._~" and "/" escaped, so
  // that FileUrlToPath gives the same path back.
  static std::string FileUrlFromPath(std::string_view path);
};

}  // namespace host
