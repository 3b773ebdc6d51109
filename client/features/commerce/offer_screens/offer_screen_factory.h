#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/gui/core/gui_provider.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The one way to open the screen of an offer: an ordered table of rows, each a type test of the
// offer config and the opener of its screen. The first row whose type the config is (the type or
// one derived from it) decides, so a derived config listed after its base's row would never reach
// its own: SequentialOffer (an InfinityLiveOffer) comes before the infinity row, TokenEndlessOffer
// (an InfinityOffers) too, PickOneDealLiveOffer (a SimpleLiveOffer) before the simple row.
//
// The rows' type tests are fixed here; each screen kind registers its row's opener (Register,
// once at start-up, from the kind's type registration). A row whose opener is not registered yet
// is skipped, and the last row (Other, the simple offer screen) answers. The energy-marathon row
// always answers none. A null offer matches no row and goes to the last row with no offer.
// Main thread.
class OfferScreenFactory {
public:
    using OfferPtr = std::shared_ptr<configs::OfferBase>;
    // Opens the screen of the offer and gives its promise; null when nothing opens.
    using Opener = std::function<std::shared_ptr<IGuiPromise>(const OfferPtr& offer)>;

    // The rows, in the order they are tested (row numbers in brackets). The simple row (20) has
    // two halves: SimpleSkinned (GenericOfferScreen) answers when OfferScreen::GetSkin gives a
    // skin, Simple (SimpleOfferScreen) otherwise.
    enum class Row : std::int32_t {
        Sequential,         // (1) SequentialOffer: SequentialLiveOfferScreen, generic open
        TokenEndless,       // (2) TokenEndlessOffer: TokenEndlessOfferScreen, generic open
        Infinity,           // (3) InfinityOffers or InfinityLiveOffer: InfinityOfferScreen, generic open
        Coupon,             // (4) CouponLiveOffer: CouponOfferScreen, direct open
        PiggyBank,          // (5) PiggyBankOffer: PiggybankOfferScreen, generic open
        Daily,              // (6) DailyOffers: DailyOfferScreen, RecordShowing then direct open
        ObstacleDiscount,   // (7) ObstacleDiscountOffer or ObstacleDiscountLiveOffer: ObstacleDiscountOfferScreen,
                            //     generic open with the owner offer of the player's active obstacle discount
                            //     (the opener looks it up; none: null)
        AnyPurchase,        // (8) implements IAnyPurchaseOffer: AnyPurchaseBonusScreen, RecordShowing, own skin
        LuckDice,           // (9) LuckDiceOffer: LuckDiceOfferScreen, direct open
        DoubleInviteBonus,  // (10) DoubleInviteBonusOffer: InviteFriendScreen's own opening (filled from the start)
        EnergyAward,        // (11) EnergyAwardOffer: EnergyAwardOfferScreen, generic open
        RacoonShop,         // (12) RacoonShopOffer: RacoonShopOfferScreen, generic open
        OfferWithDecor,     // (13) OfferWithDecor: OfferWithDecorScreen, generic open
        ThreeInOne,         // (14) ThreeInOneOffer: ThreeInOneOfferScreen, generic open
        ThreeInOneLive,     // (15) ThreeInOneLiveOffer: ThreeInOneOfferScreen, generic open
        BonusObstacleDrop,  // (16) BonusObstacleDropOffer: BonusDropOfferScreen, generic open
        Disco,              // (17) DiscoOffer: DiscoOfferScreen, generic open
        PickOneDeal,        // (18) PickOneDealLiveOffer: PickOneDealOfferScreen, generic open
        StampCardBonus,     // (19) StampCardBonusOffer: StampCardBonusOfferScreen, generic open
        SimpleSkinned,      // (20) SimpleOffer or SimpleLiveOffer with a skin: GenericOfferScreen, generic open
        Simple,             // (20) SimpleOffer or SimpleLiveOffer without one: SimpleOfferScreen, generic open
        StarterDailyBonus,  // (21) StarterDailyBonus: StarterDailyBonusScreen, direct open
        Lab,                // (22) LabOffer: LabOfferScreen, generic open
        RewardRush,         // (23) RewardRushOffer: RewardRushOfferScreen, direct open
        EnergyMarathon,     // (24) EnergyMarathonOffer: none, always null (not registrable)
        Other,              // (25) anything else: SimpleOfferScreen, generic open
    };
    static constexpr std::size_t kRowCount = static_cast<std::size_t>(Row::Other) + 1;

    // The chosen screen's promise, or null when the offer has no screen (an energy marathon, or
    // no registered row answers). Callers await its CloseTask.
    static std::shared_ptr<IGuiPromise> ShowOfferScreen(const OfferPtr& offer);
    // Opens the offer's screen and completes when it has closed (at once when none opened).
    static korv::Task<void> ShowOfferScreenAndWait(const OfferPtr& offer);

    // The first row whose type test the offer passes, ignoring registrations (Simple for a
    // simple offer; the skin decides between the halves only when opening). Other for null.
    static Row RowOf(const configs::OfferBase* offer);
    // Whether the offer passes the row's type test.
    static bool Matches(Row row, const configs::OfferBase* offer);
    // The row's name as written above ("Sequential", ...).
    static std::string_view Name(Row row);

    // Registers (or replaces) the row's opener; an empty opener unregisters it. EnergyMarathon
    // ignores it.
    static void Register(Row row, Opener opener);
    static bool Registered(Row row);
    // Forgets every registered opener; only the rows whose screens live below the offer screens
    // (DoubleInviteBonus, opening the invitation screen without the offer) stay, as at start.
    static void Reset();

    // Openers for the common ways, cast to the row's config type:
    // generic: OfferScreen::ShowOfferScreen<TScreen, TOffer> (records the showing, opens in the skin);
    template <class TScreen, class TOffer>
    static Opener Generic() {
        return [](const OfferPtr& offer) -> std::shared_ptr<IGuiPromise> {
            return std::make_shared<GUIPromise<TScreen>>(OfferScreen::ShowOfferScreen<TScreen, TOffer>(std::dynamic_pointer_cast<TOffer>(offer)));
        };
    }
    // direct: UIScreen::ShowRaw with the offer and no skin, without recording the showing.
    template <class TScreen, class TOffer>
    static Opener Direct() {
        return [](const OfferPtr& offer) -> std::shared_ptr<IGuiPromise> {
            return std::make_shared<GUIPromise<TScreen>>(UIScreen<>::ShowRaw<TScreen, std::shared_ptr<TOffer>>(std::dynamic_pointer_cast<TOffer>(offer)));
        };
    }

private:
    static std::array<Opener, kRowCount>& rows();
};

// Fills the slots lower libraries leave for the offer screens: the offer chest's screen
// (WorldObjectServices::showOfferScreen) and the offer row's focus inside an offer screen
// (HomeServices::offerScreenFocus). InstallCommerce calls it.
void InstallOfferScreenServices();

}  // namespace tamrows::client
