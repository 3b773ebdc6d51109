/*
 * Drives a farm field from the FarmRecipes record stored under its id. The crop's state is not
 * cached: taps, the view and the speed-up getters look the record up again through host and
 * activeRecipe, so they follow the module as it is now. GetBaseViewState turns the record into a
 * crop view and schedules the update for the next growth stage. Speedup starts SpeedupFlow, which
 * collects the crop through the module.
 */
#include "client/world_objects/home/farm_entity_behaviour.h"

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/screen_controller.h"
#include "client/presentation/reward_icons.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

// The crop part exists only from here on. The copy constructor leaves it out, so a copied field
// has none until its own OnCreated runs.
void FarmEntityBehaviour::OnCreated() {
    RecipeEntityBehaviour::OnCreated();
    cropView_ = CreatePart({0, 0, 0});
}

modules::FarmBuilding* FarmEntityBehaviour::host() const {
    if (korv::Profile::current() == nullptr) return nullptr;
    // The local shared_ptr ends on return, so the raw pointer is good only while the module keeps
    // the record. Use it at once and call host again after an await or a module change.
    std::shared_ptr<modules::FarmBuilding> record;
    return modules::FarmRecipes::InstanceReadonly().recipes.TryGetValue(id(), record) ? record.get() : nullptr;
}

std::shared_ptr<configs::RecipeData> FarmEntityBehaviour::activeRecipe() const {
    const modules::FarmBuilding* record = host();
    if (record == nullptr || record->empty()) return nullptr;
    const std::shared_ptr<configs::RecipeCollection> recipes = record->recipes();
    return recipes ? (*recipes)[record->recipe] : nullptr;
}

// A field without a record is neither empty nor ready: isEmpty and isReady both answer false for
// it.
bool FarmEntityBehaviour::isEmpty() const {
    const modules::FarmBuilding* record = host();
    return record != nullptr && record->empty();
}

bool FarmEntityBehaviour::isReady() const {
    const modules::FarmBuilding* record = host();
    return record != nullptr && record->finished();
}

bool FarmEntityBehaviour::HasRecipe(const configs::GameItemComponent& recipe) const {
    const modules::FarmBuilding* record = host();
    return record != nullptr && record->recipe == recipe.fileId;
}

void FarmEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    const modules::FarmBuilding* record = host();
    if (record == nullptr) return;
    if (record->empty()) {
        HomeObjectServices::Current().seedFarmTool(*this);
        EntityBehaviour::Tap(home_detail::GlobalSound(&GlobalSounds::farmEmptyClick), true);
    } else if (record->finishTime().Passed()) {
        HomeObjectServices::Current().collectFarmTool();
        EntityBehaviour::Tap(home_detail::GlobalSound(&GlobalSounds::farmReadyClick), true);
    } else {
        EntityBehaviour::Tap(pointer);
        (void)SpeedupTooltip::Show(*this, true);
    }
}

std::optional<std::string> FarmEntityBehaviour::GetBaseViewState() const {
    const modules::FarmBuilding* record = host();
    const std::shared_ptr<configs::RecipeData> recipe = activeRecipe();
    if (cropView_ == nullptr) return std::nullopt;
    // A record whose recipe cannot be found is shown like a bare field, since there is no recipe
    // to take a view from.
    if (record == nullptr || record->empty() || !recipe) {
        cropView_->SetView(ObjectTemplateReference(), false, false);
    } else if (record->finishTime().Passed()) {
        cropView_->SetView(ObjectTemplateReference(recipe->completedView.assetGuid), false, false);
    } else {
        // GetView also fills next, the time at which the view has to be chosen again. Without the
        // scheduled update the crop would stay at this stage until something else refreshed the
        // state.
        korv::Timestamp next;
        cropView_->SetView(ObjectTemplateReference(recipe->GetView(record->start, next).assetGuid), false, false);
        if (EntityController* entity = controller()) entity->ScheduleUpdateViewState(next);
    }
    return std::nullopt;
}

// Without an active recipe the speed-up getters answer neutral values instead of failing: zero
// here, a null header, the Empty data and a null source. endTime depends on the record alone and
// gives Timestamp::Null when there is none.
korv::Duration FarmEntityBehaviour::duration() const {
    const std::shared_ptr<configs::RecipeData> recipe = activeRecipe();
    return recipe ? recipe->duration : korv::Duration::Zero;
}

korv::Timestamp FarmEntityBehaviour::endTime() const {
    const modules::FarmBuilding* record = host();
    return record != nullptr ? record->finishTime() : korv::Timestamp::Null;
}

korv::localization::LStringPtr FarmEntityBehaviour::speedupHeader() const {
    const std::shared_ptr<configs::RecipeData> recipe = activeRecipe();
    if (!recipe) return nullptr;
    return GlobalKeys::Production[std::make_shared<korv::localization::Lkey<>>(recipe->GetLocalizedName())];
}

const configs::ISpeedupable& FarmEntityBehaviour::speedupData() const {
    const std::shared_ptr<configs::RecipeData> recipe = activeRecipe();
    if (!recipe) return configs::ISpeedupable::Empty();
    // The recipe lives in its building's config, which the field keeps alive.
    return *recipe;
}

const ISourceTag* FarmEntityBehaviour::source() const {
    const std::shared_ptr<configs::RecipeData> recipe = activeRecipe();
    return recipe ? static_cast<const configs::GameItemComponent*>(recipe.get()) : nullptr;
}

// The interface returns nothing, so the flow's task goes to Eat; code that needs the outcome
// awaits SpeedupFlow itself.
void FarmEntityBehaviour::Speedup(std::int32_t cash) { AwaitableExtensions::Eat(SpeedupFlow(cash)); }

korv::Task<void> FarmEntityBehaviour::SpeedupFlow(std::int32_t cash) {
    home_detail::FlowLocks locks;
    // The lock lives in the coroutine frame, so it stays held across the await and is released by
    // the FlowLocks destructor even when the request throws.
    locks.screen = ScreenController::LockScreen();
    auto request = std::make_shared<modules::FarmRecipes::Collect>();
    request->cash = cash;
    request->buildings = {id()};
    // The field may be destroyed while the request runs, and CollectRewards then answers false.
    // Touch members after this await only when collected is true.
    const bool collected = co_await home_detail::CollectRewards(*this, request);
    if (collected) home_detail::PlayGlobalSound(&GlobalSounds::farmCollectCut);
}

korv::Subscription FarmEntityBehaviour::SubscribeToModule(std::function<void()> changed) {
    // The subscription covers the whole module, so the handler also runs when another field
    // changes.
    return modules::FarmRecipes::Changed(std::move(changed));
}

}  // namespace tamrows::client
