/*
 * Shows relation records and the relations configuration on the relations screen's views and in
 * the fame tooltip. The milestone views pull the chosen character from their owning
 * RelationsScreen at each Refresh, while a list element is given its character and pushes a click
 * back through ChooseCharacter. A level-up starts in the active view and runs as a coroutine:
 * affordability, request, cutscene, level-up screen. It works from copies taken at the press,
 * because a Refresh may replace the view's cached fields while it waits.
 */
#include "client/features/retention/relations/relation_milestone_views.h"

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/retention/relations/character_gift_screen.h"
#include "client/features/retention/relations/relations_screen.h"
#include "client/features/retention/relations/upgrade_relations_level_screen.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/gui/core/tooltip_position.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Null without a current profile, so the caller must check; the fame tooltip then counts as fame
// level 0.
const modules::Relations* MilestoneViewsRelations() {
    return korv::Profile::current() != nullptr ? &modules::Relations::InstanceReadonly() : nullptr;
}

// The milestone of the chosen character's level information (Initial without a record).
configs::MilestoneLevel ChosenCharacterMilestone(RelationsScreen* screen) {
    // A missing screen or character also gives Initial, so a row has a value to compare with and
    // the Initial row counts as the current one.
    if (screen == nullptr || screen->character == nullptr) return configs::MilestoneLevel::Initial;
    const configs::CharacterRelation* relation = screen->character->relation();
    return relation != nullptr ? relation->GetConfig().shared.milestone : configs::MilestoneLevel::Initial;
}

korv::localization::LStringPtr MilestoneName(configs::MilestoneLevel milestone) {
    return std::make_shared<korv::localization::Lkey<>>(GlobalKeys::MilestoneLevels.GetKey(milestone));
}

}  // namespace

// --- RelationsActiveMilestoneView ---------------------------------------------------------------

korv::localization::StaticKeyClass RelationsActiveMilestoneView::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "RelationsActiveMilestoneView";
    type.fields = {StaticKeyField::Key("UpgradeInfo", UpgradeInfo)};
    return type;
}

// Copies the authored parts only. The cached character, record and level information stay at their
// defaults until the copy's own Refresh, so its click handlers do nothing before that.
RelationsActiveMilestoneView::RelationsActiveMilestoneView(const RelationsActiveMilestoneView& other)
    : BoundView<RelationsScreen>(other), level(other.level), milestone(other.milestone), nextLevel(other.nextLevel),
      levelUpGiftButton(other.levelUpGiftButton), milestoneProgress(other.milestoneProgress), stateLevelInfo(other.stateLevelInfo),
      stateLevel(other.stateLevel), characterIcon(other.characterIcon), levelInfoList(other.levelInfoList), levelList(other.levelList),
      maxRelationGroup(other.maxRelationGroup) {}

void RelationsActiveMilestoneView::OnCreated() {
    BoundView<RelationsScreen>::OnCreated();
    levelInfoList.InitOnCreate();
    levelList.InitOnCreate();
}

