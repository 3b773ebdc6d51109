/*
 * A tap hands the building itself to the fuel hearth screen, which then works through the methods
 * here. The record is looked up by the building's id on each call, while the config is the
 * entity's own data cast to the fuel type. Adding fuel fills in a request and passes it to
 * AddFuelAndDrop, which needs no knowledge of the building.
 */
#include "client/world_objects/decor/fuel_home_entity_behaviour.h"

#include "client/presentation/reward_icons.h"
#include "client/world_objects/decor/decor_object_services.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

configs::FuelProductionBuilding* FuelHomeEntityBehaviour::host() const {
    if (korv::Profile::current() == nullptr) return nullptr;
    std::shared_ptr<configs::FuelProductionBuilding> record;
    // The local shared pointer ends with this call, so the returned raw pointer is good only while
    // the recipes table keeps the record. Look it up again instead of storing it.
    return modules::FuelRecipes::InstanceReadonly().recipes.TryGetValue(id(), record) ? record.get() : nullptr;
}

configs::FuelProductionData* FuelHomeEntityBehaviour::production() const {
    return dynamic_cast<configs::FuelProductionData*>(data.get());
}

void FuelHomeEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    DecorObjectServices::Current().fuelCraftScreen(*this);
}

korv::Task<void> AddFuelAndDrop(std::shared_ptr<korv::RequestBase<Inventory::RewardsResponse>> request,
                                engine::core::SceneObject* rewardsTarget) {
    // The object can be destroyed while the answer is pending, so it is held by reference from
    // before the co_await. If it is gone, only the drop is skipped and the sound still plays.
    const engine::core::ObjectRef<engine::core::SceneObject> target(rewardsTarget);
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    if (!response || response->rewards.empty()) co_return;
    if (engine::core::SceneObject* from = target.Get()) RewardIcons::SpawnRewards(*response, *from, RewardSpawnAnimation::Drop);
    home_detail::PlayGlobalSound(&GlobalSounds::fuelProductionComplete);
}

korv::Task<void> FuelHomeEntityBehaviour::AddFuel(std::int32_t fuelIndex, engine::core::SceneObject* rewardsTarget) {
    auto request = std::make_shared<modules::FuelRecipes::AddFuel>();
    request->building = id();
    request->fuelIndex = fuelIndex;
    return AddFuelAndDrop(std::move(request), rewardsTarget);
}

std::shared_ptr<korv::RequestBase<>> FuelHomeEntityBehaviour::SpeedupRequest() const {
    auto request = std::make_shared<modules::FuelRecipes::Speedup>();
    request->building = id();
    return request;
}

}  // namespace tamrows::client
