// SPDX-License-Identifier: MIT
// Writes the fuzz seed corpora: the runtime's reference streams and a few records of every shape.
//   fuzz_make_seeds <vectors folder> <corpus folder>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/formats/nrbf/nrbf.h"
#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/message_game_start_param.h"
#include "core/multiplayer/messages/message_game_state.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "fuzz/seed_corpus.h"
#include "tests/core/formats/nrbf/test_records.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A file that cannot be opened comes back as an empty string rather than an error. In main the
// JSON parser then throws on it, while the hex reader just yields no bytes.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads one line of hex, two digits to a byte: "4F" gives 4 * 16 + 15 = 79. It stops at the first
// newline, and an odd last digit is dropped. Digits are not validated, so the caller must pass hex
// only.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  // Setting bit 0x20 folds upper case to lower, so 'A' and 'a' both give 10.
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (std::size_t i = 0; i + 1 < hex.size() && hex[i] != '\n'; i += 2)
    out.push_back(static_cast<std::uint8_t>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
  return out;
}

using fuzz::Corpus;

// Takes its own copy of the bytes, so main can still add the same record to the other corpus
// without the command byte.
Bytes Prefixed(std::uint8_t command, Bytes b) {
  b.insert(b.begin(), command);
  return b;
}

nrbf_test::Pack SamplePack(int questions) {
  using namespace nrbf_test;
  Pack p;
  p.uid = "seed";
  p.date = host::DateTime(2024, 5, 6, 7, 8, 9, 10, host::DateTimeKind::Utc);
  for (int i = 0; i < questions; i++) {
    auto q = std::make_shared<Question>();
    q->id = i;
    q->text = "Вопрос";
    q->list_tags = {"теги", "ещё"};
    q->v_IsTextAnswers = i % 2 == 0;
    q->seen = host::DateTime(638460954451230000, host::DateTimeKind::Local);
    // A new value on each run, so these seeds are not byte-for-byte the same from one run to the
    // next.
    q->guid = host::Guid::NewGuid();
    q->mood = Mood::Blue;
    q->limit = host::TimeSpan(-5);
    q->spot = {i, 1};
    for (int j = 0; j < 3; j++) {
      auto a = std::make_shared<Answer>();
      a->id = j;
      a->text = "ответ";
      a->isRightAnswer = j == 0;
      q->answers.push_back(a);
    }
    p.questions.push_back(q);
  }
  // The last question is now held twice through one shared pointer, next to a null entry, so the
  // record has both a repeated reference and a null. The guard is needed because back() on an
  // empty list is undefined.
  if (questions > 0) p.favourites = {p.questions.back(), nullptr};
  if (questions > 1) p.featured = p.questions[1];  // written before the list that holds it
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_make_seeds <vectors folder> <corpus folder>\n";
    return 2;
  }
  fs::path vectors = argv[1], out = argv[2];
  Corpus pack{out / "nrbf_pack"}, messages{out / "socket_messages"};
  // The folders must exist before the first Add, because opening an output file does not create
  // them.
  fs::create_directories(pack.dir);
  fs::create_directories(messages.dir);

  auto good = nlohmann::json::parse(Slurp(vectors / "nrbf_messages.json"));
  auto bad = nlohmann::json::parse(Slurp(vectors / "nrbf_messages_negative.json"));
  for (const auto& v : good) {
    Bytes b = FromHex(v["hex"].get<std::string>());
    std::string type = v["type"];
    // Decided by the end of the type name; whatever is neither State nor Move gets 13.
    std::uint8_t command = type.ends_with("State") ? 11 : type.ends_with("Move") ? 12 : 13;
    messages.Add(Prefixed(command, b));
    pack.Add(b);
  }
  for (const auto& v : bad) {
    Bytes b = FromHex(v["hex"].get<std::string>());
    // The type is not consulted here: each negative stream goes in under two commands, and none
    // goes to the pack corpus.
    messages.Add(Prefixed(11, b));
    messages.Add(Prefixed(13, b));
  }
  pack.Add(FromHex(Slurp(vectors / "nrbf_graph.hex")));

  using namespace nrbf_test;
  pack.Add(vornix::nrbf::Serialize(SamplePack(0)));
  pack.Add(vornix::nrbf::Serialize(SamplePack(2)));
  pack.Add(vornix::nrbf::Serialize(SamplePack(5)));
  Progress progress;
  for (int i = 0; i < 2; i++) {
    auto s = std::make_shared<Save>();
    s->guid = "g";
    // Each save builds a pack of its own, so the two saves share no question. The index i below
    // stays within the three answers SamplePack gives a question.
    s->question = SamplePack(1).questions[0];
    s->chosen = s->question->answers[static_cast<std::size_t>(i)];  // written before the question's answers
    s->Score = i;
    progress.games.push_back(s);
  }
  pack.Add(vornix::nrbf::Serialize(progress));
  Everything e;
  e.ints = {1, 2, 3, 4, 5};
  e.bits = {true};
  e.bytes = {1};
  e.doubles = {0.5};
  e.chars = {u'я'};
  e.dates = {host::DateTime(1, host::DateTimeKind::Utc)};
  e.spans = {host::TimeSpan(2)};
  e.guids = {host::Guid()};
  e.moods = {Mood::Happy};
  // From here some lists mix a present value with an absent or empty one, so both cases occur
  // within a single list.
  e.maybes = {true, std::nullopt};
  e.nested = {{"a"}, {}};
  e.points = {{1, 2}};
  e.sparse = {nullptr, std::make_shared<Answer>()};
  e.maybeInt = 4;
  e.maybeSpan = host::TimeSpan(9);
  pack.Add(vornix::nrbf::Serialize(e));

  std::cout << "fuzz seeds: " << pack.n << " in " << pack.dir << ", " << messages.n << " in " << messages.dir << "\n";
  return 0;
}
