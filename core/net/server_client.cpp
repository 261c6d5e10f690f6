// SPDX-License-Identifier: MIT
#include "core/net/server_client.h"

#include "core/content/save_load.h"
#include "host/base/log.h"

namespace vornix {

std::string ServerClient::BodyOf(const std::map<std::string, std::string>& data) {
  std::string body;
  // The map hands out its entries sorted by key, so {b:2, a:1} gives "a=1;b=2". Each entry adds at
  // least "=", so only the first finds the body empty.
  for (auto& [key, value] : data) {
    if (!body.empty()) body += ';';
    body += key;
    body += '=';
    body += value;
  }
  return body;
}

host::AsyncResult<std::string> ServerClient::Post(std::string_view path, std::string data) const {
  host::AsyncResult<std::string> result;
  Send(path, std::move(data), [result](http::Outcome outcome) {
    // This runs on the transfer thread, after Post has returned; the catch carries what
    // ResponseText throws into the result the caller holds.
    try {
      result.Post(ResponseText(outcome));
    } catch (...) {
      result.PostError(std::current_exception());
    }
  });
  return result;
}

void ServerClient::Send(std::string_view path, std::string body, std::function<void(http::Outcome)> done) const {
  http::Request request;
  request.method = "POST";
  request.url = BackendUrl + std::string(path);
  request.timeoutMs = kTimeoutMs;
  // Must look at the text before it is moved into the request below; the empty test guards
  // front(). A leading space is enough to make JSON go as a form.
  bool json = !body.empty() && (body.front() == '{' || body.front() == '[');
  request.headers = {json ? "Content-Type: application/json" : "Content-Type: application/x-www-form-urlencoded",
                     "Connection: keep-alive"};
  request.body = std::move(body);
  http::Start(std::move(request), std::move(done));
}

std::string ServerClient::ResponseText(const http::Outcome& outcome) {
  if (!outcome.ok) http::ThrowFailure(outcome);
  const auto& response = outcome.response;
  // Even 201 or 204 throws. Without a reason phrase, a 503 reads "HTTP status 503".
  if (response.StatusCode != 200) {
    std::string message = response.StatusDescription.empty() ? "HTTP status " + std::to_string(response.StatusCode)
                                                              : response.StatusDescription;
    // The answer travels along, so a catcher can still read its code and body.
    throw WebException(WebExceptionStatus::UnknownError, message, response);
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.Body.data());
  return SaveLoad::DecodeText({bytes, response.Body.size()});
}

void ServerClient::LogFailure(std::string_view path, const std::exception& e) {
  host::Log::Error("ServerClient " + std::string(path) + ": " + e.what());
}

}  // namespace vornix
