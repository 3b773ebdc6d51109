/*
 * Ties one building of the scene to its upgrade map object and turns a confirmed upgrade into a
 * node completion followed by a reward screen.
 */
#include "client/features/expeditions/behaviours/expedition_upgrade_building.h"

#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map/detail/location_state.h"
#include "client/features/expeditions/map_objects/upgrade_building_behaviour.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client {

std::shared_ptr<TutorialHint> ExpeditionUpgradeBuilding::GetTutorial() {
    return std::make_shared<TutorialHintFixedObjects>(upgradeBuilding->sceneRef);
}

void ExpeditionUpgradeBuilding::SceneChanged(GameScene& scene) {
    ExpeditionBehaviour::SceneChanged(scene);
    TryAddBehaviour(upgradeBuilding->sceneRef);
}

EntityBehaviour* ExpeditionUpgradeBuilding::CreateEntityBehaviour(EntityController& controller) {
    using Object = expeditions::UpgradeBuildingBehaviour;
    return &Object::Base::Attach<Object>(controller, *this);
}

korv::Task<void> ExpeditionUpgradeBuilding::DoComplete() {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    if (!SendCompleteRequest(request, 0, 0)) co_return;
    // Taken only once a request is really on its way, and held by the coroutine across the await,
    // so it also goes when a failed request throws out of co_await.
    const world_map::detail::ScreenLockHold lock;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    // A null response counts as no rewards: the reward screen still opens, with an empty list.
    const std::vector<configs::ItemStack> rewards = response != nullptr ? response->rewards : std::vector<configs::ItemStack>();
    (void)RewardScreen::Show(rewards, std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr, RewardAnimation::Box);
}

}  // namespace tamrows::client
