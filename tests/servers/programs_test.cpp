// Both server programs as an operator runs them: how they start on their settings, refuse a
// port in use, keep secrets out of what they print, and stop on SIGTERM or SIGINT.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/servers/backend/http_client.h"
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
};

const Program kPrograms[] = {
    {"backend",
     [](const fixtures::TempFolder& f) {
       return std::vector<std::string>{Backend(), "--backend_port=0", "--backend_database=" + (f / "b.sqlite").string(),
                                       "--backend_question_pack=" + (fixtures::AssetsDir() / "z1.compiled").string()};
     },
     "--backend_port="},
    {"relay",
     [](const fixtures::TempFolder&) {
       return std::vector<std::string>{Relay(), "--relay_port=0", "--relay_stats_seconds=0"};
     },
     "--relay_port="},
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

}  // namespace
