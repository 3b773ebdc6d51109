/*
 * Runs the client side of offers: it asks the Offers module to start and end them, and keeps
 * client objects that follow the module's records. Init gathers the start-ups and auto-start
 * offers; those with an unmet requirement may wait in GameCallbacks. Starts go through
 * StartOfferFlow, while RefreshOffers walks the records and creates, refreshes or closes the
 * client offers in startedOffers. A null value in that map means a known offer without a client
 * object. Callbacks hold a copy of alive_ and test it before using the system, because Dispose and
 * the destructor set it to false.
 */
#include "client/features/commerce/offers/offer_system.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/popup_noise_system.h"
#include "client/features/commerce/payments/payment_platform.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/game_callbacks.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/offers/live_offer.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

using modules::Offers;

korv::ILogger& OfferSystemLog() { return korv::Logger::Current(); }

// A registry key for a lookup by reference: shares nothing, compares and hashes as the config.
OfferSystem::OfferPtr OfferSystemKeyOf(const configs::OfferBase& offer) {
    // The key owns nothing, so it serves only for a find while the offer lives; stored in the
    // registry it could dangle. The const_cast just satisfies the key type.
    return OfferSystem::OfferPtr(std::shared_ptr<void>(), const_cast<configs::OfferBase*>(&offer));
}

// The current profile's Offers module for reading; null without a profile.
Offers* OfferSystemModule() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return &korv::Module<Offers>::InstanceReadonly();
}

std::optional<OfferRecordFacts> OfferSystemFactsOf(const configs::OfferInfo* info) {
    if (info == nullptr) return std::nullopt;
    return OfferRecordFacts{info->state, info->ends};
}

std::optional<OfferRecordFacts> OfferSystemRecordFacts(const configs::OfferBase& offer) {
    Offers* module = OfferSystemModule();
    return OfferSystemFactsOf(module != nullptr ? module->GetRecord(offer) : nullptr);
}

bool OfferSystemDeviceAllowsAds() {
    const AdsController* ads = AdsController::Instance();
    // Without an ads controller the device counts as not allowing ads, so offers that need ads
    // don't start.
    return ads != nullptr && ads->IsDeviceAvailableForAds();
}

// The requirement of a start-up or auto-start offer: met when it names none.
Requirement OfferSystemRequirementOf(const IHasPrerequisites* prerequisites) {
    return prerequisites != nullptr ? prerequisites->requirement() : Requirement();
}

// The offer calendar as the starter of start-up offers; null without one.
std::shared_ptr<korv::GameItemOrComponent> OfferSystemCalendarStarter() { return configs::GameData::First<configs::OfferCalendar>(); }

}  // namespace

OfferSystem::OfferSystem() = default;

// Pending callbacks and coroutines can outlive this object; they share the flag and stop when they
// see false.
OfferSystem::~OfferSystem() { *alive_ = false; }

korv::localization::StaticKeyClass OfferSystem::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "OfferSystem";
    type.fields = {StaticKeyField::Key("OfferClosedHeader", OfferClosedHeader),
                   StaticKeyField::Key("OfferClosedDescription", OfferClosedDescription)};
    return type;
}

