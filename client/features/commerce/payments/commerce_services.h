#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/core/task.h"

namespace tamrows {
class IPurchaseData;
}

namespace tamrows::configs {
class OfferPurchaseData;
}

namespace engine::core {
class SceneObject;
}

namespace tamrows::client {

class AdminEventStartup;
class MultiListBuilderHelper;

// What later commerce work gives the purchase flow: function slots with neutral defaults, so a
// purchase runs before those screens exist. Replace members to install them; Reset puts the
// defaults back. Main thread.
struct CommerceServices {
    // The purchase-complete screen for a purchase, its rewards and the text-only flag; the task
    // ends when the screen closes. Default: nothing opens, the task is finished at once.
    std::function<korv::Task<void>(const IPurchaseData* purchase, const std::vector<configs::ItemStack>& rewards,
                                   bool textOnly)>
        showPaymentComplete = [](const IPurchaseData*, const std::vector<configs::ItemStack>&, bool) {
            return korv::Task<void>::Completed();
        };
    // The reject screen (`canceled`: the player or the pre-check cancelled it); the task ends when
    // the screen closes. Default: nothing opens, the task is finished at once.
    std::function<korv::Task<void>(bool canceled)> showPaymentReject = [](bool) {
        return korv::Task<void>::Completed();
    };
    // Hands the game event system the administrator event start-ups of the latest published list,
    // in list order, replacing those it holds (an empty list clears them). The live events fill it
    // with their `RegisterAdminStartups`. Default: the start-ups are dropped, which is logged once.
    std::function<void(std::vector<std::shared_ptr<const AdminEventStartup>> startups)> registerAdminEventStartups =
        DroppedAdminEventStartups();

    // The web-token message box for a price in web tokens: `confirm` true asks to confirm paying
    // it, false tells of a shortage and offers the web shop. The task yields true only when the
    // player confirmed the payment (the shortage form always yields false). Filled by the web shop;
    // default: nothing opens, false at once.
    std::function<korv::Task<bool>(const configs::ItemStack& price, bool confirm)> showWebTokenMessageBox =
        [](const configs::ItemStack&, bool) { return korv::Task<bool>::FromResult(false); };

    // ---- The bank's neighbours ----
    // FlashOfferScreen::TryShowFlashOfferScreen: the flash offer of a purchase in the display
    // mode; true when it opened. Filled by the flash offer screen; default: false (none opens).
    std::function<bool(std::shared_ptr<configs::OfferPurchaseData> purchase, configs::DiscountDisplayMode mode,
                       bool ignoreNoPaymentsDelay)>
        tryShowFlashOfferScreen = [](std::shared_ptr<configs::OfferPurchaseData>, configs::DiscountDisplayMode, bool) {
            return false;
        };
    // PurchasePackageScreen::PurchaseEnergy: the package screen of an energy type; the task ends
    // when it closes. Filled by the package screen; default: nothing opens, finished at once.
    std::function<korv::Task<void>(configs::EnergyType type)> purchaseEnergy = [](configs::EnergyType) {
        return korv::Task<void>::Completed();
    };
    // SubscriptionScreen::Show, from the energy bank's teaser. Filled by the subscription screen;
    // default: nothing opens.
    std::function<void()> showSubscriptionScreen = [] {};
    // The season ticket button of the bank: SeasonPassBuyScreen for SeasonPass::GetActualData().
    // Filled by the live events; default: nothing opens.
    std::function<void()> showSeasonPassBuyScreen = [] {};
    // The season pass's energy advantage row of the energy bank, while the season runs: given the
    // row prototype and the full-width list, adds and binds the row (bought exactly when the
    // regular pass of the current start-up is). Filled by the live events; default: the row is
    // not added.
    std::function<void(engine::core::SceneObject& prototype, MultiListBuilderHelper& list)> energyAdvantageRow =
        [](engine::core::SceneObject&, MultiListBuilderHelper&) {};

    // The installed slots.
    static CommerceServices& Current();
    // Puts every default back (tests, and the program when its host ends).
    static void Reset();

private:
    // The default of registerAdminEventStartups: logs the first non-empty list it drops.
    static std::function<void(std::vector<std::shared_ptr<const AdminEventStartup>>)> DroppedAdminEventStartups();
};

}  // namespace tamrows::client
