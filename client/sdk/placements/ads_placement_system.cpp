/*
 * Keeps the player's ad placements, teasers and home chests up to date by sending Advertisement
 * requests when a level, a time, a day end or a scene change calls for it. The plain methods start
 * coroutines and do not wait for them; after a request each coroutine tests a weak copy of alive_,
 * which Dispose resets, before it touches the system again. Callbacks registered for levels and
 * times are kept in waits_ so that Dispose can cancel them. The day-end wait renews itself after
 * each successful reset, and a home scene replaces the list of chests the other steps work on.
 */
#include "client/sdk/placements/ads_placement_system.h"

#include <exception>
#include <string>
#include <utility>

#include "client/kernel/game_callbacks.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/sdk/placements/placement_services.h"
#include "client/sdk/placements/screens/meatball_screen.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/game_scene_home.h"
#include "client/world/world_controller.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

using ChestRef = engine::core::ObjectRef<HomeAdsChestEntityBehaviour>;

bool PlacementRewardedReady() {
    const AdsController* ads = AdsController::Instance();
    return ads != nullptr && ads->IsRewardedAvailable();
}

// Makes no profile check of its own; the coroutines that call it test for a current profile when
// they start.
std::int32_t PlacementPlayerLevel() { return Inventory::InstanceReadonly().level; }

// Null stands for both no profile and no record, so callers need a single test.
std::shared_ptr<modules::AdvertisementProgress> PlacementRecord(const configs::AdvertisementData& data) {
    if (korv::Profile::current() == nullptr) return nullptr;
    return modules::Advertisement::InstanceReadonly().GetProgress(data);
}

// Sends the request and awaits it; a rejected one is logged and answers false.
template <class Request>
korv::Task<bool> PlacementSend(std::shared_ptr<Request> request, const char* what) {
    // Turning the exception into false lets a caller end its sequence with one condition. Only
    // types derived from std::exception are handled this way.
    try {
        co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[AdsPlacementSystem] ") + what + " failed: " + error.what());
        co_return false;
    }
    co_return true;
}

// A chest reference can outlive the chest, for instance while a timed wait is pending, so an empty
// one is simply passed over, as is a chest without a controller.
void PlacementUpdateChestState(const ChestRef& chest) {
    if (HomeAdsChestEntityBehaviour* behaviour = chest.Get()) {
        if (EntityController* entity = behaviour->controller()) entity->UpdateState();
    }
}

}  // namespace

AdsPlacementSystem::AdsPlacementSystem() = default;
AdsPlacementSystem::~AdsPlacementSystem() = default;

void AdsPlacementSystem::Init() {
    System<AdsPlacementSystem>::Init();
    // The callbacks hold only a weak copy: a strong one would keep the token alive after Dispose
    // and defeat the check.
    std::weak_ptr<bool> alive = alive_;
    refreshTeaserTimer_ = std::make_unique<Timer>(Action([this, alive] {
        if (!alive.expired()) RefreshTeasers(false);
    }));
    // Kept as a member because Dispose has to remove the same delegate that was added here.
    sceneChanged_ = Delegate<GameScene*>::Of<&AdsPlacementSystem::OnSceneChanged>(this);
    if (WorldController* world = WorldController::Instance()) world->AddSceneChanged(sceneChanged_);
    InitPlacements();
    WaitForDayEnd();
}

// Cuts off the sources of new work first, then resets alive_, so that a coroutine still waiting
// for a request leaves at its next check.
void AdsPlacementSystem::Dispose() {
    if (WorldController* world = WorldController::Instance()) world->RemoveSceneChanged(sceneChanged_);
    for (const CallbackToken& token : waits_) token.UnregisterCallback();
    waits_.clear();
    if (refreshTeaserTimer_) refreshTeaserTimer_->Unschedule();
    alive_.reset();
}

// Tokens stay in the list until Dispose, even those whose callback has already run.
void AdsPlacementSystem::Track(CallbackToken token) {
    if (!token.empty()) waits_.push_back(std::move(token));
}

// Needs a rewarded ad ready, the roulette test active and at least one teaser whose record is not
// available. With one teaser available and another still waiting the answer is true; teasers
// without a record do not count either way.
bool AdsPlacementSystem::IsTeaserActive() const {
    if (teasers_.empty() || !PlacementRewardedReady()) return false;
    bool unavailable = false;
    for (const Placement& teaser : teasers_) {
        const auto record = PlacementRecord(*teaser);
        if (record && !record->IsAvailable()) {
            unavailable = true;
            break;
        }
    }
    return unavailable && PlacementServices::Current().rouletteTestActive();
}

