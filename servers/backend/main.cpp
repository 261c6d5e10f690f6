// SPDX-License-Identifier: MIT
// brainory-backend: the game's backend server (game sessions of races, players online, feedback).
#include <CLI/CLI.hpp>
#include <sys/resource.h>

#include <iostream>

#include "host/scene/assets.h"
#include "servers/backend/backend_settings.h"
#include "servers/common/journal.h"
#include "servers/common/metrics_server.h"
#include "servers/common/server_log.h"
#include "servers/common/server_settings.h"
#include "servers/common/service_manager.h"
#include "servers/common/stop_signals.h"

namespace {

namespace servers = brainory::servers;

// Every connection is a descriptor: the soft limit (often 1024) is lifted as far as allowed.
void MakeRoomForConnections(std::size_t connections) {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0) return;
  rlim_t wanted = static_cast<rlim_t>(connections) + 64;
  if (r.rlim_cur < wanted) {
    r.rlim_cur = std::min(wanted, r.rlim_max);
    setrlimit(RLIMIT_NOFILE, &r);
  }
  if (r.rlim_cur < wanted)
    servers::Log(host::LogLevel::Warning, {},
                 "backend: the descriptor limit (" + std::to_string(r.rlim_cur) + ") is below backend_max_connections (" +
                     std::to_string(connections) + "); connections past it are refused by the system");
}

}  // namespace

int main(int argc, char** argv) {
  // SIGHUP reloads nothing: the service manager hands the settings file over once, at the start,
  // and a restart loses nothing (the answers in flight go out first, the sessions are stored).
  servers::StopSignals signals;
  servers::LogWithJournalPriorities();
  CLI::App app{"The Brainory backend: game sessions of races with their questions, players online and feedback."};
  vornix::SettingsFlags flags(app, host::Assets::Root() / "settings.json", brainory::backend::BackendSettings(),
                              vornix::GameSettings::Omitted);
  CLI11_PARSE(app, argc, argv);
  brainory::backend::BackendSetup setup;
  try {
    setup = brainory::backend::SetupFromSettings(servers::LoadSettings(flags, app.count("--settings") > 0, "backend"));
  } catch (const std::exception& e) {
    servers::LogError(std::string("brainory-backend: ") + e.what());
    return 2;
  }
  try {
    MakeRoomForConnections(setup.server.limits.maxConnections);
    auto questions = brainory::backend::QuestionBank::Load(setup.questionPack);
    std::shared_ptr<brainory::backend::Storage> storage = brainory::backend::OpenStorage(setup.storage);
    brainory::backend::BackendServer server(setup.server, storage, questions);
    int port = server.Bind();
    // Beside the players' listener, on a thread of its own; gone before the server is.
    std::unique_ptr<servers::MetricsServer> metrics;
    if (setup.metrics)
      metrics = std::make_unique<servers::MetricsServer>(*setup.metrics, [&server] { return server.Metrics(); });
    signals.OnStop([&server](int) {
      servers::NotifyStopping();
      server.Stop();
      servers::LogInfo("backend: stopping");
    });
    std::string listening = "listening on http://" + setup.server.address + ":" + std::to_string(port);
    servers::LogInfo("backend: " + std::to_string(questions->Size()) + " race questions from " +
                     setup.questionPack.string() + "; " + storage->Describe());
    servers::LogInfo("backend: " + listening);
    if (metrics) servers::LogInfo("backend: metrics on " + metrics->Url());
    // Pinged from the loop that serves the players, so that a loop that is stuck stops the pings.
    if (auto period = servers::WatchdogPeriod(); period.count() > 0)
      server.Every(std::chrono::duration_cast<std::chrono::milliseconds>(period), servers::NotifyWatchdog);
    servers::NotifyReady(listening);
    server.Run();
    signals.OnStop(nullptr);
    servers::LogInfo("backend: stopped");
    return 0;
  } catch (const std::exception& e) {
    servers::LogError(std::string("brainory-backend: ") + e.what());
    return 1;
  }
}
