#pragma once

#include <cstdio>
#include <cstdlib>

namespace engine::core::detail {

// Stops the program with `message` when `condition` is false: the caller broke a rule of the
// object tree (a cycle, a layer out of range) and must not go on with a corrupt tree.
inline void Require(bool condition, const char* message) {
    if (!condition) {
        std::fprintf(stderr, "engine::core: %s\n", message);
        std::abort();
    }
}

}  // namespace engine::core::detail
