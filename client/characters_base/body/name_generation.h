#pragma once

#include <string>

#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The keys of the default player name: the starting tutorial renders NameTemplate with the first
// and the last name in the current locale.
class NameGeneration {
public:
    static inline korv::localization::Lkey<> FirstName = "Весёлый";
    static inline korv::localization::Lkey<> LastName = "Фермер";
    static inline korv::localization::Lkey<std::string, std::string> NameTemplate = "[0] [1]";

    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();
};

}  // namespace tamrows::client
