// The sample's starter offer opened in the client's window from the packed sample over the home:
// the simple offer screen in the offer's "starter" style, with its header, the package's reward and
// its discount badge.
#include <gtest/gtest.h>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offer_screens/simple_offer_screen.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/offers/offer_base.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

constexpr korv::ItemId kStarterOffer = static_cast<korv::ItemId>(20481);

class SimpleOfferWindowTest : public testing::ScreenWindowTest {
protected:
    SimpleOfferWindowTest() : ScreenWindowTest("simple-offer-window") {}
};

// TAMROWS_OFFER_SCREENSHOTS names a folder to keep the picture in, for a look at it.
TEST_F(SimpleOfferWindowTest, TheStarterOfferShowsItsStyleAndPackage) {
    const testing::ScreenCase c{"simple_offer_screen",
                                [] {
                                    const auto offer = configs::GameData::As<configs::OfferBase>(kStarterOffer);
                                    return offer != nullptr && OfferScreenFactory::ShowOfferScreen(offer) != nullptr;
                                },
                                [] { return TopScreen<SimpleOfferScreen>(); },
                                {"Starter pack", "SALE"}};
    testing::RunScreenCase(c, folder, "TAMROWS_OFFER_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
