// SPDX-License-Identifier: MIT
// Both server programs as an operator runs them: how they start on their settings, refuse a
// port in use, keep secrets out of what they print, stop on SIGTERM or SIGINT, what they tell
// the service manager and the journal, how the relay reloads, and the metrics they serve.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "tests/servers/backend/http_client.h"
#include "tests/servers/notify_socket.h"
#include "tests/servers/server_process.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using fixtures::HttpClient;
using fixtures::ServerProcess;

std::string Backend() { return (fixtures::BuildDir() / "servers/backend/brainory-backend").string(); }
std::string Relay() { return (fixtures::BuildDir() / "servers/relay/brainory-relay").string(); }

// The port from "… listening on [http://]HOST:PORT".
int ListeningPort(ServerProcess& p) {
  auto line = p.WaitFor("listening on ");
  return line ? std::stoi(line->substr(line->rfind(':') + 1)) : -1;
}

// The command with --name=value in place of any --name= it had.
std::vector<std::string> With(std::vector<std::string> command, const std::string& flag) {
  std::string name = flag.substr(0, flag.find('=') + 1);
  std::erase_if(command, [&](const std::string& arg) { return arg.rfind(name, 0) == 0; });
  command.push_back(flag);
  return command;
}

struct Program {
  const char* name;
  std::function<std::vector<std::string>(const fixtures::TempFolder&)> command;  // on a free port
  std::string portFlag;
  std::string metricsFlag;
  // Makes it log a warning, on its port; the warning's text.
  std::function<void(int port)> provoke;
  std::string warning;
};

const Program kPrograms[] = {
    {"backend",
     [](const fixtures::TempFolder& f) {
       return std::vector<std::string>{Backend(), "--backend_port=0", "--backend_database=" + (f / "b.sqlite").string(),
                                       "--backend_question_pack=" + (fixtures::AssetsDir() / "z1.compiled").string()};
     },
     "--backend_port=", "--backend_metrics_address=",
     [](int port) { HttpClient(port).Post("/api/quiz/addGameSession", "not JSON"); },
     "backend: /api/quiz/addGameSession refused with 400"},
    {"relay",
     [](const fixtures::TempFolder&) {
       return std::vector<std::string>{Relay(), "--relay_port=0", "--relay_stats_seconds=0"};
     },
     "--relay_port=", "--relay_metrics_address=",
     [](int port) {
       HttpClient client(port);
       client.Send("hello");
       client.ClosedWithin(5);
     },
     "dropped: it did not begin with \"join\""},
};

TEST(ServerPrograms, ASettingsFileThatCannotBeReadStopsTheStartAndIsNamed) {
  fixtures::TempFolder folder;
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder / name) << text;
    return (folder / name).string();
  };
  const std::pair<std::string, std::string> files[] = {
      {(folder / "missing.json").string(), "does not exist"},
      {write("broken.json", "{\n  \"backend_database_password\": \"s3cret\",\n  \"relay_port\": 80x0\n}"),
       "not valid JSON at line 3, column"},
      {write("array.json", "[\"s3cret\"]"), "does not hold a JSON object"},
      {folder.path().string(), "is a folder"},
  };
  for (const auto& program : kPrograms) {
    for (const auto& [file, fault] : files) {
      auto command = program.command(folder);
      command.push_back("--settings=" + file);
      ServerProcess p(command);
      EXPECT_EQ(p.WaitForExit(), 2) << program.name << " " << file;
      std::string output = p.Output();
      EXPECT_NE(output.find(file), std::string::npos) << output;
      EXPECT_NE(output.find(fault), std::string::npos) << output;
      EXPECT_EQ(output.find("s3cret"), std::string::npos) << output;
    }
  }
}

TEST(ServerPrograms, WithoutASettingsFileTheyRunOnDefaultsAndSaySo) {
  fixtures::TempFolder folder, emptyAssets;
  for (const auto& program : kPrograms) {
    auto command = program.command(folder);
    command.insert(command.begin(), {"/usr/bin/env", "BRAINORY_ASSETS_ROOT=" + emptyAssets.path().string()});
    ServerProcess p(command);
    EXPECT_GT(ListeningPort(p), 0) << p.Output();
    EXPECT_NE(p.Output().find("no settings file"), std::string::npos) << p.Output();
  }
}