// The order matters: keys and the module subscription are in place before anything starts, and
// start-ups from the calendar and the live offers are all gathered before step 6 walks them.
void OfferSystem::Init() {
    // 1. The calendar's start-ups, as the calendar A/B actions change them.
    if (const configs::OfferCalendar* calendar = configs::OfferCalendar::Instance()) calendar->CompileListOfOfferStartups(offerStartups);
    // 2. A key for every offer with a record.
    Offers* module = OfferSystemModule();
    if (module != nullptr) {
        for (const auto& [offer, info] : module->offers) {
            // The null value marks an offer the profile knows; its client object is made later by
            // RefreshOffers.
            if (offer != nullptr) startedOffers.try_emplace(offer, nullptr);
        }
    }
    // 3. The module's changes. Subscribing calls back at once; that call is skipped: the client
    // offers are made by the one refresh at the end.
    subscribing_ = true;
    offersChanged_ = korv::Module<Offers>::Changed(
        [this, alive = alive_] {
            if (*alive && !subscribing_) RefreshOffers();
        },
        "OfferSystem.RefreshOffers");
    subscribing_ = false;
    // 4. The auto-start offers.
    for (const OfferPtr& offer : configs::GameData::All<configs::OfferBase>()) {
        if (dynamic_cast<const configs::IAutoStartOffer*>(offer.get()) == nullptr) continue;
        // An offer in any state but None is passed over. StartAutoStartOffer alone would let an
        // ended one start again, since it blocks only states below Ended.
        if (module != nullptr && module->GetState(*offer) != configs::OfferState::None) continue;
        const auto* prerequisites = dynamic_cast<const IHasPrerequisites*>(offer.get());
        const Requirement requirement = OfferSystemRequirementOf(prerequisites);
        if (requirement.met()) {
            StartAutoStartOffer(offer, offer, nullptr);
        } else if (!requirement.IsForever()) {
            if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
                // The pointer shares ownership of the offer but points at its prerequisites base,
                // so the config lives as long as the wait holds it.
                callbacks->WaitForPrerequisite(std::shared_ptr<const IHasPrerequisites>(offer, prerequisites),
                                               [this, alive = alive_, offer] {
                                                   if (*alive) StartAutoStartOffer(offer, offer, nullptr);
                                               });
            }
        }
    }
    // 5. The live offers' start-ups.
    for (const auto& liveOffer : configs::GameData::All<configs::LiveOffer<>>()) {
        // The set keeps raw addresses of entries inside the config's calendar, so that container
        // must stay unchanged while they are registered.
        for (const configs::LiveOfferStartup& startup : liveOffer->calendar) offerStartups.insert(&startup);
    }
    // 6. Every start-up, in set order (over a copy: a start may register more).
    const std::vector<const configs::IOfferStartup*> startups(offerStartups.begin(), offerStartups.end());
    for (const configs::IOfferStartup* startup : startups) {
        if (startup != nullptr) ProcessOfferStartup(*startup);
    }
    // 7. The card-payment store's one-time offer, now and at every store change.
    followingStore_ = Action([this, alive = alive_] {
        if (*alive) InitSpecialOffers();
    });
    // The Action is kept in a member because Dispose must pass the same one to Remove.
    PaymentSystem::payment().changed.Add(followingStore_);
    InitSpecialOffers();
    // 8. The offers' day.
    updateDayTimer = std::make_unique<Timer>(Action([this, alive = alive_] {
        if (*alive) AwaitableExtensions::Eat(UpdateDay());
    }));
    // The timer has to exist before this call, because UpdateDay is what arms it.
    AwaitableExtensions::Eat(UpdateDay());
    // 9.
    System<OfferSystem>::Init();
    // The offers the profile already holds get their client offers now: a session whose start
    // changes nothing in the module (a later one of the same day) would otherwise show no offer.
    RefreshOffers();
}

// The flag goes down first, which also silences waits in GameCallbacks that aren't removed here.
// Each Action is removed from the payment event before it is emptied, since Remove needs the one
// that was added.
void OfferSystem::Dispose() {
    *alive_ = false;
    if (followingStore_) PaymentSystem::payment().changed.Remove(followingStore_);
    followingStore_ = Action();
    if (listeningPayments) PaymentSystem::payment().changed.Remove(listeningPayments);
    listeningPayments = Action();
    offersChanged_.Reset();
    if (updateDayTimer) updateDayTimer->Unschedule();
}

// Doesn't wait for the request, so the offer may have no client object yet when this returns.
void OfferSystem::StartOffer(configs::OfferStartParameters parameters) { AwaitableExtensions::Eat(StartOfferFlow(std::move(parameters))); }

