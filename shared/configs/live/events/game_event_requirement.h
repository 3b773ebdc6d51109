#pragma once

#include <cstdint>

#include "shared/profile/requirement.h"

namespace tamrows::configs {

// Blocks while a target game event is not active for the current player
// (IGameEventsFacts::IsActive; a player without the module's facts has no active event); never
// without a target; rank 1. Explained by the event's caption. The type Requirement::GameEvent
// names.
class GameEventRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t value, const RequirementTarget& target) const override;
    korv::localization::LStringPtr ToLString(std::int32_t value, const RequirementTarget& target) const override;
};

}  // namespace tamrows::configs
