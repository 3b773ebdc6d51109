#pragma once

#include "engine/render/render_error.h"

namespace engine::render {

// A request that only a graphics device can serve, made where none draws (a headless run): nothing
// is broken, the work is simply not done here, so callers may tell it apart from a real fault.
class NoDeviceError : public RenderError {
public:
    using RenderError::RenderError;
};

}  // namespace engine::render
