/*
 * Drives two chests that open through a screen: one spins a roulette, the other starts or shows a
 * shop offer. For the roulette, Tap starts TapFlow, which locks the entity and hands the object to
 * the screen; cost, scores and health are computed from the config, scene and progress at each
 * call, and Roll builds the request of one spin. For the offer chest, ShouldHandle decides whether
 * a tap counts and Tap picks between showing and starting the offer.
 */
#include "client/world_objects/clearing/chest_like_behaviours.h"

#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world_objects/detail/lock_hold.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

std::vector<std::int32_t> RouletteChestBehaviour::scoreVariants() const {
    std::vector<std::int32_t> scores;
    if (config) {
        for (const auto& sector : config->sectors) scores.push_back(sector.item);
    }
    return scores;
}

configs::ItemStack RouletteChestBehaviour::cost() const {
    const GameScene* game = scene();
    const auto data = game != nullptr ? game->attachedSceneData.Get() : nullptr;
    return configs::ItemStack::Energy(data ? data->energyType : configs::EnergyType::Normal, config ? config->rollEnergy : 0);
}

std::int32_t RouletteChestBehaviour::health() const {
    const GameScene* game = scene();
    const configs::SceneProgress* progress = game != nullptr ? game->progress() : nullptr;
    std::int32_t scored = 0;
    // IsCleared also fills in the score recorded so far: a total of 100 with 30 recorded leaves
    // 70. Without progress nothing is subtracted, so the full total is left.
    if (progress != nullptr && progress->IsCleared(id(), scored)) return 0;
    return total() - scored;
}

std::shared_ptr<korv::RequestBase<Inventory::RewardsResponse>> RouletteChestBehaviour::Roll() {
    auto request = std::make_shared<modules::Scenes::Clear>();
    const GameScene* game = scene();
    request->scene = game != nullptr ? game->attachedSceneData.Get() : nullptr;
    if (EntityController* entity = controller()) request->obstacle = entity->objectWithGroup();
    request->energy = config ? config->rollEnergy : 0;
    return request;
}

void RouletteChestBehaviour::Tap(engine::ui::PointerData*) { AwaitableExtensions::Eat(TapFlow()); }

korv::Task<void> RouletteChestBehaviour::TapFlow() {
    EntityBehaviour::Tap(true);
    EntityController* entity = controller();
    if (entity == nullptr) co_return;
    // The chest can be destroyed while the screen is open, so it is looked up again before the
    // refresh.
    const engine::core::ObjectRef<RouletteChestBehaviour> self(this);
    detail::LockHold lock(entity->Lock(false));
    co_await WorldObjectServices::Current().showRouletteScreen(*this);
    if (RouletteChestBehaviour* chest = self.Get()) chest->RefreshVisible();
}

void RouletteChestBehaviour::OnAttach(GameScene& scene) {
    // A config set by code wins over the scene's entity data. The lookup comes before the base
    // attach so that entityData() is already filled when that runs.
    if (!config) {
        if (const auto data = scene.attachedSceneData.Get()) config = data->GetEntityData<configs::RouletteChestData>(static_cast<std::int32_t>(id()));
    }
    ClearableEntityBehaviour::OnAttach(scene);
}

bool OfferChestEntityBehaviour::ShouldHandle() const {
    const EntityController* entity = controller();
    if (entity == nullptr || !offer || entity->GetActiveView() != activeView.Get()) return false;
    // Without a profile the offer's state is not looked up and the tap is accepted.
    if (korv::Profile::current() == nullptr) return true;
    return modules::Offers::Instance().GetState(*offer) < configs::OfferState::Ended;
}

void OfferChestEntityBehaviour::Tap(engine::ui::PointerData*) {
    if (!offer) return;
    WorldObjectServices& services = WorldObjectServices::Current();
    if (services.offerRunning(*offer)) {
        services.showOfferScreen(*offer);
    } else {
        services.startOffer(offer, duration);
    }
}

}  // namespace tamrows::client
