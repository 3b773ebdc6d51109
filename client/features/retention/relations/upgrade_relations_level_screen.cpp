/*
 * Fills and closes the screen shown when a character's relation level rises. Show defers to
 * SetData, which reads the current level from the character's record, picks the title and rank,
 * and lists the stacks of the reservation it is given. The screen holds that reservation while
 * open, and OnClose passes it on to the reward flight. The level must therefore be updated before
 * SetData runs.
 */
#include "client/features/retention/relations/upgrade_relations_level_screen.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "client/features/retention/relations/relation_screen_parts.h"
#include "client/kernel/resource_fake_system.h"
#include "shared/configs/catalog/progression/character_relation.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client {

namespace {

// The index of the milestone band that starts at the relation level, or none.
std::optional<std::int32_t> UpgradeLevelMilestoneAt(std::int32_t level) {
    const configs::RelationsData* relations = configs::RelationsData::Instance();
    if (relations == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < relations->milestiones.size(); ++i) {
        // Needs an exact match: with bands starting at 1, 4 and 8, level 4 gives index 1 and level
        // 5 gives none. The first of two equal levels wins.
        if (relations->milestiones[i].level == level) return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

}  // namespace

korv::localization::StaticKeyClass UpgradeRelationsLevelScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "UpgradeRelationsLevelScreen";
    type.fields = {StaticKeyField::Key("HeaderMeet", HeaderMeet), StaticKeyField::Key("HeaderLevel", HeaderLevel)};
    return type;
}

// rewardsFake is left out of the copy, so two screens never dispose or fly the same reservation.
UpgradeRelationsLevelScreen::UpgradeRelationsLevelScreen(const UpgradeRelationsLevelScreen& other)
    : UIScreen<>(other), characterImage(other.characterImage), header(other.header), subheader(other.subheader), rank(other.rank),
      rewards(other.rewards) {}

GUIPromise<UpgradeRelationsLevelScreen> UpgradeRelationsLevelScreen::Show(std::shared_ptr<configs::CharacterRelationsData> character,
                                                                          std::shared_ptr<ResourceFake> rewards) {
    return ShowRaw<UpgradeRelationsLevelScreen>(
        [character = std::move(character), rewards = std::move(rewards)](UpgradeRelationsLevelScreen& screen) {
            screen.SetData(character, rewards);
        });
}

void UpgradeRelationsLevelScreen::SetData(const std::shared_ptr<configs::CharacterRelationsData>& character,
                                          std::shared_ptr<ResourceFake> reservation) {
    const configs::CharacterRelation* relation = character != nullptr ? character->relation() : nullptr;
    // Without a character or a record the level counts as 0. A missing character also leaves the
    // header text as it was.
    const std::int32_t level = relation != nullptr ? relation->totalLevel : 0;
    ShowCharacterEmotion(characterImage.Get(), character.get(), configs::CharacterData::Emotion::Happy);
    if (LText* label = header.Get(); label != nullptr && character != nullptr) {
        const auto name = std::make_shared<korv::localization::Lkey<>>(character->caption);
        label->SetText(level == 1 ? HeaderMeet[name] : HeaderLevel[name]);
    }
    const std::optional<std::int32_t> milestone = UpgradeLevelMilestoneAt(level);
    if (LText* label = subheader.Get()) label->Owner().SetActive(milestone.has_value());
    if (LText* label = rank.Get()) {
        if (milestone.has_value()) {
            // The index is cast straight to MilestoneLevel, so the configured milestones must
            // follow the order of that enum.
            label->SetText(std::make_shared<korv::localization::Lkey<>>(
                GlobalKeys::MilestoneLevels.GetKey(static_cast<configs::MilestoneLevel>(*milestone))));
        } else {
            label->SetText(GlobalKeys::Level[level]);
        }
    }
    // A reservation still held from an opening that never closed has no flight left to carry it.
    if (rewardsFake != nullptr && rewardsFake != reservation) rewardsFake->Dispose();
    rewardsFake = std::move(reservation);
    if (rewardsFake != nullptr) {
        rewards.SetData(*rewardsFake->resources());
    } else {
        rewards.SetData(nullptr);
    }
}

korv::Task<void> UpgradeRelationsLevelScreen::OnClose() {
    // The exchange empties the member first, so a later SetData cannot dispose a reservation the
    // icons still carry, and a repeated close has none to fly.
    FlyListedRewards(rewards, std::exchange(rewardsFake, nullptr));
    return UIScreen<>::OnClose();
}

void UpgradeRelationsLevelScreen::OnCreated() {
    UIScreen<>::OnCreated();
    rewards.InitOnCreate();
}

}  // namespace tamrows::client
