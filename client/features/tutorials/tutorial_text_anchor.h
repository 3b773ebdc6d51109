#pragma once

// The anchors of a tutorial speech box on the screen: the `position` TutorialSystem::CreateText and
// the steps' text arguments take (the right-hand box for the right column).
namespace tamrows::client::tutorial_anchor {

inline constexpr int kUpperLeft = 0;
inline constexpr int kUpperCentre = 1;
inline constexpr int kUpperRight = 2;
inline constexpr int kMiddleLeft = 3;
inline constexpr int kMiddleCentre = 4;
inline constexpr int kMiddleRight = 5;
inline constexpr int kLowerLeft = 6;
inline constexpr int kLowerCentre = 7;
inline constexpr int kLowerRight = 8;

}  // namespace tamrows::client::tutorial_anchor