// Replaces the three cached fields first, then draws from them. The click handlers read the same
// fields, so what they act on matches the last refresh.
void RelationsActiveMilestoneView::Refresh() {
    RelationsScreen* screen = owner();
    character = screen != nullptr ? screen->character : nullptr;
    // A raw pointer to a record this view does not own; it is fetched again on each refresh
    // together with `character`.
    relation = character != nullptr ? character->relation() : nullptr;
    _characterCurrentLevelInfo = relation != nullptr ? relation->GetConfig() : configs::CharacterCurrentLevelInfo{};
    // Leaves only after the cache is overwritten: the widgets keep their old content, but a click
    // finds no character and stops.
    if (character == nullptr) return;
    const configs::RelationsMilestoneLevel& shared = _characterCurrentLevelInfo.shared;
    // A character without a record is shown at level 0 with 0 points.
    const std::int32_t totalLevel = relation != nullptr ? relation->totalLevel : 0;
    const std::int32_t points = relation != nullptr ? relation->relationPoints : 0;

    if (engine::ui::SpriteImage* icon = characterIcon.Get()) GlobalContentExtensions::SetIcon(*icon, character->icon);
    const bool highest = shared.milestone >= configs::MilestoneLevel::BestFriend;
    // `maxRelationGroup` is switched separately because it takes over when this view's own object
    // goes inactive.
    Owner().SetActive(!highest);
    ShowPart(maxRelationGroup, highest);
    // Both states are hidden first, so a repeated refresh ends with exactly one of them chosen
    // below.
    ShowPart(stateLevelInfo, false);
    ShowPart(stateLevel, false);
    milestoneProgress.SetProgress(static_cast<float>(points), static_cast<float>(shared.points));
    // The label names the level being worked towards: with a total level of 4 it reads 5, while
    // `level` below reads 4.
    if (LText* label = nextLevel.Get()) label->SetText(UpgradeInfo[totalLevel + 1]);
    if (LText* label = level.Get()) label->SetText(RelationsScreen::LevelFormat[totalLevel]);
    if (LText* label = milestone.Get()) label->SetText(MilestoneName(shared.milestone));
    const std::vector<configs::ItemStack>& cost = _characterCurrentLevelInfo.character.cost;
    // Reaching the threshold exactly is enough: with 100 points required, 99 shows
    // `stateLevelInfo` and 100 shows `stateLevel`. Both lists present the same cost.
    if (points < shared.points) {
        ShowPart(stateLevelInfo, true);
        levelInfoList.SetData(cost);
    } else {
        ShowPart(stateLevel, true);
        levelList.SetData(cost);
    }
}

void RelationsActiveMilestoneView::GiftOnClick(engine::ui::UiRect* target) {
    if (character == nullptr || relation == nullptr || relation->totalLevel <= 0) return;
    // A copy, since the fame stack is appended next; appending to the cached rewards would add
    // another fame entry with each click.
    std::vector<configs::ItemStack> stacks = _characterCurrentLevelInfo.shared.rewards;
    stacks.push_back(configs::ItemStack::Special(configs::RelationsData::Instance(), _characterCurrentLevelInfo.shared.fame));
    AwardToolTip::Show(stacks, nullptr, target, TooltipPosition::Top, nullptr, true);
}

// Takes the anchor from ClickHandler::currentTarget, as the handler has no parameter. Without a
// clicked object the target passed on is null.
void RelationsActiveMilestoneView::GiftOnClickCurrent() {
    engine::core::SceneObject* clicked = ClickHandler::currentTarget.Get();
    GiftOnClick(clicked != nullptr ? clicked->Get<engine::ui::UiRect>() : nullptr);
}

korv::Task<void> RelationsActiveMilestoneView::LevelUpGiftClick() {
    // The level information of the press: its cost is what is paid, and its cutscene the one
    // played, whatever the refresh after the answer holds by then.
    const std::shared_ptr<configs::CharacterRelationsData> pressed = character;
    const configs::CharacterCurrentLevelInfo info = _characterCurrentLevelInfo;
    // Zero required points means there is no next level to pay for, so the press ends before
    // anything is asked or sent.
    if (pressed == nullptr || info.shared.points == 0) co_return;
    const engine::core::ObjectRef<RelationsActiveMilestoneView> self(this);
    // Runs before the lock is taken and the request is made; a false answer ends the flow with
    // nothing sent.
    if (!co_await UserGlobal::EnsureEnough(&info.character.cost, pressed.get(), true)) co_return;
    // Declared outside the block so that it outlives the lock and can be handed to the level-up
    // screen.
    std::shared_ptr<ResourceFake> reservation;
    {
        // Covers the request and the making of the reservation. The block ends before the cutscene
        // and the level-up screen, so neither opens under this lock.
        ScreenLockScope lock;
        auto request = std::make_shared<modules::Relations::UpgradeLevel>();
        request->character = pressed;
        const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
        // A null response yields an empty reservation rather than a null one. The conditional
        // makes a temporary vector, so the span is valid only during this statement.
        reservation = std::make_shared<ResourceFake>(
            std::span<const configs::ItemStack>(response != nullptr ? response->rewards : std::vector<configs::ItemStack>{}));
    }
    // Awaited to its end before the level-up screen opens; the reservation is already held
    // meanwhile, so the HUD counters do not reveal the rewards during the cutscene.
    if (info.character.cutscene.IsSet()) co_await CutsceneScreen::Show(info.character.cutscene, nullptr, true);
    co_await UpgradeRelationsLevelScreen::Show(pressed, std::move(reservation)).CloseTask();
}

