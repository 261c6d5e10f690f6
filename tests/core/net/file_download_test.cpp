// SPDX-License-Identifier: MIT
// The file download into the persistent folder and the blocking GET.
#include <gtest/gtest.h>

#include "core/content/save_load.h"
#include "core/net/blocking_get.h"
#include "core/net/download_progress.h"
#include "core/net/file_download.h"
#include "host/base/log.h"
#include "tests/support/local_http_server.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = vornix::net::DownloadProgress::Clock;
using vornix::SaveLoad;

// Checks three pieces of the network code: the progress throttle, whole downloads from a local
// HTTP server into a temporary folder, and the blocking GET. The throttle tests need no waiting,
// because each notification carries its own made-up time. The download fixture points SaveLoad at
// the temporary folder, starts a download and waits until the error or the completion callback has
// finished a shared result. After that a test reads the recorded callbacks, the log and the files
// on disk.
TEST(DownloadProgress, ReportsPastHalfAMebibyteAboutOnceASecondAndAlwaysFrom99Percent) {
  auto t0 = Clock::now();
  // Turns seconds since the start into a clock point, cut to whole milliseconds: 2.9 becomes t0 +
  // 2900 ms.
  auto at = [&](double s) { return t0 + std::chrono::milliseconds(static_cast<int>(s * 1000)); };
  struct Step {
    int percent;
    std::int64_t bytes;
    double seconds;
    bool reported;
  };
  // The steps go through one object, so a verdict depends on the earlier ones. The report at 2.2 s
  // makes 2.9 s too early (0.7 s later) and 3.3 s late enough (1.1 s later).
  const Step steps[] = {
      {30, 300'000, 2.0, false},     // too few bytes, however late
      {50, 524'288, 2.1, false},     // not past the threshold
      {60, 600'000, 2.2, true},      // past it, and more than a second since the start
      {80, 800'000, 2.9, false},     // too soon after the last report
      {90, 900'000, 3.3, true},
      {99, 990'000, 3.31, true},     // from 99 percent every notification
      {100, 1'000'000, 3.32, true},
  };
  vornix::net::DownloadProgress p(t0);
  for (const auto& s : steps) EXPECT_EQ(p.Notify(s.percent, s.bytes, at(s.seconds)), s.reported) << s.bytes;
  EXPECT_TRUE(p.Complete());

  // Reaching 100 percent is not enough: 300,000 bytes lie below the mark of 524,288, so the
  // download does not count as complete.
  vornix::net::DownloadProgress small(t0);
  small.Notify(100, 300'000, at(1));
  EXPECT_FALSE(small.Complete());
  // Nor are enough bytes alone: 2,000,000 bytes at 98 percent are still incomplete.
  vornix::net::DownloadProgress partial(t0);
  partial.Notify(98, 2'000'000, at(1));
  EXPECT_FALSE(partial.Complete());
}

class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::MainThread::BindToCurrentThread();
    vornix::StorageRoots roots;
    // Downloads land under persistentData, which is why the tests find their files directly in the
    // temporary folder.
    roots.persistentData = folder.path();
    roots.shippedAssets = folder.path() / "shipped";
    SaveLoad::Configure(roots);
  }
  // Runs one download to its end.
  void Run(const std::string& url, const std::string& name) {
    // Both ending callbacks hold a copy of this result. The copies share one state, so setting
    // either one ends the wait below.
    host::AsyncResult<bool> finished;
    vornix::net::Download(
        url, name, [this](int percent, std::int64_t bytes) { reports.push_back(percent); },
        [this, finished] {
          errors++;
          finished.Set(true);
        },
        [this, finished](std::int64_t bytes) {
          completed = bytes;
          finished.Set(true);
        });
    fixtures::Await(finished);
    // A failed ASSERT leaves only Run, not the test that called it; the test's own checks still
    // run.
    ASSERT_TRUE(finished.Ready());
  }

  fixtures::TempFolder folder;
  fixtures::LocalHttpServer http;
  host::LogCapture log;
  std::vector<int> reports;
  int errors = 0;
  // Stays -1 until the completion callback runs, so even a reported size of 0 would differ from no
  // report.
  std::int64_t completed = -1;
};

TEST_F(DownloadTest, ACompleteFileReplacesTheTargetAndReportsItsSize) {
  std::string bytes(1 << 20, '\0');
  // Since 7 is odd, i * 7 cut to a char passes through all 256 byte values, so zero bytes and line
  // breaks have to survive the transfer too.
  for (std::size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<char>(i * 7);
  http.Respond("/pack.bin", {200, bytes, "application/octet-stream"});
  fixtures::WriteText(folder / "pack.bin", "old");
  Run(http.Url() + "/pack.bin", "pack.bin");
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(completed, 1 << 20);
  EXPECT_EQ(fixtures::ReadText(folder / "pack.bin"), bytes);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), 100);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Downloading File \"pack.bin\" from \"" + http.Url() +
                                                        "/pack.bin\" ... \n\n"));
  // The logged figure is the size divided by 1024: 1,048,576 / 1024 = 1024.
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "download ... 100% - 1024 bytes "));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Successfully Downloaded File \"pack.bin\""));
  EXPECT_TRUE(log.Contains("Downloaded file saved in the following file system folder:\t" + folder.path().string()));
  EXPECT_FALSE(std::filesystem::exists(folder / "pack.bin.download"));
}

