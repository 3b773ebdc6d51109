#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/kernel/delegate.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/timer.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/last_chance_mode.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/system.h"
#include "shared/runtime/typed_module.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// The last automatic screen showing of each offer and game event, by config id; stored as
// "GameEventBehaviour.LastAutoScreenTime". Offers write it whenever a client offer opens its
// screen and read it for the cooldown of a newly created offer; the live events read and write
// the same map (offer and event ids never coincide).
struct GameEventAutoScreenRecord {
    using LastAutoScreenMap = korv::SlotMap<korv::ItemId, korv::Timestamp>;
    struct LastAutoScreenTime : LocalStorageData<LastAutoScreenTime, LastAutoScreenMap> {
        static constexpr std::string_view owner = "GameEventBehaviour";
        static constexpr std::string_view name = "LastAutoScreenTime";
    };
};

// The hash of offer config pointers in the offer registry and the sets of offers: their address
// with its bits mixed (configs are aligned, so the low bits of a plain address are always zero and
// would use a fraction of the buckets).
struct OfferKeyHash {
    template <class T>
    std::size_t operator()(const std::shared_ptr<T>& offer) const noexcept {
        return (*this)(static_cast<const void*>(offer.get()));
    }
    std::size_t operator()(const void* offer) const noexcept {
        auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(offer));
        bits ^= bits >> 33;
        bits *= 0xff51afd7ed558ccdULL;
        bits ^= bits >> 33;
        return static_cast<std::size_t>(bits);
    }
};

// Turns the player's shared offers into client offers. It decides which offers to start and when
// (the offer calendar, the live offers' start-ups, the auto-start offers, the card-payment store's
// one-time offer, registered start-ups such as the admin offers, and the event offers, all through
// StartOffer); keeps the registry of started offers with one client offer (ActiveOffer) for each
// Hidden or Active record, rebuilt on every change of the Offers module (monetised offers held
// back while the store starts or has failed); advances the offers' profile day; ends offers and
// shows the rewards an ended offer still held. A client system made anew at every initialisation;
// everything runs on the main thread.
class OfferSystem : public System<OfferSystem> {
public:
    // The client object of one started offer (offers/active_offer.h).
    class ActiveOffer;
    using OfferPtr = std::shared_ptr<configs::OfferBase>;
    using ActiveOfferPtr = std::shared_ptr<ActiveOffer>;
    using StartupPtr = std::shared_ptr<const configs::IOfferStartup>;
    // The registry, in the order offers became known.
    using Registry = korv::SlotMap<OfferPtr, ActiveOfferPtr, OfferKeyHash>;

    // The left-over reward screen of an ended offer (key class "OfferSystem").
    static inline korv::localization::Lkey<> OfferClosedHeader = "Событие завершено";
    static inline korv::localization::Lkey<> OfferClosedDescription = "У вас остались несобранные награды:";
    static korv::localization::StaticKeyClass KeyClass();

    OfferSystem();
    ~OfferSystem() override;

    // The start sequence: the calendar's start-ups, a key for every record, the module
    // subscription, the auto-start offers, the live offers' start-ups, every start-up processed,
    // the card-payment store's one-time offer, the day timer; then one refresh, so the offers the
    // profile already holds get their client offers at once.
    void Init() override;
    // Stops following the store connection.
    void Dispose() override;

    // Starts an offer on the server, fire and forget. Nothing when the registry already holds a
    // client offer for it that is not starting, when it requires ads on a device without them, or
    // when an A/B action blocks it. After the start, an Active client offer is offered for display.
    // A failed start leaves the offer among the starting ones.
    void StartOffer(configs::OfferStartParameters parameters);
    // Starts an offer the player never had (no record) once the prerequisites hold, open-ended.
    void StartOfferOnce(const OfferPtr& offer, std::shared_ptr<const IHasPrerequisites> prerequisites);
    // Starts an auto-start offer or a start-up's offer (startup may be null): nothing when the
    // start-up is no longer registered, when the offer requires ads on a device without them, or
    // while its record is None, Hidden or Active.
    void StartAutoStartOffer(const OfferPtr& offer, std::shared_ptr<korv::GameItemOrComponent> starter,
                             const configs::IOfferStartup* startup);
    // Fires the start-up now when its requirement holds, waits for it otherwise, nothing when it
    // can never hold.
    void ProcessOfferStartup(const configs::IOfferStartup& startup);
    // Adds start-ups (each also an IHasPrerequisites); once initialised, processes each at once in
    // the given order, before that Init processes them. The system keeps them alive while they
    // are registered or waited for.
    void RegisterOfferStartups(const std::vector<StartupPtr>& startups);
    // Removes the start-ups: they never fire afterwards (a pending wait ends without a start).
    void UnregisterOfferStartups(const std::vector<StartupPtr>& startups);
    // The card-payment store's one-time offer.
    void InitSpecialOffers();
    // Rebuilds the registry from the Offers module.
    void RefreshOffers();
    // Advances the offers' profile day when it has ended, then arms the day timer for its end.
    // A failed request leaves the timer unarmed.
    korv::Task<void> UpdateDay();
    // Ends an offer on the server and queues the left-over rewards, when there are any.
    static korv::Task<void> EndOffer(OfferPtr offer, std::shared_ptr<configs::OfferInfo> info,
                                     configs::LastChanceMode lastChance);