// The reverse of the teaser rule: here the configured placement must have a record that is
// available.
bool AdsPlacementSystem::IsRouletteActive() const {
    if (!PlacementRewardedReady()) return false;
    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    if (config == nullptr || !config->roulettePlacement) return false;
    const auto record = PlacementRecord(*config->roulettePlacement);
    return record && record->IsAvailable() && PlacementServices::Current().rouletteTestActive();
}

int AdsPlacementSystem::impressionsCount() const {
    return korv::Profile::current() != nullptr ? modules::Advertisement::InstanceReadonly().flashOfferImpressions : 0;
}

void AdsPlacementSystem::InitPlacements() { AwaitableExtensions::Eat(InitPlacementsAsync()); }

// Works in two passes. The first fills teasers_ completely; the second puts aside placements above
// the player's level and gathers the rest that need an update into a single request. At level 5, a
// placement with minLevel 8 gets a wait for level 8 and is left out of the request.
korv::Task<void> AdsPlacementSystem::InitPlacementsAsync() {
    if (korv::Profile::current() == nullptr) co_return;
    std::weak_ptr<bool> alive = alive_;
    // Emptied first, so that running the initialisation again does not list teasers twice.
    teasers_.clear();
    std::vector<Placement> collected;
    const std::vector<Placement> all = configs::GameData::All<configs::AdvertisementData>();
    for (const Placement& placement : all) {
        if (placement->isTeaser) teasers_.push_back(placement);
    }
    for (const Placement& placement : all) {
        if (PlacementPlayerLevel() < placement->minLevel) {
            GameCallbacks* callbacks = GameCallbacks::Instance();
            if (callbacks == nullptr) continue;
            Track(callbacks->WaitForLevel(placement->minLevel, Action([this, alive, placement] {
                if (!alive.expired()) UpdatePlacement(placement, true);
            })));
            continue;
        }
        const auto record = PlacementRecord(*placement);
        // A placement without a record is treated like an unavailable one and goes into the
        // update.
        if (!record || !record->IsAvailable()) collected.push_back(placement);
    }
    if (!collected.empty()) {
        auto request = std::make_shared<modules::Advertisement::Update>();
        request->placements = std::move(collected);
        request->initial = true;
        // The await comes first in the condition, so alive is tested after the request has
        // returned. A failed request also leaves the teasers unrefreshed.
        if (!co_await PlacementSend(request, "Advertisement.Update") || alive.expired()) co_return;
    }
    // Passing true holds back a second request: unavailable teasers within the player's level have
    // just been part of the one above.
    RefreshTeasers(true);
}

void AdsPlacementSystem::UpdatePlacement(const Placement& data, bool initial) {
    AwaitableExtensions::Eat(UpdatePlacementAsync(data, initial));
}

// Takes the placement by value, because the coroutine can outlast the caller's reference.
korv::Task<void> AdsPlacementSystem::UpdatePlacementAsync(Placement data, bool initial) {
    std::weak_ptr<bool> alive = alive_;
    auto request = std::make_shared<modules::Advertisement::Update>();
    request->placements = {std::move(data)};
    request->initial = initial;
    if (!co_await PlacementSend(request, "Advertisement.Update") || alive.expired()) co_return;
    placementsUpdated.Invoke();
    // Listeners run foreign code that may dispose this system, so the token is tested again before
    // the teasers are touched.
    if (alive.expired()) co_return;
    RefreshTeasers(false);
}

void AdsPlacementSystem::RefreshTeasers(bool initial) { AwaitableExtensions::Eat(RefreshTeasersAsync(initial)); }

