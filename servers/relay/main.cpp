// brainory-relay: the race relay. Pairs players into rooms of two and relays their messages.
#include <CLI/CLI.hpp>

#include <condition_variable>
#include <iostream>
#include <mutex>

#include "core/services/command_line.h"
#include "host/base/data_folder.h"
#include "servers/common/server_log.h"
#include "servers/common/server_settings.h"
#include "servers/common/stop_signals.h"
#include "servers/relay/redis_link.h"
#include "servers/relay/relay_server.h"

namespace {

namespace servers = brainory::servers;

// The game's relay_host and relay_port, which it listens on, and the relay's own settings.
const std::vector<vornix::SettingHelp> kRelaySettings = {
    vornix::RunSetting(vornix::Settings::RelayHost),
    vornix::RunSetting(vornix::Settings::RelayPort),
    {"relay_threads", "threads serving connections, one io_context each (0: one per core)"},
    {"relay_max_message_bytes", "largest race message a client may send (default 8192)"},
    {"relay_messages_per_second", "messages a client may send each second (default 20; bursts of twice as many pass)"},
    {"relay_handshake_seconds", "time a new connection has to send \"join\", from its start (default 10)"},
    {"relay_idle_seconds", "time a joined client may stay silent (default 300)"},
    {"relay_max_queued_bytes", "bytes that may wait for a slow reader before it is dropped (default 65536)"},
    {"relay_stats_seconds", "how often the counters are logged (0: never; default 60)"},
    {"relay_redis", "Redis shared with other relays, as host:port or a Unix socket's path (default: none, this relay alone)"},
    {"relay_redis_password", "Redis's password (file or environment only)"},
    {"relay_redis_presence_seconds", "a relay not heard from in Redis for this long is taken for gone (default 3)"},
};

struct Setup {
  relay::RelayConfig config;
  int statsSeconds = 60;
};

Setup Read(const vornix::Settings& s) {
  Setup setup;
  auto& c = setup.config;
  auto& l = c.limits;
  c.address = s.Get(vornix::Settings::RelayHost, c.address);
  c.port = static_cast<std::uint16_t>(servers::Whole(s, vornix::Settings::RelayPort, c.port, 0, 65535));
  c.threads = static_cast<int>(servers::Whole(s, "relay_threads", c.threads, 0, 256));
  l.maxMessageBytes = static_cast<std::size_t>(
      servers::Whole(s, "relay_max_message_bytes", static_cast<std::int64_t>(l.maxMessageBytes), 64, 16 << 20));
  l.messagesPerSecond = servers::Real(s, "relay_messages_per_second", l.messagesPerSecond, 0.01, 1e6);
  l.handshakeSeconds = servers::Real(s, "relay_handshake_seconds", l.handshakeSeconds, 0.01, 86'400);
  l.idleSeconds = servers::Real(s, "relay_idle_seconds", l.idleSeconds, 0.01, 7 * 86'400);
  // Escaping at most doubles a message: the queue must hold one relayed record of the largest.
  std::int64_t leastQueue = 2 * static_cast<std::int64_t>(l.maxMessageBytes) + 64;
  l.maxQueuedBytes = static_cast<std::size_t>(servers::Whole(
      s, "relay_max_queued_bytes", std::max<std::int64_t>(leastQueue, static_cast<std::int64_t>(l.maxQueuedBytes)),
      leastQueue, std::int64_t{1} << 30));
  setup.statsSeconds = static_cast<int>(servers::Whole(s, "relay_stats_seconds", setup.statsSeconds, 0, 86'400));
  auto& cluster = c.cluster;
  cluster.redis = s.Get("relay_redis");
  cluster.redisPassword = s.Get("relay_redis_password");
  cluster.presenceSeconds = servers::Real(s, "relay_redis_presence_seconds", cluster.presenceSeconds, 0.3, 600);
  if (!cluster.redis.empty()) {
    try {
      relay::ParseRedisAddress(cluster.redis);
    } catch (const std::invalid_argument& e) {
      throw servers::SettingsError("relay_redis \"" + cluster.redis + "\" is no Redis address: " + e.what());
    }
  }
  return setup;
}

}  // namespace

int main(int argc, char** argv) {
  servers::StopSignals signals;
  CLI::App app{"brainory-relay: pairs race players into rooms of two and relays their messages"};
  vornix::SettingsFlags settingsFlags(app, host::ShippedDataFolder() / "settings.json", kRelaySettings,
                                     vornix::GameSettings::Omitted);
  CLI11_PARSE(app, argc, argv);

  Setup setup;
  try {
    setup = Read(servers::LoadSettings(settingsFlags, app.count("--settings") > 0, "relay"));
  } catch (const std::exception& e) {
    std::cerr << "brainory-relay: " << e.what() << "\n";
    return 2;
  }

  relay::RelayServer server(setup.config);
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::cerr << "brainory-relay: cannot listen on " << setup.config.address << ":" << setup.config.port << ": "
              << e.what() << "\n";
    return 1;
  }
  // Tests and scripts read the port from this line when they asked for port 0.
  std::cout << "relay listening on " << setup.config.address << ":" << server.Port() << std::endl;

  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  signals.OnStop([&](int) {
    std::lock_guard lock(mutex);
    stop = true;
    wake.notify_all();
  });
  auto nextStats = std::chrono::steady_clock::now() + std::chrono::seconds(setup.statsSeconds);
  std::unique_lock lock(mutex);
  while (!wake.wait_for(lock, std::chrono::seconds(1), [&] { return stop; })) {
    servers::FlushLog();
    if (setup.statsSeconds > 0 && std::chrono::steady_clock::now() >= nextStats) {
      servers::LogInfo("relay: " + server.Describe());
      nextStats += std::chrono::seconds(setup.statsSeconds);
    }
  }
  lock.unlock();
  signals.OnStop(nullptr);
  servers::LogInfo("relay: stopping");
  server.Stop();
  servers::FlushLog();
  servers::LogInfo("relay: stopped; " + server.Describe());
  return 0;
}
