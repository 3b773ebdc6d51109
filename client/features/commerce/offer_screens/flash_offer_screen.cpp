/*
 * Offers a discounted purchase on its own screen and remembers which purchases the current session
 * has already seen. TryShowFlashOfferScreen is the guarded way in: it checks the session list and
 * the payment delay, then hands over to Show, which picks a scene and passes the data on to
 * SetData. Calling Show directly skips those checks and records nothing. The session list is
 * static, so it is shared by all openings and outlives any one screen. OnCreated ties a completed
 * purchase to Close, and SetData and Close send the opening and closing events.
 */
#include "client/features/commerce/offer_screens/flash_offer_screen.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/features/commerce/payments/window_events.h"
#include "client/visuals/content/global_content.h"
#include "engine/content/content_types.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/timestamp.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/status.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// How long after the last payment (or the install) a flash offer may show.
constexpr std::int32_t kFlashNoPaymentsDays = 30;

}  // namespace

// Nothing is noted until the checks have passed, so a purchase turned down for the payment delay
// can still show later in the same session.
bool FlashOfferScreen::TryShowFlashOfferScreen(std::shared_ptr<configs::OfferPurchaseData> purchase, configs::DiscountDisplayMode mode,
                                               bool ignoreNoPaymentsDelay) {
    if (purchase == nullptr || korv::Profile::current() == nullptr) return false;
    const std::int32_t session = Status::InstanceReadonly().session;
    // The list is emptied lazily: the first call that sees another session number starts a new
    // list.
    if (shownSessionId != session) {
        shownSessionId = session;
        shownThisSession.clear();
    }
    // Purchases are compared by pointer, so two separate objects with equal contents count as two
    // purchases.
    if (std::find(shownThisSession.begin(), shownThisSession.end(), purchase) != shownThisSession.end()) return false;
    if (!ignoreNoPaymentsDelay) {
        // With a last payment on day 100, the offer may show once day 130 has passed; a player
        // without payments is measured from the install in the same way.
        const korv::Timestamp allowedFrom =
            modules::Payments::InstanceReadonly().lastOrInstall() + korv::Duration::Days(kFlashNoPaymentsDays);
        if (!allowedFrom.Passed()) return false;
    }
    // The list takes its copy before the pointer is moved into Show; in the other order it would
    // record null.
    shownThisSession.push_back(purchase);
    (void)Show(std::move(purchase), mode);
    return true;
}

GUIPromise<FlashOfferScreen> FlashOfferScreen::Show(std::shared_ptr<configs::OfferPurchaseData> purchase, configs::DiscountDisplayMode mode) {
    std::shared_ptr<const AssetReference<>> skin;
    // The main stack is read here because purchase is moved into data further down.
    const configs::ItemStack main =
        purchase != nullptr ? ItemStackExtensions::GetMainStack(purchase->rewards) : configs::ItemStack::None;
    // An energy reward leaves skin null, which selects the screen's own scene. The same happens
    // while the global content is not loaded or names no generic skin.
    if (main.type != configs::StackType::Energy) {
        if (const GlobalContent* content = GlobalContent::Loaded(); content != nullptr && !content->skins.genericFlashOfferScreen.empty()) {
            skin = std::make_shared<AssetReferenceScene>(korv::Guid::Parse(content->skins.genericFlashOfferScreen));
        }
    }
    Data data{std::move(purchase), mode};
    // The lambda holds its own copy of data, so the purchase stays alive until the screen exists
    // and takes it.
    return UIScreen<>::ShowRaw<FlashOfferScreen>([data](FlashOfferScreen& screen) { screen.SetData(data); }, std::move(skin));
}

void FlashOfferScreen::ResetShown() {
    shownSessionId = 0;
    shownThisSession.clear();
}

void FlashOfferScreen::SetData(const Data& data) {
    // offerData shares ownership for as long as the screen shows the purchase; the raw pointer
    // below relies on that. Close also reads the purchase id from it.
    offerData = data.purchase;
    const configs::OfferPurchaseData* purchase = offerData.get();
    if (ItemStackView* view = reward.Get()) {
        view->SetData(purchase != nullptr ? ItemStackExtensions::GetMainStack(purchase->rewards) : configs::ItemStack::None);
    }
    if (OfferDiscountView* badge = discountDisplay.Get()) badge->SetDataComputed(data.mode, purchase != nullptr ? purchase->discount : 0);
    if (PurchaseButtonPair* pair = price.Get()) pair->SetProduct(purchase);
    if (TamrowerBonusWidget* widget = tamrowBonusWidget.Get()) widget->SetProduct(purchase);
    SendCommerceWindowEvent("WindowsOpened", "FlashOffer", purchase != nullptr ? purchase->purchaseId : std::string());
    // The impression needs both a purchase and a current profile, whereas the window event above
    // goes out without either.
    if (purchase != nullptr && korv::Profile::current() != nullptr) {
        korv::RequestClientExtensions::Run(*modules::Offers::SendOfferClientAnalytics::Impression(purchase));
    }
}

void FlashOfferScreen::Close() {
    // A second close of the same opening (a purchase after the close button) reports nothing.
    if (visible() && !shouldClose) SendCommerceWindowEvent("WindowsClosed", "FlashOffer", offerData != nullptr ? offerData->purchaseId : std::string());
    // The base close runs on a repeated call too; the condition above guards just the event.
    UIScreen<>::Close();
}

void FlashOfferScreen::OnCreated() {
    UIScreen<>::OnCreated();
    if (PurchaseButtonPair* pair = price.Get()) {
        // The callback looks the screen up through this ref, so a purchase reported after the
        // screen is gone does nothing.
        const engine::core::ObjectRef<FlashOfferScreen> self(this);
        purchased_.emplace(pair->purchased().Subscribe([self] {
            if (FlashOfferScreen* screen = self.Get()) screen->Close();
        }));
    }
}

void RegisterFlashOfferScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<FlashOfferScreen>("FlashOfferScreen", "tamrows::client::FlashOfferScreen");
}

void RegisterFlashOfferScreenTypes(engine::content::ContentTypes& types) { types.Component<FlashOfferScreen>("FlashOfferScreen"); }

}  // namespace tamrows::client