// The parameters come by value, so they live in the coroutine and not in a caller that may have
// returned before the request ends.
korv::Task<void> OfferSystem::StartOfferFlow(configs::OfferStartParameters parameters) {
    const OfferPtr offer = parameters.offer;
    if (offer == nullptr) co_return;
    const bool starting = std::find(offersStarting.begin(), offersStarting.end(), offer) != offersStarting.end();
    // An offer that has a client object isn't started again, unless an earlier start of it is
    // still in flight.
    if (auto found = startedOffers.find(offer); found != startedOffers.end() && found->second != nullptr && !starting) co_return;
    if (offer->requireAdsAvailable() && !OfferSystemDeviceAllowsAds()) co_return;
    // The refusals come before any state is changed, so a refused offer leaves neither a key nor a
    // starting entry.
    if (configs::ABTestActionDisableOffer::IsBlocked(offer.get())) co_return;

    // Overlapping starts put the offer in the list more than once. Each one that completes removes
    // a single entry, so the offer stays marked while another is in flight.
    offersStarting.push_back(offer);
    // The offer becomes a key with no value; a client offer made while an earlier start was in
    // flight stays (dropping it would leave its HUD entry and timer behind a second object).
    startedOffers.try_emplace(offer, nullptr);
    if (parameters.style.has_value() && parameters.style->empty()) parameters.style.reset();
    // Read before the parameters are moved into the request; telemetry needs it after the wait.
    const korv::Timestamp requestedEnd = parameters.endTime;
    auto request = std::make_shared<Offers::StartOffer>();
    request->parameters = std::move(parameters);
    // A local copy, because the member alive_ can't be read if the system is destroyed during the
    // wait.
    const std::shared_ptr<bool> alive = alive_;
    // A failed start ends here and leaves the offer among the starting ones.
    co_await *request;
    if (!*alive) co_return;

    if (auto found = std::find(offersStarting.begin(), offersStarting.end(), offer); found != offersStarting.end()) {
        offersStarting.erase(found);
    }
    // Looked up only after the wait, as a refresh may have made the client offer meanwhile. It can
    // still be null, for example for a monetised offer while payments aren't initialised.
    ActiveOfferPtr activeOffer;
    if (auto found = startedOffers.find(offer); found != startedOffers.end()) activeOffer = found->second;
    ClientTelemetry::SendStartOffer(*offer, OfferSystemRecordFacts(*offer), requestedEnd);
    // A Hidden offer has a client object too, but only an Active one is put forward for showing.
    if (activeOffer != nullptr && activeOffer->info != nullptr && activeOffer->info->state == configs::OfferState::Active) {
        PopupNoiseSystem::TryShowDirectly(activeOffer, false);
    }
}

void OfferSystem::StartOfferOnce(const OfferPtr& offer, std::shared_ptr<const IHasPrerequisites> prerequisites) {
    if (offer == nullptr) return;
    // Any record blocks this start, even one of an ended offer, unlike in StartAutoStartOffer.
    if (Offers* module = OfferSystemModule(); module != nullptr && module->GetRecord(*offer) != nullptr) return;
    auto start = [this, alive = alive_, offer] {
        if (*alive) StartOffer(configs::OfferStartParameters{offer, korv::Timestamp::Never, std::nullopt, 0, nullptr});
    };
    const Requirement requirement = OfferSystemRequirementOf(prerequisites.get());
    if (requirement.met()) {
        start();
    } else if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
        callbacks->WaitForPrerequisite(std::move(prerequisites), start);
    }
}

void OfferSystem::StartAutoStartOffer(const OfferPtr& offer, std::shared_ptr<korv::GameItemOrComponent> starter,
                                      const configs::IOfferStartup* startup) {
    if (offer == nullptr) return;
    // A start-up can be unregistered while its requirement is awaited. A null startup means an
    // auto-start offer, which has nothing to unregister and gets no style, version or end time
    // below.
    if (startup != nullptr && !IsRegistered(startup)) return;
    if (offer->requireAdsAvailable() && !OfferSystemDeviceAllowsAds()) return;
    if (Offers* module = OfferSystemModule()) {
        const configs::OfferInfo* record = module->GetRecord(*offer);
        // States are compared by their order: those below Ended block the start, while Ended and
        // later ones let a calendar entry bring the offer back.
        if (record != nullptr && record->state < configs::OfferState::Ended) return;
    }
    configs::OfferStartParameters parameters;
    parameters.offer = offer;
    parameters.starter = std::move(starter);
    if (startup != nullptr) {
        parameters.style = startup->GetStyle();
        parameters.version = startup->GetVersion();
        const korv::Duration duration = startup->GetDuration();
        // A non-zero duration wins over the fixed end and counts from this moment, not from
        // registration. With 24 hours, a start-up whose requirement is met on Monday at 09:00 ends
        // on Tuesday at 09:00, whatever GetEndTime says.
        parameters.endTime = duration != korv::Duration::Zero ? korv::Timestamp::Now() + duration : startup->GetEndTime();
    }
    StartOffer(std::move(parameters));
}

