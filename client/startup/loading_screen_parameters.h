#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// Which picture the loading screen shows: the built-in resource
// "LoadingScreens/LoadingScreenParameters", a JSON record of the fields below by name; `from` and
// `to` are Unix seconds. Main thread.
struct LoadingScreenParameters {
    // A picture shown from `from` up to, not including, `to`.
    struct ExtraLoadingScreen {
        std::string name;
        std::int32_t from = 0;
        std::int32_t to = 0;
    };

    std::string defaultName;
    std::vector<ExtraLoadingScreen> extraLoadingScreens;

    // The resource, read on first use and kept; empty parameters when the package has none.
    static const LoadingScreenParameters& Instance();
    // Forgets the kept resource (tests).
    static void Reset();

    // "LoadingScreens/" + the name of the first extra screen in force at `now`, else of the default.
    std::string GetActiveLoadingScreenName(korv::Timestamp now = korv::Timestamp::Now()) const;
    // The bytes of that picture resource; none when the package lacks it.
    std::optional<std::vector<std::uint8_t>> GetActiveLoadingScreen() const;
};

BOOST_DESCRIBE_STRUCT(LoadingScreenParameters::ExtraLoadingScreen, (), (name, from, to))
BOOST_DESCRIBE_STRUCT(LoadingScreenParameters, (), (defaultName, extraLoadingScreens))

}  // namespace tamrows::client
