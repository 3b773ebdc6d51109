#include "client/localhost/detail/script_steps.h"

#include <algorithm>
#include <functional>

#include "client/localhost/detail/payment_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/modules/commerce/gacha.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {

namespace {

using detail::AnnounceStep;
using detail::kPaymentPlatform;
using detail::PayStep;
using detail::Purchase;
using detail::ReadModule;
using detail::StoredNow;

// The sample shop: the starter offer (20481) selling the starter pack, a cash purchase paid with web
// tokens, and the lucky draw (20483) opened by buying the package of its offer (20482), with its
// extra-try purchase. Store payments go through local play's billing, which accepts them all.
constexpr korv::ItemId kStarterOffer = static_cast<korv::ItemId>(20481);
constexpr korv::ItemId kLuckyDrawOffer = static_cast<korv::ItemId>(20482);

// The stored record of the offer, or null before the player had it.
std::shared_ptr<configs::OfferInfo> StoredOffer(const korv::ProfileData& profile, korv::ItemId offer) {
    const auto offers = ReadModule<modules::Offers>(profile, "Offers");
    std::shared_ptr<configs::OfferInfo> record;
    offers.offers.TryGetValue(offer, record);
    return record;
}

bool OfferRunning(const korv::ProfileData& profile, korv::ItemId offer) {
    const auto record = StoredOffer(profile, offer);
    return record && (record->state == configs::OfferState::Hidden || record->state == configs::OfferState::Active);
}

// Whether the offer is on sale with the purchase.
bool OnSale(const korv::ProfileData& profile, korv::ItemId offer, const IPurchaseData* purchase) {
    const auto record = StoredOffer(profile, offer);
    if (!record || record->state != configs::OfferState::Active || !record->purchases) return false;
    return std::find(record->purchases->begin(), record->purchases->end(), purchase) != record->purchases->end();
}

ScriptCommand StartOfferStep(std::string name, korv::ItemId offer) {
    ScriptCommand step = ScriptCommand::Prepared<modules::Offers::StartOffer>(
        std::move(name), [offer](const korv::ProfileData& profile, modules::Offers::StartOffer& start) {
            start.parameters.offer = configs::GameData::Get<configs::OfferBase>(offer);
            start.parameters.endTime = StoredNow(profile) + korv::Duration::Days(1);
        });
    step.applies = [offer](const korv::ProfileData& profile) { return !OfferRunning(profile, offer); };
    return step;
}

modules::Gacha StoredDraw(const korv::ProfileData& profile) { return ReadModule<modules::Gacha>(profile, "Gacha"); }

// Opens the first closed slot of the running draw with a try.
ScriptCommand OpenSlotStep(std::string name) {
    ScriptCommand step = ScriptCommand::Prepared<modules::Gacha::TakeReward>(
        std::move(name), [](const korv::ProfileData& profile, modules::Gacha::TakeReward& take) {
            const modules::Gacha draw = StoredDraw(profile);
            take.index = 0;
            while (draw.takenRewards[take.index]) ++take.index;
        });
    step.applies = [](const korv::ProfileData& profile) {
        const modules::Gacha draw = StoredDraw(profile);
        return draw.current && draw.tryCount > 0 && !draw.IsCompleted();
    };
    return step;
}

}  // namespace

// The shop: the starter offer started, activated (a no-op once it is on sale) and its pack bought
// through the store, the same store transaction sent again (answered as already processed), a cash
// purchase paid with web tokens; the lucky draw's offer started and its package bought, which opens
// the draw; its tries used up, one more try bought, a slot opened with it and the draw finished.
void detail::AddCommerceSteps(std::vector<ScriptCommand>& script) {
    const IPurchaseData* pack = Purchase("starter.pack");
    script.push_back(StartOfferStep("start the starter offer", kStarterOffer));
    modules::Offers::ActivateOffer activate;
    activate.offer = configs::GameData::Get<configs::OfferBase>(kStarterOffer);
    script.push_back(ScriptCommand::Of("activate the starter offer", activate));
    script.back().applies = [](const korv::ProfileData& profile) { return OfferRunning(profile, kStarterOffer); };
    script.push_back(AnnounceStep("announce the starter pack", "starter.pack",
                                  [pack](const korv::ProfileData& profile) { return OnSale(profile, kStarterOffer, pack); }));
    script.push_back(PayStep("pay for the starter pack", "starter.pack"));
    script.push_back(ScriptCommand::Prepared<modules::Payments::ProcessPayment>(
        "send the store transaction again", [pack](const korv::ProfileData& profile, modules::Payments::ProcessPayment& payment) {
            payment.platform = kPaymentPlatform;
            payment.pricepoint = pack->GetPricepoint();
            payment.transactionId = ReadModule<modules::Payments>(profile, "Payments").lastTransactionId;
            payment.currency = "USD";
        }));
    script.back().applies = [](const korv::ProfileData& profile) {
        return ReadModule<modules::Payments>(profile, "Payments").lastTransactionId.has_value();
    };

    modules::Payments::WebTokenPayment tokens;
    tokens.purchase = Purchase("cash.small");
    script.push_back(ScriptCommand::Of("pay with web tokens", tokens));
    script.back().applies = [price = tokens.purchase->GetPricepoint()->priceCents](const korv::ProfileData& profile) {
        const configs::WebTokensConfig* settings = configs::WebTokensConfig::Instance();
        return settings && ReadModule<Inventory>(profile, "Inventory").webTokens() >= modules::WebTokenPrice(price, settings->centsPerToken);
    };

    const IPurchaseData* drawPack = Purchase("luckydraw.pack");
    script.push_back(StartOfferStep("start the lucky-draw offer", kLuckyDrawOffer));
    script.back().applies = [](const korv::ProfileData& profile) {
        return !OfferRunning(profile, kLuckyDrawOffer) && !StoredDraw(profile).current;
    };
    script.push_back(AnnounceStep("announce the lucky draw", "luckydraw.pack", [drawPack](const korv::ProfileData& profile) {
        return OnSale(profile, kLuckyDrawOffer, drawPack) && !StoredDraw(profile).current;
    }));
    script.push_back(PayStep("buy the lucky draw", "luckydraw.pack"));
    script.push_back(OpenSlotStep("open a slot"));
    script.push_back(OpenSlotStep("open another slot"));
    script.push_back(AnnounceStep("announce a try", "luckydraw.try", [](const korv::ProfileData& profile) {
        const modules::Gacha draw = StoredDraw(profile);
        return draw.current && draw.tryCount == 0 && !draw.IsCompleted();
    }));
    script.push_back(PayStep("buy a try", "luckydraw.try"));
    script.push_back(OpenSlotStep("open a slot with the bought try"));
    script.push_back(ScriptCommand::Of("finish the lucky draw", modules::Gacha::Finish{}));
    script.back().applies = [](const korv::ProfileData& profile) { return StoredDraw(profile).current != nullptr; };
}

}  // namespace tamrows::client
