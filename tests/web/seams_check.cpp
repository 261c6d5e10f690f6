// SPDX-License-Identifier: MIT
// The browser-only parts the game's port stands on, checked in a page: the persistent folder in
// IndexedDB (a counter that one load writes and the next reads back) and HTTP through the
// browser's fetch against the test's server. Prints "storage: loads N" once, then one line per
// HTTP case, and last "seams: N passed, M failed".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/net/http_transfer.h"

namespace fs = std::filesystem;
using vornix::WebExceptionStatus;
using vornix::http::Outcome;
using vornix::http::Request;

namespace {

int passed = 0, failed = 0, pending = 0;

void Check(bool ok, const std::string& what) {
  (ok ? passed : failed)++;
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  std::fflush(stdout);
}

void Done() {
  if (--pending == 0) {
    std::printf("seams: %d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
  }
}

// Reads the count of loads so far and writes it one higher, as the game writes its progress: a
// file beside the target, renamed over it.
void CountLoads() {
  const char* data = std::getenv("XDG_DATA_HOME");
  Check(data && *data, "the persistent folder is set");
  if (!data) return;
  fs::path folder = fs::path(data) / "brainory";
  std::error_code ec;
  fs::create_directories(folder, ec);
  int loads = 0;
  if (std::ifstream in(folder / "loads.txt"); in) in >> loads;
  ++loads;
  {
    std::ofstream out(folder / "loads.txt.new", std::ios::trunc);
    out << loads << "\n";
  }
  fs::rename(folder / "loads.txt.new", folder / "loads.txt", ec);
  Check(!ec, "the counter is written");
  std::printf("storage: loads %d\n", loads);
  std::fflush(stdout);
}

void Expect(const std::string& name, Request request, std::function<bool(const Outcome&)> ok) {
  ++pending;
  vornix::http::Start(std::move(request), [name, ok](Outcome o) {
    Check(ok(o), name + " (status " + std::to_string(o.response.StatusCode) + ", " +
                     std::to_string(o.response.Body.size()) + " bytes" + (o.error.empty() ? "" : ", " + o.error) + ")");
    Done();
  });
}

void CheckHttp() {
  Request echo;
  echo.url = "/echo";
  echo.body = std::string("{\"Привет\":1}");
  echo.headers = {"Content-Type: application/json", "X-Check: seams"};
  Expect("a POST's body and headers reach the server and its answer comes back", echo, [](const Outcome& o) {
    return o.ok && o.response.StatusCode == 200 && o.response.Body == "application/json|seams|{\"Привет\":1}";
  });

  Request missing;
  missing.method = "GET";
  missing.url = "/no-such-thing";
  Expect("an error status is an answer, with its body", missing, [](const Outcome& o) {
    return o.ok && o.response.StatusCode == 404 && o.response.Body == "not found";
  });

  Request slow;
  slow.method = "GET";
  slow.url = "/slow";
  slow.timeoutMs = 300;
  Expect("a transfer over its time is a time-out", slow,
         [](const Outcome& o) { return !o.ok && o.failure == WebExceptionStatus::Timeout; });

  Request closed;
  closed.method = "GET";
  closed.url = "http://127.0.0.1:9/";  // the discard port: nothing listens there
  Expect("no server is a failure to connect", closed,
         [](const Outcome& o) { return !o.ok && o.failure == WebExceptionStatus::ConnectFailure; });

  auto pieces = std::make_shared<std::string>();
  auto lastProgress = std::make_shared<std::int64_t>(0);
  Request big;
  big.method = "GET";
  big.url = "/bytes/200000";
  big.sink = [pieces](std::string_view piece) {
    pieces->append(piece);
    return true;
  };
  big.progress = [lastProgress](std::int64_t received, std::int64_t) { *lastProgress = received; };
  ++pending;
  vornix::http::Start(big, [pieces, lastProgress](Outcome o) {
    Check(o.ok && o.response.StatusCode == 200 && pieces->size() == 200000 && o.response.Body.empty() &&
              *lastProgress == 200000,
          "a sink takes a large body and progress reaches its size (" + std::to_string(pieces->size()) + " bytes, progress " +
              std::to_string(*lastProgress) + ")");
    Done();
  });

  Request blocking;
  blocking.url = "/echo";
  Outcome o = vornix::http::Perform(blocking);
  Check(!o.ok && !o.error.empty(), "a blocking transfer fails at once instead of freezing the page");
}

}  // namespace

int main() {
  CountLoads();
  ++pending;  // held until every transfer has started
  CheckHttp();
  Done();
  return 0;
}