// With initial set it sends no request, but still schedules the timer and may show the compact
// bank. The loop over teasers_ ends before the await, so a rebuilt list cannot disturb it.
korv::Task<void> AdsPlacementSystem::RefreshTeasersAsync(bool initial) {
    if (korv::Profile::current() == nullptr) co_return;
    std::weak_ptr<bool> alive = alive_;
    std::vector<Placement> collected;
    for (const Placement& teaser : teasers_) {
        if (PlacementPlayerLevel() < teaser->minLevel) continue;
        const auto record = PlacementRecord(*teaser);
        if (!record) continue;
        if (!record->IsAvailable()) collected.push_back(teaser);
        // The timer keeps the earliest pending time and ignores passed ones.
        if (!record->nextShowTime.Passed() && refreshTeaserTimer_) refreshTeaserTimer_->Schedule(record->nextShowTime);
    }
    if (!collected.empty() && !initial) {
        auto request = std::make_shared<modules::Advertisement::Update>();
        request->placements = std::move(collected);
        request->initial = false;
        if (!co_await PlacementSend(request, "Advertisement.Update") || alive.expired()) co_return;
    }
    // Decided after the update, so a teaser that the request has just made available no longer
    // counts as unavailable.
    if (IsTeaserActive()) PlacementServices::Current().showBankCompact();
}

// Arms one wait for the day end currently recorded; UpdateDayAsync calls this again for the
// following one.
void AdsPlacementSystem::WaitForDayEnd() {
    if (korv::Profile::current() == nullptr) return;
    GameCallbacks* callbacks = GameCallbacks::Instance();
    if (callbacks == nullptr) return;
    std::weak_ptr<bool> alive = alive_;
    Track(callbacks->WaitForTime(modules::Advertisement::InstanceReadonly().dayEndTime(), Action([this, alive] {
        if (!alive.expired()) UpdateDay();
    })));
}

void AdsPlacementSystem::UpdateDay() { AwaitableExtensions::Eat(UpdateDayAsync()); }

korv::Task<void> AdsPlacementSystem::UpdateDayAsync() {
    std::weak_ptr<bool> alive = alive_;
    // A rejected reset arms no wait for the next day end until the next initialisation.
    if (!co_await PlacementSend(std::make_shared<modules::Advertisement::UpdateNewDay>(), "Advertisement.UpdateNewDay") ||
        alive.expired())
        co_return;
    RefreshTeasers(false);
    InitHomeChests();
    // The two refreshes above can reach code outside this class, so the system is checked again
    // before a new wait is registered.
    if (alive.expired()) co_return;
    // Comes after the reset has succeeded, because the day end is read from the profile at this
    // point; arming it earlier would pick up the day that has just ended.
    WaitForDayEnd();
    placementsUpdated.Invoke();
}

// Another scene leaves the chest list as it was, and the references in it may turn empty. The
// first call only clears the flag, so entering the game shows no interstitial; each later change
// tries one, provided the configuration exists.
void AdsPlacementSystem::OnSceneChanged(GameScene* scene) {
    if (scene != nullptr && dynamic_cast<GameSceneHome*>(scene) != nullptr) {
        std::vector<ChestRef> found;
        for (HomeAdsChestEntityBehaviour* chest : scene->GetEntitiesRaw<HomeAdsChestEntityBehaviour>(true)) found.emplace_back(chest);
        adsEntities_ = std::move(found);
        InitHomeChests();
    }
    if (firstLoadScene_) {
        firstLoadScene_ = false;
    } else if (const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance()) {
        AdsController::TryShowInterstitial(config->changeLocationInterstitialPlacement);
    }
}

void AdsPlacementSystem::InitHomeChests() {
    // Unset until a home scene has been seen, so a day end before that does nothing here.
    if (adsEntities_) AwaitableExtensions::Eat(InitHomeChestsAsync());
}