void OfferSystem::ProcessOfferStartup(const configs::IOfferStartup& startup) {
    const auto* prerequisites = dynamic_cast<const IHasPrerequisites*>(&startup);
    const Requirement requirement = OfferSystemRequirementOf(prerequisites);
    if (requirement.met()) {
        StartAutoStartOffer(startup.GetOffer(), OfferSystemCalendarStarter(), &startup);
        return;
    }
    // An unmet requirement of this sort gets no wait, so this call starts nothing.
    if (requirement.IsForever()) return;
    GameCallbacks* callbacks = GameCallbacks::Instance();
    if (callbacks == nullptr) return;
    // The wait keeps a registered start-up alive; the offer is read again when it ends, and a
    // start-up unregistered meanwhile starts nothing.
    std::shared_ptr<const IHasPrerequisites> owner = PrerequisitesOf(startup);
    // The body doesn't use owner; capturing it keeps entry valid for a start-up held in
    // ownedStartups_, even if it is unregistered during the wait.
    callbacks->WaitForPrerequisite(owner, [this, alive = alive_, entry = &startup, owner] {
        if (*alive) StartAutoStartOffer(entry->GetOffer(), OfferSystemCalendarStarter(), entry);
    });
}

void OfferSystem::RegisterOfferStartups(const std::vector<StartupPtr>& startups) {
    for (const StartupPtr& startup : startups) {
        if (startup == nullptr) continue;
        offerStartups.insert(startup.get());
        // The set holds raw pointers, so this map holds the owners; without it the entries would
        // dangle once the caller drops its vector.
        ownedStartups_.insert_or_assign(startup.get(), startup);
    }
    // Until then the entries are only stored, and Init goes over the whole set itself.
    if (!initialized) return;
    // A second loop, so the whole batch is registered before any of it starts.
    for (const StartupPtr& startup : startups) {
        if (startup != nullptr) ProcessOfferStartup(*startup);
    }
}

void OfferSystem::UnregisterOfferStartups(const std::vector<StartupPtr>& startups) {
    for (const StartupPtr& startup : startups) {
        if (startup == nullptr) continue;
        // The entry leaves the set before its owner is released, so the set isn't left pointing at
        // a destroyed start-up. Offers already started keep running; only starts still waiting are
        // stopped, by the IsRegistered check.
        offerStartups.erase(startup.get());
        ownedStartups_.erase(startup.get());
    }
}

bool OfferSystem::IsRegistered(const configs::IOfferStartup* startup) const { return offerStartups.contains(startup); }

std::shared_ptr<const IHasPrerequisites> OfferSystem::PrerequisitesOf(const configs::IOfferStartup& startup) const {
    const auto* prerequisites = dynamic_cast<const IHasPrerequisites*>(&startup);
    if (auto owned = ownedStartups_.find(&startup); owned != ownedStartups_.end()) {
        // Shares the start-up's reference count while pointing at its prerequisites base.
        return std::shared_ptr<const IHasPrerequisites>(owned->second, prerequisites);
    }
    // A start-up that isn't in ownedStartups_ belongs to a config, so this pointer owns nothing
    // and the config has to outlive the wait.
    return std::shared_ptr<const IHasPrerequisites>(std::shared_ptr<void>(), prerequisites);
}

void OfferSystem::InitSpecialOffers() {
    // Does nothing while another payment platform is in use; the listener set in Init calls this
    // again when the store changes.
    if (std::dynamic_pointer_cast<YookassaPaymentPlatform>(PaymentSystem::payment().platform()) == nullptr) return;
    const configs::PaymentsData* payments = configs::PaymentsData::Instance();
    if (payments == nullptr || payments->yookassaOneTimeOffer == nullptr) return;
    const std::shared_ptr<configs::CalendarOffer>& offer = payments->yookassaOneTimeOffer;
    // The offer is passed twice: as what to start and as the holder of its own requirement. Once
    // it has a record, further calls have no effect.
    StartOfferOnce(offer, offer);
}

