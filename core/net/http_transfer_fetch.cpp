// SPDX-License-Identifier: MIT
// HTTP transfers on the browser's fetch (emscripten_fetch), for the browser build, where a page
// can open no socket of its own. The browser runs each transfer and calls back on the page's one
// thread, so `done` runs there: callers that post to the main thread reach it next frame, as on
// the desktop. The browser keeps its connections open between calls itself.
//
// What a page cannot do as libcurl does: redirects are always followed, a stall has no bound of
// its own (the whole transfer's time-out still holds), a time-out and a refused connection both
// end in "no answer" (told apart by the time spent), and a body given to a sink arrives in one
// piece at the end. Perform would block the thread the page runs on: it fails at once.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/net/http_transfer.h"
#include "host/base/log.h"

namespace vornix::http {

namespace {

struct Transfer {
  Request request;
  std::function<void(Outcome)> done;
  // The header names and values, and the pointers to them emscripten_fetch reads (null-ended).
  std::vector<std::string> headerText;
  std::vector<const char*> headers;
  double startedMs = 0;

  void Complete(Outcome outcome) {
    try {
      if (done) done(std::move(outcome));
    } catch (const std::exception& e) {
      host::Log::Error(std::string("HTTP completion failed: ") + e.what());
    }
  }
};

// "Name: value" lines as the name and value pairs fetch takes; a line without a colon is dropped.
void SplitHeaders(Transfer& t) {
  for (const std::string& line : t.request.headers) {
    auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    t.headerText.push_back(line.substr(0, colon));
    t.headerText.push_back(value);
  }
  for (const std::string& s : t.headerText) t.headers.push_back(s.c_str());
  t.headers.push_back(nullptr);
}

// The answer's body: to the sink when there is one, else into the response.
bool TakeBody(Transfer& t, emscripten_fetch_t* fetch, Outcome& outcome) {
  std::string_view body(fetch->data ? fetch->data : "", static_cast<std::size_t>(fetch->numBytes));
  outcome.bytesReceived = static_cast<std::int64_t>(body.size());
  if (t.request.sink) {
    if (!body.empty() && !t.request.sink(body)) {
      outcome.ok = false;
      outcome.failure = WebExceptionStatus::UnknownError;
      outcome.error = "the received data could not be stored";
      return false;
    }
    return true;
  }
  outcome.response.Body.assign(body);
  return true;
}

// Every ending: an answer with any status, or none at all.
void Finish(emscripten_fetch_t* fetch) {
  std::unique_ptr<Transfer> t(static_cast<Transfer*>(fetch->userData));
  Outcome outcome;
  if (fetch->status != 0) {
    outcome.ok = true;
    outcome.response.StatusCode = fetch->status;
    outcome.response.StatusDescription = fetch->statusText;
    TakeBody(*t, fetch, outcome);
  } else {
    double spent = emscripten_get_now() - t->startedMs;
    bool timedOut = t->request.timeoutMs > 0 && spent + 50 >= static_cast<double>(t->request.timeoutMs);
    outcome.failure = timedOut ? WebExceptionStatus::Timeout : WebExceptionStatus::ConnectFailure;
    outcome.error = timedOut ? "the transfer timed out after " + std::to_string(t->request.timeoutMs) + " ms"
                             : "no answer from " + t->request.url;
  }
  emscripten_fetch_close(fetch);
  t->Complete(std::move(outcome));
}

void OnProgress(emscripten_fetch_t* fetch) {
  auto* t = static_cast<Transfer*>(fetch->userData);
  if (t->request.progress)
    t->request.progress(static_cast<std::int64_t>(fetch->dataOffset + fetch->numBytes),
                        static_cast<std::int64_t>(fetch->totalBytes));
}

}  // namespace

void Start(Request request, std::function<void(Outcome)> done) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  if (t->request.method.empty() || t->request.method.size() >= sizeof(emscripten_fetch_attr_t::requestMethod)) {
    Outcome outcome;
    outcome.error = "the HTTP method \"" + t->request.method + "\" cannot be sent";
    t->Complete(std::move(outcome));
    return;
  }
  SplitHeaders(*t);
  if (t->request.method == "POST" && !t->request.body) t->request.body.emplace();

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, t->request.method.c_str());
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.requestHeaders = t->headers.data();
  if (t->request.body) {
    attr.requestData = t->request.body->data();
    attr.requestDataSize = t->request.body->size();
  }
  if (t->request.timeoutMs > 0) attr.timeoutMSecs = static_cast<unsigned long>(t->request.timeoutMs);
  attr.onsuccess = Finish;
  attr.onerror = Finish;
  attr.onprogress = OnProgress;
  t->startedMs = emscripten_get_now();
  attr.userData = t.get();
  // The transfer owns itself from here until Finish.
  Transfer* owned = t.release();
  if (!emscripten_fetch(&attr, owned->request.url.c_str())) {
    std::unique_ptr<Transfer> back(owned);
    Outcome outcome;
    outcome.error = "the browser could not start a transfer to " + back->request.url;
    back->Complete(std::move(outcome));
  }
}

Outcome Perform(Request request) {
  Outcome outcome;
  outcome.error = "a blocking HTTP transfer is not available in the browser (" + request.url + ")";
  return outcome;
}

void ThrowFailure(const Outcome& outcome) {
  throw WebException(outcome.failure, outcome.error);
}

}  // namespace vornix::http
