// The offers' requests besides their start and activation (local play's script sends those): the
// offers' day advanced, an offer interacted with, cancelled or ended (now and then with its last
// chance), the client's impression statistics of an offer it holds and the administrator offers
// read.
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/modules/commerce/offers.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Offers;

using OfferList = std::vector<std::shared_ptr<configs::OfferBase>>;

// Whether the stored offers hold a record of the offer.
bool Recorded(const GeneratorContext& context, const configs::OfferBase& offer) {
    return Stored<Offers>(context, "Offers").GetRecord(offer) != nullptr;
}

std::vector<Move> OffersMoves() {
    const OfferList offers = configs::GameData::All<configs::OfferBase>();
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext&) -> std::optional<Candidate> { return Fits(Offers::UpdateDay{}); });
    moves.push_back([](GeneratorContext&) -> std::optional<Candidate> { return Fits(Offers::UpdateAdminOffers{}); });
    if (offers.empty()) return moves;
    moves.push_back([offers](GeneratorContext& context) -> std::optional<Candidate> {
        Offers::InteractWithOffer interact;
        interact.offer = PickOf(context, offers);
        interact.p = context.Pick(3);
        return Fits(interact);
    });
    moves.push_back([offers](GeneratorContext& context) -> std::optional<Candidate> {
        Offers::CancelOffer cancel;
        cancel.offer = PickOf(context, offers);
        // Cancelled rarely, so the offers stay on sale for the purchases.
        return Fits(cancel, context.Chance(10));
    });
    moves.push_back([offers](GeneratorContext& context) -> std::optional<Candidate> {
        Offers::EndOffer end;
        end.offer = PickOf(context, offers);
        end.lastChance = static_cast<configs::LastChanceMode>(context.Pick(3));
        return Fits(end, context.Chance(10));
    });
    moves.push_back([offers](GeneratorContext& context) -> std::optional<Candidate> {
        Offers::SendOfferClientAnalytics analytics;
        analytics.offer = PickOf(context, offers);
        analytics.evt = static_cast<modules::OfferClientAnalyticsEvent>(context.Pick(2));
        return Fits(analytics, Recorded(context, *analytics.offer));
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeOffersGenerator() { return std::make_unique<MovesGenerator>("Offers", 5, OffersMoves()); }

}  // namespace tamrows::soak
