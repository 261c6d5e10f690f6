/*
 * Turns named text settings into the options the server and the storage start with, putting a
 * default where a setting is empty. One function lists the settings with their help texts, and the
 * other reads them, passing numbers through a shared range check. The defaults stand in both the
 * help texts and the reading code, so a change to one needs the same change in the other.
 */
#include "servers/backend/backend_settings.h"

#include <stdexcept>

#include "host/scene/assets.h"

namespace brainory::backend {

namespace {

constexpr const char* kAddress = "backend_address";
constexpr const char* kPort = "backend_port";
constexpr const char* kDatabase = "backend_database";
constexpr const char* kDatabasePassword = "backend_database_password";
constexpr const char* kQuestionPack = "backend_question_pack";
constexpr const char* kSessionExpiry = "backend_session_expiry_minutes";
constexpr const char* kOnlineMinutes = "backend_online_minutes";
constexpr const char* kThreads = "backend_threads";
constexpr const char* kReadTimeout = "backend_read_timeout_seconds";
constexpr const char* kConnections = "backend_database_connections";

// An empty setting gives the fallback without a range check. Otherwise the whole text must be used
// up: "8080x" parses as 8080 but uses 4 of 5 characters, so it is refused.
int Number(const vornix::Settings& settings, const char* name, int fallback, int min, int max) {
  std::string text = settings.Get(name);
  if (text.empty()) return fallback;
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    // Text that is no number, or is too large for an int, ends up here. The text is not empty, so
    // zero used characters fail the length test below and give the same error as a bad range.
    used = 0;
  }
  if (used != text.size() || value < min || value > max)
    throw std::invalid_argument(std::string(name) + " must be a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", not \"" + text + "\"");
  return value;
}

}  // namespace

const std::vector<vornix::SettingHelp>& BackendSettings() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<vornix::SettingHelp> settings = {
      {kAddress, "address to listen on (default 127.0.0.1, loopback only)"},
      {kPort, "port to listen on (default 3055)"},
      {kDatabase, "SQLite file, or a postgresql:// URL (default: backend.sqlite in the data folder)"},
      {kDatabasePassword, "PostgreSQL password (file or environment only; PGPASSWORD and ~/.pgpass work too)"},
      {kQuestionPack, "compiled question pack sessions draw from (default: z1.compiled of the assets folder)"},
      {kSessionExpiry, "minutes a game session can be fetched (default 180)"},
      {kOnlineMinutes, "minutes a reporting player counts as online (default 5)"},
      {kThreads, "worker threads (default 64)"},
      {kReadTimeout, "seconds a client may take to send its request (default 5)"},
      {kConnections, "PostgreSQL connections (default 16)"},
      vornix::RunSetting(vornix::Settings::AssetsFolder),
  };
  return settings;
}

BackendSetup SetupFromSettings(const vornix::Settings& settings) {
  BackendSetup setup;
  setup.server.address = settings.Get(kAddress, "127.0.0.1");
  // 0 is allowed and makes the system choose a free port, which Bind then returns.
  setup.server.port = Number(settings, kPort, 3055, 0, 65535);
  // The upper limits are one year here (525,600 minutes) and one day for the online window (1,440
  // minutes).
  setup.server.sessionExpiryMinutes = Number(settings, kSessionExpiry, 180, 1, 60 * 24 * 365);
  setup.server.onlineMinutes = Number(settings, kOnlineMinutes, 5, 1, 60 * 24);
  setup.server.threads = Number(settings, kThreads, 64, 1, 4096);
  setup.server.readTimeoutSeconds = Number(settings, kReadTimeout, 5, 1, 3600);
  setup.storage.connections = Number(settings, kConnections, 16, 1, 1024);
  setup.storage.password = settings.Get(kDatabasePassword);
  setup.storage.database = settings.Get(kDatabase);
  if (setup.storage.database.empty()) setup.storage.database = (vornix::DefaultDesktopDataFolder() / "backend.sqlite").string();
  std::string pack = settings.Get(kQuestionPack);
  // The assets folder matters only when no pack is named; an explicit pack path is taken as it
  // stands.
  if (pack.empty()) {
    std::string assets = settings.Get(vornix::Settings::AssetsFolder);
    pack = ((assets.empty() ? host::Assets::Root() : std::filesystem::path(assets)) / "z1.compiled").string();
  }
  setup.questionPack = pack;
  return setup;
}

}  // namespace brainory::backend
