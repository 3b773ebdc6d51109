#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "client/features/commerce/offers/offer_system.h"
#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_subsystem.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/user_global.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/offers/main_offers.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/modules/commerce/offers.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// An offer without its own duration runs this long.
const korv::Duration kEventOfferDefaultDuration = korv::Duration::Hours(12);

// base + delay, where a time that never comes stays so (the plain sum would wrap into the past and
// let the offer start at once).
korv::Timestamp EventOffersLater(korv::Timestamp base, korv::Duration delay) {
    return base == korv::Timestamp::Never ? base : base + delay;
}

std::uint32_t EventOffersGroupBit(std::int32_t group) {
    return std::uint32_t{1} << (static_cast<std::uint32_t>(group) % 32u);
}

// The player's last payment; null without payments or without a payments module.
korv::Timestamp EventOffersLastPayment() {
    try {
        return configs::IPaymentFacts::Current().last().time;
    } catch (const std::exception&) {
        return korv::Timestamp::Null;
    }
}

// Releases the wait a slot holds (nothing for an empty or already fired one) and empties the slot.
void EventOffersReplaceWait(CallbackToken& slot) {
    slot.UnregisterCallback();
    slot = CallbackToken();
}

}  // namespace

GameEventOffers::GameEventOffers(GameEventBehaviour& behaviour) : GameEventSubsystem(behaviour) {
    const configs::GameEventProgress& progress = *behaviour.progress;
    startTime = progress.timeStart;
    endTime = progress.timeEnd();
    const configs::GameEventStartup* launchedBy = progress.startup != nullptr ? progress.startup.get() : behaviour.startup.get();
    offers = behaviour.data->GetOffers(launchedBy);
    // Each start-up waits under a callback of its own, so the game callbacks (which tell waits
    // apart by their callback) keep one wait of each kind per start-up.
    awaitTokens.resize(offers.size());
    for (OfferAwaits& awaits : awaitTokens) {
        awaits.check = Action([this] { CheckOffers(false); });
    }
    checkOfferCall_ = Action([this] { CheckOffers(false); });
    // Subscribing calls back at once; that call finds the first check not run yet and does nothing.
    offersChanged_ = korv::Module<modules::Offers>::Changed([call = checkOfferCall_] { call(); }, "GameEventOffers.CheckOffers");
    CheckOffers(true);
    started_ = true;
}

void GameEventOffers::Dispose() {
    disposed_ = true;
    for (OfferAwaits& awaits : awaitTokens) {
        EventOffersReplaceWait(awaits.energy);
        EventOffersReplaceWait(awaits.node);
        EventOffersReplaceWait(awaits.time);
    }
    awaitTokens.clear();
    offersChanged_.Reset();
}

