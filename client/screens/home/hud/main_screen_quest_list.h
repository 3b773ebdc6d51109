#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/gui/components/reorderable_list.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/components/sprite_field.h"
#include "client/kernel/resources_awaiter.h"
#include "client/presentation/audio_clip.h"
#include "client/screens/home/common/expedition_quest.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {

// One quest card of the HUD quest list: the quest node's icon, a background by the kind of its
// expedition, the reward strip of a quest that advertises its reward, and the can-be-completed
// badge while the player holds the resources its first exercise with displayed resources shows.
// Main thread.
class MainScreenQuestView final : public ReorderableListElement<std::shared_ptr<ExpeditionQuest>> {
public:
    MainScreenQuestView() = default;
    // A copy of the template: the authored fields, without a quest or a watcher.
    MainScreenQuestView(const MainScreenQuestView& other);

    UIAnimationReference completeAnim;
    engine::core::ObjectRef<engine::core::SceneObject> canBeCompletedGroup;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<engine::ui::SpriteImage> bg;
    SpriteField bgHome, bgNormal, bgTimepressing;
    // Set by code (no file form yet, as the other widgets' sounds); none plays nothing.
    AssetReference<AudioClip> soundCompleted;
    engine::core::ObjectRef<engine::core::SceneObject> rewardGroup;
    engine::core::ObjectRef<ItemStackView> rewards;
    // Watches whether the player holds the displayed resources; made on first need, dropped when
    // the card is bound to a quest that displays none, and with the card.
    std::unique_ptr<ResourcesAwaiter> resourcesAwaiter;

    // Binds the quest: icon, background (time-pressing for a special-event expedition, home for
    // one without a finish node, else normal), the reward strip, the watcher over the displayed
    // resources, then RefreshCanBeCompleted. A null quest hides the badge only.
    void SetData(const std::shared_ptr<ExpeditionQuest>& quest) override;
    const std::shared_ptr<ExpeditionQuest>& quest() const { return quest_; }
    // SetData again with the same quest.
    void Refresh();
    // The badge shows only while a watcher exists and reports the resources held.
    void RefreshCanBeCompleted();
    // A completed quest leaves with its sound and completion animation; any other with the
    // base disappear animation.
    AnimationPlayback PlayDisappearAnim() override;
    // The tap: closes the HUD banner pointing at this card when there is one; else starts a quest
    // not viewed yet, or opens the quest's banner ("Manual open"). The flows are not awaited; a
    // failure, or a slot that throws, is logged.
    void Click();

    // A button on the card's own object runs Click.
    void OnCreated() override;
    void OnDestroying() override;

private:
    std::shared_ptr<ExpeditionQuest> quest_;
    engine::core::Subscription click_;
};
BOOST_DESCRIBE_STRUCT(MainScreenQuestView, (),
                      (appearAnim, disappearAnim, completeAnim, canBeCompletedGroup, icon, bg, bgHome, bgNormal,
                       bgTimepressing, rewardGroup, rewards))

// The HUD's column of quest cards, fed by the quest hub: it registers with the hub when created,
// binds the visible quests each time it is enabled and is forgotten by the hub when destroyed.
// Main thread.
class MainScreenQuestList final : public ReorderableList<MainScreenQuestView, std::shared_ptr<ExpeditionQuest>> {
    using Base = ReorderableList<MainScreenQuestView, std::shared_ptr<ExpeditionQuest>>;

public:
    // Binds the list to the hub's visible quests (add, remove, reorder and update).
    void Refresh();
    // The hub's insertion: the quest's card (new, or the live one) moved to the first position.
    MainScreenQuestView* InsertElement(const std::shared_ptr<ExpeditionQuest>& quest);
    using Base::InsertElement;
    // The hub's removal: the card leaves with its disappear animation.
    AnimationPlayback RemoveElement(const std::shared_ptr<ExpeditionQuest>& quest);
    using Base::RemoveElement;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroying() override;
};
BOOST_DESCRIBE_STRUCT(MainScreenQuestList, (), (viewBlueprint, isVertical, reverseDirection, elementSize, gap, smoothTime))

}  // namespace tamrows::client
