// SPDX-License-Identifier: MIT
// What the servers share for their operators: lines for the journal with their priorities, the
// metrics' text format and the listener that serves it, and the address settings it takes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <regex>

#include "servers/common/journal.h"
#include "servers/common/metrics_server.h"
#include "servers/common/metrics_text.h"
#include "servers/common/server_settings.h"
#include "tests/servers/backend/http_client.h"

namespace {

using brainory::servers::MetricsText;
using namespace std::chrono_literals;

TEST(Journal, EveryLineOfAnEntryCarriesItsLevelsPriority) {
  const struct {
    host::LogLevel level;
    std::string text, lines;
  } cases[] = {
      {host::LogLevel::Error, "relay: accept failed", "<3>relay: accept failed\n"},
      {host::LogLevel::Warning, "first\nsecond", "<4>first\n<4>second\n"},
      {host::LogLevel::Info, "ends with a newline\n", "<6>ends with a newline\n<6>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(brainory::servers::JournalLines(c.level, c.text), c.lines) << c.text;
}

TEST(Journal, StandardErrorIsTheJournalOnlyWhenJournalStreamNamesIt) {
  struct stat st {};
  ASSERT_EQ(fstat(2, &st), 0);
  std::string own = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  const std::pair<const char*, bool> cases[] = {
      {nullptr, false}, {"", false}, {"garbage", false}, {"1:1", false}, {"x:1", false}};
  for (const auto& [value, journal] : cases) {
    if (value) setenv("JOURNAL_STREAM", value, 1);
    else unsetenv("JOURNAL_STREAM");
    EXPECT_EQ(brainory::servers::StderrIsJournal(), journal) << (value ? value : "unset");
  }
  setenv("JOURNAL_STREAM", own.c_str(), 1);
  EXPECT_TRUE(brainory::servers::StderrIsJournal());
  setenv("JOURNAL_STREAM", (own + "x").c_str(), 1);
  EXPECT_FALSE(brainory::servers::StderrIsJournal());
  unsetenv("JOURNAL_STREAM");
}

TEST(MetricsText, WritesFamiliesAndSamplesWithTheirLabelsEscaped) {
  MetricsText out;
  out.Family("drops_total", "counter", "Drops, by cause\\reason.");
  out.Sample("drops_total", std::uint64_t{3}, {{"cause", "say \"hi\"\\\n"}, {"shard", "1"}});
  out.Sample("load", 0.25);
  out.Sample("ratio", 1.0 / 0.0);
  EXPECT_EQ(out.Text(),
            "# HELP drops_total Drops, by cause\\\\reason.\n"
            "# TYPE drops_total counter\n"
            "drops_total{cause=\"say \\\"hi\\\"\\\\\\n\",shard=\"1\"} 3\n"
            "load 0.25\n"
            "ratio +Inf\n");
}

TEST(MetricsText, AHistogramsBucketsCountEveryObservationAtOrBelowTheirBound) {
  brainory::servers::LatencyHistogram h;
  for (std::chrono::nanoseconds took : {400us, 500us, 3000us, 20'000'000us}) h.Observe(took);
  MetricsText out;
  h.Write(out, "took_seconds", "endpoint", "/a");
  const std::string& text = out.Text();
  for (const char* line : {"took_seconds_bucket{endpoint=\"/a\",le=\"0.0005\"} 2\n",
                           "took_seconds_bucket{endpoint=\"/a\",le=\"0.0025\"} 2\n",
                           "took_seconds_bucket{endpoint=\"/a\",le=\"0.005\"} 3\n",
                           "took_seconds_bucket{endpoint=\"/a\",le=\"10\"} 3\n",
                           "took_seconds_bucket{endpoint=\"/a\",le=\"+Inf\"} 4\n",
                           "took_seconds_sum{endpoint=\"/a\"} 20.0039\n", "took_seconds_count{endpoint=\"/a\"} 4\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

TEST(ServerSettings, AnAddressSettingIsHostAndPortOrNothing) {
  auto read = [](const std::string& value) {
    vornix::Settings s;
    s.Set("metrics_address", value);
    return brainory::servers::OptionalAddress(s, "metrics_address");
  };
  EXPECT_FALSE(read("").has_value());
  const std::tuple<std::string, std::string, int> good[] = {
      {"127.0.0.1:9800", "127.0.0.1", 9800}, {"[::1]:0", "::1", 0}, {"localhost:65535", "localhost", 65535}};
  for (const auto& [text, host, port] : good) {
    auto a = read(text);
    ASSERT_TRUE(a) << text;
    EXPECT_EQ(a->host, host);
    EXPECT_EQ(a->port, port);
  }
  for (const char* bad : {"9800", ":9800", "127.0.0.1:", "127.0.0.1:70000", "127.0.0.1:-1", "127.0.0.1:80x", "::1:80"}) {
    try {
      read(bad);
      ADD_FAILURE() << bad << " was taken";
    } catch (const brainory::servers::SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find("metrics_address"), std::string::npos) << e.what();
    }
  }
}

class MetricsServerTest : public ::testing::Test {
 protected:
  std::optional<fixtures::HttpAnswer> Get(const std::string& request) {
    fixtures::HttpClient client(server.Port());
    if (!client.Send(request)) return std::nullopt;
    return client.Read(5);
  }
  std::atomic<bool> fail{false};
  brainory::servers::MetricsServer server{{"127.0.0.1", 0}, [this] {
                                            if (fail) throw std::runtime_error("no figures");
                                            return std::string("# TYPE up gauge\nup 1\n");
                                          }};
};

TEST_F(MetricsServerTest, AnswersAScrapeAtMetricsAndNothingElse) {
  EXPECT_EQ(server.Url(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/metrics");
  auto scrape = Get("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(scrape);
  EXPECT_EQ(scrape->status, 200);
  EXPECT_EQ(scrape->headers["content-type"], "text/plain; version=0.0.4; charset=utf-8");
  EXPECT_EQ(scrape->body, "# TYPE up gauge\nup 1\n");
  EXPECT_TRUE(scrape->Closes());

  const std::pair<std::string, int> others[] = {
      {"GET /metrics?name[]=up HTTP/1.1\r\nHost: x\r\n\r\n", 200},
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", 404},
      {"POST /metrics HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi", 405},
      {"\x16\x03\x01 not HTTP at all\r\n\r\n", 400},
  };
  for (const auto& [request, status] : others) {
    auto answer = Get(request);
    ASSERT_TRUE(answer) << request.substr(0, 40);
    EXPECT_EQ(answer->status, status) << request.substr(0, 40);
  }
  // A header past the limit ends the connection.
  fixtures::HttpClient big(server.Port());
  big.Send("GET /metrics HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(20'000, 'a') + "\r\n\r\n");
  EXPECT_TRUE(big.ClosedWithin(5));
  fail = true;
  auto failed = Get("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 500);
  fail = false;
  EXPECT_EQ(Get("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n")->status, 200) << "the listener outlived the fault";
}

TEST_F(MetricsServerTest, ClientsThatSendNothingAreClosedInTime) {
  std::vector<std::unique_ptr<fixtures::HttpClient>> silent;
  for (int i = 0; i < 40; i++) silent.push_back(std::make_unique<fixtures::HttpClient>(server.Port()));
  // Those past the few it serves at once are closed at once, the others when their time runs out.
  for (auto& c : silent) EXPECT_TRUE(c->ClosedWithin(10));
  auto scrape = Get("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(scrape);
  EXPECT_EQ(scrape->status, 200);
}

TEST(MetricsServer, AnAddressInUseIsRefusedByName) {
  brainory::servers::MetricsServer first({"127.0.0.1", 0}, [] { return std::string(); });
  try {
    brainory::servers::MetricsServer second({"127.0.0.1", first.Port()}, [] { return std::string(); });
    ADD_FAILURE() << "two listeners on one port";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("127.0.0.1:" + std::to_string(first.Port())), std::string::npos) << e.what();
  }
}

}  // namespace
