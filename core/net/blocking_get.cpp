// SPDX-License-Identifier: MIT
#include "core/net/blocking_get.h"

#include <curl/curl.h>

#include <stdexcept>

#include "core/content/save_load.h"
#include "core/net/http_transfer.h"

namespace vornix::net {

namespace {

// Fetches a resource with one blocking GET and passes its body on as decoded text. The address is
// checked before a request is built; afterwards a transport failure, then an error status, ends
// the call with an exception, so the callback sees only responses that passed both checks.
bool IsAbsoluteUri(std::string_view uri) {
  CURLU* u = curl_url();
  // With flags of 0 curl guesses no scheme, so "host/path" is refused.
  bool ok = curl_url_set(u, CURLUPART_URL, std::string(uri).c_str(), 0) == CURLUE_OK;
  curl_url_cleanup(u);
  return ok;
}

}  // namespace

void GetResponse(std::string_view uri, const std::function<void(const std::string&)>& callback) {
  if (!IsAbsoluteUri(uri)) throw std::invalid_argument("not an absolute URI: " + std::string(uri));
  http::Request request;
  request.method = "GET";
  request.url = std::string(uri);
  request.headers = {"Content-Type: application/json", "Connection: keep-alive"};
  request.timeoutMs = 6000;
  request.followRedirects = true;
  auto outcome = http::Perform(std::move(request));
  // Checked before the status, which means something only once a response has arrived.
  if (!outcome.ok) http::ThrowFailure(outcome);
  if (outcome.response.StatusCode >= 400)
    throw WebException(WebExceptionStatus::ProtocolError, outcome.response.StatusDescription, outcome.response);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(outcome.response.Body.data());
  auto text = SaveLoad::DecodeText({bytes, outcome.response.Body.size()});
  if (callback) callback(text);
}

void GetResponse(const Settings& settings, const std::function<void(const std::string&)>& callback) {
  // The backend URL is looked up first, as the fallback argument, even when a development URL is
  // set.
  GetResponse(settings.Get("development_url", settings.Get(Settings::BackendUrl)), callback);
}

}  // namespace vornix::net
