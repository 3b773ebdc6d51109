#pragma once

#include <cstdint>

#include "shared/profile/requirement.h"

namespace tamrows::configs {

// Blocks while the target expedition node is not completed (IExpeditionFacts::IsNodeCompleted);
// rank 1. Its explanation is SharedLocalizationUtils::GetNodeRequirementText of the node.
// The type Requirement::ExpeditionNode(node, false) names.
class ExpeditionRequrement final : public RequirementType {
public:
    bool IsRequired(std::int32_t value, const RequirementTarget& target) const override;
    korv::localization::LStringPtr ToLString(std::int32_t value, const RequirementTarget& target) const override;
};

// Blocks while the target expedition node is not unlocked (IExpeditionFacts::IsNodeUnlocked);
// rank 1; explained as ExpeditionRequrement. The type Requirement::ExpeditionNode(node, true) names.
class ExpeditionStartRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t value, const RequirementTarget& target) const override;
    korv::localization::LStringPtr ToLString(std::int32_t value, const RequirementTarget& target) const override;
};

}  // namespace tamrows::configs
