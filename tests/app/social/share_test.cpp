// SPDX-License-Identifier: MIT
// Sharing: the Android share intent as the bridge recorded it, and the desktop's file, text,
// clipboard and folder.
#include "app/social/share_sheet.h"

#include <gtest/gtest.h>

#include "core/content/save_load.h"
#include "core/services/language.h"
#include "core/services/settings.h"
#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/pictures.h"
#include "platform/android/android_bridge.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

using brainory::ShareSheet;
using platform::android::AndroidBridge;

namespace {

// A 3 x 2 picture whose every pixel differs.
std::shared_ptr<host::Sprite> Picture() {
  // Red grows with the column (0, 40, 80) and green with the row (0, 100), so the pixel at (2, 1)
  // is 80, 100, 7. A mirrored or flipped picture would therefore not compare equal.
  auto t = std::make_shared<host::Texture>(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) t->SetPixel(x, y, host::Color::FromBytes(40 * x, 100 * y, 7, 255));
  return host::Sprite::Create(t);
}

// Shares without a scene: Platform() picks the Android or the desktop side, then a test shares and
// reads back the files in a temporary folder and what the bridge or the headless host recorded.
// SaveLoad, the texts and the bridge are static, so each test calls Platform() first.
class Sharing : public ::testing::Test {
 protected:
  fixtures::TempFolder dir;
  host::LogCapture log;
  std::filesystem::path Data() const { return dir / "data"; }
  void Platform(bool android) {
    vornix::SaveLoad::Configure({fixtures::AssetsDir(), Data(), android, dir / "base.apk", ""});
    vornix::Texts::Reset();
    // Forgets the calls of earlier tests, so a test can count intents or expect none.
    AndroidBridge::ClearCalls();
  }
  void TearDown() override { vornix::Texts::Reset(); }
};

}  // namespace

TEST_F(Sharing, OnAndroidAPictureGoesAsAFileStreamInASendIntent) {
  Platform(true);
  // The count before sharing is the measure, not zero, so objects that were already alive do not
  // disturb the check.
  int live = AndroidBridge::LiveObjects();
  ShareSheet::Share("Мой резкльтат", "Попробуйте обыграть - https://store/x", Picture());
  EXPECT_EQ(AndroidBridge::LiveObjects(), live) << "every object is released";

  auto started = AndroidBridge::StartedIntents();
  ASSERT_EQ(started.size(), 1u);
  auto file = Data() / "shareResult.png";
  EXPECT_EQ(started[0].action, "android.intent.action.SEND");
  EXPECT_EQ(started[0].type, "image/png");
  EXPECT_EQ(started[0].extras, (std::map<std::string, std::string>{
                                   {"android.intent.extra.SUBJECT", "Мой резкльтат"},
                                   {"android.intent.extra.TEXT", "Попробуйте обыграть - https://store/x"},
                                   {"android.intent.extra.STREAM", "file://" + file.string()}}));
  // The decoded pixels are compared and not the file's bytes, which depend on how the PNG was
  // compressed.
  auto written = host::DecodePicture(vornix::SaveLoad::ReadAllBytes(file));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->Pixels(), Picture()->texture->Pixels());
}

TEST_F(Sharing, OnAndroidWithoutAPictureNeitherStreamNorTypeNorFile) {
  Platform(true);
  ShareSheet::Share("Ссылка на приложение Brainory", "", nullptr);
  auto started = AndroidBridge::StartedIntents();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].type, "");
  // The empty text adds no extra either: the subject is the only entry left.
  EXPECT_EQ(started[0].extras, (std::map<std::string, std::string>{{"android.intent.extra.SUBJECT", "Ссылка на приложение Brainory"}}));
  EXPECT_FALSE(std::filesystem::exists(Data() / "shareResult.png"));
}

TEST_F(Sharing, OnAndroidAFailureReachesTheCallerWithEveryObjectReleased) {
  Platform(true);
  int live = AndroidBridge::LiveObjects();
  // The failure is set for the call that launches the intent, when the objects for it have already
  // been made, so the count below covers the way out through an exception.
  AndroidBridge::FailNext("startActivity", "android.content.ActivityNotFoundException: No Activity found");
  EXPECT_THROW(ShareSheet::Share("s", "t", Picture()), platform::android::AndroidJavaException);
  EXPECT_EQ(AndroidBridge::LiveObjects(), live);
}

TEST_F(Sharing, OnTheDesktopThePictureIsAFileTheTextOnTheClipboardAndTheFolderOpens) {
  Platform(false);
  // Takes the place of the desktop for this test and records the clipboard and the opened
  // addresses.
  host::headless::HeadlessHost host;
  std::string told = ShareSheet::ShareOnDesktop("Мой резкльтат", "Попробуйте обыграть - ", Picture());
  auto file = Data() / "shareResult.png";
  auto written = host::DecodePicture(vornix::SaveLoad::ReadAllBytes(file));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->Pixels(), Picture()->texture->Pixels());
  // The file ends with a line break, the clipboard entry does not.
  EXPECT_EQ(fixtures::ReadText(Data() / "shareResult.txt"), "Мой резкльтат\nПопробуйте обыграть - \n");
  EXPECT_EQ(host.Clipboard(), (std::vector<std::string>{"Мой резкльтат\nПопробуйте обыграть - "}));
  // The address is that of the folder, not of the picture in it.
  EXPECT_EQ(host.OpenedUrls(), (std::vector<std::string>{"file://" + Data().string()}));
  EXPECT_EQ(told, "Картинка сохранена: " + file.string() + "\nТекст скопирован");
  EXPECT_TRUE(AndroidBridge::Calls().empty());

  // Text alone: copied, nothing opened, no picture left from before... replaced only with a picture.
  std::filesystem::remove(file);
  // The first picture was removed just above, so a file found after this call could only have been
  // written by it.
  told = ShareSheet::ShareOnDesktop("Ссылка на приложение Brainory", "", nullptr);
  EXPECT_EQ(told, "Текст скопирован");
  EXPECT_FALSE(std::filesystem::exists(file));
  // Still the one address from the first share, since text alone opens no folder.
  EXPECT_EQ(host.OpenedUrls().size(), 1u);
}
