// SPDX-License-Identifier: MIT
// brainory-relay: the race relay. Pairs players into rooms of two and relays their messages.
#include <CLI/CLI.hpp>

#include <charconv>
#include <condition_variable>
#include <iostream>
#include <mutex>

#include "core/services/command_line.h"
#include "host/base/data_folder.h"
#include "servers/common/journal.h"
#include "servers/common/metrics_server.h"
#include "servers/common/server_log.h"
#include "servers/common/server_settings.h"
#include "servers/common/service_manager.h"
#include "servers/common/stop_signals.h"
#include "servers/relay/redis_link.h"
#include "servers/relay/relay_metrics.h"
#include "servers/relay/relay_server.h"

namespace {

namespace servers = brainory::servers;

constexpr const char* kMetricsAddress = "relay_metrics_address";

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
    {kMetricsAddress, "HOST:PORT to serve metrics on in Prometheus' text format, at /metrics (default: none)"},
};

// The settings in force. After a reload only the limits and statsSeconds are replaced; the
// address, port, threads and metrics address go on describing what the relay was started with.
struct Setup {
  relay::RelayConfig config;
  int statsSeconds = 60;
  std::optional<servers::ListenAddress> metrics;
};

// Fills a fresh Setup, with the defaults of RelayConfig standing in for settings that are not
// given. It touches no running state, so a throw from here costs a reload nothing.
Setup Read(const vornix::Settings& s) {
  Setup setup;
  auto& c = setup.config;
  auto& l = c.limits;
  c.address = s.Get(vornix::Settings::RelayHost, c.address);
  // 0 is accepted: the system then picks a free port, and main reports the one it got.
  c.port = static_cast<std::uint16_t>(servers::Whole(s, vornix::Settings::RelayPort, c.port, 0, 65535));
  c.threads = static_cast<int>(servers::Whole(s, "relay_threads", c.threads, 0, 256));
  l.maxMessageBytes = static_cast<std::size_t>(
      servers::Whole(s, "relay_max_message_bytes", static_cast<std::int64_t>(l.maxMessageBytes), 64, 16 << 20));
  l.messagesPerSecond = servers::Real(s, "relay_messages_per_second", l.messagesPerSecond, 0.01, 1e6);
  l.handshakeSeconds = servers::Real(s, "relay_handshake_seconds", l.handshakeSeconds, 0.01, 86'400);
  l.idleSeconds = servers::Real(s, "relay_idle_seconds", l.idleSeconds, 0.01, 7 * 86'400);
  // Escaping at most doubles a message: the queue must hold one relayed record of the largest.
  std::int64_t leastQueue = 2 * static_cast<std::int64_t>(l.maxMessageBytes) + 64;
  // The floor moves with the message limit. At 8192 bytes it is 2 * 8192 + 64 = 16448, and a
  // default of 65536 stands; at 40000 bytes it is 80064, which then becomes the default as well as
  // the minimum. The largest message allowed, 16 MiB, needs 33554496, still below the upper bound
  // of 1 << 30.
  l.maxQueuedBytes = static_cast<std::size_t>(servers::Whole(
      s, "relay_max_queued_bytes", std::max<std::int64_t>(leastQueue, static_cast<std::int64_t>(l.maxQueuedBytes)),
      leastQueue, std::int64_t{1} << 30));
  setup.statsSeconds = static_cast<int>(servers::Whole(s, "relay_stats_seconds", setup.statsSeconds, 0, 86'400));
  auto& cluster = c.cluster;
  cluster.redis = s.Get("relay_redis");
  cluster.redisPassword = s.Get("relay_redis_password");
  cluster.presenceSeconds = servers::Real(s, "relay_redis_presence_seconds", cluster.presenceSeconds, 0.3, 600);
  // An empty address means no cluster. Otherwise the address is parsed just for its errors and the
  // result dropped, so that a malformed one is reported as a settings error, with the text the
  // user wrote.
  if (!cluster.redis.empty()) {
    try {
      relay::ParseRedisAddress(cluster.redis);
    } catch (const std::invalid_argument& e) {
      throw servers::SettingsError("relay_redis \"" + cluster.redis + "\" is no Redis address: " + e.what());
    }
  }
  setup.metrics = servers::OptionalAddress(s, kMetricsAddress);
  return setup;
}

std::string Where(const std::optional<servers::ListenAddress>& a) {
  return a ? a->host + ":" + std::to_string(a->port) : std::string("none");
}

// A reload takes the limits, for every connection from its next message, and how often the
// counters are logged. The listeners' settings (host, port, threads, the metrics' address) wait
// for a restart, which would end the races under way.
void Reload(relay::RelayServer& server, Setup& running, const Setup& fresh) {
  // Warns and applies nothing. Both values come as text, so one helper serves names, numbers and
  // optional addresses.
  auto differs = [](std::string_view name, const std::string& now, const std::string& asked) {
    if (now != asked)
      servers::Log(host::LogLevel::Warning, {},
                   "relay: " + std::string(name) + " is now " + asked + " in the settings, still " + now +
                       " until a restart");
  };
  const auto &now = running.config, &asked = fresh.config;
  differs(vornix::Settings::RelayHost, now.address, asked.address);
  differs(vornix::Settings::RelayPort, std::to_string(now.port), std::to_string(asked.port));
  differs("relay_threads", std::to_string(now.threads), std::to_string(asked.threads));
  differs(kMetricsAddress, Where(running.metrics), Where(fresh.metrics));
  server.Reload(asked.limits);
  // Only what was really applied is recorded. A changed port stays unrecorded, so each later
  // reload warns about it again until the restart.
  running.config.limits = asked.limits;
  running.statsSeconds = fresh.statsSeconds;
  const auto& l = asked.limits;
  // to_chars writes the shortest text that reads back as the same double, "20" where
  // std::to_string would give "20.000000"; 32 characters are enough for any double in this form.
  auto number = [](double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
  };
  servers::LogInfo("relay: settings reloaded: relay_max_message_bytes=" + std::to_string(l.maxMessageBytes) +
                   " relay_messages_per_second=" + number(l.messagesPerSecond) +
                   " relay_handshake_seconds=" + number(l.handshakeSeconds) + " relay_idle_seconds=" + number(l.idleSeconds) +
                   " relay_max_queued_bytes=" + std::to_string(l.maxQueuedBytes) +
                   " relay_stats_seconds=" + std::to_string(fresh.statsSeconds));
}

}  // namespace

// Returns 2 when the settings cannot be used, 1 when the relay or its metrics cannot listen, and 0
// after an orderly stop. The main thread serves no players: once all is started it only waits for
// signals and does the periodic work.
int main(int argc, char** argv) {
  servers::StopSignals signals(servers::StopSignals::HangUp::Reloads);
  servers::LogWithJournalPriorities();
  CLI::App app{"brainory-relay: pairs race players into rooms of two and relays their messages"};
  vornix::SettingsFlags settingsFlags(app, host::ShippedDataFolder() / "settings.json", kRelaySettings,
                                     vornix::GameSettings::Omitted);
  CLI11_PARSE(app, argc, argv);
  // Start and reload both go through this, with the same command line, so a reloaded file meets
  // the same ranges as the first one.
  auto load = [&] { return Read(servers::LoadSettings(settingsFlags, app.count("--settings") > 0, "relay")); };

  Setup setup;
  try {
    setup = load();
  } catch (const std::exception& e) {
    servers::LogError(std::string("brainory-relay: ") + e.what());
    return 2;
  }

  relay::RelayServer server(setup.config);
  try {
    server.Start();
  } catch (const std::exception& e) {
    servers::LogError("brainory-relay: cannot listen on " + setup.config.address + ":" +
                      std::to_string(setup.config.port) + ": " + e.what());
    return 1;
  }
  // The port is asked of the server, since the configured one may be 0; the address is the
  // configured one.
  std::string listening = "listening on " + setup.config.address + ":" + std::to_string(server.Port());
  // Tests and scripts read the port from this line when they asked for port 0.
  std::cout << "relay " << listening << std::endl;
  // Beside the relay's own listener, on a thread of its own.
  std::unique_ptr<servers::MetricsServer> metrics;
  if (setup.metrics) {
    try {
      // The callback refers to server, which is declared earlier and so is destroyed after
      // metrics.
      metrics = std::make_unique<servers::MetricsServer>(*setup.metrics,
                                                         [&server] { return relay::MetricsText(server.Stats()); });
    } catch (const std::exception& e) {
      servers::LogError(std::string("brainory-relay: ") + e.what());
      return 1;
    }
    std::cout << "relay metrics on " << metrics->Url() << std::endl;
  }

  // Guards stop and reload, which the signal callbacks set and the loop below reads.
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false, reload = false;
  // The callbacks only raise a flag and wake the loop; reloading and stopping are done on the main
  // thread.
  signals.OnStop([&](int) {
    std::lock_guard lock(mutex);
    stop = true;
    wake.notify_all();
  });
  signals.OnReload([&] {
    std::lock_guard lock(mutex);
    reload = true;
    wake.notify_all();
  });
  // Readiness is announced once the relay, and the metrics if asked for, are listening.
  servers::NotifyReady(listening);
  using Clock = std::chrono::steady_clock;
  const auto watchdog = servers::WatchdogPeriod();
  // The loop wakes at least once a second, and sooner for a shorter watchdog period: 500 ms gives
  // a tick of 500 ms, 10 s gives one of a second, and 0 means no watchdog.
  const Clock::duration tick =
      watchdog.count() > 0 ? std::min<Clock::duration>(std::chrono::seconds(1), watchdog) : std::chrono::seconds(1);
  auto nextStats = Clock::now() + std::chrono::seconds(setup.statsSeconds);
  auto nextPing = Clock::now();
  std::unique_lock lock(mutex);
  for (;;) {
    // A flag raised while the loop was busy is still set here, so the wait returns at once and no
    // signal is lost.
    wake.wait_for(lock, tick, [&] { return stop || reload; });
    // Checked first, so a stop that arrives together with a reload wins.
    if (stop) break;
    if (reload) {
      // Cleared before the settings are read: a hang-up during the reload sets it again and brings
      // another pass, so the newest file is read in the end.
      reload = false;
      // Released while files are read and applied, so that the signal callbacks need not wait for
      // it.
      lock.unlock();
      servers::NotifyReloading();
      try {
        // load() runs before Reload is entered, so if it throws, setup and the server are as they
        // were.
        Reload(server, setup, load());
      } catch (const std::exception& e) {
        servers::LogError(std::string("relay: the settings were not reloaded, the running ones stay: ") + e.what());
      }
      // Counted anew, because the interval may have changed; a failed reload restarts it too.
      nextStats = Clock::now() + std::chrono::seconds(setup.statsSeconds);
      // Sent after a failed reload as well: the relay still serves, and the service manager must
      // not be left thinking it is reloading.
      servers::NotifyReady(listening);
      lock.lock();
    }
    auto now = Clock::now();
    servers::FlushLog();
    if (setup.statsSeconds > 0 && now >= nextStats) {
      servers::LogInfo("relay: " + server.Describe());
      // Counted from now and not from the missed time, so a late pass logs the counters once
      // instead of catching up.
      nextStats = now + std::chrono::seconds(setup.statsSeconds);
    }
    // Every loop of the relay answers before the ping goes.
    if (watchdog.count() > 0 && now >= nextPing) {
      server.Probe(servers::NotifyWatchdog);
      nextPing = now + watchdog;
    }
  }
  // The lock goes first, so that a callback already under way can take the mutex and finish.
  lock.unlock();
  // The callbacks refer to locals of main that are destroyed before signals is, so they are taken
  // off here.
  signals.OnStop(nullptr);
  signals.OnReload(nullptr);
  servers::NotifyStopping();
  servers::LogInfo("relay: stopping");
  server.Stop();
  servers::FlushLog();
  // Described after Stop, so the line carries the counters as they stand at the end.
  servers::LogInfo("relay: stopped; " + server.Describe());
  return 0;
}
