/*
 * Turns administrator entries into start-ups and hands them to the systems that fire them. The
 * list comes from the login answer in Init or from a later UpdateAdminOffers request, and both go
 * through ProcessUpdatedAdminStartupList, which replaces the previous start-ups as a whole. Each
 * start-up keeps its own copy of the entry and works out its requirement anew on every call, so
 * time and progress are judged when asked, not when the list arrived.
 */
#include "client/features/commerce/offers/admin_startup_system.h"

#include <utility>

#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/kernel/connection.h"
#include "client/kernel/frame_schedule.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/events/detail/first_blocking.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/system_registration.h"

namespace tamrows::client {

namespace {

// The start-ups as the offer system takes them.
std::vector<OfferSystem::StartupPtr> AdminOfferStartupsAsStartups(const std::vector<std::shared_ptr<const AdminOfferStartup>>& startups) {
    // Copies the pointers, not the start-ups, so withdrawing passes the very objects that were
    // registered.
    return {startups.begin(), startups.end()};
}

// The previous list's offer start-ups leave the offer system, so a withdrawn entry never fires.
void AdminOfferStartupsWithdrawn(const std::vector<std::shared_ptr<const AdminOfferStartup>>& startups) {
    if (OfferSystem* offers = OfferSystem::Instance()) offers->UnregisterOfferStartups(AdminOfferStartupsAsStartups(startups));
}

// The offer system processes them at once when it is initialised, else with its own Init.
void AdminOfferStartupsPublished(const std::vector<std::shared_ptr<const AdminOfferStartup>>& startups) {
    if (OfferSystem* offers = OfferSystem::Instance()) offers->RegisterOfferStartups(AdminOfferStartupsAsStartups(startups));
}

}  // namespace

std::shared_ptr<configs::OfferBase> AdminOfferStartup::offer() const {
    return configs::GameData::As<configs::OfferBase>(_offer.offer);
}

Requirement AdminOfferStartup::requirement() const {
    const std::shared_ptr<configs::OfferBase> config = offer();
    const configs::IOfferFacts* facts = configs::IOfferFacts::Current();
    // Without offer facts the last completion is taken as Null.
    const korv::Timestamp last = facts != nullptr ? facts->GetLastCompletion(*config) : korv::Timestamp::Null;
    korv::Timestamp start = _offer.from;
    // Example in hours: with from = 100 and repeat = 48, a completion at 130 moves the start to
    // 178, while one at 90 leaves it at 100. A completion exactly at from does not count as later.
    if (last > _offer.from) {
        // Completed since the entry opened: it comes back only after its repeat period.
        if (_offer.repeat == korv::Duration::Zero) return Requirement::Limit();
        start = last + _offer.repeat;
    }
    // Not every offer config has prerequisites; for the others the cast gives null and that check
    // below reports None.
    const auto* prerequisites = dynamic_cast<const IHasPrerequisites*>(config.get());
    // The order decides which requirement is reported when several block, so an entry that has not
    // opened yet reports its start time before its node.
    return configs::detail::FirstBlocking(
        [&] { return Requirement::Time(start); },
        [&] { return Requirement::ExpeditionNode(_offer.node.get(), false); },
        [&] { return prerequisites != nullptr ? prerequisites->requirement() : Requirement::None(); },
        [&] { return Requirement::TimeBefore(_offer.to); });
}

Requirement AdminEventStartup::requirement() const {
    // The component is dereferenced unchecked because start-ups are only built for events that
    // have one. Its owner may still be null, and then the requirement is Closed.
    const configs::GameEventData* event = startup->owner();
    return configs::detail::FirstBlocking(
        [&] { return event != nullptr ? event->GetBaseRequirement() : Requirement::Closed(); },
        [&] { return Requirement::Time(_offer.from); },
        [&] { return Requirement::ExpeditionNode(_offer.node.get(), false); },
        [&] { return Requirement::TimeBefore(_offer.to); });
}

void AdminStartupSystem::Init() {
    ProcessUpdatedAdminStartupList(LoginAdminOffers());
    System::Init();
}

std::vector<configs::ClientAdminOffer> AdminStartupSystem::LoginAdminOffers() {
    std::vector<configs::ClientAdminOffer> entries;
    const std::shared_ptr<Connection> connection = Connection::Instance();
    // Each link may be absent, for example before a login answer exists; the result is then an
    // empty list, which Init processes like any other.
    if (!connection || !connection->lastAuthResponse || !connection->lastAuthResponse->transientData) return entries;
    for (korv::AnyObjectWrapper& wrapped : connection->lastAuthResponse->transientData->offers) {
        // Wrappers holding another type are skipped. The entry is copied, so the result does not
        // depend on the response staying alive.
        if (const auto* entry = wrapped.TryGetPtr<configs::ClientAdminOffer>()) entries.push_back(*entry);
    }
    return entries;
}

korv::Task<void> AdminStartupSystem::UpdateAdminOffers() {
    // The answer may come after a re-initialisation replaced this system: the list goes to the
    // system current by then.
    try {
        auto request = std::make_shared<modules::Offers::UpdateAdminOffers>();
        const std::shared_ptr<modules::AdminOffersResponseData> response = co_await *request;
        AdminStartupSystem* current = Instance();
        // A null response leaves the present start-ups alone, whereas a response with an empty
        // list withdraws them all.
        if (current != nullptr && response != nullptr) current->ProcessUpdatedAdminStartupList(response->offers);
    } catch (...) {
        FrameSchedule::LogCurrentException();
    }
}

void AdminStartupSystem::ProcessUpdatedAdminStartupList(const std::vector<configs::ClientAdminOffer>& offers) {
    if (!offerStartups.empty()) {
        // Must come before the clear: the offer system is given the old start-ups from this list,
        // and afterwards they could no longer be named.
        AdminOfferStartupsWithdrawn(offerStartups);
        offerStartups.clear();
    }
    eventStartups.clear();
    for (const configs::ClientAdminOffer& entry : offers) {
        // With false as second argument the lookup yields null for an unknown id, so one such
        // entry is skipped and the rest of the list is still processed.
        const std::shared_ptr<configs::GameItem> item = configs::GameData::As<configs::GameItem>(entry.offer, false);
        if (item == nullptr) continue;
        if (std::dynamic_pointer_cast<configs::OfferBase>(item) != nullptr) {
            offerStartups.push_back(std::make_shared<const AdminOfferStartup>(entry));
        } else if (const auto event = std::dynamic_pointer_cast<configs::GameEventData>(item)) {
            // An event without this component cannot be started by an administrator entry and is
            // left out.
            if (auto component = event->GetComponent<configs::AdminGameEventStartup>()) {
                eventStartups.push_back(std::make_shared<const AdminEventStartup>(entry, std::move(component)));
            }
        }
    }
    // Published only after the loop, so the offer system receives the complete new list in one
    // call.
    AdminOfferStartupsPublished(offerStartups);
    // The hook may be unset, and then the event start-ups just stay in the list. When set it is
    // called for an empty list too, which tells the receiver that no entries remain.
    if (const auto& hand = CommerceServices::Current().registerAdminEventStartups) hand(eventStartups);
}

void RegisterAdminStartupReflection(korv::TypeRegistrar& registrar) {
    RegisterSystem<AdminStartupSystem>(registrar, "AdminStartupSystem", "tamrows::client::AdminStartupSystem");
}

}  // namespace tamrows::client