TEST_F(DownloadTest, SmallFailedOrRefusedDownloadsReportAnErrorAndKeepTheOldFile) {
  // Status 200, but below the 524,288 byte mark, so the size alone makes this download fail.
  http.Respond("/small", {200, std::string(300'000, 'x'), "application/octet-stream"});
  // The body is above the size mark, which leaves the status as the reason for the refusal.
  http.Respond("/missing", {404, std::string(600'000, 'x'), "text/html"});
  fixtures::WriteText(folder / "keep.bin", "old");
  for (const std::string& url : {http.Url() + "/small", http.Url() + "/missing", fixtures::ClosedPortUrl() + "/x"}) {
    // The fixture's records add up over several runs, so they are reset before each address.
    errors = 0;
    completed = -1;
    reports.clear();
    Run(url, "keep.bin");
    EXPECT_EQ(errors, 1) << url;
    EXPECT_EQ(completed, -1) << url;
    EXPECT_EQ(fixtures::ReadText(folder / "keep.bin"), "old") << url;
  }
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Download error!"));
  EXPECT_FALSE(std::filesystem::exists(folder / "keep.bin.download"));
}

TEST(GetResponse, HandsTheBodyToTheCallbackOnTheCallingThreadOrRaises) {
  fixtures::LocalHttpServer http;
  http.Respond("/dev", {200, R"({"ok":true})"});
  http.Respond("/broken", {500, "no"});
  std::string got;
  auto caller = std::this_thread::get_id();
  bool sameThread = false;
  // The locals are read right after this call without waiting, which works only because the
  // callback has run by the time GetResponse returns.
  vornix::net::GetResponse(http.Url() + "/dev", [&](const std::string& text) {
    got = text;
    sameThread = std::this_thread::get_id() == caller;
  });
  EXPECT_EQ(got, R"({"ok":true})");
  EXPECT_TRUE(sameThread);
  auto seen = http.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].contentType, "application/json");

  bool called = false;
  auto call = [&](const std::string&) { called = true; };
  try {
    vornix::net::GetResponse(http.Url() + "/broken", call);
    // Without this line a call that returns normally would skip the handler and the test would
    // pass unnoticed.
    ADD_FAILURE() << "an error status did not raise";
  } catch (const vornix::WebException& e) {
    EXPECT_EQ(e.Status, vornix::WebExceptionStatus::ProtocolError);
    EXPECT_EQ(e.Response->StatusCode, 500);
  }
  EXPECT_THROW(vornix::net::GetResponse(fixtures::ClosedPortUrl(), call), vornix::WebException);
  // An address without scheme and host is reported as a wrong argument, not as a network failure,
  // so a handler for WebException alone does not catch it.
  EXPECT_THROW(vornix::net::GetResponse("/relative/path", call), std::invalid_argument);
  EXPECT_FALSE(called);
}

}  // namespace
