// SPDX-License-Identifier: MIT
#include "core/net/http_transfer.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "host/base/log.h"

namespace vornix::http {

namespace {

// Runs HTTP requests on libcurl, either many at once on a worker thread or one on the caller's
// thread. Start wraps the request in a Transfer and queues it under a mutex; the worker takes the
// queue, prepares each easy handle, drives them together and hands the outcome to the transfer's
// callback. Perform takes a Transfer through the same Prepare and Finish steps without the worker.
// Both ways pass through the call-once global setup before a handle is made.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One transfer's easy handle and what it collects.
struct Transfer {
  Request request;
  std::function<void(Outcome)> done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  Outcome outcome;
  bool sinkRefused = false;

  // The header list is freed here, not after Prepare, because libcurl reads it during the
  // transfer. The easy handle must already be out of the multi handle.
  ~Transfer() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }

  // A return value other than n makes libcurl end the transfer with a write error; sinkRefused
  // lets Finish tell that case from others.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    std::string_view piece(data, n);
    t->outcome.bytesReceived += static_cast<std::int64_t>(n);
    if (t->request.sink) {
      if (!t->request.sink(piece)) {
        t->sinkRefused = true;
        return 0;  // aborts the transfer
      }
    } else {
      t->outcome.response.Body.append(piece);
    }
    return n;
  }

  // Keeps the last status line: a redirect or an interim "100 Continue" comes before the final one.
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
      // For "HTTP/1.1 404 Not Found" the first space precedes 404 and the second precedes the
      // reason, giving "Not Found"; a line without a second space gives an empty reason.
      auto code = line.find(' ');
      std::string_view reason;
      if (code != std::string_view::npos) {
        auto afterCode = line.find(' ', code + 1);
        if (afterCode != std::string_view::npos) reason = line.substr(afterCode + 1);
      }
      t->outcome.response.StatusDescription = std::string(reason);
      // Text gathered before this status line belongs to an earlier answer.
      t->outcome.response.Body.clear();
    }
    return n;
  }

  static int OnProgress(void* self, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    if (t->request.progress) t->request.progress(received, expected);
    return 0;
  }

  // Sets the easy handle up; false when libcurl refused (the outcome says why).
  bool Prepare() {
    easy = curl_easy_init();
    if (!easy) {
      outcome.error = "the HTTP client could not start a transfer";
      return false;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for time-outs, which do not mix with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    // The callbacks and several options point into this object, so it must stay at one address
    // until the transfer ends.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (request.progress) {
      curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
      curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    }
    if (request.timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    if (request.stallSeconds > 0) {
      // Less than 1 byte per second for stallSeconds ends the transfer as timed out, which Finish
      // maps to Timeout.
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, request.stallSeconds);
    }
    if (request.followRedirects) {
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 50L);
    }
    if (request.method == "POST") {
      // A POST without a body gets an empty one, so a length of 0 is sent and libcurl does not ask
      // its read callback for data.
      if (!request.body) request.body.emplace();
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
      // Not copied: the request lives as long as its transfer.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body->c_str());
    } else if (request.method != "GET") {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    // Large bodies are sent at once, not after a round trip for "100 Continue".
    headers = curl_slist_append(headers, "Expect:");
    for (auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    return true;
  }

  // Turns libcurl's result into the outcome. An answer with status 404 still counts as ok, with
  // 404 in StatusCode; codes that end the transfer early are sorted into the failure kinds.
  void Finish(CURLcode code) {
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      outcome.response.StatusCode = status;
      outcome.ok = true;
      return;
    }
    outcome.ok = false;
    switch (code) {
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY: outcome.failure = WebExceptionStatus::NameResolutionFailure; break;
      case CURLE_COULDNT_CONNECT: outcome.failure = WebExceptionStatus::ConnectFailure; break;
      case CURLE_OPERATION_TIMEDOUT: outcome.failure = WebExceptionStatus::Timeout; break;
      case CURLE_SEND_ERROR: outcome.failure = WebExceptionStatus::SendFailure; break;
      case CURLE_RECV_ERROR:
      case CURLE_PARTIAL_FILE:
      case CURLE_GOT_NOTHING: outcome.failure = WebExceptionStatus::ReceiveFailure; break;
      default: outcome.failure = WebExceptionStatus::UnknownError; break;
    }
    outcome.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    // libcurl reports just a write error here, so its text gives way to the real cause.
    if (sinkRefused) outcome.error = "the received data could not be stored";
  }
};

// The process's one multi handle and the thread that drives it.
class TransferThread {
 public:
  TransferThread() {
    GlobalInit();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }
  // Wakes the poll so the thread need not wait out its second, then joins before touching
  // running_, which has no lock. Handles leave the multi handle before their transfers free them,
  // and the multi handle goes last.
  ~TransferThread() {
    stop_ = true;
    curl_multi_wakeup(multi_);
    thread_.join();
    for (auto& [easy, t] : running_) curl_multi_remove_handle(multi_, easy);
    running_.clear();
    curl_multi_cleanup(multi_);
  }

  void Add(std::unique_ptr<Transfer> t) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(t));
    }
    curl_multi_wakeup(multi_);
  }

  static TransferThread& Instance() {
    static TransferThread instance;
    return instance;
  }

 private:
  void Run() {
    while (!stop_) {
      TakeIncoming();
      int active = 0;
      curl_multi_perform(multi_, &active);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Copied out now: msg is no longer valid once its handle is removed.
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi_, easy);
        auto it = running_.find(easy);
        if (it == running_.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        running_.erase(it);
        t->Finish(code);
        Complete(*t);
      }
      // Waits for socket activity or at most 1000 ms; the wakeup in Add ends it early, so a new
      // request starts promptly.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void TakeIncoming() {
    std::deque<std::unique_ptr<Transfer>> batch;
    {
      std::lock_guard lock(mutex_);
      // Swapping keeps the lock short: handles are set up and callbacks run with it released, so a
      // callback may call Start.
      batch.swap(incoming_);
    }
    for (auto& t : batch) {
      if (!t->Prepare() || curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
        // Covers a refused add, where Prepare succeeded and left no error text.
        if (t->outcome.error.empty()) t->outcome.error = "the HTTP client could not start a transfer";
        Complete(*t);
        continue;
      }
      CURL* easy = t->easy;
      running_.emplace(easy, std::move(t));
    }
  }

  static void Complete(Transfer& t) {
    // An exception leaving the thread function would end the process.
    try {
      if (t.done) t.done(std::move(t.outcome));
    } catch (const std::exception& e) {
      host::Log::Error(std::string("HTTP completion failed: ") + e.what());
    }
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> running_;  // transfer thread only
};

}  // namespace

void Start(Request request, std::function<void(Outcome)> done) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  TransferThread::Instance().Add(std::move(t));
}

Outcome Perform(Request request) {
  GlobalInit();
  Transfer t;
  t.request = std::move(request);
  if (!t.Prepare()) return t.outcome;
  t.Finish(curl_easy_perform(t.easy));
  return t.outcome;
}

void ThrowFailure(const Outcome& outcome) {
  throw WebException(outcome.failure, outcome.error);
}

}  // namespace vornix::http
