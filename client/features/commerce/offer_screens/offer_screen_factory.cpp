/*
 * Chooses the screen for an offer by walking the Row values in order and calling the opener stored
 * for the first match. The type tests in Matches are fixed, while the openers sit in one shared
 * table that Register, Registered, Reset and ShowOfferScreen reach through rows(). Table and names
 * are indexed by the numeric Row value, so the order of the enum is part of the logic. RowOf
 * decides by type alone; ShowOfferScreen also weighs the skin and whether an opener is present.
 * Openers must be registered before an offer is shown, or it goes to the Other row.
 */
#include "client/features/commerce/offer_screens/offer_screen_factory.h"

#include <utility>

#include "client/account/settings/invite_friend_screen.h"
#include "shared/configs/live/offers/daily_offers.h"
#include "shared/configs/live/offers/disco_offer.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/lab_offer.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/configs/live/offers/offer_kind_interfaces.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/configs/live/offers/reward_offers.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/configs/live/offers/stamp_card_offer.h"

namespace tamrows::client {

namespace {

using Row = OfferScreenFactory::Row;

// Passes when at least one of the listed types fits. dynamic_cast also accepts derived types,
// which is why the order of the rows matters, and it gives null for a null offer, so the result is
// then false.
template <class... T>
bool IsA(const configs::OfferBase* offer) {
    return ((dynamic_cast<const T*>(offer) != nullptr) || ...);
}

}  // namespace

bool OfferScreenFactory::Matches(Row row, const configs::OfferBase* offer) {
    if (offer == nullptr) return row == Row::Other;
    switch (row) {
        case Row::Sequential: return IsA<configs::SequentialOffer>(offer);
        case Row::TokenEndless: return IsA<configs::TokenEndlessOffer>(offer);
        case Row::Infinity: return IsA<configs::InfinityOffers, configs::InfinityLiveOffer>(offer);
        case Row::Coupon: return IsA<configs::CouponLiveOffer>(offer);
        case Row::PiggyBank: return IsA<configs::PiggyBankOffer>(offer);
        case Row::Daily: return IsA<configs::DailyOffers>(offer);
        case Row::ObstacleDiscount: return IsA<configs::ObstacleDiscountOffer, configs::ObstacleDiscountLiveOffer>(offer);
        // Tests for an interface, so otherwise unrelated configs can land here. One that also
        // passes an earlier row is taken by that row first.
        case Row::AnyPurchase: return IsA<configs::IAnyPurchaseOffer>(offer);
        case Row::LuckDice: return IsA<configs::LuckDiceOffer>(offer);
        case Row::DoubleInviteBonus: return IsA<configs::DoubleInviteBonusOffer>(offer);
        case Row::EnergyAward: return IsA<configs::EnergyAwardOffer>(offer);
        case Row::RacoonShop: return IsA<configs::RacoonShopOffer>(offer);
        case Row::OfferWithDecor: return IsA<configs::OfferWithDecor>(offer);
        case Row::ThreeInOne: return IsA<configs::ThreeInOneOffer>(offer);
        case Row::ThreeInOneLive: return IsA<configs::ThreeInOneLiveOffer>(offer);
        case Row::BonusObstacleDrop: return IsA<configs::BonusObstacleDropOffer>(offer);
        case Row::Disco: return IsA<configs::DiscoOffer>(offer);
        case Row::PickOneDeal: return IsA<configs::PickOneDealLiveOffer>(offer);
        case Row::StampCardBonus: return IsA<configs::StampCardBonusOffer>(offer);
        // Both halves share one type test. The skin is not looked at here, so a simple offer
        // passes for either.
        case Row::SimpleSkinned:
        case Row::Simple: return IsA<configs::SimpleOffer, configs::SimpleLiveOffer>(offer);
        case Row::StarterDailyBonus: return IsA<configs::StarterDailyBonus>(offer);
        case Row::Lab: return IsA<configs::LabOffer>(offer);
        case Row::RewardRush: return IsA<configs::RewardRushOffer>(offer);
        case Row::EnergyMarathon: return IsA<configs::EnergyMarathonOffer>(offer);
        case Row::Other: return true;
    }
    // Reached only for a value outside the enum, such as one cast from a number.
    return false;
}

std::string_view OfferScreenFactory::Name(Row row) {
    // Indexed by the Row value: a row added to the enum needs its name at the same position, or
    // the names after it shift by one.
    static constexpr std::string_view names[kRowCount] = {
        "Sequential", "TokenEndless", "Infinity", "Coupon", "PiggyBank", "Daily", "ObstacleDiscount",
        "AnyPurchase", "LuckDice", "DoubleInviteBonus", "EnergyAward", "RacoonShop", "OfferWithDecor",
        "ThreeInOne", "ThreeInOneLive", "BonusObstacleDrop", "Disco", "PickOneDeal", "StampCardBonus",
        "SimpleSkinned", "Simple", "StarterDailyBonus", "Lab", "RewardRush", "EnergyMarathon", "Other"};
    const auto index = static_cast<std::size_t>(row);
    // A negative value cast to size_t becomes very large, so this one comparison rejects both ends
    // of the range.
    return index < kRowCount ? names[index] : std::string_view();
}

Row OfferScreenFactory::RowOf(const configs::OfferBase* offer) {
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const auto row = static_cast<Row>(i);
        // It has the same type test as Simple and stands before it, so without this skip a simple
        // offer would be reported as SimpleSkinned.
        if (row == Row::SimpleSkinned) continue;
        if (Matches(row, offer)) return row;
    }
    return Row::Other;
}

