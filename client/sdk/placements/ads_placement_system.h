#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "client/kernel/callback_token.h"
#include "client/kernel/delegate.h"
#include "client/kernel/timer.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class AdvertisementData;
}

namespace tamrows::client {

class GameScene;
class HomeAdsChestEntityBehaviour;

// Keeps the player's rewarded-ad placement records in step on the client: at start every
// placement the player's level allows gets a fresh record, the daily view counts reset at the end
// of each profile day (the reset re-arms itself), the teaser placements of the bank stay fresh,
// each chest placement of the home scene is carried by one of its chests (moved at random after a
// reward), and every scene change after the first offers an interstitial. Widgets that show a
// placement listen to `placementsUpdated`. Nothing is kept on the device. A client system, made
// anew on every initialisation. Main thread.
class AdsPlacementSystem : public System<AdsPlacementSystem> {
public:
    using Placement = std::shared_ptr<configs::AdvertisementData>;

    AdsPlacementSystem();
    ~AdsPlacementSystem() override;

    // Creates the teaser timer, follows the world's scene changes, brings the placements up to
    // date and waits for the module's day end to reset the day.
    void Init() override;
    // Stops following the scene changes and cancels the waits.
    void Dispose() override;

    // Whether a teaser is active: teasers exist, a rewarded ad is ready, a teaser has a record that
    // is not available now, and the roulette test action is active for the player.
    bool IsTeaserActive() const;
    // Whether the roulette placement can be offered: a rewarded ad is ready, its record is
    // available now, and the roulette test action is active for the player.
    bool IsRouletteActive() const;
    // The impressions of the flash no-ads offer.
    int impressionsCount() const;

    // Re-arms the teaser timer at the earliest upcoming next show time and refreshes the teasers
    // whose records are not available (not on the initial pass, which the start request covered);
    // an active teaser switches an open bank screen to its compact layout.
    void RefreshTeasers(bool initial);
    // Moves the placement to a chest picked at random among its chests of the home scene (the
    // current one included); both chests update their state.
    void ChangeHomeChest(const Placement& data, HomeAdsChestEntityBehaviour* current);

    // Internal steps, public for the tests.
    void InitPlacements();
    void UpdatePlacement(const Placement& data, bool initial);
    void UpdateDay();
    void OnSceneChanged(GameScene* scene);
    void InitHomeChests();

    // Raised after every placement update and every day reset.
    korv::Event<> placementsUpdated;

    const std::vector<Placement>& teasers() const { return teasers_; }
    Timer* refreshTeaserTimer() const { return refreshTeaserTimer_.get(); }
    bool firstLoadScene() const { return firstLoadScene_; }
    // The home chests found in the last home scene (none before the first one).
    const std::vector<engine::core::ObjectRef<HomeAdsChestEntityBehaviour>>* adsEntities() const {
        return adsEntities_ ? &*adsEntities_ : nullptr;
    }

private:
    korv::Task<void> InitPlacementsAsync();
    korv::Task<void> UpdatePlacementAsync(Placement data, bool initial);
    korv::Task<void> RefreshTeasersAsync(bool initial);
    korv::Task<void> UpdateDayAsync();
    korv::Task<void> InitHomeChestsAsync();
    korv::Task<void> ChangeHomeChestAsync(Placement data, engine::core::ObjectRef<HomeAdsChestEntityBehaviour> current);
    // Waits for the module's day end, then resets the day.
    void WaitForDayEnd();
    // Waits for the record's next show time of the placement, then updates the chest's state.
    void UpdateChestAtNextShow(const Placement& data, engine::core::ObjectRef<HomeAdsChestEntityBehaviour> chest);
    void Track(CallbackToken token);

    std::vector<Placement> teasers_;
    std::unique_ptr<Timer> refreshTeaserTimer_;
    std::optional<std::vector<engine::core::ObjectRef<HomeAdsChestEntityBehaviour>>> adsEntities_;
    bool firstLoadScene_ = true;
    Delegate<GameScene*> sceneChanged_;
    std::vector<CallbackToken> waits_;
    // Dropped on disposal: answers and waits that arrive later find it gone and stop.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Declares the placement system to the client's reflection start-up pass. Called by the client
// program before that pass; a second call changes nothing.
void RegisterPlacementSystems();

}  // namespace tamrows::client