void OfferSystem::RefreshOffers() {
    GlobalPaymentSystem& payment = PaymentSystem::payment();
    bool monetisedAllowed = false;
    if (payment.initialzed() || payment.failed()) {
        // Success and failure both end the waiting, but only success lets monetised offers
        // through. Otherwise the walk skips their records, and client offers they already have are
        // neither refreshed nor closed.
        monetisedAllowed = payment.initialzed();
        if (listeningPayments) payment.changed.Remove(listeningPayments);
        listeningPayments = Action();
    } else if (!listeningPayments) {
        // The stored Action also marks that we are listening, so repeated refreshes before
        // payments are ready don't add a second listener.
        listeningPayments = Action([this, alive = alive_] {
            if (*alive) RefreshOffers();
        });
        payment.changed.Add(listeningPayments);
    }

    Offers* module = OfferSystemModule();
    if (module == nullptr) return;
    // The enumeration keeps the entries it started with, should a client offer change the module.
    std::vector<OfferPtr> closed;
    std::size_t position = 0;
    for (const auto& [offer, info] : module->offers) {
        if (offer == nullptr || info == nullptr) {
            OfferSystemLog().LogWarning("[OfferSystem] Skipping an offer record without its config");
            continue;
        }
        // The previous walk's slot when the same offer stands at this position (the usual case).
        WalkSlot& walked = position < walkSlots_.size() && walkSlots_[position].offer == offer.get() ? walkSlots_[position]
                                                                                                     : RegistrySlot(position, offer);
        // Advanced before the payment check, so an offer keeps its position whether or not
        // payments are ready. Records without a config take no position.
        ++position;
        if (!monetisedAllowed && !walked.nonMonetised) continue;
        ActiveOfferPtr& slot = *walked.value;
        const bool live = info->state == configs::OfferState::Hidden || info->state == configs::OfferState::Active;
        // A live record without a client object gets one, and a live record with one is refreshed.
        // When a record goes from Active to Ended, this walk closes the client offer and the next
        // does nothing, because the slot is null by then.
        if (live && slot == nullptr) {
            ActiveOfferPtr activeOffer = ActiveOfferFactory(offer);
            // Stored before Init, so lookups made while Init runs already find the client offer.
            slot = activeOffer;
            activeOffer->Init(offer, info);
        } else if (!live && slot != nullptr) {
            slot->CloseOffer();
            // The slot is cleared only after the walk, so the registry still holds the client
            // offer while it closes.
            closed.push_back(offer);
        } else if (slot != nullptr) {
            slot->Refresh();
        }
    }
    // Only the value is reset. The key stays, so the addresses kept in walkSlots_ remain good and
    // a later start can fill the same slot.
    for (const OfferPtr& offer : closed) startedOffers.insert_or_assign(offer, nullptr);
    // Raised after the closed entries are cleared, so listeners don't find a closed client offer
    // in the registry.
    if (offersRefreshed.Count() != 0) offersRefreshed.Invoke();
}

OfferSystem::WalkSlot& OfferSystem::RegistrySlot(std::size_t position, const OfferPtr& offer) {
    if (position >= walkSlots_.size()) walkSlots_.resize(position + 1);
    // Caching the value's address spares a map lookup on the next walk, and relies on registry
    // entries staying in place and not being erased. If A, B and C are cached and B's record goes,
    // C stands at position 1, doesn't match B there and is looked up again.
    walkSlots_[position] = {offer.get(), &startedOffers.try_emplace(offer, nullptr).first->second, offer->isNonMonetizationOffer()};
    // The reference holds only until the vector grows, so the caller takes what it needs from it
    // before running any offer code.
    return walkSlots_[position];
}

korv::Task<void> OfferSystem::UpdateDay() {
    Offers* module = OfferSystemModule();
    if (module == nullptr) co_return;
    const std::shared_ptr<bool> alive = alive_;
    if (module->dayEndTime().Passed()) {
        // A failed request ends here and leaves the day timer unarmed until the next start.
        auto request = std::make_shared<Offers::UpdateDay>();
        co_await *request;
        if (!*alive) co_return;
        // Fetched again, because the profile may have changed or gone during the wait.
        module = OfferSystemModule();
        if (module == nullptr) co_return;
    }
    // The end time is read after the request, so it is the updated one. When the timer fires it
    // runs UpdateDay again, which arms it for the following day.
    if (updateDayTimer) updateDayTimer->Schedule(module->dayEndTime());
}

