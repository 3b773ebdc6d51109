#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/purchases.h"

namespace engine::content {
class ContentTypes;
}

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// A single discounted store purchase shown at a moment of need (the player ran out of energy, or
// lacks the cost of opening a chest): its main reward, the discount badge and the price. Each
// purchase shows at most once per login session, and normally only to a player whose last payment
// (or the profile's creation) lies 30 days back. A completed purchase closes the screen. Main
// thread.
class FlashOfferScreen : public UIScreen<> {
public:
    struct Data {
        std::shared_ptr<configs::OfferPurchaseData> purchase;
        configs::DiscountDisplayMode mode = configs::DiscountDisplayMode::Discount;
    };

    // The purchase shown.
    std::shared_ptr<configs::OfferPurchaseData> offerData;
    engine::core::ObjectRef<ItemStackView> reward;
    engine::core::ObjectRef<PurchaseButtonPair> price;
    engine::core::ObjectRef<OfferDiscountView> discountDisplay;
    // Optional.
    engine::core::ObjectRef<TamrowerBonusWidget> tamrowBonusWidget;

    // The session whose showings shownThisSession lists, and those showings.
    static inline std::int32_t shownSessionId = 0;
    static inline std::vector<std::shared_ptr<configs::OfferPurchaseData>> shownThisSession;

    // No purchase, one already shown in this session, or (unless ignoreNoPaymentsDelay) a last
    // payment or install less than 30 days back: false. Otherwise notes the purchase as shown,
    // opens the screen and answers true.
    static bool TryShowFlashOfferScreen(std::shared_ptr<configs::OfferPurchaseData> purchase, configs::DiscountDisplayMode mode,
                                        bool ignoreNoPaymentsDelay);
    // Opens the screen: its own scene for an energy main reward, else the global content's
    // generic flash-offer skin (the own scene while the content names none).
    static GUIPromise<FlashOfferScreen> Show(std::shared_ptr<configs::OfferPurchaseData> purchase, configs::DiscountDisplayMode mode);
    // Forgets the showings (a new process, and tests).
    static void ResetShown();

    // The main reward, the badge in the mode, the price and bonus points; "WindowsOpened"
    // "FlashOffer" with the purchase id, then the purchase's impression.
    void SetData(const Data& data);
    // "WindowsClosed" "FlashOffer" with the purchase id (once per opening), then the closing.
    void Close() override;
    // A purchase through the price closes the screen.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(FlashOfferScreen, (), (reward, price, discountDisplay, tamrowBonusWidget), (), ())

private:
    std::optional<korv::Subscription> purchased_;
};

void RegisterFlashOfferScreenTypes(engine::content::ContentTypes& types);
void RegisterFlashOfferScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
