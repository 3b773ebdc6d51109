#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/content_types.h"

namespace engine::content {

// Calls the invokable `method` (registered in `types`) with `text` on each component of `object`
// that has one, in component order; returns how many were called. One that throws is logged with
// the object's path and the others are still called. Main thread.
std::size_t SendNamed(const ContentTypes& types, core::SceneObject& object, std::string_view method,
                      const std::optional<std::string>& text);

}  // namespace engine::content