// Makes sure that each placement has one active chest in the scene. With chests 11 and 12 on one
// placement and nothing recorded, 11 is sent and recorded; at 12 the record names 11, which is
// present, so 12 is skipped. The active chest then waits for the player's level or for its next
// show time.
korv::Task<void> AdsPlacementSystem::InitHomeChestsAsync() {
    if (korv::Profile::current() == nullptr) co_return;
    std::weak_ptr<bool> alive = alive_;
    // A copy: a scene change during an await replaces the list.
    const std::vector<ChestRef> chests = *adsEntities_;
    const auto inScene = [&chests](SceneId id) {
        for (const ChestRef& chest : chests) {
            if (const HomeAdsChestEntityBehaviour* behaviour = chest.Get(); behaviour != nullptr && behaviour->id() == id) return true;
        }
        return false;
    };
    for (const ChestRef& chest : chests) {
        HomeAdsChestEntityBehaviour* behaviour = chest.Get();
        if (behaviour == nullptr) continue;
        const Placement data = behaviour->adsData;
        if (!data) continue;
        SceneId recorded = SceneId::None;
        const bool has = modules::Advertisement::InstanceReadonly().homeAdsChests.TryGetValue(data, recorded);
        if (!has || !inScene(recorded)) {
            auto request = std::make_shared<modules::Advertisement::ChangeHomeActiveChest>();
            request->data = data;
            request->chest = behaviour->id();
            // A failed request ends the whole pass, so the remaining chests are not looked at
            // either.
            if (!co_await PlacementSend(request, "Advertisement.ChangeHomeActiveChest") || alive.expired()) co_return;
            PlacementUpdateChestState(chest);
            // The chest may have been destroyed during the await, so the earlier pointer must not
            // be used again.
            behaviour = chest.Get();
            if (behaviour == nullptr) continue;
            // Reset before the second lookup, so an entry that is still missing cannot pass on the
            // old id.
            recorded = SceneId::None;
            (void)modules::Advertisement::InstanceReadonly().homeAdsChests.TryGetValue(data, recorded);
        }
        if (recorded != behaviour->id()) continue;
        if (PlacementPlayerLevel() < data->minLevel) {
            if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
                Track(callbacks->WaitForLevel(data->minLevel, Action([this, alive] {
                    // Reaching the level repeats the whole pass, since the active chest may have
                    // changed by then.
                    if (!alive.expired()) InitHomeChests();
                })));
            }
        } else if (PlacementRecord(*data)) {
            UpdateChestAtNextShow(data, chest);
        }
    }
}

void AdsPlacementSystem::UpdateChestAtNextShow(const Placement& data, ChestRef chest) {
    const auto record = PlacementRecord(*data);
    GameCallbacks* callbacks = GameCallbacks::Instance();
    if (!record || callbacks == nullptr) return;
    // Captures just the chest reference and not the system, so it needs no alive test; an emptied
    // reference is handled by the helper.
    Track(callbacks->WaitForTime(record->nextShowTime, Action([chest] { PlacementUpdateChestState(chest); })));
}

void AdsPlacementSystem::ChangeHomeChest(const Placement& data, HomeAdsChestEntityBehaviour* current) {
    // The raw pointer becomes a reference before the coroutine starts, because the chest may
    // disappear while the request is under way.
    AwaitableExtensions::Eat(ChangeHomeChestAsync(data, ChestRef(current)));
}

// Draws the new active chest from all those in the list that share the placement. The current one
// is among them if it is still there, so the draw may keep it.
korv::Task<void> AdsPlacementSystem::ChangeHomeChestAsync(Placement data, ChestRef current) {
    if (!adsEntities_ || !data || korv::Profile::current() == nullptr) co_return;
    std::weak_ptr<bool> alive = alive_;
    std::vector<ChestRef> candidates;
    for (const ChestRef& chest : *adsEntities_) {
        const HomeAdsChestEntityBehaviour* behaviour = chest.Get();
        // Compares pointers: both must refer to the same configuration object, and equal contents
        // are not enough.
        if (behaviour != nullptr && std::shared_ptr<configs::AdvertisementData>(behaviour->adsData) == data) candidates.push_back(chest);
    }
    if (candidates.empty()) co_return;
    const ChestRef picked = configs::WeightedItemExtensions::GetRandomItemOfSequence<ChestRef>(candidates);
    const HomeAdsChestEntityBehaviour* pickedBehaviour = picked.Get();
    if (pickedBehaviour == nullptr) co_return;
    auto request = std::make_shared<modules::Advertisement::ChangeHomeActiveChest>();
    request->data = data;
    request->chest = pickedBehaviour->id();
    if (!co_await PlacementSend(request, "Advertisement.ChangeHomeActiveChest") || alive.expired()) co_return;
    // Both chests are refreshed only once the change is accepted, so that the new one can appear
    // and the old one give way in line with the record.
    PlacementUpdateChestState(picked);
    PlacementUpdateChestState(current);
    UpdateChestAtNextShow(data, picked);
}

namespace {
void RegisterPlacementSystemTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<AdsPlacementSystem>(registrar, "AdsPlacementSystem", "tamrows::client::AdsPlacementSystem");
    registrar.Type<MeatballScreen>("MeatballScreen", "tamrows::client::MeatballScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&MeatballScreen::KeyClass));
}
}  // namespace

void RegisterPlacementSystems() {
    // The static initialiser runs once per process, so repeated calls do not register the library
    // again.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Placements", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterPlacementSystemTypes);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
