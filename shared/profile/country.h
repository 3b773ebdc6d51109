#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

namespace tamrows {

// The country a login reports, by ISO 3166 two-letter code; Unknown 0. Only the values the profile
// core itself names are listed here; the configuration model extends the list with the full code
// table under the same numbers.
enum class Country : std::int32_t {
    Unknown = 0,
};
BOOST_DESCRIBE_ENUM(Country, Unknown)

}  // namespace tamrows
