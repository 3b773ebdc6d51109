#pragma once

#include "shared/localization/lkey.h"

namespace tamrows {

// The texts the requirement kinds explain themselves with. They are the shared texts
// GlobalKeys.RequirementLevel, GlobalKeys.Limit and GlobalKeys.TimeOut: GlobalKeys (in the economy
// library, above this one) lists these very keys as its fields, and they carry the key names its
// start-up pass gives them, so a requirement renders in the current locale without this library
// depending on the item model.
struct RequirementKeys {
    static inline korv::localization::Lkey<int> RequirementLevel{std::optional<std::string>("UI.RequirementLevel"),
                                                                 "Level: [value]"};
    static inline korv::localization::Lkey<> Limit{std::pair<std::string, std::string>("UI.Limit", "Limit reached")};
    static inline korv::localization::Lkey<> TimeOut{std::pair<std::string, std::string>("UI.TimeOut", "Время вышло")};
};

}  // namespace tamrows
