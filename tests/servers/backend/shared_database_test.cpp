// SPDX-License-Identifier: MIT
// Several backends on one PostgreSQL, as behind a load balancer: a session made through one is
// fetched through another, and ids made at the same time through both never collide.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <nlohmann/json.hpp>

#include "host/base/log.h"
#include "servers/backend/backend_server.h"
#include "tests/servers/backend/http_client.h"
#include "tests/servers/backend/running_backend.h"

namespace {

class Instance {
 public:
  Instance(const std::string& url) {
    brainory::backend::StorageOptions storage;
    storage.database = url;
    storage.connections = 4;
    auto options = fixtures::RunningBackend::Quick();
    options.port = 0;
    server_ = std::make_unique<brainory::backend::BackendServer>(options, brainory::backend::OpenStorage(storage),
                                                                 fixtures::ShippedQuestions());
    port_ = server_->Bind();
    thread_ = std::thread([this] { server_->Run(); });
  }
  ~Instance() {
    server_->Stop();
    thread_.join();
  }
  int Port() const { return port_; }

 private:
  std::unique_ptr<brainory::backend::BackendServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace

TEST(SharedDatabase, SessionsMadeThroughEachBackendAreFetchedThroughTheOtherWithIdsUniqueAcrossThem) {
  host::LogCapture log;
  fixtures::PostgresCluster cluster;
  ASSERT_TRUE(cluster.Ok()) << cluster.Why();
  // Both open the database at once: the first start's schema is made once.
  std::unique_ptr<Instance> one, two;
  std::thread opening([&] { one = std::make_unique<Instance>(cluster.Url()); });
  two = std::make_unique<Instance>(cluster.Url());
  opening.join();
  const Instance* instances[] = {one.get(), two.get()};

  constexpr int kClients = 4, kEach = 25;
  std::vector<std::vector<std::pair<int, std::string>>> made(kClients);  // id and its body, per client
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; c++) {
    clients.emplace_back([&, c] {
      fixtures::HttpClient a(instances[c % 2]->Port());
      for (int i = 0; i < kEach; i++) {
        std::string name = "P" + std::to_string(c) + "-" + std::to_string(i);
        auto answer = a.Post("/api/quiz/addGameSession",
                             R"({"hostname":")" + name + R"(","participants":[")" + name + R"(","B"],"variant":1})");
        if (!answer || answer->status != 200) return;
        made[c].emplace_back(nlohmann::json::parse(answer->body)["id"].get<int>(), answer->body);
      }
    });
  }
  for (auto& t : clients) t.join();

  std::set<int> ids;
  for (int c = 0; c < kClients; c++) {
    ASSERT_EQ(made[c].size(), static_cast<std::size_t>(kEach)) << "client " << c;
    fixtures::HttpClient other(instances[(c + 1) % 2]->Port());
    for (auto& [id, body] : made[c]) {
      EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
      auto fetched = other.Post("/api/quiz/getGameSession", R"({"username":"B","id":)" + std::to_string(id) + "}");
      ASSERT_TRUE(fetched && fetched->status == 200) << id;
      auto created = nlohmann::json::parse(body), got = nlohmann::json::parse(fetched->body);
      EXPECT_EQ(got["questions_ids"], created["questions_ids"]) << id;
      EXPECT_EQ(got["participants"], created["participants"]) << id;
    }
  }
}