void RelationsActiveMilestoneView::LevelUpGiftClickStart() { AwaitableExtensions::Eat(LevelUpGiftClick()); }

// --- RelationsInactiveMilestoneView -------------------------------------------------------------

void RelationsInactiveMilestoneView::SetData(configs::MilestoneLevel value) {
    curLevel = value;
    if (LText* label = text.Get()) label->SetText(MilestoneName(value));
    const configs::RelationsData* rules = configs::RelationsData::Instance();
    const auto index = static_cast<std::size_t>(value);
    // The milestone's number is the index into `milestiones`, so that table must follow the order
    // of the enum. Without rules, or with an index past its end, the row shows level 0.
    const std::int32_t first = rules != nullptr && index < rules->milestiones.size() ? rules->milestiones[index].level : 0;
    if (LText* label = level.Get()) label->SetText(RelationsScreen::LevelFormat[first]);
}

// Places the row relative to the chosen character's milestone: below it gets the checkmark, above
// it the lock, and an equal one neither, since that row hides.
void RelationsInactiveMilestoneView::Refresh() {
    RelationsScreen* screen = owner();
    const configs::MilestoneLevel current = ChosenCharacterMilestone(screen);
    ShowPart(checkmark, curLevel < current);
    ShowPart(locked, current < curLevel);
    const bool isCurrent = current == curLevel;
    // Also brings back a row hidden earlier, once another character or a new milestone is current.
    Owner().SetActive(!isCurrent);
    if (!isCurrent || screen == nullptr) return;
    if (RelationsActiveMilestoneView* active = screen->activeMilestoneView.Get()) {
        // The hidden row still has its sibling index, which tells where the active view belongs.
        active->Owner().SetChildIndex(Owner().SiblingIndex());
    }
}

// --- RelationsCharacterElement ------------------------------------------------------------------

RelationsCharacterElement::RelationsCharacterElement(const RelationsCharacterElement& other)
    : TouchReactionButton(other), characterIcon(other.characterIcon), levelGroup(other.levelGroup), level(other.level),
      upgradePossible(other.upgradePossible), upgradePossibleNotEnough(other.upgradePossibleNotEnough),
      glowAnimation(other.glowAnimation), inactiveColor(other.inactiveColor) {}

// May run again for another character, so each part is either set anew or hidden. The record
// decides almost everything: without one the element is tinted, not interactable and unmarked.
void RelationsCharacterElement::SetData(std::shared_ptr<configs::CharacterRelationsData> character) {
    // The parameter is moved from here; the rest of the method must read `characterData`.
    characterData = std::move(character);
    engine::ui::SpriteImage* icon = characterIcon.Get();
    if (icon != nullptr && characterData != nullptr) CharacterGiftScreen::SetCharacterhead(*icon, *characterData);
    const configs::CharacterRelation* relation = characterData != nullptr ? characterData->relation() : nullptr;
    SetInteractable(relation != nullptr);
    if (icon != nullptr) icon->color = relation != nullptr ? engine::math::Color{1, 1, 1, 1} : inactiveColor;
    ShowPart(levelGroup, relation != nullptr);
    if (LText* label = level.Get(); label != nullptr && relation != nullptr) {
        label->SetText(korv::localization::LString::FromInt(relation->totalLevel));
    }
    ShowPart(upgradePossible, false);
    ShowPart(upgradePossibleNotEnough, false);
    if (relation == nullptr) {
        glowAnimation.Stop();
        return;
    }
    const configs::CharacterCurrentLevelInfo info = relation->GetConfig();
    // The first test excludes a level with no further target: there 0 >= 0 would hold and mark a
    // level-up that cannot happen.
    if (info.shared.points > 0 && relation->relationPoints >= info.shared.points) {
        // Only picks which of the two marks appears; a level-up that is earned but not affordable
        // is still marked.
        const bool enough = UserGlobal::Enough(&info.character.cost);
        ShowPart(enough ? upgradePossible : upgradePossibleNotEnough, true);
    }
    // PartyReady takes no character, so the glow does not depend on which met character this
    // element shows.
    if (RelationsScreen::PartyReady()) glowAnimation.Play();
}

