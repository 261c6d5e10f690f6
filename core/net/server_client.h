// SPDX-License-Identifier: MIT
#pragma once
// ServerClient: the game's backend client. Every call is an HTTP POST to BackendUrl + path with a
// text, record (JSON) or key-value body. Calls return at once; their result arrives on the
// main thread, where a routine awaiting it resumes (Then callbacks run there too).
//
//   Post(path, body)     -> the answer's text; fails with WebException on a network failure, the
//                           time-out or any status other than 200 (message: the reason phrase)
//   Post<T>(path, body)  -> the answer read as a T; never fails: a failure is logged and the
//                           result is absent (nullptr)
//
// Calls may overlap freely: the object keeps nothing but BackendUrl.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/formats/json/json_record.h"
#include "core/net/http_transfer.h"
#include "core/net/web_exception.h"
#include "host/scene/main_thread.h"

namespace vornix {

class ServerClient {
 public:
  static constexpr long kTimeoutMs = 6000;  // the whole call, the answer's body included

  virtual ~ServerClient() = default;

  // Scheme and host without a trailing slash; the game's start-up sets it from its settings.
  std::string BackendUrl = "http://127.0.0.1:3055";

  // A text that begins with "{" or "[" goes as application/json, any other as
  // application/x-www-form-urlencoded; an empty text sends no body.
  host::AsyncResult<std::string> Post(std::string_view path, std::string data) const;
  // key=value entries joined with ";", nothing escaped.
  host::AsyncResult<std::string> Post(std::string_view path, const std::map<std::string, std::string>& data) const {
    return Post(path, BodyOf(data));
  }
  template <formats::Record R>
  host::AsyncResult<std::string> Post(std::string_view path, const R& data) const {
    return Post(path, BodyOf(data));
  }
  // An absent record sends no body.
  template <formats::Record R>
  host::AsyncResult<std::string> Post(std::string_view path, const std::shared_ptr<R>& data) const {
    return Post(path, BodyOf(data));
  }

  template <class T, class D>
  host::AsyncResult<std::shared_ptr<T>> Post(std::string_view path, const D& data) const {
    return PostRead<T>(path, BodyOf(data), nullptr);
  }

  // The same call as Post, completing with its failure instead of failing: nullptr when the
  // server answered 200. For callers that must hear the outcome whatever it is, even while their
  // routines are stopped.
  template <class D>
  host::AsyncResult<std::exception_ptr> PostSettled(std::string_view path, const D& data) const {
    host::AsyncResult<std::exception_ptr> result;
    Send(path, BodyOf(data), [result](http::Outcome outcome) {
      std::exception_ptr failure;
      try {
        ResponseText(outcome);
      } catch (...) {
        failure = std::current_exception();
      }
      result.Post(failure);
    });
    return result;
  }

  static std::string BodyOf(std::string_view text) { return std::string(text); }
  static std::string BodyOf(const std::map<std::string, std::string>& data);
  template <formats::Record R>
  static std::string BodyOf(const R& data) {
    return json::Write(data);
  }
  template <formats::Record R>
  static std::string BodyOf(const std::shared_ptr<R>& data) {
    return data ? json::Write(*data) : std::string();
  }

 protected:
  // Post<T> with a check of the record read: a check that throws fails the call like bad JSON.
  template <class T>
  host::AsyncResult<std::shared_ptr<T>> PostRead(std::string_view path, std::string body,
                                                 std::function<void(const T&)> check) const {
    host::AsyncResult<std::shared_ptr<T>> result;
    std::string where(path);
    Send(path, std::move(body), [result, where, check = std::move(check)](http::Outcome outcome) {
      std::shared_ptr<T> value;
      try {
        auto record = std::make_shared<T>(json::Read<T>(ResponseText(outcome)));
        if (check) check(*record);
        value = std::move(record);
      } catch (const std::exception& e) {
        LogFailure(where, e);
      }
      result.Post(std::move(value));
    });
    return result;
  }

  static void LogFailure(std::string_view path, const std::exception& e);

 private:
  // Runs `done` on the transfer thread.
  void Send(std::string_view path, std::string body, std::function<void(http::Outcome)> done) const;
  // The body text of a 200 answer (a byte-order mark chooses the encoding, else UTF-8); a failed
  // transfer or any other status throws WebException.
  static std::string ResponseText(const http::Outcome& outcome);
};

}  // namespace vornix
