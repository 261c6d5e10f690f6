// SPDX-License-Identifier: MIT
#pragma once
// The relay's counters in Prometheus' text format.
#include <string>

#include "servers/relay/relay_server.h"

namespace relay {

std::string MetricsText(const RelayStats& stats);

}  // namespace relay
