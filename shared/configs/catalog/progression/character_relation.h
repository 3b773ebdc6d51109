#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/characters.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/collection.h"

namespace tamrows::configs {

class ExpeditionNode;

// The level data in force for one character: the shared entry of the relations config and the
// character's own entry.
struct CharacterCurrentLevelInfo {
    RelationsMilestoneLevel shared;
    CharacterMilestoneLevel character;
};

// The player's relation with one character, as the character rules read it. The "Relations"
// module owns the records (one per character whose relations have started) and completes this
// form; the rules only read it. The module's collection hands each record its character from the
// record's key (ICollectionKey) when it is read or stored.
class CharacterRelation : public ICollectionKey<std::shared_ptr<CharacterRelationsData>> {
public:
    // Relation points not yet spent on levels.
    std::int32_t relationPoints = 0;
    // 0 before relations start, then 1 up to RelationsData.maxLevel.
    std::int32_t totalLevel = 0;
    // When this character last gave a gift.
    korv::Timestamp lastGift;
    // Kept for the module; no rule reads it.
    std::shared_ptr<ExpeditionNode> milestone;

    // The character the record belongs to; set by the module from the record's key, not stored.
    const std::shared_ptr<CharacterRelationsData>& character() const noexcept { return character_; }
    void SetCharacter(std::shared_ptr<CharacterRelationsData> character) noexcept { character_ = std::move(character); }
    void SetKey(const std::shared_ptr<CharacterRelationsData>& character, bool& valid) override {
        character_ = character;
        valid = true;
    }

    // The level data of totalLevel (RelationsData.GetLevelData); beyond the last level (totalLevel
    // above 0 without an entry) the milestone BestFriend with the top fame. The character's entry is
    // its levels entry totalLevel - 1, empty when absent. All zero without a loaded RelationsData.
    CharacterCurrentLevelInfo GetConfig() const;

    BOOST_DESCRIBE_CLASS(CharacterRelation, (), (relationPoints, totalLevel, lastGift, milestone), (), ())

private:
    std::shared_ptr<CharacterRelationsData> character_;
};

}  // namespace tamrows::configs
