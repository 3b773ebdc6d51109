/*
 * Shows the energy of an obstacle's next clear step and keeps the obstacle and its tooltip linked
 * both ways. SetData sets target here and activeTooltip on the obstacle, along with the highlight;
 * Close, or a SetData for another obstacle, undoes them. A link is cleared only while it still
 * points at this tooltip, so one that has passed to another tooltip survives. Show also picks a
 * skin by the scene's energy type.
 */
#include "client/world_objects/tooltips/obstacle_tooltip.h"

#include <string>

#include "client/visuals/content/global_content.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/world/game_scene.h"
#include "client/world/world_services.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/economy/economy_balance.h"

namespace tamrows::client {

namespace {

// Gives null for Normal energy, and also when the scene, its data, the global content or the
// alternative reference is missing; Show passes that null on as no skin of its own.
std::shared_ptr<const AssetReference<>> SkinFor(const ObstacleBehaviour& obstacle) {
    const GameScene* scene = obstacle.scene();
    const auto data = scene != nullptr ? scene->attachedSceneData.Get() : nullptr;
    if (!data || data->energyType == configs::EnergyType::Normal) return nullptr;
    const auto content = detail::LoadedSingleton<GlobalContent>();
    if (!content || !content->altEnergyObsctacleTooltip.IsSet()) return nullptr;
    return std::make_shared<const AssetReference<>>(content->altEnergyObsctacleTooltip);
}

}  // namespace

ObstacleTooltip::ObstacleTooltip(const ObstacleTooltip& other)
    : EntityTooltip<ObstacleBehaviour>(other),
      icon(other.icon),
      text(other.text),
      anim(other.anim),
      discountBlock(other.discountBlock),
      dropBonus(other.dropBonus),
      discountPrevText(other.discountPrevText) {}

GUIPromise<ObstacleTooltip> ObstacleTooltip::Show(ObstacleBehaviour& obstacle, ShowTooltipMode mode) {
    return ShowRaw<ObstacleTooltip>(obstacle, {}, SkinFor(obstacle), mode);
}

void ObstacleTooltip::SetData(ObstacleBehaviour& obstacle) {
    // The tooltip can be refilled for another obstacle without closing, so the old one is released
    // here. Refilling for the same obstacle skips this.
    if (ObstacleBehaviour* previous = target.Get(); previous != nullptr && previous != &obstacle) {
        SetSelectionHighlight(previous, false);
        if (previous->activeTooltip.Get() == this) previous->activeTooltip = nullptr;
    }
    target = &obstacle;
    const GameScene* scene = obstacle.scene();
    const auto sceneData = scene != nullptr ? scene->attachedSceneData.Get() : nullptr;
    // Without scene data the energy counts as Normal, matching the choice in SkinFor.
    const configs::EnergyType energyType = sceneData ? sceneData->energyType : configs::EnergyType::Normal;
    if (engine::ui::SpriteImage* image = icon.Get()) {
        const IEnergyTypeConfig* energy = IEconomyBalance::Current().GetEnergyType(energyType);
        GlobalContentExtensions::SetIcon(*image, energy != nullptr ? energy->icon() : nullptr);
    }
    obstacle.activeTooltip = this;
    const StageAndEnergy step = obstacle.GetStageAndEnergy();
    if (LText* label = text.Get()) label->RawSetText(std::to_string(step.energy));
    // A step of 8 energy that cost 10 before the discount shows the block with 10 in it; 10
    // against 10 hides the block and leaves its old text alone.
    const bool discounted = step.energy < step.energyBeforeDiscount;
    if (engine::core::SceneObject* block = discountBlock.Get()) block->SetActive(discounted);
    if (discounted) {
        if (LText* label = discountPrevText.Get()) label->RawSetText(std::to_string(step.energyBeforeDiscount));
    }
    if (engine::core::SceneObject* bonus = dropBonus.Get()) {
        // Both pointers are tested first because the call dereferences them; with either missing
        // the mark is switched off.
        bonus->SetActive(obstacle.data && sceneData &&
                         WorldObjectServices::Current().bonusDropAffects(*obstacle.data, *sceneData, obstacle.id()));
    }
    SetSelectionHighlight(&obstacle, true);
}

void ObstacleTooltip::SetTop(bool isTop) {
    if (isTop) {
        Owner().localScale = {1, 1, 1};
        return;
    }
    if (AnimatedLayoutElement* element = anim.Get()) element->SetProgress(0.7f);
    Owner().localScale = {0.8f, 0.8f, 0.8f};
}

// Not a coroutine, so the tutorial is checked once, when the call is made; one that starts later
// does not stop a self-close already begun here.
korv::Task<void> ObstacleTooltip::OnOpen() {
    // The self-close first: it stops the tooltip's routines, the opening's fade among them.
    if (!WorldServices::Current().tutorialActive()) AutoCloseTooltip();
    return EntityTooltip<ObstacleBehaviour>::OnOpen();
}

void ObstacleTooltip::Close() {
    if (ObstacleBehaviour* obstacle = target.Get()) {
        // When two tooltips have shown the same obstacle, the later SetData owns the link, and
        // closing the earlier one must not cut it.
        if (obstacle->activeTooltip.Get() == this) obstacle->activeTooltip = nullptr;
        SetSelectionHighlight(obstacle, false);
    }
    EntityTooltip<ObstacleBehaviour>::Close();
}

}  // namespace tamrows::client