korv::Task<void> OfferSystem::EndOffer(OfferPtr offer, std::shared_ptr<configs::OfferInfo> info, configs::LastChanceMode lastChance) {
    if (offer == nullptr) co_return;
    // Sent before the request, so the reported facts don't depend on how the request ends.
    ClientTelemetry::SendEndOffer(*offer, OfferSystemFactsOf(info.get()), lastChance);
    auto request = std::make_shared<Offers::EndOffer>();
    request->offer = offer;
    request->lastChance = lastChance;
    // No alive_ check is needed after this wait, because the rest uses only the response and
    // static texts.
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    if (response == nullptr || response->rewards.empty()) co_return;
    auto data = std::make_shared<RewardScreen::RewardScreenData>(response->rewards);
    data->header = std::make_shared<korv::localization::Lkey<>>(OfferClosedHeader);
    data->description = std::make_shared<korv::localization::Lkey<>>(OfferClosedDescription);
    AutoScreens::ShowLater(data, true, false);
}

// True means the offer is a key, even if its client object is null, so callers must test
// activeOffer before using it. On false it is set to null.
bool OfferSystem::TryGetOffer(const configs::OfferBase& offer, ActiveOfferPtr& activeOffer) const {
    const ActiveOfferPtr* found = FindOffer(offer);
    activeOffer = found != nullptr ? *found : nullptr;
    return found != nullptr;
}

// Null means the offer is unknown, while a pointer to a null value means it is known but has no
// client object. The result points into the registry and isn't a copy.
const OfferSystem::ActiveOfferPtr* OfferSystem::FindOffer(const configs::OfferBase& offer) const {
    const auto found = startedOffers.find(OfferSystemKeyOf(offer));
    return found != startedOffers.end() ? &found->second : nullptr;
}

bool OfferSystem::IsVisible(const ActiveOfferPtr& activeOffer) { return activeOffer != nullptr && activeOffer->visible; }

std::vector<OfferSystem::ActiveOfferPtr> OfferSystem::GetActiveOffers() const {
    std::vector<ActiveOfferPtr> result;
    for (const auto& [offer, activeOffer] : startedOffers) {
        // The result holds its own shared pointers, so a caller can go through it while offers
        // start or close.
        if (IsVisible(activeOffer)) result.push_back(activeOffer);
    }
    return result;
}

GameEventAutoScreenRecord::LastAutoScreenMap& OfferSystem::lastAutoScreenShowTime() { return GameEventAutoScreenRecord::LastAutoScreenTime::Get(); }

korv::Duration OfferSystem::ScreenShowCooldown(const configs::OfferBase& offer) {
    return configs::ABTestActionReplaceScreenShowCd::GetCorrectedScreenShowCd(offer);
}

bool OfferSystem::CooldownAllowsAutoShow(const configs::OfferBase& offer) {
    const GameEventAutoScreenRecord::LastAutoScreenMap& shown = lastAutoScreenShowTime();
    const auto found = shown.find(offer.itemId);
    // An offer without an entry has no noted showing, so no cooldown applies.
    if (found == shown.end()) return true;
    // The limit itself is allowed: with a cooldown of 30 minutes and a showing at 10:00, 10:29 is
    // refused and 10:30 passes.
    return korv::Timestamp::Now() - found->second >= ScreenShowCooldown(offer);
}

// Restarts the cooldown that CooldownAllowsAutoShow measures; both must use itemId as the key.
void OfferSystem::NoteScreenShown(const configs::OfferBase& offer) { lastAutoScreenShowTime()[offer.itemId] = korv::Timestamp::Now(); }

void RegisterOfferSystemReflection(korv::TypeRegistrar& registrar) {
    // The system's static texts are registered through KeyClass, so a new one has to be listed
    // there too.
    RegisterSystem<OfferSystem>(registrar, "OfferSystem", "tamrows::client::OfferSystem")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&OfferSystem::KeyClass));
}

}  // namespace tamrows::client
