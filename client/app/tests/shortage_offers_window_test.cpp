// The cash package window and the flash offer opened in the client's window from the packed sample
// over the home: the money packs with their captions, prices and rewards; the energy flash offer in
// its own look with its badge and price, a flash offer of another reward in the generic skin.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/commerce/offer_screens/flash_offer_screen.h"
#include "client/features/commerce/payments/purchase_package_screen.h"
#include "shared/configs/live/offers/other_offers.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

class ShortageOffersWindowTest : public testing::ScreenWindowTest {
protected:
    ShortageOffersWindowTest() : ScreenWindowTest("shortage-offers-window") {}
};

// TAMROWS_OFFER_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
TEST_F(ShortageOffersWindowTest, TheMoneyWindowListsItsPacks) {
    const testing::ScreenCase c{"purchase_package_screen",
                                [] {
                                    (void)PurchasePackageScreen::PurchaseMoney();
                                    return true;
                                },
                                [] { return TopScreen<PurchasePackageScreen>(); },
                                {"Mint", "Bag of coins", "Chest of coins"}};
    testing::RunScreenCase(c, folder, "TAMROWS_OFFER_SCREENSHOTS");
}

TEST_F(ShortageOffersWindowTest, TheEnergyFlashOfferShowsInItsOwnLook) {
    const testing::ScreenCase c{"flash_offer_screen",
                                [] {
                                    const configs::FlashOfferConfig* flash = configs::FlashOfferConfig::Instance();
                                    if (flash == nullptr || flash->flashOfferPurchase == nullptr) return false;
                                    (void)FlashOfferScreen::Show(flash->flashOfferPurchase, configs::DiscountDisplayMode::Discount);
                                    return true;
                                },
                                [] { return TopScreen<FlashOfferScreen>(); },
                                {"Energy in a flash!", "SALE"}};
    testing::RunScreenCase(c, folder, "TAMROWS_OFFER_SCREENSHOTS");
}

// The generic skin shares the own look's bundle: its header shows that the skin's scene was drawn.
TEST_F(ShortageOffersWindowTest, AMoneyFlashOfferShowsInTheGenericSkin) {
    const testing::ScreenCase c{"flash_offer_screen_generic",
                                [] {
                                    const configs::FlashOfferConfig* flash = configs::FlashOfferConfig::Instance();
                                    if (flash == nullptr || flash->flashOfferPurchase == nullptr) return false;
                                    auto money = std::make_shared<configs::OfferPurchaseData>(*flash->flashOfferPurchase);
                                    money->rewards = {configs::ItemStack::Money(500)};
                                    (void)FlashOfferScreen::Show(std::move(money), configs::DiscountDisplayMode::Value);
                                    return true;
                                },
                                [] { return TopScreen<FlashOfferScreen>(); },
                                {"Flash offer!"}};
    testing::RunScreenCase(c, folder, "TAMROWS_OFFER_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
