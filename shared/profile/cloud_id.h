#pragma once

#include <cstdint>
#include <string>

namespace tamrows {

// The id of a cloud group of a scene (its fog area); groups are numbered from 0. None (-1) means
// no group; Special (-2) marks the scene's special group, which no bit array indexes. Stored as its
// number.
enum class CloudId : std::int32_t { None = -1, Special = -2 };

// The id as rule texts print it: "None" and "Special" for the two marks, else the decimal number.
inline std::string CloudIdText(CloudId id) {
    if (id == CloudId::None) return "None";
    if (id == CloudId::Special) return "Special";
    return std::to_string(static_cast<std::int32_t>(id));
}

}  // namespace tamrows
