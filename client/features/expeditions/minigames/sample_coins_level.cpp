/*
 * Plays a level in which tapped coins vanish and add to a count until the last one wins it. A
 * coin's tap finds the level among its parents and hands over its own object; the level hides that
 * object, awards one coin and compares the count with the goal. The goal is counted as the level
 * starts.
 */
#include "client/features/expeditions/minigames/sample_coins_level.h"

#include <utility>

#include "client/world/world_controller.h"

namespace tamrows::client {

namespace {

std::shared_ptr<const MinigameResource> MakeResource(bool booster) {
    auto resource = std::make_shared<MinigameResource>();
    resource->isBooster = booster;
    return resource;
}

}  // namespace

const std::shared_ptr<const MinigameResource>& SampleCoinsLevel::Coin() {
    static const std::shared_ptr<const MinigameResource> coin = MakeResource(false);
    return coin;
}

const std::shared_ptr<const MinigameResource>& SampleCoinsLevel::Booster() {
    static const std::shared_ptr<const MinigameResource> booster = MakeResource(true);
    return booster;
}

korv::Task<void> SampleCoinsLevel::StartInternal(std::shared_ptr<IMinigameBridge> levelBridge, const std::string& variant) {
    coins_ = static_cast<std::int32_t>(Owner().FindAllInChildren<SampleCoin>(true).size());
    hudResources = {MinigameItemStack{Coin(), coins_}};
    // The sample scene authors no camera of its own: the level plays under the world's.
    if (mainCamera.Get() == nullptr) {
        if (WorldController* world = WorldController::Instance()) mainCamera = world->mainCamera();
    }
    return MinigameController::StartInternal(std::move(levelBridge), variant);
}

// Hiding the coin also records that it was collected: a second tap on it fails the ActiveSelf test
// and counts nothing. The award comes before the comparison, so with three coins the third tap
// reads 3 >= 3 and ends the level.
void SampleCoinsLevel::Collect(engine::core::SceneObject& coin) {
    if (!isPlaying() || !coin.ActiveSelf()) return;
    coin.SetActive(false);
    AwardInstant({Coin(), 1});
    if (GetResourceCount(*Coin()) >= coins_) EndMinigame(1);
}

void SampleCoin::OnTap(const engine::math::Ray&) {
    if (auto* level = Owner().FindInParents<SampleCoinsLevel>(true)) level->Collect(Owner());
}

void RegisterSampleMinigameTypes(engine::content::ContentTypes& types) {
    types.Component<SampleCoinsLevel>("SampleCoinsLevel");
    types.Component<SampleCoin>("SampleCoin");
}

}  // namespace tamrows::client
