// SPDX-License-Identifier: MIT
#pragma once
// A file fetched over HTTP into the persistent folder.
#include <cstdint>
#include <functional>
#include <string>

namespace vornix::net {

// Downloads url into persistent/fileName on the HTTP transfer thread; the callbacks run on the
// main thread. Progress (percent, bytes) is reported past 512 KiB at most about once a second,
// and at every notification from 99 percent on. A download that ends below 100 percent or
// 512 KiB, fails, or is answered with an error status calls onError and leaves an existing file
// as it was; otherwise the file is replaced whole and onComplete gets its size.
void Download(std::string url, std::string fileName, std::function<void(int, std::int64_t)> onProgress,
              std::function<void()> onError, std::function<void(std::int64_t)> onComplete);

}  // namespace vornix::net
