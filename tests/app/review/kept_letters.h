// SPDX-License-Identifier: MIT
#pragma once
// Reports kept while the backend was out of reach, and the later starts that send them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/net/report_queue.h"
#include "core/services/dependency_service.h"
#include "host/headless/headless_host.h"
#include "tests/servers/backend/running_backend.h"

namespace player_test {

// Frames, with time for the network between them, until the condition holds (or 20 s pass).
template <class F>
bool FramesUntil(host::headless::HeadlessHost& host, F&& condition) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition() && std::chrono::steady_clock::now() < until) {
    host.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

// Starts a backend, then the game on it (`start(url)`) until the kept letters are through, and
// once more; what the backend holds then.
template <class Host, class Start>
std::vector<brainory::backend::Letter> LettersSentByLaterStarts(Host host, Start start) {
  fixtures::RunningBackend backend(fixtures::StorageKind::Sqlite);
  EXPECT_EQ(backend.Problem(), "");
  start(backend.Url());
  EXPECT_TRUE(FramesUntil(*host(), [&] { return !backend.Storage().Letters(10).empty(); }));
  auto queue = vornix::DependencyService::GetInstance<vornix::feedback::ReportQueue>();
  EXPECT_TRUE(FramesUntil(*host(), [&] { return queue->Kept().empty(); }));
  start(backend.Url());
  host()->RunFor(1);
  return backend.Storage().Letters(10);
}

}  // namespace player_test
