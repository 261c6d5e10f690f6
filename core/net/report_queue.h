// SPDX-License-Identifier: MIT
#pragma once
// Letters to the backend's feedback endpoint that must not be lost when the backend cannot be
// reached: each is written to a small file in the persistent folder before it is sent and taken
// off the file once the backend has answered 200; what is left is sent again at the next start.
// A letter is never on its way twice at once. The file holds at most maxKept letters.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/net/quiz_requests.h"
#include "host/scene/main_thread.h"

namespace vornix::feedback {

struct KeptLetter {
  static constexpr std::string_view kTypeName = "Vornix.Feedback.KeptLetter";

  std::string id;  // what the letter is taken off the file by
  std::string source;
  std::int32_t topic = 0;
  std::string message;
  std::string email;

  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("source", source);
    v("topic", topic);
    v("message", message);
    v("email", email);
  }
};

struct KeptLetters {
  static constexpr std::string_view kTypeName = "Vornix.Feedback.KeptLetters";

  std::vector<std::shared_ptr<KeptLetter>> letters;  // oldest first

  template <class V>
  void Visit(V& v) {
    v("letters", letters);
  }
};

enum class SendOutcome {
  Sent,     // the backend took it
  Kept,     // not sent now; kept for a later start
  Refused,  // neither sent nor kept (the file is full or cannot be written): the player must know
};

class ReportQueue : public std::enable_shared_from_this<ReportQueue> {
 public:
  static constexpr std::string_view kFileName = "pendingReports.json";
  static constexpr std::size_t kMaxKept = 50;

  explicit ReportQueue(std::filesystem::path file, std::size_t maxKept = kMaxKept)
      : file_(std::move(file)), maxKept_(maxKept) {}

  // Keeps the letter, then sends it through the registered QuizServer.
  host::AsyncResult<SendOutcome> Send(const server_responses::FeedbackParams& letter);
  // Sends the kept letters that are not on their way already, oldest first, one after another,
  // stopping at the first that does not get through; completes with how many got through.
  host::AsyncResult<int> SendKept();
  // What the file holds now.
  std::vector<KeptLetter> Kept() const;

 private:
  // The file's letters; `writable` is false when an existing file could not be read (it is then
  // left alone).
  KeptLetters Read(bool& writable) const;
  bool Add(const std::shared_ptr<KeptLetter>& letter);
  void Remove(const std::string& id);
  // Posts one letter; completes with whether the backend answered 200. Main thread.
  host::AsyncResult<bool> Post(const KeptLetter& letter);
  void SendNext(std::shared_ptr<std::vector<std::shared_ptr<KeptLetter>>> batch, std::size_t next, int sent,
                host::AsyncResult<int> done);

  std::filesystem::path file_;
  std::size_t maxKept_;
  std::set<std::string> onTheirWay_;  // ids claimed by a send in progress
};

}  // namespace vornix::feedback
