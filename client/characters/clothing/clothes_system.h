#pragma once

#include <memory>
#include <vector>

#include "client/characters/clothing/clothes_source.h"
#include "client/characters/clothing/clothes_status.h"
#include "client/kernel/callback_token.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class ExpeditionData;
}

namespace tamrows::client {

class ClothingSetEvent;
class ShowLastChanceForClothesCraft;

// Knows, for every clothing of the catalogue, where the player can obtain it (one recorded source
// each) and what it is for the player (its status). Re-created at every initialisation of the
// shared logic; reads the loaded configuration and the current profile's Roleplaying module.
// Runs the clothing-set event: the HUD side icon of the pattern-shop set the player collects, its
// automatic pop-up, the completion reward and the last-chance reminder. Its scheduled callbacks
// are cancelled when it is disposed, and its flows stop touching it once it has been replaced.
// Main thread.
class ClothesSystem : public System<ClothesSystem> {
public:
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;

    // The locked tooltips' texts.
    static inline Lkey<korv::localization::LStringPtr> ClothesEvent = "Можно получить в событии [name]";
    static inline Lkey<> ClothesPatternShop = "Можно купить в Магазине Эскизов";
    static inline Lkey<> ClothesAtelier = "Можно скрафтить в Ателье";
    static inline Lkey<> ClothesAtelierNotBuilt = "Сначала построй Ателье";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();
    // The one last-chance pop-up (queued at most once at a time).
    static const std::shared_ptr<ShowLastChanceForClothesCraft>& ShowLastChance();

    ClothesSystem();
    ~ClothesSystem() override;
    ClothesSystem(const ClothesSystem&) = delete;
    ClothesSystem& operator=(const ClothesSystem&) = delete;

    // Records the sources of every clothing: first the game events of the catalogue (their shop
    // items, battle-pass steps, score ladders and opened expedition, in that order), then the
    // pattern-shop sets in order. Between two sources of one clothing the choice keeps an active one over an inactive
    // one, and otherwise the one that ends strictly earlier (the first recorded on a tie).
    void Init() override;
    // Cancels the scheduled callbacks and takes the HUD event off (before the successor is
    // created); the system does nothing more afterwards.
    void Dispose() override;

    // Clears `map` and fills it with the status of every clothing that has one: patterns, then
    // the wardrobe, then the auto-unlock clothes of the catalogue, then the clothes whose recorded
    // source is active now and that are not owned (Teasing).
    void CalculateClothesStatus(ClothesStatusMap& map) const;
    // The recorded source's IsActive; without a source false, with `end` set to the empty time.
    bool IsCurrentlyActive(const configs::ClothingData& clothing, korv::Timestamp& end) const;
    // The clothes whose recorded source is active now, in the order their sources were recorded.
    std::vector<std::shared_ptr<configs::ClothingData>> GetCurrentlyActive() const;
    // Whether some source offers the clothing.
    bool HasSource(const configs::ClothingData& clothing) const;
    // The recorded source of the clothing, or null.
    const ClothesSource* SourceOf(const configs::ClothingData& clothing) const;
    // True when some entry's clothing is not among the player's patterns.
    static bool HasNonPurchasedPattern(const configs::ClothingShopSet& set);

    // The text of a locked clothing's tooltip: without its pattern the recorded source's (null
    // without a source); with its pattern ClothesAtelier with a tailor building, else
    // ClothesAtelierNotBuilt.
    korv::localization::LStringPtr GetLockedTooltip(const configs::ClothingData& clothing) const;
    // Leads the player to where the clothing is obtained: with its pattern to the tailor (closing
    // every screen first; the building tutorial without a tailor building); otherwise to its
    // recorded source (nothing without one), closing every screen first unless the source is a
    // pattern-shop set and the player has a tailor building (the shop opens over the screens).
    korv::Task<void> GoToClothingSource(std::shared_ptr<configs::ClothingData> clothing);
    // At home the tutorial that opens the build shop at the tailor building item, elsewhere the
    // one that opens the world map.
    static korv::Task<void> BuildClothingBuildingTutorial();

    // The clothing-set event flow. Update: an ended active set gets its last chance (the pattern
    // shop pop-up, only with a tailor building, the collection Active, a current collection and a
    // pattern not bought) or is finished; a running set with no active one is finished; otherwise
    // the HUD event is refreshed.
    void UpdateClothingSetEvent();
    // Puts the HUD event of the active set whose collection is Active or Collectable (nothing
    // without a tailor building): a new one is added, queued as a pop-up when forced or when the
    // clothing-set screen was not opened within the cooldown, and an update is scheduled at the
    // set's end; without such a set an update is scheduled at the next set's start.
    void RefreshClothingSetEvent(bool forceShow);
    // Completes a Collectable collection (the reward screen queued), or moves the module to the
    // set running now unless the active set still runs; then refreshes with the pop-up forced.
    // One at a time: a call while one waits on its request does nothing. A failed request ends
    // the flow without refreshing.
    korv::Task<void> FinishClothingSetEvent();
    // At home, the tailor building's entity on the current scene updates its state.
    void RefreshClothingBuilding();
    // The HUD event shown now, or null.
    const std::shared_ptr<ClothingSetEvent>& currentClothingSetEvent() const noexcept { return currentClothingSetEvent_; }

private:
    // Offers the clothing rewarded by the expedition's quests, resource steps and craft products.
    void AddExpeditionRewards(const configs::ExpeditionData& expedition, const std::shared_ptr<ClothesSource>& source);
    // Offers the clothing of every Special stack that names one.
    void AddRewards(const std::vector<configs::ItemStack>& stacks, const std::shared_ptr<ClothesSource>& source);
    // Records `source` for the clothing unless the recorded one wins the choice.
    void AddClothing(const std::shared_ptr<configs::ClothingData>& clothing, const std::shared_ptr<ClothesSource>& source);

    // Unregisters every scheduled callback.
    void CancelCallbacks();
    // Runs UpdateClothingSetEvent at `time` while this system is the current one; the callback
    // is cancelled when the system is disposed.
    void ScheduleUpdate(korv::Timestamp time);
    // This system as the current instance's weak handle (empty when it is not the current one).
    std::weak_ptr<ClothesSystem> Self() const;

    ClothingMap<std::shared_ptr<ClothesSource>> clothingSources;
    std::shared_ptr<ClothingSetEvent> currentClothingSetEvent_;
    std::vector<CallbackToken> scheduled_;
    bool finishing_ = false;
    bool disposed_ = false;
};

}  // namespace tamrows::client
