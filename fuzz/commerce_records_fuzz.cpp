// Feeds arbitrary bytes as the stored Payments, Offers and Gacha modules, against a loaded lucky
// draw sold by an offer, with the offer's package, the draw's try purchase and a cash purchase in a
// purchase list, which the stored ids may name: reading
// never crashes and raises only the system's exceptions, every record read keeps the config it is
// stored under, the queries answer for any stored state, and a module that was read writes the same
// bytes again once it has been read back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/gacha_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/modules/commerce/gacha.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"

namespace {

using tamrows::configs::testing::MakeComponent;
using tamrows::configs::testing::MakeItem;
using tamrows::fuzzing::RequireStableWrite;
using tamrows::fuzzing::TryRead;
namespace configs = tamrows::configs;
namespace modules = tamrows::modules;

struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        auto pack = MakeComponent<configs::OfferPurchaseData>(1, "pack");
        pack->purchaseId = "offer.pack";
        offer = MakeItem<configs::SimpleOffer>(0x300, "offer");
        offer->purchases = {configs::PurchasePair{pack, nullptr}};
        auto extraTry = MakeComponent<configs::GachaPurchaseData>(3, "try");
        extraTry->purchaseId = "gacha.try";
        gacha = MakeItem<configs::GachaData>(0x301, "draw");
        gacha->offer = offer;
        gacha->purchases = {configs::GachaData::PurchaseEntry{0, extraTry}};
        cash = MakeComponent<configs::CashPurchaseData>(2, "cash");
        cash->purchaseId = "cash.small";
        purchases = MakeItem<configs::PurchasesList>(0x302, "purchases");
        purchases->elements = {pack, extraTry, cash};
        loaded = std::make_unique<configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{purchases, offer, gacha});
    }
    std::shared_ptr<configs::SimpleOffer> offer;
    std::shared_ptr<configs::GachaData> gacha;
    std::shared_ptr<configs::CashPurchaseData> cash;
    std::shared_ptr<configs::PurchasesList> purchases;
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    modules::Payments payments;
    if (TryRead(input, payments)) {
        (void)payments.subscriptionActive();
        for (const auto& [storeId, pending] : payments.pendingPayments) {
            if (pending && pending->purchase) (void)pending->purchase->purchaseId();
        }
        RequireStableWrite(payments);
    }
    modules::Offers offers;
    if (TryRead(input, offers)) {
        for (const auto& [offer, record] : offers.offers) {
            if (!offer || offer.get() != world.offer.get()) std::abort();
            (void)offers.GetState(*offer);
            (void)offers.GetLastCompletion(*offer);
        }
        (void)offers.HasActiveOffers();
        RequireStableWrite(offers);
    }
    modules::Gacha gacha;
    if (TryRead(input, gacha)) {
        if (gacha.current && gacha.current != world.gacha) std::abort();
        (void)gacha.IsCompleted();
        RequireStableWrite(gacha);
    }
    return 0;
}
