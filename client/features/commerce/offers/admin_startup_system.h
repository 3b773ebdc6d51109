#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/live/global/global_documents.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/framework/core/task.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/requirement.h"
#include "shared/profile/system.h"

namespace korv {
class TypeRegistrar;
}
namespace tamrows::configs {
class AdminGameEventStartup;
class GameEventData;
}  // namespace tamrows::configs

namespace tamrows::client {

// One published administrator offer entry as an offer start-up: the offer system fires it when its
// requirement holds and starts the entry's offer with its style and version, ending at now plus
// the entry's duration (at `to` for a zero duration). Immutable once built. Main thread.
class AdminOfferStartup final : public configs::IOfferStartup, public IHasPrerequisites {
public:
    explicit AdminOfferStartup(configs::ClientAdminOffer entry) : _offer(std::move(entry)) {}

    // The offer config with the entry's id; throws GameDataException when no loaded offer has it.
    std::shared_ptr<configs::OfferBase> offer() const;

    std::shared_ptr<configs::OfferBase> GetOffer() const override { return offer(); }
    // The entry's duration.
    korv::Duration GetDuration() const override { return _offer.duration; }
    // The entry's `to`.
    korv::Timestamp GetEndTime() const override { return _offer.to; }
    // The entry's style (an empty one is sent as none by the offer system).
    std::optional<std::string> GetStyle() const override { return _offer.style; }
    std::int32_t GetVersion() const override { return _offer.version; }

    // The first that blocks, read against the current profile: Time(start), where start is `from`
    // while the offer's last completion is not later than `from`, else that completion plus
    // `repeat` (Limit, blocking for good, when `repeat` is zero); the entry's node completed; the
    // offer's own requirement when it has prerequisites; TimeBefore(`to`).
    Requirement requirement() const override;

    const configs::ClientAdminOffer& entry() const noexcept { return _offer; }

private:
    configs::ClientAdminOffer _offer;
};

// One published administrator entry of a game event that has an administrator start-up, for the
// game event system to start. Immutable once built. Main thread.
class AdminEventStartup final : public IHasPrerequisites {
public:
    AdminEventStartup(configs::ClientAdminOffer entry, std::shared_ptr<configs::AdminGameEventStartup> eventStartup)
        : _offer(std::move(entry)), startup(std::move(eventStartup)) {}

    // The entry's object id (the administrator record the server checks at the start).
    const korv::ObjectId& id() const noexcept { return _offer.id; }
    // The first that blocks: the event's base requirement; Time(`from`); the entry's node
    // completed; TimeBefore(`to`).
    Requirement requirement() const override;

    const configs::ClientAdminOffer& entry() const noexcept { return _offer; }
    // The event's administrator start-up component (never null).
    const std::shared_ptr<configs::AdminGameEventStartup>& eventStartup() const noexcept { return startup; }

private:
    configs::ClientAdminOffer _offer;
    std::shared_ptr<configs::AdminGameEventStartup> startup;
};

// Turns the administrator entries the server publishes for the player (with the login answer, and
// again after each push that they or the global data changed) into start-ups: offer entries go to
// the offer system, game event entries to the game event system (through
// CommerceServices::registerAdminEventStartups). A client system made anew on every initialisation
// (default order); its lists hold the start-ups of the latest list. Main thread.
class AdminStartupSystem : public System<AdminStartupSystem> {
public:
    using AdminOfferStartup = client::AdminOfferStartup;
    using AdminEventStartup = client::AdminEventStartup;

    // Processes the login answer's list (Connection::lastAuthResponse; none without an answer),
    // then marks the system initialised.
    void Init() override;

    // Sends Offers.UpdateAdminOffers and processes the answer's list. Nobody awaits it: a failure is
    // logged and the previous start-ups stay registered. Called by the push handlers' seam.
    korv::Task<void> UpdateAdminOffers();

    // Replaces the start-ups with those of the list, in list order: the previous offer start-ups are
    // withdrawn from the offer system, entries naming no loaded config (or a config that is neither
    // an offer nor a game event with an administrator start-up) are skipped, then the new offer
    // start-ups are registered with the offer system and the event start-ups handed on.
    void ProcessUpdatedAdminStartupList(const std::vector<configs::ClientAdminOffer>& offers);

    // The login answer's entries, in order (the wrapped entries that hold a ClientAdminOffer).
    static std::vector<configs::ClientAdminOffer> LoginAdminOffers();

    std::vector<std::shared_ptr<const AdminOfferStartup>> offerStartups;
    std::vector<std::shared_ptr<const AdminEventStartup>> eventStartups;
};

// Registers the system with the commerce library's reflection.
void RegisterAdminStartupReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
