#pragma once

#include <cstdint>

namespace tamrows {

// The id of a cloud group of a scene (its fog area); groups are numbered from 0. None (-1) means
// no group; Special (-2) marks the scene's special group, which no bit array indexes. Stored as its
// number.
enum class CloudId : std::int32_t { None = -1, Special = -2 };

}  // namespace tamrows
