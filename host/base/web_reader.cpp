#include "host/base/web_reader.h"

#include <fstream>
#include <map>
#include <mutex>

namespace host {
namespace {

struct Schemes {
  std::mutex mutex;
  std::map<std::string, WebReader::Handler> handlers;
};

Schemes& schemes() {
  static Schemes s;
  return s;
}

std::vector<std::uint8_t> ReadFileUrl(std::string_view url) {
  std::string path = WebReader::FileUrlToPath(url);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw WebReadError("cannot open " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw WebReadError("cannot read " + path);
  return bytes;
}

}  // namespace

void WebReader::RegisterScheme(std::string scheme, Handler handler) {
  auto& s = schemes();
  std::lock_guard lock(s.mutex);
  s.handlers[std::move(scheme)] = std::move(handler);
}

void WebReader::UnregisterScheme(const std::string& scheme) {
  auto& s = schemes();
  std::lock_guard lock(s.mutex);
  s.handlers.erase(scheme);
}

std::vector<std::uint8_t> WebReader::ReadAll(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos) throw WebReadError("not a URL: " + std::string(url));
  std::string scheme(url.substr(0, colon));
  Handler handler;
  {
    auto& s = schemes();
    std::lock_guard lock(s.mutex);
    auto it = s.handlers.find(scheme);
    if (it != s.handlers.end()) handler = it->second;
  }
  if (handler) return handler(url);
  if (scheme == "file") return ReadFileUrl(url);
  throw WebReadError("no reader for the scheme \"" + scheme + "\"");
}

std::string WebReader::FileUrlToPath(std::string_view url) {
  constexpr std::string_view prefix = "file://";
  if (url.substr(0, prefix.size()) != prefix) throw WebReadError("not a file URL: " + std::string(url));
  std::string_view rest = url.substr(prefix.size());
  if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') throw WebReadError("not a local file URL: " + std::string(url));
  std::string path;
  for (std::size_t i = 0; i < rest.size(); i++) {
    char c = rest[i];
    if (c == '%') {
      if (i + 2 >= rest.size()) throw WebReadError("bad escape in " + std::string(url));
      auto hex = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
      };
      int hi = hex(rest[i + 1]), lo = hex(rest[i + 2]);
      if (hi < 0 || lo < 0) throw WebReadError("bad escape in " + std::string(url));
      char decoded = static_cast<char>(hi * 16 + lo);
      if (decoded == '\0') throw WebReadError("bad escape in " + std::string(url));
      path += decoded;
      i += 2;
    } else {
      path += c;
    }
  }
  return path;
}

}  // namespace host
