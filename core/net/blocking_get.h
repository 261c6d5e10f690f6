// SPDX-License-Identifier: MIT
#pragma once
// A resource read over HTTP, blocking the calling thread.
#include <functional>
#include <string>
#include <string_view>

#include "core/net/web_exception.h"
#include "core/services/settings.h"

namespace vornix::net {

// A GET of the absolute URI (keep-alive, content type application/json, 6000 ms); the whole
// body goes to the callback on the calling thread. A network failure, the time-out or an error
// status raises vornix::WebException and the callback is not called; a text that is not an
// absolute URI raises std::invalid_argument.
void GetResponse(std::string_view uri, const std::function<void(const std::string&)>& callback);
// The same with the development endpoint: the "development_url" setting, else the backend URL.
void GetResponse(const Settings& settings, const std::function<void(const std::string&)>& callback);

}  // namespace vornix::net
