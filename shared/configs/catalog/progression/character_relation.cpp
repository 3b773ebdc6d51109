/*
 * Joins the shared level table with the character's own list for one record.
 */
#include "shared/configs/catalog/progression/character_relation.h"

namespace tamrows::configs {

CharacterCurrentLevelInfo CharacterRelation::GetConfig() const {
    CharacterCurrentLevelInfo info;
    if (const RelationsData* relations = RelationsData::Instance()) {
        // With five levels, totalLevel 6 finds no entry and gets BestFriend; 0 also finds none but
        // stays Initial.
        if (!relations->GetLevelData(totalLevel, info.shared) && totalLevel > 0) {
            info.shared.milestone = MilestoneLevel::BestFriend;
            info.shared.accumulatedFame = relations->maxCharacterFame();
        }
    }
    if (character_ && totalLevel >= 1 && static_cast<std::size_t>(totalLevel) <= character_->levels.size()) {
        info.character = character_->levels[static_cast<std::size_t>(totalLevel - 1)];
    }
    return info;
}

}  // namespace tamrows::configs
