// The sample's purchase button pair, copied from its template over the main screen in the client's
// window and bound to the passport's purchase: the fake store's price on the real-money button and
// the token price beside the web-token icon.
#include <gtest/gtest.h>

#include <string>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/commerce/bank/purchase_button.h"
#include "client/gui/core/bundler_image_utils.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/inventory.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {
namespace {

// The template "PurchaseButtonPair" of content/bundles/purchase_buttons/.
constexpr const char* kPairTemplate = "d2e6a0c4b8f14e7a9c3b5d1f0a2e4c62";

class PurchaseButtonWindowTest : public testing::ScreenWindowTest {
protected:
    PurchaseButtonWindowTest() : ScreenWindowTest("purchase-button-window") {}
};

// TAMROWS_PURCHASE_SCREENSHOTS names a folder to keep the picture in, for a look at it.
TEST_F(PurchaseButtonWindowTest, ThePairShowsTheStorePriceAndTheTokenPrice) {
    engine::core::ObjectRef<PurchaseButtonPair> pair;
    bool asked = false;
    const testing::ScreenCase c{
        "purchase_button_pair",
        [&] {
            if (!asked) {
                asked = true;
                // Held web tokens make the token button available to the sample player.
                Inventory::Instance().CurrencyOf(configs::CurrencyType::WebTokens).count = 5;
                auto* main = ScreenController::Current<MainScreen>();
                AwaitableExtensions::Eat([](engine::core::ObjectRef<PurchaseButtonPair>& out,
                                            engine::core::SceneObject* container) -> korv::Task<void> {
                    engine::core::SceneObject* copy = co_await BundlerImageUtils::InstantiateAsync(
                        ObjectTemplateReference(korv::Guid::Parse(kPairTemplate)), container);
                    if (copy == nullptr) co_return;
                    if (auto* rect = copy->Get<engine::ui::UiRect>()) rect->anchoredPosition = {0, -120};
                    out = copy->Get<PurchaseButtonPair>();
                }(pair, &main->Owner()));
            }
            PurchaseButtonPair* made = pair.Get();
            if (made == nullptr) return false;
            made->SetProduct(configs::PurchasesList::GetPurchaseByPurchaseId(std::string("passport.unlock")));
            return true;
        },
        [&]() -> engine::core::SceneObject* {
            PurchaseButtonPair* made = pair.Get();
            if (made == nullptr) return nullptr;
            // The fake store describes its products some seconds after the start.
            made->SetProduct(made->product());
            return made->purchaseButton->price->RawText() != "-" ? &made->Owner() : nullptr;
        },
        {"$2.99", "3"}};
    testing::RunScreenCase(c, folder, "TAMROWS_PURCHASE_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
