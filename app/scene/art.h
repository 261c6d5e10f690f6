// SPDX-License-Identifier: MIT
#pragma once
// The game's own pictures, painted in code with smooth edges: rounded panels, discs, stars, a
// lock, a spinner arc, and the faces and cup of the game-over frame. White ones are tinted by
// the image's colour. Each is made once and shared.
#include <memory>

#include "host/scene/texture.h"

namespace brainory::art {

// Sliced: a panel of any size with corners of this radius.
std::shared_ptr<host::Sprite> Rounded(int radius);
std::shared_ptr<host::Sprite> Disc(int diameter);
// In the given colour.
std::shared_ptr<host::Sprite> Star(int size, host::Color color);
std::shared_ptr<host::Sprite> Lock(int size);
// Three quarters of a ring: turned by a spinner.
std::shared_ptr<host::Sprite> Arc(int size);
// In colour.
enum class Face { Happy, Sad, Crying };
std::shared_ptr<host::Sprite> FacePicture(int size, Face face);
std::shared_ptr<host::Sprite> Cup(int size);
// Right and wrong by shape as well as colour: a white tick on green, a white cross on red.
std::shared_ptr<host::Sprite> Mark(int size, bool correct);
// A ring, white, to be tinted: a point of the avatars' trail for a wrong answer (a right one is a disc).
std::shared_ptr<host::Sprite> Ring(int size);
// Head and shoulders on a disc: the picture of a player who has none.
std::shared_ptr<host::Sprite> Person(int size);
// Sliced: the outline of a rounded panel, white, to be tinted (the letter board's selection).
std::shared_ptr<host::Sprite> Outline(int radius, int thickness);

}  // namespace brainory::art