    // Registry queries. The entry for the offer: true when the offer is a key, even with no
    // client offer (then activeOffer is null).
    bool TryGetOffer(const configs::OfferBase& offer, ActiveOfferPtr& activeOffer) const;
    // The registry value of the offer in place: null when the offer is no key, else its client
    // offer slot (which may hold none). Valid until the registry next changes.
    const ActiveOfferPtr* FindOffer(const configs::OfferBase& offer) const;
    // True only when the entry holds a client offer of kind T.
    template <class T>
    bool TryGetOffer(const configs::OfferBase& offer, std::shared_ptr<T>& activeOffer) const {
        ActiveOfferPtr found;
        activeOffer = TryGetOffer(offer, found) ? std::dynamic_pointer_cast<T>(found) : nullptr;
        return activeOffer != nullptr;
    }
    // The present and visible client offers, in registry order.
    std::vector<ActiveOfferPtr> GetActiveOffers() const;
    // The config of the first entry whose key is a T and whose client offer is present and
    // visible; null and false when none.
    template <class T>
    bool TryGetActiveOfferByType(std::shared_ptr<T>& offer) const {
        offer = nullptr;
        for (const auto& [key, value] : startedOffers) {
            auto typed = std::dynamic_pointer_cast<T>(key);
            if (typed != nullptr && IsVisible(value)) {
                offer = std::move(typed);
                return true;
            }
        }
        return false;
    }
    const Registry& registry() const noexcept { return startedOffers; }
    // The offers whose start request is in flight.
    const std::vector<OfferPtr>& startingOffers() const noexcept { return offersStarting; }
    // The registered start-ups, in set order.
    const configs::OfferStartupSet& startups() const noexcept { return offerStartups; }

    // Raised at the end of every RefreshOffers (each change of the Offers module, and the store's
    // readiness while it starts), once the registry is up to date. Main thread.
    korv::Event<> offersRefreshed;

    // The client offer of the kind that fits the config (offers/active_offer.h lists the chain).
    static ActiveOfferPtr ActiveOfferFactory(const OfferPtr& offer);

    // The last-auto-show record's map.
    static GameEventAutoScreenRecord::LastAutoScreenMap& lastAutoScreenShowTime();
    // The offer's cooldown: the A/B replacement's when one is listed, else screenShowCooldown.
    static korv::Duration ScreenShowCooldown(const configs::OfferBase& offer);
    // The cooldown rule of a newly created visible offer: true when the record has no entry for
    // the offer, or now minus the entry is at least the cooldown.
    static bool CooldownAllowsAutoShow(const configs::OfferBase& offer);
    // Notes now as the offer's last automatic screen time (every opening of its screen).
    static void NoteScreenShown(const configs::OfferBase& offer);

private:
    static bool IsVisible(const ActiveOfferPtr& activeOffer);
    // One record's place in the last walk over the module: its offer, its registry value
    // (registry values never move, as keys are never removed) and whether it needs no store.
    struct WalkSlot {
        const configs::OfferBase* offer = nullptr;
        ActiveOfferPtr* value = nullptr;
        bool nonMonetised = false;
    };
    // The walk's slot at this position made afresh from the registry (adding the key when
    // missing), for a position where the previous walk met another offer or none.
    WalkSlot& RegistrySlot(std::size_t position, const OfferPtr& offer);
    // The flow of StartOffer.
    korv::Task<void> StartOfferFlow(configs::OfferStartParameters parameters);
    // Whether the start-up is registered.
    bool IsRegistered(const configs::IOfferStartup* startup) const;
    // The start-up's prerequisites as a shared pointer: sharing the registered owner, or (for a
    // config entry, which lives as long as the configs) owning nothing.
    std::shared_ptr<const IHasPrerequisites> PrerequisitesOf(const configs::IOfferStartup& startup) const;

    // The registry: a key for every offer the client knows as started; the value is its client
    // offer, or null while it starts, while its record is neither Hidden nor Active, or until the
    // next refresh creates it.
    Registry startedOffers;
    // Offers whose Offers.StartOffer request is in flight.
    std::vector<OfferPtr> offersStarting;
    // Every registered start-up (calendar, live offers, registered ones).
    configs::OfferStartupSet offerStartups;
    // Fires UpdateDay at the end of the offers' profile day.
    std::unique_ptr<Timer> updateDayTimer;
    // RefreshOffers on the store's changed event while the store starts; empty otherwise.
    Action listeningPayments;

    // The owners of the start-ups registered from outside, by their set entry.
    korv::SlotMap<const configs::IOfferStartup*, StartupPtr> ownedStartups_;
    // The registry values of the last walk over the module, by position.
    std::vector<WalkSlot> walkSlots_;
    // InitSpecialOffers on the store's changed event.
    Action followingStore_;
    korv::Subscription offersChanged_;
    // Set while subscribing to the module, whose immediate call is skipped.
    bool subscribing_ = false;
    // Cleared by Dispose, so late callbacks of the store connection do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The offer system's client system and texts, for the commerce library's reflection.
void RegisterOfferSystemReflection(korv::TypeRegistrar& registrar);
// Fills the slots of the home screens and the world objects that ask about offers.
void InstallOfferServices();

}  // namespace tamrows::client