void RelationsCharacterElement::OnPointerClick(engine::ui::PointerData&) {
    // Checks the record itself instead of relying on SetInteractable to keep clicks away from a
    // character not yet met.
    if (characterData == nullptr || characterData->relation() == nullptr) return;
    if (RelationsScreen* screen = FindInParents<RelationsScreen>(true)) screen->ChooseCharacter(characterData);
}

void RelationsCharacterElement::OnDisabled() {
    glowAnimation.Stop();
    TouchReactionButton::OnDisabled();
}

// --- RelationsFameLevelToolTip ------------------------------------------------------------------

korv::localization::StaticKeyClass RelationsFameLevelToolTip::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "RelationsFameLevelToolTip";
    type.fields = {StaticKeyField::Key("Description", Description)};
    return type;
}

RelationsFameLevelToolTip::RelationsFameLevelToolTip(const RelationsFameLevelToolTip& other)
    : InlineTooltip(other), description(other.description), target(other.target), rewards(other.rewards),
      nextLevelRewards(other.nextLevelRewards), curLevelGroup(other.curLevelGroup), nextLevelGroup(other.nextLevelGroup) {}

// Groups by pointer, not by content, with `counts` running parallel to `items`. Gifts A, B, A give
// two stacks: A with 2, then B with 1.
std::vector<configs::ItemStack> RelationsFameLevelToolTip::GiftStacks(const configs::FameLevelData& level) {
    std::vector<const configs::PackageItem*> items;
    std::vector<std::int32_t> counts;
    for (const std::shared_ptr<configs::PackageItem>& gift : level.giftsAtLevel) {
        if (gift == nullptr) continue;
        std::size_t i = 0;
        while (i < items.size() && items[i] != gift.get()) ++i;
        // The search ran to the end, so the item is new; it starts at 0 because the increment
        // below counts this occurrence too.
        if (i == items.size()) {
            items.push_back(gift.get());
            counts.push_back(0);
        }
        ++counts[i];
    }
    std::vector<configs::ItemStack> stacks;
    stacks.reserve(items.size());
    // The stacks are built from raw pointers; ownership of the items stays with the level's
    // `giftsAtLevel`.
    for (std::size_t i = 0; i < items.size(); ++i) stacks.push_back(configs::ItemStack::Package(items[i], counts[i]));
    return stacks;
}

void RelationsFameLevelToolTip::OnCreated() {
    InlineTooltip::OnCreated();
    rewards.InitOnCreate();
    nextLevelRewards.InitOnCreate();
}

void RelationsFameLevelToolTip::Refresh() {
    if (LText* label = description.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(Description));
    const modules::Relations* relations = MilestoneViewsRelations();
    const configs::RelationsData* rules = configs::RelationsData::Instance();
    const std::int32_t fame = relations != nullptr ? relations->fameLevel : 0;
    // Null for an index outside the table or without rules. With five levels and fame level 4, the
    // next index 5 gives null and the next-level group hides.
    const auto levelAt = [rules](std::int32_t index) -> const configs::FameLevelData* {
        if (rules == nullptr || index < 0 || static_cast<std::size_t>(index) >= rules->fameLevels.size()) return nullptr;
        return &rules->fameLevels[static_cast<std::size_t>(index)];
    };
    const configs::FameLevelData* current = levelAt(fame);
    const configs::FameLevelData* next = levelAt(fame + 1);
    // `reachRewards` only decides whether the group appears; the stacks listed in it come from
    // `giftsAtLevel`.
    const bool showCurrent = current != nullptr && !current->reachRewards.empty();
    ShowPart(curLevelGroup, showCurrent);
    if (showCurrent) rewards.SetData(GiftStacks(*current));
    ShowPart(nextLevelGroup, next != nullptr);
    if (next != nullptr) nextLevelRewards.SetData(GiftStacks(*next));
}

}  // namespace tamrows::client