TEST(ServerPrograms, ASecondServerOnAPortInUseRefusesToStart) {
  fixtures::TempFolder folder, other;
  for (const auto& program : kPrograms) {
    ServerProcess first(program.command(folder));
    int port = ListeningPort(first);
    ASSERT_GT(port, 0) << first.Output();
    ServerProcess second(With(program.command(other), program.portFlag + std::to_string(port)));
    EXPECT_EQ(second.WaitForExit(), 1) << program.name;
    EXPECT_NE(second.Output().find("in use"), std::string::npos) << second.Output();
    EXPECT_FALSE(first.WaitForExit(100ms).has_value()) << "the first one stopped";
  }
}

// Started as a background job, SIGINT arrives ignored; SIGTERM must not reach a thread that
// does not expect it. Either way the request in flight is answered and the program ends with 0.
TEST(ServerPrograms, SigtermAndSigintStopTheBackendAfterWhatIsInFlight) {
  const std::string request =
      HttpClient::PostBytes("/api/quiz/addGameSession", R"({"hostname":"A","participants":["A","B"],"variant":1})");
  for (int signal : {SIGTERM, SIGINT}) {
    fixtures::TempFolder folder;
    ServerProcess p(kPrograms[0].command(folder));
    int port = ListeningPort(p);
    ASSERT_GT(port, 0) << p.Output();
    HttpClient inFlight(port), idle(port);
    inFlight.Send(request.substr(0, request.size() - 10));
    std::this_thread::sleep_for(300ms);
    p.Signal(signal);
    ASSERT_TRUE(p.WaitFor("backend: stopping", 10s)) << p.Output();
    inFlight.Send(request.substr(request.size() - 10));
    auto answer = inFlight.Read();
    ASSERT_TRUE(answer) << signal;
    EXPECT_EQ(answer->status, 200);
    EXPECT_TRUE(answer->Closes());
    EXPECT_TRUE(idle.ClosedWithin(5));
    EXPECT_EQ(p.WaitForExit(), 0) << p.Output();
    EXPECT_NE(p.Output().find("backend: stopped"), std::string::npos);
  }
}

TEST(ServerPrograms, SigtermAndSigintStopTheRelay) {
  for (int signal : {SIGTERM, SIGINT}) {
    fixtures::TempFolder folder;
    ServerProcess p(kPrograms[1].command(folder));
    int port = ListeningPort(p);
    ASSERT_GT(port, 0) << p.Output();
    HttpClient client(port);  // any bytes: "join" makes a player
    client.Send("join");
    std::this_thread::sleep_for(200ms);
    p.Signal(signal);
    EXPECT_EQ(p.WaitForExit(), 0) << p.Output();
    EXPECT_NE(p.Output().find("relay: stopped"), std::string::npos);
    EXPECT_TRUE(client.ClosedWithin(1));
  }
}

TEST(ServerPrograms, TheRelayRefusesSettingsThatWouldTurnALimitOffOrDropEveryone) {
  fixtures::TempFolder folder;
  const std::pair<const char*, const char*> cases[] = {
      {"relay_messages_per_second", "0"}, {"relay_handshake_seconds", "nan"}, {"relay_idle_seconds", "inf"},
      {"relay_idle_seconds", "-5"},       {"relay_max_message_bytes", "0"},   {"relay_max_queued_bytes", "10"},
      {"relay_threads", "two"},           {"relay_port", "70000"},
  };
  for (const auto& [name, value] : cases) {
    ServerProcess p(With(kPrograms[1].command(folder), "--" + std::string(name) + "=" + value));
    EXPECT_EQ(p.WaitForExit(), 2) << name << "=" << value << "\n" << p.Output();
    EXPECT_NE(p.Output().find(name), std::string::npos) << p.Output();
  }
}

TEST(ServerPrograms, TheBackendNeverPrintsThePasswordOfItsDatabase) {
  fixtures::TempFolder folder;
  const std::string nowhere = "/nonexistent-socket-dir";
  const std::string forms[] = {
      "postgresql://brainory:s3cret@/brainory?host=" + nowhere,
      "postgresql://brainory@/brainory?host=" + nowhere + "&password=s3cret",
      "postgresql://brainory:s3c/ret@db.example.org/brainory",
      "postgresql://brainory:s3c%zzret@db.example.org/brainory",
      "host=" + nowhere + " user=brainory password=s3cret dbname=brainory",
  };
  for (const auto& database : forms) {
    auto command = With(kPrograms[0].command(folder), "--backend_database=" + database);
    command.push_back("--backend_database_timeout_seconds=2");
    command.insert(command.begin(), {"/usr/bin/env", "-C", folder.path().string()});
    ServerProcess p(command);
    EXPECT_EQ(p.WaitForExit(), 1) << database << "\n" << p.Output();
    for (const char* piece : {"s3c", "ret@", "zzret"}) EXPECT_EQ(p.Output().find(piece), std::string::npos) << p.Output();
  }
  // Nothing was taken for an SQLite file, named with the password or otherwise.
  std::vector<std::string> made;
  for (auto& entry : std::filesystem::directory_iterator(folder.path())) made.push_back(entry.path().filename());
  EXPECT_TRUE(made.empty()) << made.front();
}

