// SPDX-License-Identifier: MIT
// Sound clips from the assets folder and players, recorded by the headless host.
#include <gtest/gtest.h>

#include <fstream>

#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/assets.h"
#include "host/scene/audio.h"
#include "host/scene/tones.h"
#include "tests/support/temp_folder.h"

using namespace host;
using host::headless::AudioEvent;
using host::headless::HeadlessHost;

namespace {

// An assets folder with three sounds of their own, for every test of this program.
class Sounds : public ::testing::Environment {
 public:
  // GoogleTest calls this once, before the first test runs, so each test finds the files written
  // and the assets root already set.
  void SetUp() override {
    for (auto [name, notes] : {std::pair<const char*, std::vector<Note>>{"click", {{880, 0.08}}},
                               {"correct", {{660, 0.09}, {990, 0.16}}},
                               {"incorrect", {{220, 0.12}, {165, 0.2}}}}) {
      auto bytes = ToneWav(notes, 0.5);
      std::filesystem::create_directories(folder_ / "sounds");
      // The temporary stream closes at the end of the statement, so the file is complete on disk
      // before a test loads it. Binary mode keeps sample bytes that look like newlines unchanged.
      std::ofstream(folder_ / "sounds" / (std::string(name) + ".wav"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Assets::SetRoot(folder_.path());
  }

 private:
  fixtures::TempFolder folder_;
};
// GoogleTest takes ownership of the environment, so nothing here may delete it. Initialising this
// variable is what registers it, before main starts the tests.
const auto* const kSounds = ::testing::AddGlobalTestEnvironment(new Sounds);

}  // namespace

TEST(Audio, ClipsLoadByNameFromTheShippedSounds) {
  auto click = AudioClip::Load("click");
  ASSERT_TRUE(click) << "written into " << Assets::Root();
  EXPECT_EQ(click->name, "click");
  EXPECT_NEAR(click->length, 0.08, 0.001);
  // Pointers are compared, not samples: two separate clips with equal sound would fail.
  EXPECT_EQ(AudioClip::Load("sounds/click.wav"), AudioClip::Load("sounds/click.wav"));

  LogCapture log;
  EXPECT_EQ(AudioClip::Load("missing"), nullptr);
  EXPECT_EQ(AudioClip::Load("../../etc/passwd"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound \"missing\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside the assets folder"));
  // Twelve bytes hold just the RIFF and WAVE marks, with no format or data chunk after them, so
  // there is nothing to play and the result is null.
  EXPECT_EQ(AudioClip::FromWav("x", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}), nullptr);
  EXPECT_FALSE(Assets::Resolve("/etc/passwd"));
}

TEST(Audio, OneShotsOverlapAndPauseKeepsThePosition) {
  HeadlessHost host(1080, 1920, 1, 0.02);
  auto* source = GameObject::Create("Manager")->AddComponent<AudioSource>();
  auto correct = AudioClip::Load("correct");
  auto incorrect = AudioClip::Load("incorrect");
  ASSERT_TRUE(correct && incorrect);
  host.Frame();
  source->PlayOneShot(correct);
  host.Frame();
  source->PlayOneShot(incorrect);
  host.Frame();
  // With frames of 0.02 s, "correct" has played for a few hundredths of its 0.25 s, so both sounds
  // still overlap.
  EXPECT_EQ(source->OneShotsPlaying(), 2u);
  EXPECT_EQ(host.Audio().Played(), (std::vector<std::string>{"correct", "incorrect"}));
  // Longer than either clip; "incorrect" takes 0.12 + 0.2 = 0.32 s.
  host.RunFor(0.5);
  EXPECT_EQ(source->OneShotsPlaying(), 0u);

  source->clip = AudioClip::Load("incorrect");
  source->loop = true;
  source->Play();
  host.RunFor(0.1);
  source->Pause();
  double at = source->PlaybackTime();
  host.RunFor(0.2);
  EXPECT_EQ(source->PlaybackTime(), at);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();  // resumes rather than restarting
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->PlaybackTime(), at);
  auto& ev = host.Audio().events;
  // Playing a paused source is recorded as Resume, directly after Pause, with no new start between
  // them.
  EXPECT_EQ(ev[ev.size() - 2].kind, AudioEvent::Kind::Pause);
  EXPECT_EQ(ev.back().kind, AudioEvent::Kind::Resume);
  EXPECT_EQ(ev.back().clip, "incorrect");

  // Deactivating the player stops it.
  source->Owner()->SetActive(false);
  EXPECT_EQ(host.Audio().events.back().kind, AudioEvent::Kind::Stop);
}