namespace {

// The rows whose screens live below the offer screens: the invite bonus opens the invitation
// screen, without the offer.
std::array<OfferScreenFactory::Opener, OfferScreenFactory::kRowCount> OwnRows() {
    // The slots start as empty functions, which is what Registered and ShowOfferScreen treat as
    // not registered.
    std::array<OfferScreenFactory::Opener, OfferScreenFactory::kRowCount> own;
    own[static_cast<std::size_t>(Row::DoubleInviteBonus)] = [](const OfferScreenFactory::OfferPtr&) -> std::shared_ptr<IGuiPromise> {
        return std::make_shared<GUIPromise<InviteFriendScreen>>(InviteFriendScreen::Show());
    };
    return own;
}

}  // namespace

std::array<OfferScreenFactory::Opener, OfferScreenFactory::kRowCount>& OfferScreenFactory::rows() {
    // Built on the first call, so a registration that runs during start-up finds the table ready,
    // with its own rows already filled in.
    static std::array<Opener, kRowCount> table = OwnRows();
    return table;
}

void OfferScreenFactory::Register(Row row, Opener opener) {
    const auto index = static_cast<std::size_t>(row);
    // Leaves the EnergyMarathon slot empty, in line with ShowOfferScreen, which returns before it
    // would read that slot.
    if (index >= kRowCount || row == Row::EnergyMarathon) return;
    rows()[index] = std::move(opener);
}

bool OfferScreenFactory::Registered(Row row) {
    const auto index = static_cast<std::size_t>(row);
    return index < kRowCount && static_cast<bool>(rows()[index]);
}

// Replaces the whole table, so an opener registered over DoubleInviteBonus is also dropped in
// favour of the built-in one.
void OfferScreenFactory::Reset() { rows() = OwnRows(); }

std::shared_ptr<IGuiPromise> OfferScreenFactory::ShowOfferScreen(const OfferPtr& offer) {
    const configs::OfferBase* config = offer.get();
    if (config != nullptr) {
        // Stops one short of the end: of the 26 rows, indexes 0 to 24 are tested here. Other, at
        // 25, is left to the code after the loop, which also serves a null offer.
        for (std::size_t i = 0; i + 1 < kRowCount; ++i) {
            const auto row = static_cast<Row>(i);
            if (!Matches(row, config)) continue;
            // An energy marathon has no screen.
            if (row == Row::EnergyMarathon) return nullptr;
            // The simple row's halves: the generic screen in the skin, else the simple screen.
            if (row == Row::SimpleSkinned && OfferScreen::GetSkin(config) == nullptr) continue;
            // The search ends at an empty slot instead of going on. A PickOneDealLiveOffer without
            // an opener would also pass the simple rows further down, yet it goes straight to
            // Other.
            const Opener& opener = rows()[i];
            // A row whose screen is not registered yet leaves the offer to the last row.
            if (!opener) break;
            // A null from the opener is passed on as the answer; Other is not tried after it.
            return opener(offer);
        }
    }
    // The offer may be null here, so the opener registered for Other has to cope with that.
    const Opener& last = rows()[static_cast<std::size_t>(Row::Other)];
    return last ? last(offer) : nullptr;
}

korv::Task<void> OfferScreenFactory::ShowOfferScreenAndWait(const OfferPtr& offer) {
    // Kept in a local so that the promise lives in the coroutine until its close task completes.
    const std::shared_ptr<IGuiPromise> promise = ShowOfferScreen(offer);
    if (promise != nullptr) co_await promise->CloseTask();
}

}  // namespace tamrows::client