// Ready once the port is open, a watchdog ping from the event loops at half the time-out the
// service manager set, and the stop announced, over a socket that stands in for systemd's.
TEST(ServerPrograms, TellTheServiceManagerTheyAreReadyAliveAndStopping) {
  fixtures::TempFolder folder;
  for (const auto& program : kPrograms) {
    fixtures::NotifySocket notify;
    auto command = program.command(folder);
    command.insert(command.begin(), {"/usr/bin/env", "NOTIFY_SOCKET=" + notify.Address(), "WATCHDOG_USEC=200000"});
    ServerProcess p(command);
    auto ready = notify.Until("READY=1", 30s);
    ASSERT_EQ(ready.size(), 1u) << program.name << ": the first message is not READY=1\n" << p.Output();
    EXPECT_EQ(ready[0].rfind("READY=1\n", 0), 0u) << ready[0];
    int port = ListeningPort(p);
    EXPECT_TRUE(HttpClient(port).Connected()) << "ready before listening";
    auto pings = notify.Until("no such message", 1s);
    EXPECT_GE(std::count(pings.begin(), pings.end(), "WATCHDOG=1"), 3) << program.name;
    p.Signal(SIGTERM);
    auto stopping = notify.Until("STOPPING=1", 10s);
    ASSERT_FALSE(stopping.empty()) << program.name;
    EXPECT_EQ(stopping.back().rfind("STOPPING=1", 0), 0u) << program.name;
    EXPECT_EQ(p.WaitForExit(), 0) << p.Output();
  }
}

