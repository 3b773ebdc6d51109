#pragma once

#include <string>

#include "engine/window/window_platform.h"

namespace engine::window {

// A GL 3.3 core context with no window and no surface (EGL's surfaceless platform; on a machine
// without a graphics card, Mesa's software driver), current on the thread that made it while it
// lives. What it draws goes only into framebuffers, which is where pixels for read-back come from
// when no window is open. Main thread.
class SurfacelessContext {
public:
    // Makes the context current. Throws WindowError saying which step failed (no EGL display for
    // the surfaceless platform, no initialisation, no desktop GL, no 3.3 core context, not current)
    // with EGL's error code.
    SurfacelessContext();
    ~SurfacelessContext();
    SurfacelessContext(const SurfacelessContext&) = delete;
    SurfacelessContext& operator=(const SurfacelessContext&) = delete;

    // Makes it current again (after another context was).
    void MakeCurrent();
    // GL's renderer string.
    std::string Renderer() const;
    // Whether a surfaceless context can be made here, and if not why ("" when it can): tests that
    // need pixels skip with this text.
    static std::string Unavailable();

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine::window
