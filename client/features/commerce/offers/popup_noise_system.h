#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/kernel/timer.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/system.h"

namespace korv {
class TypeRegistrar;
}
namespace tamrows::configs {
class SceneData;
}

namespace tamrows::client {

// Rations the automatic showing of offer screens. Without it every client offer that wants to be
// shown goes straight to the automatic-popup queue. For players whose A/B groups hold
// ABTestActionEnablePopupNoiseSystem, ordinary showings are dropped and the offers are shown in
// batches instead: at most PopupNoiseData::maxShownPerBatch per batch, no batch sooner than
// shownBatchCooldown after the previous one, offers never shown before first (by configured
// priority), then those whose own cooldown has run out (oldest first). Last-chance showings pass at
// once; never-shown offers of a few kinds are shown even when no batch may show. What was shown
// lives in the shared PopupNoise module; the system keeps only this run's view. A client system
// made anew at every initialisation; main thread.
class PopupNoiseSystem : public System<PopupNoiseSystem> {
public:
    using OfferPtr = OfferSystem::OfferPtr;
    using ActiveOfferPtr = OfferSystem::ActiveOfferPtr;
    using OfferSet = korv::SlotSet<OfferPtr, OfferKeyHash>;

    PopupNoiseSystem();
    ~PopupNoiseSystem() override;

    // The single way of a direct showing (the offer system and the client offers call it): queues
    // the client offer (main screen only, not at the head) when `lastChance` is set or the player
    // has no ABTestActionEnablePopupNoiseSystem action; otherwise nothing. Null does nothing.
    static void TryShowDirectly(const ActiveOfferPtr& activeOffer, bool lastChance);
    // Whether the current player's A/B groups hold the rationing action (group 1 or more).
    static bool RationingEnabled();

    // Marks the system initialised; with the A/B action only, notes the current scene, makes the
    // follow-up timer and follows the Scenes module and the offer system's refreshes (each looked
    // at once at once). Without it the system stays idle.
    void Init() override;
    // Stops following the modules and the timer; a running attempt ends at its next wait.
    void Dispose() override;

    // One batch attempt, not awaited (see TryActivateFlow). Dropped while one runs.
    void TryActivate();
    // The attempt itself: refused batches show only the exceptions (a frame later); otherwise,
    // once the popup queue is free, the ready offers are queued in order while the batch has room
    // and their skin is ready within half a second; a batch that showed anything is recorded
    // (PopupNoise.BatchShown) and, when a never-shown offer was left out, the follow-up attempt is
    // armed at now + shownBatchCooldown + 5 s. Failures are logged, never rethrown.
    korv::Task<void> TryActivateFlow();
    // Rebuilds the two ready lists from the active pairs: never-shown offers by priority, shown
    // ones whose next show has come by that time (stable for equal keys), and logs them.
    void UpdateReadyToShow();
    // Queues, for every active pair, a never-shown offer that is an exception: its config has
    // alwaysShowScreenOnActivation, is an ObstacleDiscountOffer or a BonusObstacleDropOffer, or
    // its record was started by an expedition offer node.
    void TryShowExceptions();
    // Forgets the known offers and this run's last batch time (a developer tool).
    void CheatClear();

    // Calls visit(offer, clientOffer, record) for every Active record of the Offers module, in
    // module order, whose client offer in the offer system is present and visible; visits in place
    // (nothing is copied). Nothing without a profile or an offer system.
    template <class Visit>
    static void ForActiveOffers(Visit&& visit) {
        const OfferSystem* offers = OfferSystem::Instance();
        const modules::Offers* module = OffersModule();
        if (offers == nullptr || module == nullptr) return;
        for (const auto& [offer, info] : module->offers) {
            if (offer == nullptr || info == nullptr || info->state != configs::OfferState::Active) continue;
            const ActiveOfferPtr* client = offers->FindOffer(*offer);
            if (client != nullptr && *client != nullptr && (*client)->visible) visit(offer, *client, *info);
        }
    }

    // This run's time of the last batch that showed something; Null at creation.
    korv::Timestamp lastBatchShownTime;
    // The current scene when last looked at.
    std::shared_ptr<configs::SceneData> lastScene;
    // Offers already seen active and visible.
    OfferSet knownActiveOffers;
    // Offers active and visible at the last look; during a batch, the offers shown in it.
    OfferSet nowActiveOffers;
    // Ready offers never shown before, with their priority.
    std::vector<std::pair<ActiveOfferPtr, std::int32_t>> firstTimeOffers;
    // Ready offers shown before, with their next show.
    std::vector<std::pair<ActiveOfferPtr, korv::Timestamp>> repeatedOffers;
    // A batch attempt is running.
    bool showingNow = false;
    // Runs TryActivate for a follow-up batch (made by Init with the A/B action).
    std::unique_ptr<Timer> forcedShowTimer;

private:
    static const modules::Offers* OffersModule();
    void OnOffersChanged();
    void OnSceneChanged();
    // The end of an attempt that ran: clears showingNow and honours a retry asked for meanwhile.
    void EndAttempt();

    // New offers arrived while an attempt ran (their own attempt was dropped): one more attempt
    // follows, a frame after the running one ends.
    bool retryAfterAttempt_ = false;
    korv::Subscription offersChanged_;
    korv::Subscription sceneChanged_;
    // Cleared by Dispose and the destructor, so a flow resumed later does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The popup rationing's client system, for the commerce library's reflection.
void RegisterPopupNoiseSystemReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
