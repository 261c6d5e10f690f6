// SPDX-License-Identifier: MIT
#pragma once
// HTTP transfers on libcurl. Start runs every transfer of the process on one multi handle driven
// by one worker thread, which keeps connections open between calls (keep-alive); Perform runs one
// transfer on the calling thread. Completions and progress run on the worker thread: callers post
// what the game must see to the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/net/web_exception.h"

namespace vornix::http {

struct Request {
  std::string method = "POST";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::optional<std::string> body;   // none: no body is sent
  long timeoutMs = 0;                // bounds the whole transfer, body included; 0: none
  bool followRedirects = false;
  long stallSeconds = 0;  // fails a transfer that receives nothing for this long; 0: never
  // When set, the body arrives here in pieces instead of in Response::Body; false aborts.
  std::function<bool(std::string_view piece)> sink;
  // Bytes received and expected (0 while unknown), after every piece.
  std::function<void(std::int64_t received, std::int64_t expected)> progress;
};

struct Outcome {
  bool ok = false;  // the transfer finished; any status counts
  WebExceptionStatus failure = WebExceptionStatus::UnknownError;
  std::string error;  // what failed, when not ok
  HttpWebResponse response;
  std::int64_t bytesReceived = 0;
};

// Any thread. `done` runs once on the transfer thread.
void Start(Request request, std::function<void(Outcome)> done);
// Blocks the calling thread until the transfer ends.
Outcome Perform(Request request);

// The failure of a transfer that did not finish, as an exception.
[[noreturn]] void ThrowFailure(const Outcome& outcome);

}  // namespace vornix::http
