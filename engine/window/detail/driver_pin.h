#pragma once

namespace engine::window::detail {

// In sanitizer builds, keeps the graphics and display libraries the GL and SDL back ends loaded
// (the GL driver, its compiler, the X libraries) mapped for the life of the process. The back ends
// unload them when a context or the video subsystem ends; the leak check at exit then finds their
// lifetime allocations under a module that is gone and cannot name it, so the suppressions of the
// driver's own allocations do not match. Elsewhere it does nothing.
void KeepGraphicsLibrariesLoaded();

}  // namespace engine::window::detail
