// SPDX-License-Identifier: MIT
#include "host/base/web_reader.h"

#include <fstream>
#include <map>
#include <mutex>

namespace host {
namespace {

// Reads resources by URL, choosing the reader by the text before the first colon. Handlers sit in
// one process-wide map behind a mutex, all in streaming form: RegisterScheme wraps a
// whole-resource handler so that it feeds a sink once. ReadTo does the lookup and ReadAll collects
// its pieces into one buffer. File URLs use the built-in reader unless a handler is registered for
// "file".
struct Schemes {
  std::mutex mutex;
  std::map<std::string, WebReader::StreamHandler> handlers;
};

Schemes& schemes() {
  static Schemes s;
  return s;
}

void ReadFileUrl(std::string_view url, const WebReader::Sink& sink) {
  std::string path = WebReader::FileUrlToPath(url);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw WebReadError("cannot open " + path);
  std::vector<std::uint8_t> piece(64 * 1024);
  while (in) {
    in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
    // The last read usually comes up short and sets the fail state, yet gcount still reports its
    // bytes, so they are passed on before the loop ends.
    if (in.gcount() > 0) sink(std::span<const std::uint8_t>(piece.data(), static_cast<std::size_t>(in.gcount())));
  }
  // Reaching the end sets only eof and fail; bad means the read itself broke.
  if (in.bad()) throw WebReadError("cannot read " + path);
}

}  // namespace

void WebReader::RegisterScheme(std::string scheme, Handler handler) {
  RegisterStreamScheme(std::move(scheme), [handler = std::move(handler)](std::string_view url, const Sink& sink) {
    auto bytes = handler(url);
    sink(bytes);
  });
}

void WebReader::RegisterStreamScheme(std::string scheme, StreamHandler handler) {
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
  std::vector<std::uint8_t> bytes;
  ReadTo(url, [&](std::span<const std::uint8_t> piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); });
  return bytes;
}

void WebReader::ReadTo(std::string_view url, const Sink& sink) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos) throw WebReadError("not a URL: " + std::string(url));
  std::string scheme(url.substr(0, colon));
  StreamHandler handler;
  {
    auto& s = schemes();
    std::lock_guard lock(s.mutex);
    auto it = s.handlers.find(scheme);
    // Copied so that it runs without the lock: a handler may then read another URL or change the
    // registrations.
    if (it != s.handlers.end()) handler = it->second;
  }
  if (handler) return handler(url, sink);
  if (scheme == "file") return ReadFileUrl(url, sink);
  throw WebReadError("no reader for the scheme \"" + scheme + "\"");
}

std::string WebReader::FileUrlFromPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : path) {
    // Unsigned, because a negative char would give a wrong index into kHex for bytes from 0x80 up.
    auto u = static_cast<unsigned char>(c);
    bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
                 u == '_' || u == '~' || u == '/';
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += kHex[u >> 4];
      url += kHex[u & 0xF];
    }
  }
  return url;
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
      // Both hex digits must lie inside the text; "%4" at the end throws.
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
      // A zero byte would cut the path short where it is passed on as a C string.
      if (decoded == '\0') throw WebReadError("bad escape in " + std::string(url));
      path += decoded;
      // Skips the two digits; the loop's own step passes the '%'.
      i += 2;
    } else {
      path += c;
    }
  }
  return path;
}

}  // namespace host
