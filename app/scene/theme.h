// SPDX-License-Identifier: MIT
#pragma once
// The game's look: colours, type sizes and the measures the screens share, on the
// 1080 x 1920 reference canvas.
#include "host/scene/math.h"

namespace brainory::theme {

using host::Color;

inline constexpr Color kBackground = Color::FromBytes(238, 242, 250);
inline constexpr Color kPrimary = Color::FromBytes(59, 99, 224);
inline constexpr Color kPrimaryDark = Color::FromBytes(40, 72, 178);
inline constexpr Color kCard = Color::FromBytes(255, 255, 255);
inline constexpr Color kShadow = Color::FromBytes(31, 42, 68, 28);
inline constexpr Color kInk = Color::FromBytes(31, 42, 68);
inline constexpr Color kMuted = Color::FromBytes(102, 114, 140);
inline constexpr Color kOnPrimary = Color::FromBytes(255, 255, 255);
inline constexpr Color kGold = Color::FromBytes(245, 184, 0);
inline constexpr Color kStarOff = Color::FromBytes(214, 220, 232);
inline constexpr Color kLocked = Color::FromBytes(170, 178, 196);
inline constexpr Color kDanger = Color::FromBytes(226, 70, 63);
inline constexpr Color kSuccess = Color::FromBytes(46, 173, 91);
inline constexpr Color kToast = Color::FromBytes(28, 34, 50, 235);
inline constexpr Color kDim = Color::FromBytes(16, 22, 38, 150);

inline constexpr int kTitleSize = 64;
inline constexpr int kHeadingSize = 52;
inline constexpr int kButtonSize = 50;
inline constexpr int kBodySize = 42;
inline constexpr int kSmallSize = 34;

inline constexpr float kHeaderHeight = 200;
inline constexpr float kSideMargin = 40;
inline constexpr float kButtonHeight = 150;
inline constexpr float kCorner = 36;

// Toasts show in this band above the bottom edge; screens keep their texts out of it.
inline constexpr float kToastBottom = 210;
inline constexpr float kToastHeight = 140;

}  // namespace brainory::theme
