#pragma once

#include <cstdio>
#include <cstdlib>

namespace engine::math::detail {

// Stops the program with `message` when `condition` is false, in every build type: a caller that
// passes an argument for which no result exists has a bug that must not go on silently.
inline void Check(bool condition, const char* message) {
    if (!condition) {
        std::fprintf(stderr, "engine::math: %s\n", message);
        std::abort();
    }
}

}  // namespace engine::math::detail
