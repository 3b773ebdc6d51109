#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/progress_bar.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/character_relation.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class RelationsScreen;

// The chosen character's current milestone on the relations screen: the level, the milestone's
// name, the points towards the next level and what the level-up costs, with the level-up button.
// At the highest milestone (BestFriend) it hides and `maxRelationGroup` shows instead. It keeps
// the character, its record and its level information from its last refresh. Main thread.
class RelationsActiveMilestoneView : public BoundView<RelationsScreen> {
public:
    static inline korv::localization::Lkey<std::int32_t> UpgradeInfo =
        "Чтобы улучшить отношение до *ур.[level]* тебе понадобится:";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> level, milestone, nextLevel;
    engine::core::ObjectRef<engine::core::SceneObject> levelUpGiftButton;
    ProgressBar milestoneProgress;
    // Points still missing / level-up possible.
    engine::core::ObjectRef<engine::core::SceneObject> stateLevelInfo, stateLevel;
    engine::core::ObjectRef<engine::ui::SpriteImage> characterIcon;
    ItemStackList levelInfoList, levelList;
    std::shared_ptr<configs::CharacterRelationsData> character;
    configs::CharacterCurrentLevelInfo _characterCurrentLevelInfo;
    const configs::CharacterRelation* relation = nullptr;
    engine::core::ObjectRef<engine::core::SceneObject> maxRelationGroup;

    RelationsActiveMilestoneView() = default;
    RelationsActiveMilestoneView(const RelationsActiveMilestoneView& other);

    // Reads the owner's chosen character and shows it (nothing without a character).
    void Refresh();
    // The award tooltip of the level-up's rewards and fame above `target`; nothing before the
    // character's relations started.
    void GiftOnClick(engine::ui::UiRect* target);
    // The same above the clicked object (the reward icon's ClickHandler).
    void GiftOnClickCurrent();
    // Raises the level: the cost covered (or the flow stops), the request under a screen lock, the
    // awarded stacks reserved, then the cutscene of the level that was paid for and the level-up
    // screen. Nothing at the highest level; a refused request shows nothing.
    korv::Task<void> LevelUpGiftClick();
    // LevelUpGiftClick started without being awaited (the button's click).
    void LevelUpGiftClickStart();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(RelationsActiveMilestoneView, (),
                         (level, milestone, nextLevel, levelUpGiftButton, milestoneProgress, stateLevelInfo, stateLevel, characterIcon,
                          levelInfoList, levelList, maxRelationGroup),
                         (), ())
};

// One row of the chosen character's milestones: its name and first level, a checkmark once
// passed and a lock while still ahead. The row of the current milestone hides and the active view
// takes its place. Main thread.
class RelationsInactiveMilestoneView : public BoundView<RelationsScreen> {
public:
    configs::MilestoneLevel curLevel = configs::MilestoneLevel::Initial;
    engine::core::ObjectRef<LText> text, level;
    engine::core::ObjectRef<engine::core::SceneObject> checkmark, locked;

    RelationsInactiveMilestoneView() = default;
    RelationsInactiveMilestoneView(const RelationsInactiveMilestoneView& other)
        : BoundView<RelationsScreen>(other), curLevel(other.curLevel), text(other.text), level(other.level),
          checkmark(other.checkmark), locked(other.locked) {}

    // The milestone this row stands for: its display name and first level.
    void SetData(configs::MilestoneLevel value);
    // The checkmark, the lock, or (for the chosen character's current milestone) the row hidden
    // with the active view moved into its place.
    void Refresh();

    BOOST_DESCRIBE_CLASS(RelationsInactiveMilestoneView, (), (curLevel, text, level, checkmark, locked), (), ())
};

// One character of the relations list: the head, the level once met, a mark when a level-up is
// earned (affordable or not) and a glow while a party can start. A character not yet met is
// tinted with `inactiveColor`, shows no level and ignores touches. A click on a met character
// chooses it on the owning screen. Main thread.
class RelationsCharacterElement : public TouchReactionButton,
                                  public engine::ui::PointerClickReceiver,
                                  public IDataView<std::shared_ptr<configs::CharacterRelationsData>> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> characterIcon;
    engine::core::ObjectRef<engine::core::SceneObject> levelGroup;
    engine::core::ObjectRef<LText> level;
    engine::core::ObjectRef<engine::core::SceneObject> upgradePossible, upgradePossibleNotEnough;
    UIAnimationReference glowAnimation;
    std::shared_ptr<configs::CharacterRelationsData> characterData;
    engine::math::Color inactiveColor{1, 1, 1, 0.5f};

    RelationsCharacterElement() = default;
    RelationsCharacterElement(const RelationsCharacterElement& other);

    void SetData(std::shared_ptr<configs::CharacterRelationsData> character) override;
    void OnPointerClick(engine::ui::PointerData& data) override;
    // Stops the glow.
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(RelationsCharacterElement, (TouchReactionButton),
                         (characterIcon, levelGroup, level, upgradePossible, upgradePossibleNotEnough, glowAnimation, inactiveColor), (),
                         ())
};

// The fame level's explanation: a text, the gifts characters give per day at the current fame
// level (when it has reach rewards) and at the next one (when there is one). The HUD fame widget's
// help button shows it. Main thread.
class RelationsFameLevelToolTip : public InlineTooltip {
public:
    static inline korv::localization::Lkey<> Description = "Чем выше твой *Уровень отношений* тем лучше!";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> description;
    engine::core::ObjectRef<engine::ui::UiRect> target;
    ItemStackList rewards, nextLevelRewards;
    engine::core::ObjectRef<engine::core::SceneObject> curLevelGroup, nextLevelGroup;

    RelationsFameLevelToolTip() = default;
    RelationsFameLevelToolTip(const RelationsFameLevelToolTip& other);

    // A fame level's daily gifts as stacks: one package stack per distinct item, in the order of
    // first occurrence, its amount the number of occurrences.
    static std::vector<configs::ItemStack> GiftStacks(const configs::FameLevelData& level);

    void Refresh() override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(RelationsFameLevelToolTip, (InlineTooltip),
                         (description, target, rewards, nextLevelRewards, curLevelGroup, nextLevelGroup), (), ())
};

}  // namespace tamrows::client
