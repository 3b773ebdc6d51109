/*
 * Turns reward requests into overlay icons in two steps: the spawn forms let RewardSpawner fill a
 * local plan, then pass it to Show, which plays the sounds, picks fly targets and creates the
 * views. Delays returned to callers come from the planner, so they are the same whether or not
 * Show could create icons. A reservation travels as a shared pointer from the plan to the views
 * that carry it.
 */
#include "client/presentation/reward_icons.h"

#include "client/gui/core/screen_controller.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/presentation_services.h"
#include "client/scene/scene_utils.h"
#include "shared/configs/catalog/world/audio_collections.h"

namespace tamrows::client {

using configs::ItemStack;

namespace {

// No value selects the generic drop collection, which is silent when none is installed. A given
// value is used as a clip guid and does not fall back to the collection.
void PlaySound(const std::optional<std::string>& clip) {
    if (clip) {
        AudioUtils::PlayUi(AudioClipByGuid(*clip));
        return;
    }
    if (const auto& itemsDrop = PresentationServices::Content().itemsDrop) {
        AudioUtils::PlayUi(itemsDrop->GetClip(configs::AvatarBody::Gender::Any));
    }
}

engine::math::Vector2 ScreenPosOf(const engine::core::SceneObject& from) { return SceneUtils::GetScreenPos(from); }

}  // namespace

std::vector<ItemDropView*> RewardIcons::Show(const RewardSpawnPlan& plan, ItemDropViewFlyTarget* fixedTarget) {
    // Comes before the checks below, so the sounds are requested even when no icon can be spawned.
    for (const auto& sound : plan.sounds) PlaySound(sound);
    std::vector<ItemDropView*> views;
    ScreenController* controller = ScreenController::Instance();
    const ItemDropView* templ = PresentationServices::Content().itemDrop.Get();
    if (controller == nullptr || templ == nullptr) {
        // No icon will carry these reservations to their landing: a reservation no icon holds
        // ends now, so the displayed amounts show the rewards at once.
        for (const RewardIconPlan& icon : plan.icons) {
            // A count above zero means an icon already on its way still holds this reservation, so
            // ending it is left to that icon.
            if (icon.fake != nullptr && icon.fake->GetRefCount() == 0) icon.fake->Dispose();
        }
        return views;
    }
    // Declared outside the loop so that it carries over: stacks whose targets are A, none, B fly
    // to A, A, B. If the first stack has none, its icon gets a null target.
    engine::core::ObjectRef<ItemDropViewFlyTarget> target(fixedTarget);
    for (const RewardIconPlan& icon : plan.icons) {
        if (fixedTarget == nullptr) {
            // A stack without a target of its own keeps the previous one of the sequence.
            if (ItemDropViewFlyTarget* found = ItemDropView::GetFlyTarget(icon.stack)) target = found;
        }
        ItemDropView* view = controller->SpawnOverlay(*templ, icon.screenPos);
        // A failed spawn is skipped, but the target found for it still carries on to the next
        // icon. The result can therefore be shorter than the plan's icons and must not be matched
        // to them by index.
        if (view == nullptr) continue;
        // A planned sprite takes the place of the stack as the view's data; the stack then matters
        // here only for the target lookup above.
        if (icon.sprite) {
            view->SetData(SpriteReference(icon.sprite->assetGuid), icon.fake, icon.delay, icon.animation, target.Get(),
                          icon.category);
        } else {
            view->SetData(icon.stack, icon.fake, icon.delay, icon.animation, target.Get(), icon.category);
        }
        // Templates wait inactive; the copy starts its life once it has its data.
        if (!view->Owner().ActiveSelf()) view->Owner().SetActive(true);
        views.push_back(view);
    }
    return views;
}

float RewardIcons::SpawnRewards(const std::vector<ItemStack>& stacks, const engine::core::SceneObject& from,
                                std::shared_ptr<ResourceFake> fake, RewardSpawnAnimation animation) {
    RewardSpawnPlan plan;
    const float delay = RewardSpawner::SpawnRewards(stacks, ScreenPosOf(from), std::move(fake), animation, plan);
    Show(plan);
    return delay;
}

float RewardIcons::SpawnRewards(const Inventory::RewardsResponse& response, const engine::core::SceneObject& from,
                                RewardSpawnAnimation animation) {
    // Only the reward stacks of the response are used, and the null reservation selects the core
    // form's own handling.
    return SpawnRewards(response.rewards, from, nullptr, animation);
}

float RewardIcons::SpawnRewards(const std::vector<ItemStack>& stacks, const engine::core::Component* from,
                                RewardSpawnAnimation animation) {
    RewardSpawnPlan plan;
    // The check must come before Owner() is called. A null component becomes an empty point, which
    // stays distinct from a real position at the origin.
    const std::optional<engine::math::Vector2> point =
        from != nullptr ? std::optional<engine::math::Vector2>(ScreenPosOf(from->Owner())) : std::nullopt;
    const float delay = RewardSpawner::SpawnRewards(stacks, point, animation, plan);
    Show(plan);
    return delay;
}

void RewardIcons::SpawnReward(const ItemStack& stack, const engine::core::SceneObject& from, ItemDropViewFlyTarget* target,
                              RewardSpawnAnimation animation) {
    RewardSpawnPlan plan;
    RewardSpawner::SpawnReward(stack, ScreenPosOf(from), animation, plan);
    Show(plan, target);
}

void RewardIcons::SpawnFromListView(const ItemStack& stack, engine::core::SceneObject& view,
                                    const std::shared_ptr<ResourceFake>& fake) {
    RewardSpawnPlan plan;
    RewardAnimationParams parameters;
    // Read while the view is still active, since it is hidden at the end.
    parameters.screenPos = ScreenPosOf(view);
    parameters.instant = true;
    parameters.animation = RewardSpawnAnimation::Instant;
    parameters.fake = fake;
    RewardSpawner::SpawnReward(stack, parameters, plan);
    Show(plan);
    // Runs whatever Show returned, so the view is hidden even when no icon was spawned.
    view.SetActive(false);
}

void RewardIcons::SpawnReward(const ItemStack& stack, ItemDropViewFlyTarget* target) {
    RewardSpawnPlan plan;
    // No start point is passed, so the planner chooses it.
    RewardSpawner::SpawnReward(stack, RewardSpawnAnimation::Appear, plan);
    Show(plan, target);
}

float RewardIcons::SpawnGenericRewardIcons(const engine::core::SceneObject& from, const SpriteReference& icon,
                                           std::int32_t count, ItemDropViewFlyTarget* target, RewardSpawnAnimation animation,
                                           float delay, std::shared_ptr<ResourceFake> fake) {
    RewardSpawnPlan plan;
    const float end = RewardSpawner::SpawnGenericRewardIcons(
        ScreenPosOf(from), std::make_shared<const AssetReference<Sprite>>(icon.assetGuid), count, animation, delay,
        std::move(fake), plan);
    // A null `target` does not mean flying nowhere: Show then looks one up from each icon's stack.
    Show(plan, target);
    return end;
}

}  // namespace tamrows::client
