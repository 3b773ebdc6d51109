#pragma once

#include <stdexcept>

namespace engine::anim {

// A refused animation file or request (a malformed clip, a curve with a bad key); the message
// names the clip and the curve.
class AnimError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::anim
