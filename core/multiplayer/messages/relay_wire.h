// SPDX-License-Identifier: MIT
#pragma once
// What the relay and the socket client share on the wire beyond the records themselves.
// Server records end with 0x26. Relayed message bytes are escaped so that 0x26 never appears
// inside them: 0x25 0x02 stands for 0x25 and 0x25 0x01 for 0x26.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::multiplayer::relay_wire {

constexpr std::uint8_t kRecordEnd = 0x26;
constexpr std::uint8_t kEscape = 0x25;
constexpr std::uint8_t kEscapedEnd = 0x01;
constexpr std::uint8_t kEscapedEscape = 0x02;

constexpr std::string_view kJoin = "join";
constexpr std::string_view kUid = "uid";
constexpr std::string_view kOnPeerConnected = "onpeerconnected";
constexpr std::string_view kOnRoomConnected = "onroomconnected";
constexpr std::string_view kOnPeerDisconnected = "onpeerdisconnected";

// Appends the escaped bytes.
template <class Out>
void AppendEscaped(Out& out, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    if (b == kEscape) {
      out.push_back(static_cast<typename Out::value_type>(kEscape));
      out.push_back(static_cast<typename Out::value_type>(kEscapedEscape));
    } else if (b == kRecordEnd) {
      out.push_back(static_cast<typename Out::value_type>(kEscape));
      out.push_back(static_cast<typename Out::value_type>(kEscapedEnd));
    } else {
      out.push_back(static_cast<typename Out::value_type>(b));
    }
  }
}

// Undoes AppendEscaped in place. An escape byte followed by anything else, or last, is kept as
// it stands; the result says whether every escape was well formed.
bool Unescape(std::vector<std::uint8_t>& bytes);

// "$command|argument&"
std::string CommandRecord(std::string_view command, std::string_view argument);

}  // namespace vornix::multiplayer::relay_wire
