// SPDX-License-Identifier: MIT
#pragma once
// Hands a subject, a text and maybe a picture to whoever the player shares with. On Android: an
// ACTION_SEND intent started from the current activity, the picture as "shareResult.png" in the
// persistent folder behind a file URI. On the desktop: the picture goes to the same file, the
// text to the clipboard (and "shareResult.txt" beside it), the folder opens, and a toast says
// where the file is.
#include <filesystem>
#include <memory>
#include <string>

#include "host/scene/texture.h"

namespace brainory {

class ShareSheet {
 public:
  static constexpr const char* kPictureFile = "shareResult.png";
  static constexpr const char* kTextFile = "shareResult.txt";

  // On Android a failing Android call is raised to the caller once its objects are released.
  static void Share(const std::string& subject, const std::string& text, std::shared_ptr<host::Sprite> sprite);

  static void ShareOnAndroid(const std::string& subject, const std::string& text, const std::shared_ptr<host::Sprite>& sprite);
  // What the player is told; empty when there was nothing to share.
  static std::string ShareOnDesktop(const std::string& subject, const std::string& text,
                                    const std::shared_ptr<host::Sprite>& sprite);

  // The picture's pixels written as PNG to the persistent folder, replacing the last one; the
  // path, or empty (logged) when it could not be written.
  static std::filesystem::path WritePicture(const host::Sprite& sprite);
};

}  // namespace brainory
