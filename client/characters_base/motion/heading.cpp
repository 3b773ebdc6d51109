/*
 * Measures signed shortest angles in degrees; Turn and Reached both rest on Delta, so one wrapping
 * rule serves them.
 */
#include "client/characters_base/motion/heading.h"

#include <algorithm>
#include <cmath>

namespace tamrows::client {

float CharacterHeading::Delta(float rotation, float target) {
    // fmod keeps the dividend's sign: 350 to 10 gives -340, then 20.
    float delta = std::fmod(target - rotation, 360.0f);
    if (delta < 0) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float CharacterHeading::Turn(float rotation, float target, float factor) {
    return rotation + Delta(rotation, target) * std::clamp(factor, 0.0f, 1.0f);
}

bool CharacterHeading::Reached(float rotation, float target) { return std::abs(Delta(rotation, target)) <= kTurnTolerance; }

}  // namespace tamrows::client
