#pragma once

#include <cstdio>
#include <cstdlib>

namespace engine::core {

// Stops the program with `message` when `condition` is false: the caller broke a rule of the
// engine (a cycle in the object tree, a layer out of range, a negative time scale) and must not go
// on. The message names the rule, so the fix is plain.
inline void Require(bool condition, const char* message) {
    if (!condition) {
        std::fprintf(stderr, "engine: %s\n", message);
        std::abort();
    }
}

}  // namespace engine::core
