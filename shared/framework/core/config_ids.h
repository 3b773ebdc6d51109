#pragma once

#include <cstdint>

namespace korv {

// The id of a config item; None (0) means no item. Stored as its number.
enum class ItemId : std::int32_t { None = 0 };

// The id of a component inside a config item; None (0) means none. Stored as its number.
enum class FileId : std::int32_t { None = 0 };

}  // namespace korv
