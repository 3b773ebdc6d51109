/*
 * Picks the chatter lines a character may say now and computes the relation level table. A walk
 * takes the milestone once, from the player's record through IRelationsFacts and
 * CharacterRelation::GetConfig, then tests each line against it. That milestone comes from the
 * table RelationsData::Init fills, so Init must run before relation levels are read.
 */
#include "shared/configs/catalog/progression/characters.h"

#include <algorithm>

#include "shared/configs/catalog/progression/character_relation.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/global_keys.h"
#include "shared/profile/requirement.h"

namespace tamrows::configs {

namespace {

// The milestone reached with the character: its record's level data, Initial without a record.
MilestoneLevel MilestoneWith(const CharacterData& character) {
    // A plain CharacterData has no relation record, so the cast gives null and its lines are
    // judged at Initial.
    const auto* relations = dynamic_cast<const CharacterRelationsData*>(&character);
    const CharacterRelation* record = relations ? relations->relation() : nullptr;
    return record ? record->GetConfig().shared.milestone : MilestoneLevel::Initial;
}

}  // namespace

bool ChatterData::ConditionHolds(MilestoneLevel milestone) const {
    switch (condition) {
        case ChatterConditionType::Relations:
            return static_cast<std::int32_t>(minLevel) <= static_cast<std::int32_t>(milestone) &&
                   static_cast<std::int32_t>(milestone) <= static_cast<std::int32_t>(maxLevel);
        case ChatterConditionType::Expedition:
            return (!activateWith || activateWith->state() != NodeState::None) && (!deactivateAfter || !deactivateAfter->completed());
        default:
            return true;
    }
}

ChatterSequence::iterator ChatterSequence::begin() const { return iterator(owner_, MilestoneWith(*owner_)); }

ChatterSequence::iterator::iterator(const CharacterData* owner, MilestoneLevel milestone) : owner_(owner), milestone_(milestone) {
    // Settling here makes a new iterator stand on a sayable line or already equal the end.
    Settle();
}

const ChatterData* ChatterSequence::iterator::operator*() const { return owner_->elements[index_].get(); }

ChatterSequence::iterator& ChatterSequence::iterator::operator++() {
    ++index_;
    Settle();
    return *this;
}

void ChatterSequence::iterator::Settle() {
    for (; index_ < owner_->elements.size(); ++index_) {
        const ChatterData* line = owner_->elements[index_].get();
        // Null entries are skipped like lines whose condition fails, so a walk never yields null.
        if (line && line->ConditionHolds(milestone_)) return;
    }
    // A null owner_ is the end mark; the iterator must not be dereferenced or advanced after this.
    owner_ = nullptr;
}

const AssetReference<Sprite>& CharacterData::GetSprite(Emotion emotion) const noexcept {
    for (const ExtraHead& extra : extraHeads) {
        if (extra.emotion == emotion) return extra.head;
    }
    return head;
}

const ExpeditionNode* CharacterRelationsData::GetPrerequisiteToStartRelations() const {
    // The onboarding step wins even when its lookup gives null; the stored node is not a fallback.
    if (npePrerequisite != NewPlayerExperienceProgression::None) return Requirement::GetNpeExpeditionNode(npePrerequisite);
    return prerequisiteToStartRelations.get();
}

const CharacterRelation* CharacterRelationsData::relation() const {
    const IRelationsFacts* facts = IRelationsFacts::Current();
    return facts ? facts->Relation(*this) : nullptr;
}

void RelationsData::Init() {
    GameItemSingleton<RelationsData>::Init();
    std::int32_t sum = 0;
    for (RelationsMilestoneLevel& level : levels) {
        // The sum is stored before this level's own fame is added: fames 10, 20, 30 give 0, 10, 30
        // and a top of 60.
        level.accumulatedFame = sum;
        level.milestone = MilestoneLevel::Initial;
        sum = korv::WrapAdd(sum, level.fame);
    }
    maxCharacterFame_ = sum;
    const auto count = static_cast<std::int32_t>(levels.size());
    for (std::size_t band = 0; band < milestiones.size(); ++band) {
        const std::int32_t from = milestiones[band].level - 1;
        // A band ends where the next one starts, the last at the end of the table. With seven
        // levels and bands starting at 1, 4 and 6, the indexes are 0-2, 3-4 and 5-6.
        const std::int32_t to = band + 1 < milestiones.size() ? milestiones[band + 1].level - 1 : count;
        // The clamps keep indexes inside levels; entries before the first band stay Initial.
        for (std::int32_t i = std::max(from, 0); i < std::min(to, count); ++i) {
            levels[static_cast<std::size_t>(i)].milestone = static_cast<MilestoneLevel>(band);
        }
    }
}

bool RelationsData::GetLevelData(std::int32_t level, RelationsMilestoneLevel& levelData) const {
    if (level >= 1 && static_cast<std::size_t>(level) <= levels.size()) {
        levelData = levels[static_cast<std::size_t>(level - 1)];
        return true;
    }
    // Clears whatever the caller passed in, so GetConfig sets its top-level values after this
    // call.
    levelData = RelationsMilestoneLevel{};
    return false;
}

bool RelationsData::Award(std::int32_t, const TransactionInfo&, std::int32_t&) { return true; }

void RelationsData::Spend(std::int32_t, const TransactionInfo&, std::int32_t&) {
    throw korv::NotSupportedException("Cannot spend relations");
}

korv::localization::Lkey<> RelationsData::resourceName() const { return GlobalKeys::FamePoints; }

korv::localization::Lkey<> RelationsData::resourceDescription() const { return GlobalKeys::FamePoints; }

}  // namespace tamrows::configs
