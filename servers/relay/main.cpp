// brainory-relay: the race relay. Pairs players into rooms of two and relays their messages.
#include <CLI/CLI.hpp>
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <asio/steady_timer.hpp>
#include <csignal>
#include <iostream>

#include "core/services/command_line.h"
#include "host/base/data_folder.h"
#include "host/base/log.h"
#include "servers/relay/relay_server.h"

namespace {

// The game's relay_host and relay_port, which it listens on, and the relay's own settings.
const std::vector<vornix::SettingHelp> kRelaySettings = {
    vornix::RunSetting(vornix::Settings::RelayHost),
    vornix::RunSetting(vornix::Settings::RelayPort),
    {"relay_threads", "threads serving connections, one io_context each (0: one per core)"},
    {"relay_max_message_bytes", "largest race message a client may send"},
    {"relay_messages_per_second", "messages a client may send each second (bursts of twice as many pass)"},
    {"relay_handshake_seconds", "time a new connection has to send \"join\""},
    {"relay_idle_seconds", "time a joined client may stay silent"},
    {"relay_max_queued_bytes", "bytes that may wait for a slow reader before it is dropped"},
    {"relay_stats_seconds", "how often the counters are logged (0: never)"},
};

// An unset value gives the fallback. Text that is no number and a number too large for a double
// both throw from stod, and both end in the message that names the setting.
double GetDouble(const vornix::Settings& s, std::string_view name, double fallback) {
  std::string v = s.Get(name);
  if (v.empty()) return fallback;
  try {
    return std::stod(v);
  } catch (const std::exception&) {
    throw std::runtime_error("setting " + std::string(name) + " is not a number: " + v);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"brainory-relay: pairs race players into rooms of two and relays their messages"};
  vornix::SettingsFlags settingsFlags(app, host::ShippedDataFolder() / "settings.json", kRelaySettings,
                                     vornix::GameSettings::Omitted);
  // Returns from main by itself for --help or a bad flag, so nothing below runs then.
  CLI11_PARSE(app, argc, argv);

  relay::RelayConfig config;
  int statsSeconds = 60;
  try {
    vornix::Settings s = settingsFlags.Load();
    // The defaults already in config serve as fallbacks, so a setting left out changes nothing.
    config.address = s.Get(vornix::Settings::RelayHost, config.address);
    int port = s.GetInt(vornix::Settings::RelayPort, config.port);
    // Checked before the cast to 16 bits, which would quietly turn 70000 into 4464. Port 0 is
    // allowed and lets the system choose one.
    if (port < 0 || port > 65535) throw std::runtime_error("relay_port out of range: " + std::to_string(port));
    config.port = static_cast<std::uint16_t>(port);
    config.threads = s.GetInt("relay_threads", config.threads);
    auto& l = config.limits;
    // Read as a double and then cast, so a fraction is cut off: 1000.9 becomes 1000.
    l.maxMessageBytes = static_cast<std::size_t>(GetDouble(s, "relay_max_message_bytes", static_cast<double>(l.maxMessageBytes)));
    l.messagesPerSecond = GetDouble(s, "relay_messages_per_second", l.messagesPerSecond);
    l.handshakeSeconds = GetDouble(s, "relay_handshake_seconds", l.handshakeSeconds);
    l.idleSeconds = GetDouble(s, "relay_idle_seconds", l.idleSeconds);
    l.maxQueuedBytes = static_cast<std::size_t>(GetDouble(s, "relay_max_queued_bytes", static_cast<double>(l.maxQueuedBytes)));
    statsSeconds = s.GetInt("relay_stats_seconds", statsSeconds);
  } catch (const std::exception& e) {
    std::cerr << "brainory-relay: " << e.what() << "\n";
    // Exit status 2 means bad settings; 1, below, means the relay could not listen.
    return 2;
  }

  relay::RelayServer server(config);
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::cerr << "brainory-relay: cannot listen on " << config.address << ":" << config.port << ": " << e.what() << "\n";
    return 1;
  }
  // Tests and scripts read the port from this line when they asked for port 0.
  std::cout << "relay listening on " << config.address << ":" << server.Port() << std::endl;

  // This context serves only the signals and the statistics timer, on the main thread.
  asio::io_context io;
  asio::signal_set signals(io, SIGINT, SIGTERM);
  // Stopping the context makes io.run() return even though the timer is still waiting.
  signals.async_wait([&](const asio::error_code&, int) { io.stop(); });
  asio::steady_timer stats(io);
  // Needs a named std::function because the timer's handler calls it again. The captures by
  // reference hold, since the handlers run only inside io.run() below, while these locals exist.
  std::function<void()> tick = [&] {
    // Without a timer, the pending signal wait alone keeps io.run() from returning.
    if (statsSeconds <= 0) return;
    stats.expires_after(std::chrono::seconds(statsSeconds));
    stats.async_wait([&](const asio::error_code& ec) {
      // An error means the wait was cancelled, so nothing is logged and the timer is not set
      // again.
      if (ec) return;
      host::Log::Info("relay: " + server.Describe());
      tick();
    });
  };
  // Only arms the timer; the first counters are logged after a full interval.
  tick();
  io.run();
  // Stopped before the last Describe, so the closing line is written after the relay has ended its
  // work.
  server.Stop();
  host::Log::Info("relay: stopped; " + server.Describe());
  return 0;
}