// The whole line of the output that holds text.
std::string LineWith(const std::string& output, const std::string& text) {
  auto at = output.find(text);
  if (at == std::string::npos) return {};
  auto start = output.rfind('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  return output.substr(start, output.find('\n', at) - start);
}

// The program with JOURNAL_STREAM set to its standard error's device and inode, as systemd
// starts a service whose output goes to the journal, or to some other stream's.
std::vector<std::string> InJournal(std::vector<std::string> command, bool stderrIsTheJournal) {
  std::string stream = stderrIsTheJournal ? "$(stat -L -c %d:%i /proc/self/fd/2)" : "1:1";
  command.insert(command.begin(), {"/bin/sh", "-c", "JOURNAL_STREAM=" + stream + " exec \"$@\"", "sh"});
  return command;
}

TEST(ServerPrograms, LogLinesCarryTheirPriorityWhenStandardErrorIsTheJournal) {
  fixtures::TempFolder folder;
  for (const auto& program : kPrograms) {
    for (bool journal : {true, false}) {
      ServerProcess p(InJournal(program.command(folder), journal));
      int port = ListeningPort(p);
      ASSERT_GT(port, 0) << p.Output();
      program.provoke(port);
      ASSERT_TRUE(p.WaitFor(program.warning, 10s)) << p.Output();
      p.Signal(SIGTERM);
      EXPECT_EQ(p.WaitForExit(), 0);
      std::string out = p.Output();
      std::string stopping = std::string(program.name) + ": stopping";
      EXPECT_EQ(LineWith(out, stopping), (journal ? "<6>" : "[info] ") + stopping) << out;
      EXPECT_EQ(LineWith(out, program.warning).rfind(journal ? "<4>" : "[warning] ", 0), 0u) << out;
      EXPECT_EQ(out.find(journal ? "[info]" : "<6>"), std::string::npos) << out;
    }
    // What stops a start is an error.
    ServerProcess refused(InJournal(With(program.command(folder), program.portFlag + "70000"), true));
    EXPECT_EQ(refused.WaitForExit(), 2);
    EXPECT_EQ(LineWith(refused.Output(), "70000").rfind("<3>brainory-" + std::string(program.name) + ": ", 0), 0u)
        << refused.Output();
  }
}

// The relay's limits change on SIGHUP for the connections it already holds; the listeners'
// settings wait for a restart, and a file that cannot be read leaves the running settings.
TEST(ServerPrograms, TheRelayReloadsItsLimitsOnSighupAndKeepsThemWhenTheFileIsBad) {
  fixtures::TempFolder folder;
  fixtures::NotifySocket notify;
  auto settings = folder / "relay.json";
  std::ofstream(settings) << R"({"relay_handshake_seconds": 60})";
  ServerProcess p({"/usr/bin/env", "NOTIFY_SOCKET=" + notify.Address(), Relay(), "--settings=" + settings.string(),
                   "--relay_port=0", "--relay_stats_seconds=0"});
  int port = ListeningPort(p);
  ASSERT_GT(port, 0) << p.Output();
  ASSERT_FALSE(notify.Until("READY=1", 10s).empty());
  HttpClient early(port);  // sends nothing: "join" is due within a minute
  std::this_thread::sleep_for(200ms);

  std::ofstream(settings) << R"({"relay_handshake_seconds": 0.5, "relay_threads": 3})";
  p.Signal(SIGHUP);
  auto reload = notify.Until("READY=1", 10s);
  ASSERT_EQ(reload.size(), 2u) << p.Output();
  EXPECT_EQ(reload[0].rfind("RELOADING=1\nMONOTONIC_USEC=", 0), 0u) << reload[0];
  EXPECT_EQ(reload[1].rfind("READY=1", 0), 0u) << reload[1];
  EXPECT_TRUE(early.ClosedWithin(5)) << "the new time to join does not apply";
  EXPECT_TRUE(p.WaitFor("relay: settings reloaded: ", 5s)) << p.Output();
  EXPECT_TRUE(p.WaitFor("relay_threads is now 3 in the settings, still 0 until a restart", 5s)) << p.Output();

  std::ofstream(settings) << R"({"relay_handshake_seconds": 60,)";
  p.Signal(SIGHUP);
  reload = notify.Until("READY=1", 10s);
  ASSERT_EQ(reload.size(), 2u) << p.Output();
  EXPECT_TRUE(p.WaitFor("the settings were not reloaded, the running ones stay", 5s)) << p.Output();
  HttpClient late(port);
  EXPECT_TRUE(late.ClosedWithin(5)) << "the bad file changed the time to join";
  HttpClient player(port);
  player.Send("join");
  EXPECT_FALSE(player.ClosedWithin(0.3)) << "the relay no longer takes players";

  p.Signal(SIGTERM);
  EXPECT_EQ(p.WaitForExit(), 0) << p.Output();
}

// Scraped the way Prometheus does, from the address each was given beside its own.
TEST(ServerPrograms, ServeTheirMetricsOnAnAddressOfTheirOwn) {
  fixtures::TempFolder folder;
  // A sample line: a name, its labels if any, a value.
  const std::regex sample(R"re([a-z_]+(\{([a-z_]+="([^"\\]|\\.)*",?)+\})? ([0-9.e+-]+|\+Inf|NaN))re");
  for (const auto& program : kPrograms) {
    ServerProcess p(With(program.command(folder), program.metricsFlag + "127.0.0.1:0"));
    int port = ListeningPort(p);
    ASSERT_GT(port, 0) << p.Output();
    program.provoke(port);
    auto line = p.WaitFor("metrics on http://127.0.0.1:", 10s);
    ASSERT_TRUE(line) << p.Output();
    int metricsPort = std::stoi(line->substr(line->rfind(':') + 1));
    EXPECT_NE(metricsPort, port);
    HttpClient scraper(metricsPort);
    scraper.Send("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/plain\r\n\r\n");
    auto scrape = scraper.Read();
    ASSERT_TRUE(scrape) << program.name;
    EXPECT_EQ(scrape->status, 200);
    EXPECT_EQ(scrape->headers["content-type"], "text/plain; version=0.0.4; charset=utf-8");
    std::string prefix = "brainory_" + std::string(program.name) + "_";
    EXPECT_NE(scrape->body.find("# TYPE " + prefix + "connections gauge\n"), std::string::npos) << scrape->body;
    std::istringstream lines(scrape->body);
    int samples = 0;
    for (std::string l; std::getline(lines, l);) {
      if (l.rfind("# HELP " + prefix, 0) == 0 || l.rfind("# TYPE " + prefix, 0) == 0) continue;
      EXPECT_TRUE(std::regex_match(l, sample)) << l;
      EXPECT_EQ(l.rfind(prefix, 0), 0u) << l;
      samples++;
    }
    EXPECT_GT(samples, 3);
    // The provoked fault is in the figures.
    const char* counted = program.name == std::string("relay") ? "brainory_relay_drops_total{cause=\"not_join\"} 1\n"
                                                               : "endpoint=\"/api/quiz/addGameSession\",status=\"400\"} 1\n";
    EXPECT_NE(scrape->body.find(counted), std::string::npos) << scrape->body;
  }
}

}  // namespace
