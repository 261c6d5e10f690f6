// SPDX-License-Identifier: MIT
#include "app/social/share_sheet.h"

#include <cstdlib>

#include "core/content/save_load.h"
#include "core/services/dependency_service.h"
#include "core/services/language.h"
#include "core/ui/toast_manager.h"
#include "host/base/log.h"
#include "host/scene/input.h"
#include "host/scene/pictures.h"
#include "platform/android/android_bridge.h"

namespace brainory {

namespace {

using platform::android::AndroidJavaClass;
using platform::android::AndroidJavaObject;

// Shares a subject, a text and an optional picture, by an intent on Android and by files,
// clipboard and a toast on the desktop. Share chooses the way; both ways store the picture through
// WritePicture, whose empty path means it failed. The desktop way returns the sentence for the
// player, which Share logs and shows, while an Android failure leaves as an exception for the
// caller to handle. Both files have fixed names, so each share replaces the one before.
void Toast(const std::string& text) {
  if (auto toasts = vornix::DependencyService::GetInstance<vornix::ToastManager>()) toasts->Show(text, 4);
}

std::string FileUrl(const std::filesystem::path& path) { return "file://" + path.string(); }

// A file in the player's home folder as the player would write it (~/...), so it fits a toast.
std::string Shown(const std::filesystem::path& path) {
  std::string p = path.string();
  if (const char* home = std::getenv("HOME"); home && *home) {
    // The slash is part of the prefix, so with a home of /home/player a path under /home/player2
    // is not shortened.
    std::string h = std::string(home) + "/";
    if (p.rfind(h, 0) == 0) return "~/" + p.substr(h.size());
  }
  return p;
}

}  // namespace

std::filesystem::path ShareSheet::WritePicture(const host::Sprite& sprite) {
  if (!sprite.texture) {
    host::Log::Error("ShareSheet > the picture has no image");
    return {};
  }
  const host::Rect& r = sprite.rect;
  // A rectangle without a size stands for the whole image, as does one that covers it exactly;
  // anything else is cropped out first.
  bool whole = r.width <= 0 || r.height <= 0 ||
               (r.x == 0 && r.y == 0 && static_cast<int>(r.width) == sprite.texture->Width() &&
                static_cast<int>(r.height) == sprite.texture->Height());
  host::Texture image = whole ? *sprite.texture
                              : sprite.texture->Crop(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                                     static_cast<int>(r.height));
  auto png = host::EncodePng(image);
  // Stops before the file is touched, so the previous picture is not replaced by an empty one.
  if (png.empty()) return {};
  auto path = vornix::SaveLoad::PersistentPath(kPictureFile);
  try {
    // The folder may not exist yet, and the write needs it.
    std::filesystem::create_directories(path.parent_path());
    // Meant to leave the game: readable beside the player's other pictures.
    vornix::SaveLoad::WriteFileAtomic(path, png, vornix::files::Access::Shared);
  } catch (const std::exception& e) {
    host::Log::Error("ShareSheet > cannot write " + path.string() + ": " + e.what());
    return {};
  }
  return path;
}

// Puts into the intent only what there is: an empty subject or text adds no extra, and a picture
// that could not be written is left out while the rest is still sent.
void ShareSheet::ShareOnAndroid(const std::string& subject, const std::string& text,
                            const std::shared_ptr<host::Sprite>& sprite) {
  // Every object made here is released on the way out, a failing call included.
  AndroidJavaClass intentClass("android.content.Intent");
  AndroidJavaObject intent("android.content.Intent");
  intent.Call("setAction", intentClass.GetStatic("ACTION_SEND"));
  if (!subject.empty()) intent.Call("putExtra", intentClass.GetStatic("EXTRA_SUBJECT"), subject);
  if (!text.empty()) intent.Call("putExtra", intentClass.GetStatic("EXTRA_TEXT"), text);
  if (sprite) {
    auto path = WritePicture(*sprite);
    if (!path.empty()) {
      AndroidJavaClass uriClass("android.net.Uri");
      AndroidJavaObject uri = uriClass.CallStatic("parse", FileUrl(path));
      intent.Call("putExtra", intentClass.GetStatic("EXTRA_STREAM"), uri);
      intent.Call("setType", "image/png");
    }
  }
  platform::android::CurrentActivity().Call("startActivity", intent);
}

// Stores the picture first, then the text, and answers by what succeeded. The picture's folder is
// opened only at the end, when the files are in place.
std::string ShareSheet::ShareOnDesktop(const std::string& subject, const std::string& text,
                                   const std::shared_ptr<host::Sprite>& sprite) {
  std::string message = subject;
  // The line break goes in only between two parts: a subject and a text make two lines, a text
  // alone starts without a blank one.
  if (!text.empty()) message += (message.empty() ? "" : "\n") + text;
  std::filesystem::path picture;
  if (sprite) {
    picture = WritePicture(*sprite);
    // A picture that was asked for but not written ends the share here, before the text file or
    // the clipboard is changed.
    if (picture.empty()) return vornix::Tr("share.failed");
  }
  bool copied = false;
  std::filesystem::path textFile;
  if (!message.empty()) {
    textFile = vornix::SaveLoad::PersistentPath(kTextFile);
    try {
      std::filesystem::create_directories(textFile.parent_path());
      vornix::SaveLoad::WriteTextAtomic(textFile, [&](std::ostream& out) { out << message << "\n"; },
                                        vornix::files::Access::Shared);
    } catch (const std::exception& e) {
      host::Log::Error("ShareSheet > cannot write " + textFile.string() + ": " + e.what());
      // An empty path marks the failed write, so the answer below does not name a file that was
      // not written.
      textFile.clear();
    }
    // Tried even when the text file failed, since the clipboard alone is enough for the player to
    // paste from.
    copied = host::Application::SetClipboardText(message);
  }
  if (!picture.empty()) {
    host::Application::OpenURL(FileUrl(picture.parent_path()));
    return copied ? vornix::Tr("share.saved_and_copied", Shown(picture)) : vornix::Tr("share.saved", Shown(picture));
  }
  // Without a picture the clipboard is named first and the text file only when copying failed. An
  // empty answer is left for the case with nothing to share.
  if (copied) return vornix::Tr("share.copied");
  if (!textFile.empty()) return vornix::Tr("share.saved", Shown(textFile));
  return message.empty() ? std::string() : vornix::Tr("share.failed");
}

void ShareSheet::Share(const std::string& subject, const std::string& text, std::shared_ptr<host::Sprite> sprite) {
  if (vornix::SaveLoad::IsAndroid()) {
    ShareOnAndroid(subject, text, sprite);
    return;
  }
  std::string told = ShareOnDesktop(subject, text, sprite);
  host::Log::Info("ShareSheet > " + told);
  // With nothing to share there is nothing to tell, so no toast appears.
  if (!told.empty()) Toast(told);
}

}  // namespace brainory
