// SPDX-License-Identifier: MIT
#pragma once
// For socket client tests: a relay stand-in that writes exactly the bytes a test gives it, a
// listener that records what reached it (and on which thread), and a frame pump.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/multiplayer/room_listener.h"
#include "core/multiplayer/socket_room_client.h"

namespace relay_client_test {

using Bytes = std::vector<std::uint8_t>;

// Plays the relay's side of one connection at a time. Accept has to come before Read and Write,
// which work on the accepted socket.
class ScriptedRelay {
 public:
  ScriptedRelay() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so the system picks a free one and tests do not
    // collide; getsockname reads it back below.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 4) != 0)
      throw std::runtime_error("scripted relay: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~ScriptedRelay() {
    CloseClient();
    ::close(listen_);
  }
  int Port() const { return port_; }

  // Accepts the client and returns the first bytes it sent.
  std::string Accept() {
    pollfd p{listen_, POLLIN, 0};
    // The wait is limited to five seconds, so a client that does not connect fails the test and
    // does not hang it.
    if (::poll(&p, 1, 5000) <= 0) throw std::runtime_error("scripted relay: nobody connected");
    client_ = ::accept(listen_, nullptr, nullptr);
    // Four bytes are the length of "join", the client's greeting; whatever follows stays in the
    // socket for the next Read.
    return Read(4);
  }
  // Up to n bytes that arrive within the time.
  std::string Read(std::size_t n, int milliseconds = 5000) {
    std::string got;
    while (got.size() < n) {
      pollfd p{client_, POLLIN, 0};
      // The time limit starts anew for each piece that arrives. A timeout and a closed connection
      // both end the loop, and what came so far is returned, possibly an empty string.
      if (::poll(&p, 1, milliseconds) <= 0) break;
      char buf[4096];
      ssize_t r = ::recv(client_, buf, std::min(sizeof buf, n - got.size()), 0);
      if (r <= 0) break;
      got.append(buf, static_cast<std::size_t>(r));
    }
    return got;
  }
  // MSG_NOSIGNAL turns a write to a closed connection into a plain error; otherwise SIGPIPE could
  // end the whole test program.
  void Write(std::string_view bytes) { ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  void Write(std::span<const std::uint8_t> bytes) { ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  void CloseClient() {
    if (client_ >= 0) ::close(client_);
    // The -1 makes a second call harmless, such as the destructor's after a test has closed the
    // client.
    client_ = -1;
  }

 private:
  int listen_ = -1;
  int client_ = -1;
  int port_ = 0;
};

struct Recorder : vornix::multiplayer::iigoogleplay::RoomListener {
  std::vector<std::string> events;
  std::vector<std::pair<std::string, Bytes>> messages;
  // Taken at construction, so the recorder has to be created on the thread that pumps the frames.
  std::thread::id frameThread = std::this_thread::get_id();
  bool calledOffTheFrameLoop = false;

  void Note(std::string e) {
    // Once set, the flag stays set, and the socket tests check it in TearDown.
    if (std::this_thread::get_id() != frameThread) calledOffTheFrameLoop = true;
    events.push_back(std::move(e));
  }
  static std::string Join(const std::vector<std::string>& ids) {
    std::string s;
    for (auto& id : ids) s += (s.empty() ? "" : ",") + id;
    return s;
  }
  void OnRoomSetupProgress(float percent) override { Note("progress " + std::to_string(static_cast<int>(percent))); }
  void OnRoomConnected(bool success) override { Note(success ? "connected" : "failed"); }
  void OnLeftRoom() override { Note("left"); }
  void OnParticipantLeft(std::shared_ptr<vornix::multiplayer::iigoogleplay::Participant>) override { Note("participant left"); }
  void OnPeersConnected(const std::vector<std::string>& ids) override { Note("peers+ " + Join(ids)); }
  void OnPeersDisconnected(const std::vector<std::string>& ids) override { Note("peers- " + Join(ids)); }
  void OnRealTimeMessageReceived(bool, const std::string& sender, std::span<const std::uint8_t> data) override {
    Note("message " + sender);
    // The span only refers to the caller's bytes, so they are copied to stay readable after the
    // call.
    messages.emplace_back(sender, Bytes(data.begin(), data.end()));
  }
};

// Runs the clients' frames until done() holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::initializer_list<vornix::multiplayer::SocketRoomClient*> clients,
                      double seconds = 5) {
  // The deadline is checked after the clients have run and done() has failed, so even a very short
  // time gives at least one frame.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    for (auto* c : clients) c->Update();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace relay_client_test
