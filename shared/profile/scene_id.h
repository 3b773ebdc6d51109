#pragma once

#include <cstdint>

namespace tamrows {

// The id of an object of a scene; None (0) means no object. Objects placed by the player have
// negative ids. Stored as its number.
enum class SceneId : std::int32_t { None = 0 };

}  // namespace tamrows
