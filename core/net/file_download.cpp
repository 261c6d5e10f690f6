// SPDX-License-Identifier: MIT
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "core/net/file_download.h"

#include "core/content/save_load.h"
#include "core/net/download_progress.h"
#include "core/net/http_transfer.h"
#include "host/base/log.h"
#include "host/scene/main_thread.h"

namespace vornix::net {

namespace fs = std::filesystem;

namespace {

// What the transfer thread keeps of one download.
struct DownloadState {
  std::string url;
  std::string fileName;
  fs::path target;
  std::unique_ptr<files::AtomicFile> part;  // beside the target, created as a save's temporary is
  // Turns false on the first failed write and is never set back, so a later piece that does get
  // written cannot hide the gap.
  bool written = true;
  DownloadProgress progress{DownloadProgress::Clock::now()};
  // Starts below any real count, so a first notification of 0 bytes still differs from it.
  std::int64_t lastBytes = -1;
  std::function<void(int, std::int64_t)> onProgress;
  std::function<void()> onError;
  std::function<void(std::int64_t)> onComplete;

  // Transfer thread: a notification with new bytes, reported on the main thread when due.
  void Notify(std::int64_t received, std::int64_t expected) {
    // Repeated notifications with an unchanged count stop here and do not reach the progress
    // rules.
    if (received == lastBytes) return;
    lastBytes = received;
    // Multiplying first keeps the precision, and the division rounds down: 999 of 1000 bytes gives
    // 99, so 100 means that all expected bytes have arrived. The test for expected > 0 avoids a
    // division by zero.
    int percent = expected > 0 ? static_cast<int>(received * 100 / expected) : 0;
    if (!progress.Notify(percent, received, DownloadProgress::Clock::now())) return;
    // The callback is captured by copy rather than through this, so the posted task does not
    // depend on the state's lifetime. The log line shows units of 1024 bytes, while the callback
    // gets plain bytes.
    host::MainThread::Post([percent, received, report = onProgress] {
      host::Log::Warning(fmt::format("download ... {0}% - {1} bytes ", percent, received / 1024));
      if (report) report(percent, received);
    });
  }
};

std::string Named(const DownloadState& s) { return "\"" + s.fileName + "\" from \"" + s.url + "\""; }

}  // namespace

// The state is shared by the sink, the progress hook, the completion handler and the task posted
// at the end, and lives until the last of them is gone. The outcome is decided in the completion
// handler, and the caller's callbacks run on the main thread.
void Download(std::string url, std::string fileName, std::function<void(int, std::int64_t)> onProgress,
              std::function<void()> onError, std::function<void(std::int64_t)> onComplete) {
  try {
    auto s = std::make_shared<DownloadState>();
    s->url = std::move(url);
    s->fileName = std::move(fileName);
    s->onProgress = std::move(onProgress);
    s->onError = std::move(onError);
    s->onComplete = std::move(onComplete);
    host::Log::Warning("Downloading File " + Named(*s) + " ... \n\n");
    s->target = SaveLoad::PersistentPath(s->fileName);
    // The bytes go beside the target and replace it only once the download is complete.
    s->part = std::make_unique<files::AtomicFile>(s->target);

    http::Request request;
    request.method = "GET";
    request.url = s->url;
    request.followRedirects = true;
    request.stallSeconds = 60;
    request.sink = [s](std::string_view piece) {
      // The exception is caught here and turned into a false return value, so it does not pass
      // through the transfer code that calls the sink.
      try {
        s->part->Write({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()});
      } catch (const std::exception&) {
        s->written = false;
      }
      return s->written;
    };
    request.progress = [s](std::int64_t received, std::int64_t expected) { s->Notify(received, expected); };
    http::Start(std::move(request), [s](http::Outcome outcome) {
      long status = outcome.response.StatusCode;
      bool transferred = outcome.ok && status >= 200 && status < 300 && s->written;
      bool complete = false;
      // A good status is not enough: the progress must also have reached 100 percent and at least
      // 524288 bytes. A 300000-byte file served with status 200 is therefore discarded and
      // reported as an error.
      if (transferred && s->progress.Complete()) {
        try {
          // Has to happen before the reset below, which drops the temporary. If it throws,
          // complete stays false and the error path is taken.
          s->part->Commit();
          complete = true;
        } catch (const std::exception&) {
        }
      }
      s->part.reset();  // an uncommitted temporary is removed
      // Stays empty when the transfer itself succeeded but the size check or the commit did not;
      // the log then shows the bare "Download error!".
      std::string failure = !outcome.ok ? outcome.error
                            : !transferred ? "HTTP status " + std::to_string(status)
                                           : "";
      host::MainThread::Post([s, complete, failure] {
        if (!complete) {
          host::Log::Error(failure.empty() ? "Download error!" : "Download error! " + failure);
          if (s->onError) s->onError();
          return;
        }
        host::Log::Warning("Successfully Downloaded File " + Named(*s));
        host::Log::Warning("Downloaded file saved in the following file system folder:\t" +
                           SaveLoad::Roots().persistentData.string());
        if (s->onComplete) s->onComplete(s->progress.Bytes());
      });
    });
  } catch (const std::exception& e) {
    host::Log::Error(std::string("SaveLoad.Download: ") + e.what());
  }
}

}  // namespace vornix::net
