// SPDX-License-Identifier: MIT
#include "servers/relay/relay_metrics.h"

#include "servers/common/metrics_text.h"

namespace relay {

// Turns one snapshot of the relay's counters into Prometheus text. Each family is declared with
// its type and help just before its samples. Values that can fall, such as open connections, are
// gauges, and totals since the start are counters. The live relay is not read here, so the caller
// takes the snapshot first.
std::string MetricsText(const RelayStats& st) {
  brainory::servers::MetricsText out;
  out.Family("brainory_relay_connections", "gauge", "Connections open now.");
  out.Sample("brainory_relay_connections", st.connections);
  out.Family("brainory_relay_connections_accepted_total", "counter", "Connections accepted since the start.");
  out.Sample("brainory_relay_connections_accepted_total", st.accepted);
  out.Family("brainory_relay_waiting_players", "gauge", "Players who joined and wait for a partner.");
  out.Sample("brainory_relay_waiting_players", st.waiting);
  out.Family("brainory_relay_rooms", "gauge", "Rooms whose two players are both still connected.");
  out.Sample("brainory_relay_rooms", st.rooms);
  out.Family("brainory_relay_rooms_made_total", "counter", "Rooms made since the start.");
  out.Sample("brainory_relay_rooms_made_total", st.roomsMade);
  out.Family("brainory_relay_messages_total", "counter", "Race messages relayed to the other player of a room.");
  out.Sample("brainory_relay_messages_total", st.relayed);
  out.Family("brainory_relay_drops_total", "counter", "Connections the relay ended itself, by cause.");
  // One sample per cause, told apart by its label. The index is cast back to DropCause, so
  // kDropCauses must match the enumerators, which run from 0.
  for (std::size_t i = 0; i < kDropCauses; i++)
    out.Sample("brainory_relay_drops_total", st.drops[i], {{"cause", DropCauseName(static_cast<DropCause>(i))}});
  return out.Text();
}

}  // namespace relay
