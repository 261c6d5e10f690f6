// SPDX-License-Identifier: MIT
#pragma once
// The failure of an HTTP call: its kind and, when the server answered, the answer.
#include <optional>
#include <stdexcept>
#include <string>

namespace vornix {

enum class WebExceptionStatus {
  UnknownError = 0,  // the generic kind; also a status other than the one the caller accepts
  NameResolutionFailure,
  ConnectFailure,
  ReceiveFailure,
  SendFailure,
  Timeout,
  ProtocolError,  // the server answered with an error status
};

struct HttpWebResponse {
  long StatusCode = 0;
  std::string StatusDescription;  // the reason phrase of the status line
  std::string Body;
};

class WebException : public std::runtime_error {
 public:
  WebException(WebExceptionStatus status, const std::string& message, std::optional<HttpWebResponse> response = {})
      : std::runtime_error(message), Status(status), Response(std::move(response)) {}

  WebExceptionStatus Status;
  std::optional<HttpWebResponse> Response;
};

}  // namespace vornix
