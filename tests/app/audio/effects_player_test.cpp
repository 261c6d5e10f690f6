// SPDX-License-Identifier: MIT
// Music on the camera's player and effects on the game manager's player.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/audio/effects_player.h"
#include "app/audio/game_music.h"
#include "core/services/dependency_service.h"
#include "core/ui/game_manager_base.h"
#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/camera.h"
#include "host/scene/controls.h"
#include "host/scene/scene.h"

using brainory::EffectsPlayer;
using brainory::GameMusic;
using host::headless::AudioEvent;

namespace {

// A mono 8-bit PCM WAV of the given length.
std::shared_ptr<host::AudioClip> Tone(const char* name, double seconds) {
  // The product is cut to whole samples: 0.5 seconds give 4000. At one byte per sample, the byte
  // rate written below equals the sample rate.
  const std::uint32_t rate = 8000, samples = static_cast<std::uint32_t>(rate * seconds);
  std::vector<std::uint8_t> b;
  // WAV numbers are little-endian, so 8000 (0x1F40) is written as 40 1F 00 00.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows this field: 36 bytes of headers plus the data, so 4036 for
  // half a second.
  u32(36 + samples);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate);
  u16(1);
  u16(8);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(samples);
  // Unsigned 8-bit samples have their middle at 128, so the clip is silent.
  b.resize(b.size() + samples, 128);
  return host::AudioClip::FromWav(name, std::move(b));
}

// Music and effects get separate AudioSources, on the camera and on the manager, so a test can
// tell which one a component chose. Tests judge playback by the headless host's recorded events.
class Audio : public ::testing::Test {
 protected:
  host::headless::HeadlessHost host;
  host::LogCapture log;
  vornix::GameManagerBase* manager = nullptr;
  host::AudioSource* music = nullptr;
  host::AudioSource* effects = nullptr;

  void SetUp() override {
    // The registered manager is reached through state that outlives a fixture, so it is cleared
    // both before and after each test.
    vornix::DependencyService::Cleanup();
    host::Scene::BuildScope scope(host.GetScene());
    auto* cam = host::GameObject::Create("Main Camera");
    cam->AddComponent<host::Camera>();
    music = cam->AddComponent<host::AudioSource>();
    music->clip = Tone("theme", 10);
    auto* m = host::GameObject::Create("Manager");
    manager = m->AddComponent<vornix::GameManagerBase>();
    manager->RegisterAsGameManager();
    effects = m->AddComponent<host::AudioSource>();
  }
  void TearDown() override { vornix::DependencyService::Cleanup(); }

  std::vector<AudioEvent::Kind> Kinds() const {
    std::vector<AudioEvent::Kind> out;
    for (auto& e : const_cast<Audio*>(this)->host.Audio().events) out.push_back(e.kind);
    return out;
  }
};

}  // namespace

TEST_F(Audio, ToggleTwiceReturnsToTheStartAndKeepsThePlace) {
  auto* control = host::GameObject::Create("Music")->AddComponent<GameMusic>();
  host.Frame();
  control->PlayMusic();
  host.RunFor(1);
  double at = music->PlaybackTime();
  control->ToggleMusic();
  EXPECT_FALSE(music->IsPlaying());
  host.RunFor(1);
  control->ToggleMusic();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_DOUBLE_EQ(music->PlaybackTime(), at);  // resumed, not restarted
  control->PlayMusic();                          // already playing: nothing new starts
  control->Play(false);
  control->Play(true);
  using K = AudioEvent::Kind;
  // The first PlayMusic gives Play, the two toggles give Pause and Resume, the second PlayMusic
  // adds nothing, and Play(false) and Play(true) give the last pair.
  EXPECT_EQ(Kinds(), (std::vector<K>{K::Play, K::Pause, K::Resume, K::Pause, K::Resume}));
}

TEST_F(Audio, MusicWithoutACameraPlayerDoesNothing) {
  host::Destroy(music);
  auto* control = host::GameObject::Create("Music")->AddComponent<GameMusic>();
  host.Frame();
  control->ToggleMusic();
  control->StopMusic();
  EXPECT_TRUE(host.Audio().events.empty());
}

TEST_F(Audio, TwoEffectsInQuickSuccessionBothPlayToTheEnd) {
  auto* control = host::GameObject::Create("Sfx")->AddComponent<EffectsPlayer>();
  host.Frame();
  manager->Initialize();
  control->PlayClip(Tone("correct", 0.5));
  host.Frame();
  control->PlayClip(Tone("incorrect", 0.5));
  // A null clip must add no third one-shot, which the count of 2 below confirms.
  control->PlayClip(nullptr);
  EXPECT_EQ(effects->OneShotsPlaying(), 2u);
  // Stops short of the 0.5 seconds of either clip, though the first started a frame earlier.
  host.RunFor(0.45);
  EXPECT_EQ(effects->OneShotsPlaying(), 2u);  // the second did not cut the first off
  while (effects->OneShotsPlaying() == 2) host.Frame();
  EXPECT_EQ(effects->OneShotsPlaying(), 1u);  // each ends on its own, a frame apart
  host.Frame();
  EXPECT_EQ(effects->OneShotsPlaying(), 0u);
  EXPECT_EQ(host.Audio().Played(), (std::vector<std::string>{"correct", "incorrect"}));
  EXPECT_EQ(host.Audio().events.front().source, "Manager");
}

// Initialize is not called here, unlike in the test above, so the component has to find its player
// through the registration made in SetUp.
TEST_F(Audio, BeforeManagerLoadedTheRegisteredManagersPlayerIsUsed) {
  auto* control = host::GameObject::Create("Sfx")->AddComponent<EffectsPlayer>();
  host.Frame();
  EXPECT_EQ(control->audioSource(), effects);
  EXPECT_EQ(control->manager.get(), manager);
}

TEST_F(Audio, AClickSoundNeedsBothAClipAndAButton) {
  // Returns null when no button is wanted. The clip is set before the first frame, because the
  // listeners are counted after it.
  auto make = [](const char* name, bool withClip, bool withButton) {
    auto* o = host::GameObject::Create(name);
    host::Button* b = withButton ? o->AddComponent<host::Button>() : nullptr;
    auto* c = o->AddComponent<EffectsPlayer>();
    if (withClip) c->onClickAudio = Tone(name, 0.2);
    return b;
  };
  host::Button* both = make("both", true, true);
  host::Button* noClip = make("noClip", false, true);
  // There is nothing to click here; the case only has to get through the frame and add no sound to
  // the list checked at the end.
  make("noButton", true, false);
  host.Frame();
  EXPECT_EQ(both->onClick.Count(), 1u);
  EXPECT_EQ(noClip->onClick.Count(), 0u);
  both->Click();
  EXPECT_EQ(host.Audio().Played(), std::vector<std::string>{"both"});
}

TEST_F(Audio, AMissingSoundFileIsAWarning) {
  auto* control = host::GameObject::Create("Sfx")->AddComponent<EffectsPlayer>();
  host.Frame();
  control->PlayFile("no-such-sound");
  // A name with path parts must also start no sound and log no error.
  control->PlayFile("../../etc/passwd");
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "no-such-sound"));
  EXPECT_EQ(log.Count(host::LogLevel::Error), 0);
  EXPECT_TRUE(host.Audio().events.empty());
}
