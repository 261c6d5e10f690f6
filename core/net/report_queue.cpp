// SPDX-License-Identifier: MIT
#include "core/net/report_queue.h"

#include <algorithm>

#include "core/content/json_file.h"
#include "core/net/quiz_server.h"
#include "core/services/dependency_service.h"
#include "host/base/guid.h"
#include "host/base/log.h"

namespace vornix::feedback {

namespace {

// Posts feedback letters and keeps undelivered ones in a file for a later try. Send stores a
// letter before posting it and removes it once delivered; SendKept reads the file and posts what
// it finds one after another. onTheirWay_ holds the ids being posted, so that SendKept does not
// post a letter that is already under way.
constexpr std::string_view kFeedbackPath = "/api/letters/feedback";

}  // namespace

KeptLetters ReportQueue::Read(bool& writable) const {
  KeptLetters kept;
  auto status = json_file::Read(file_, kept);
  // Add and Remove do not write over a file that could not be read.
  writable = status != json_file::ReadStatus::Unreadable;
  if (status != json_file::ReadStatus::Read) kept = {};
  // Callers dereference the letters without a check.
  std::erase(kept.letters, nullptr);
  return kept;
}

std::vector<KeptLetter> ReportQueue::Kept() const {
  bool writable = true;
  std::vector<KeptLetter> out;
  for (auto& l : Read(writable).letters) out.push_back(*l);
  return out;
}

// False means the letter was not stored: the file was unreadable, it already held maxKept_
// letters, or the write failed.
bool ReportQueue::Add(const std::shared_ptr<KeptLetter>& letter) {
  bool writable = true;
  KeptLetters kept = Read(writable);
  if (!writable) return false;
  if (kept.letters.size() >= maxKept_) {
    host::Log::Warning("ReportQueue: " + std::to_string(kept.letters.size()) + " letters wait already; no more are kept");
    return false;
  }
  kept.letters.push_back(letter);
  return json_file::Write(file_, kept);
}

void ReportQueue::Remove(const std::string& id) {
  bool writable = true;
  KeptLetters kept = Read(writable);
  auto before = kept.letters.size();
  std::erase_if(kept.letters, [&](const auto& l) { return l->id == id; });
  if (writable && kept.letters.size() != before) json_file::Write(file_, kept);
}

host::AsyncResult<bool> ReportQueue::Post(const KeptLetter& letter) {
  host::AsyncResult<bool> done;
  auto server = DependencyService::GetInstance<QuizServer>();
  if (!server) {
    host::Log::Error("ReportQueue > DependencyService > QQuizServer not Found!");
    done.Set(false);
    return done;
  }
  server_responses::FeedbackParams body;
  body.source = letter.source;
  body.topic = letter.topic;
  body.message = letter.message;
  body.email = letter.email;
  server->PostSettled(kFeedbackPath, body).Then([done](const std::exception_ptr& failure) {
    if (failure) {
      // The letter itself stays out of the log.
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        host::Log::Warning(std::string("ReportQueue: a letter did not get through: ") + e.what());
      } catch (...) {
      }
    }
    done.Set(!failure);
  });
  return done;
}

host::AsyncResult<SendOutcome> ReportQueue::Send(const server_responses::FeedbackParams& body) {
  auto letter = std::make_shared<KeptLetter>();
  letter->id = host::Guid::NewGuid().ToString();
  letter->source = body.source;
  letter->topic = body.topic;
  letter->message = body.message;
  letter->email = body.email;
  // Stored before posting, so a kept letter survives if the program ends before an answer comes.
  bool kept = Add(letter);
  onTheirWay_.insert(letter->id);
  host::AsyncResult<SendOutcome> result;
  // Held by the callback to keep the queue alive until the answer comes.
  auto self = shared_from_this();
  Post(*letter).Then([self, letter, kept, result](bool sent) {
    self->onTheirWay_.erase(letter->id);
    if (sent && kept) self->Remove(letter->id);
    // Undelivered but on file is Kept; undelivered and not on file is Refused, and this queue then
    // holds no copy for a later try.
    result.Set(sent ? SendOutcome::Sent : kept ? SendOutcome::Kept : SendOutcome::Refused);
  });
  return result;
}

host::AsyncResult<int> ReportQueue::SendKept() {
  bool writable = true;
  auto batch = std::make_shared<std::vector<std::shared_ptr<KeptLetter>>>();
  // The insert reports false for an id already being posted, and that letter is skipped.
  for (auto& letter : Read(writable).letters)
    if (onTheirWay_.insert(letter->id).second) batch->push_back(letter);
  host::AsyncResult<int> done;
  if (!batch->empty()) host::Log::Info("ReportQueue: sending " + std::to_string(batch->size()) + " kept letters");
  SendNext(batch, 0, 0, done);
  return done;
}

// Posts letter next and, on success, calls itself for the one after. With 3 letters where the
// second fails, done gets 1 and the ids of the second and third leave onTheirWay_, so a later
// SendKept can pick them up.
void ReportQueue::SendNext(std::shared_ptr<std::vector<std::shared_ptr<KeptLetter>>> batch, std::size_t next, int sent,
                           host::AsyncResult<int> done) {
  // An empty batch ends here at once with 0.
  if (next == batch->size()) {
    done.Set(sent);
    return;
  }
  auto self = shared_from_this();
  Post(*(*batch)[next]).Then([self, batch, next, sent, done](bool ok) {
    const std::string& id = (*batch)[next]->id;
    if (!ok) {
      // The backend is out of reach: the rest wait for the next start.
      for (std::size_t i = next; i < batch->size(); ++i) self->onTheirWay_.erase((*batch)[i]->id);
      done.Set(sent);
      return;
    }
    self->Remove(id);
    self->onTheirWay_.erase(id);
    self->SendNext(batch, next + 1, sent + 1, done);
  });
}

}  // namespace vornix::feedback