void GameEventOffers::CheckOffers(bool initial) {
    if (disposed_) return;
    if (!initial && !started_) return;
    if (endTime.Passed()) return;
    if (korv::Profile::current() == nullptr) return;
    const modules::Offers& module = modules::Offers::InstanceReadonly();
    GameCallbacks* callbacks = GameCallbacks::Instance();

    // Groups with an offer of this event on sale now.
    std::uint32_t busyGroups = 0;
    for (const configs::GameEventOfferStartup& startup : offers) {
        if (startup.offer != nullptr && module.GetState(*startup.offer) == configs::OfferState::Active) {
            busyGroups |= EventOffersGroupBit(startup.uniquenessGroup);
        }
    }
    // The latest end among the other offers on sale (the main offers left out).
    korv::Timestamp latestOtherEnd = korv::Timestamp::Null;
    for (const auto& [offer, info] : module.offers) {
        if (offer == nullptr || info == nullptr || info->state != configs::OfferState::Active) continue;
        if (dynamic_cast<const configs::MainOffers*>(offer.get()) != nullptr) continue;
        latestOtherEnd = korv::Timestamp::Max(latestOtherEnd, info->ends);
    }

    bool isSleeping = false;
    const std::int32_t paymentGroup = configs::PaymentsData::GetPaymentsGroup(isSleeping);
    const korv::Timestamp lastPayment = EventOffersLastPayment();

    for (std::size_t i = 0; i < offers.size() && i < awaitTokens.size(); ++i) {
        const configs::GameEventOfferStartup& startup = offers[i];
        OfferAwaits& awaits = awaitTokens[i];
        if (startup.offer == nullptr) continue;
        // 1. The payment group.
        if (paymentGroup < startup.minPaymentGroup || (startup.maxPaymentGroup > 0 && paymentGroup > startup.maxPaymentGroup)) continue;
        // 2. A payment during the event.
        if (startup.onlyIfNotPayedDuringEvent && lastPayment > startTime) continue;
        // 3. The runs so far.
        const configs::OfferInfo* record = module.GetRecord(*startup.offer);
        const korv::Timestamp previousEnd = record != nullptr ? record->ends : korv::Timestamp::Null;
        if (record != nullptr && startup.repeatCount > 0 && record->startCount >= startup.repeatCount) continue;
        // 4. A run during this event: repeated only after its delay.
        korv::Timestamp earliest = korv::Timestamp::Null;
        if (previousEnd > startTime) {
            if (startup.repeatableAfter == korv::Duration::Zero) continue;
            const bool bought = record != nullptr && record->state == configs::OfferState::Completed;
            const korv::Duration delay = bought && startup.repeatableAfterPurchase != korv::Duration::Zero ? startup.repeatableAfterPurchase
                                                                                                        : startup.repeatableAfter;
            earliest = korv::Timestamp::Max(earliest, EventOffersLater(previousEnd, delay));
        }
        // 5. Energy: wait until it drops below the amount.
        bool ready = true;
        if (startup.minEnergy != 0) {
            const configs::ItemStack energy = configs::ItemStack::Energy(configs::EnergyType::Normal, startup.minEnergy);
            if (UserGlobal::InventoryCount(energy, false) > startup.minEnergy) {
                EventOffersReplaceWait(awaits.energy);
                if (callbacks != nullptr) awaits.energy = callbacks->WaitForItemsBelow(energy, awaits.check);
                ready = false;
            }
        }
        // 6. The node: waited for from the first check on.
        if (startup.node != nullptr) {
            const bool completed = IsExpeditionNodeCompleted(startup.node.get());
            if (completed || !initial) {
                ready = ready && completed;
            } else {
                EventOffersReplaceWait(awaits.node);
                if (callbacks != nullptr) awaits.node = callbacks->WaitForNodeCompleted(startup.node.get(), awaits.check);
                ready = false;
            }
        }
        // 7. The times before which it may not start.
        if (startup.eventTimeLeft > korv::Duration::Zero) earliest = korv::Timestamp::Max(earliest, endTime - startup.eventTimeLeft);
        if (startup.minTimeAfterAnotherOffer > korv::Duration::Zero) {
            earliest = korv::Timestamp::Max(earliest, EventOffersLater(latestOtherEnd, startup.minTimeAfterAnotherOffer));
        }
        // 8. Blocked?
        const std::uint32_t bit = EventOffersGroupBit(startup.uniquenessGroup);
        bool blocked = !ready || (busyGroups & bit) != 0 || (endTime - startup.timeBeforeEventLeft).Passed() || !earliest.Passed();
        if (!blocked && startup.startupLimit.type != configs::StackType::Nothing) {
            blocked = UserGlobal::InventoryCount(startup.startupLimit, true) > startup.startupLimit.amount;
        }
        // 9. A start-up blocked by a time checks again at that time.
        if (blocked) {
            if (!earliest.Passed() && earliest != korv::Timestamp::Never) {
                EventOffersReplaceWait(awaits.time);
                if (callbacks != nullptr) awaits.time = callbacks->WaitForTime(earliest, awaits.check);
            }
            continue;
        }
        // 10. The start.
        const korv::Duration duration = startup.duration == korv::Duration::Zero ? kEventOfferDefaultDuration : startup.duration;
        korv::Timestamp end = korv::Timestamp::Now() + duration;
        if (!startup.canContinueAfterEventFinished) end = korv::Timestamp::Min(end, endTime) - startup.offerEndLimit;
        std::optional<std::string> style;
        if (startup.style.has_value() && !startup.style->empty()) style = startup.style;
        busyGroups |= bit;
        if (OfferSystem* system = OfferSystem::Instance()) {
            system->StartOffer(configs::OfferStartParameters{startup.offer, end, std::move(style), startup.version, behaviour.data});
        }
        if (disposed_) return;
    }
}

}  // namespace tamrows::client
