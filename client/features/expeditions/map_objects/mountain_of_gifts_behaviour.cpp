/*
 * Drives a gift mountain that is upgraded step by step, with its look, overhead and tap all
 * derived from one pair: the current step index and whether its reward is ready to collect. A
 * collecting step is claimed by a tap directly, while any other opens the screen, whose upgrade
 * goes through the same CollectReward call. A negative step means there is no step to show. The
 * pair is recomputed on each query, so nothing needs syncing after an upgrade.
 */
#include "client/features/expeditions/map_objects/mountain_of_gifts_behaviour.h"

#include <memory>
#include <vector>

#include "client/features/expeditions/map_objects/detail/global_views.h"
#include "client/features/expeditions/map_objects/mountain_of_gifts_screen.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/user_global.h"
#include "client/kernel/utils.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/world_views.h"
#include "client/world/entity/world_ui.h"

namespace tamrows::client {

const std::vector<configs::ItemStack>& PriceOf(const configs::ENodeMountainOfGifts::Step& step) {
    // Static because the function returns a reference: a step without a price needs an empty list
    // that outlives the call.
    static const std::vector<configs::ItemStack> none;
    return step.price.has_value() ? *step.price : none;
}

const configs::ENodeMountainOfGifts* MountainOfGiftsExpeditionEntityBehaviour::config() const {
    return Base::expedition != nullptr ? Base::expedition->mountainOfGifts.get() : nullptr;
}

std::pair<std::int32_t, bool> MountainOfGiftsExpeditionEntityBehaviour::GetCurrentStep() const {
    const configs::ENodeMountainOfGifts* node = config();
    // Without a config the pair reads as collecting with no step, which shouldSpawn() turns into
    // false.
    if (node == nullptr) return {-1, true};
    return node->GetCurrentStep(Base::expedition->progress().get());
}

void MountainOfGiftsExpeditionEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    if (Base::expedition != nullptr) {
        if (GetCurrentStep().second) {
            // Started without waiting, so the base tap below runs whether or not the collection
            // has finished.
            RunLogged(Base::expedition->CollectReward(this));
        } else {
            (void)MountainOfGiftsScreen::Show(*this);
        }
    }
    EntityBehaviour::Tap(pointer);
}

korv::Task<void> MountainOfGiftsExpeditionEntityBehaviour::Upgrade() {
    // An already completed task, so a caller can await the result without a null check.
    if (Base::expedition == nullptr) return korv::Task<void>::Completed();
    return Base::expedition->CollectReward(this);
}

std::optional<std::string> MountainOfGiftsExpeditionEntityBehaviour::GetOverriddenViewState() const {
    const configs::ENodeMountainOfGifts* node = config();
    const auto [step, collecting] = GetCurrentStep();
    if (node == nullptr || step < 0) return std::nullopt;
    // An unfinished step keeps the look of the one before it. Step 2 shows steps[1] until it is
    // collecting, then steps[2]; step 0 has no predecessor and shows steps[0] either way.
    const std::int32_t shown = !collecting && step >= 1 ? step - 1 : step;
    // The check is on the shown index, not the step. With three steps, step 3 shows steps[2] when
    // not collecting, but has no override when collecting.
    if (static_cast<std::size_t>(shown) >= node->steps.size()) return std::nullopt;
    return node->steps[static_cast<std::size_t>(shown)].stateView;
}

bool MountainOfGiftsExpeditionEntityBehaviour::shouldSpawn() const {
    const auto [step, collecting] = GetCurrentStep();
    // Only collecting together with a negative step keeps the object away; a negative step that is
    // not collecting still spawns.
    return !(collecting && step < 0);
}

void MountainOfGiftsExpeditionEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    const configs::ENodeMountainOfGifts* node = config();
    const auto [step, collecting] = GetCurrentStep();
    // Here the step itself must be in range, as its price is read below. With three steps, step 3
    // clears the overhead even where the view state still shows steps[2].
    if (node == nullptr || step < 0 || static_cast<std::size_t>(step) >= node->steps.size()) {
        ui.ClearContent();
        return;
    }
    // Tested before the price, so a step ready to collect shows its icon whatever the player can
    // afford.
    if (collecting) {
        ui.SetIcons(node->competeIcon, nullptr, false, IconTooltipSkin::DefaultBlack);
        return;
    }
    if (UserGlobal::Enough(PriceOf(node->steps[static_cast<std::size_t>(step)]))) {
        (void)map_objects_detail::ShowGlobalView<engine::core::Component>(ui, &GlobalContent::completedView, "completedView");
    } else if (WorldStageView* stage = map_objects_detail::ShowGlobalView<WorldStageView>(ui, &GlobalContent::iconStageUpgrade,
                                                                                           "iconStageUpgrade")) {
        // Turns the zero-based index into a number counted from one: step 0 is shown as stage 1.
        // It is skipped when no stage view was obtained.
        stage->SetData(step + 1);
    }
}

void MountainOfGiftsExpeditionEntityBehaviour::OnSpawn() {
    Base::OnSpawn();
    // An inactive object must not go on to the tutorial, as that would spend its one-time flag.
    if (!active()) return;
    // The tutorials may not be installed: the flag is only spent on a tutorial that can be shown.
    const std::shared_ptr<IShowLaterScreen> tutorial = ExpeditionServices::Current().mountainOfGiftsTutorial(*this);
    if (tutorial != nullptr && Utils::ShouldDoOnce(ProfileFlag::MountainOfGiftsTutorial)) AutoScreens::ShowLater(tutorial, true, false);
}

}  // namespace tamrows::client
