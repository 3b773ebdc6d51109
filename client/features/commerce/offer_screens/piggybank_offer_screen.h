#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/gui/components/data_view.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/progress_bar.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/ui/controls.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

class PurchaseButtonPair;
class TamrowerBonusWidget;

// The piggy bank's screen: what the bank holds (whole units) against its minimum and maximum, a
// bar with the minimum's marker, a text for the bank's stage and the purchase pair, which sells
// only once the minimum is reached and asks before selling a bank that is not yet full. The
// screen presents its own purchase (the purchase-complete screen in its text-only form) and
// redraws after it for the next bank, or closes when the offer has no client offer any more.
// Main thread.
class PiggybankOfferScreen : public OfferScreen,
                             public IDataView<std::shared_ptr<configs::PiggyBankOffer>>,
                             public IPaymentCompleteSuppress {
public:
    static inline korv::localization::Lkey<> TextNoMinimum = "Копилка еще не накоплена до минимума";
    static inline korv::localization::Lkey<> TextInProgress = "Ты можешь купить копилку сейчас или накопить еще";
    static inline korv::localization::Lkey<> TextFull = "Ты заполнил копилку!";
    static inline korv::localization::Lkey<> TextLastChance = "Купи копилку сейчас или она пропадет!";
    static inline korv::localization::Lkey<> MessageBoxNoMinimum = "Копилка еще не накоплена!";
    static inline korv::localization::Lkey<> MessageBoxNoMaximum = "Копилка еще не полная, точно купить?";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<ItemStackView> currentContents;
    engine::core::ObjectRef<ItemStackView> maximumContents;
    engine::core::ObjectRef<ItemStackView> minimumContents;
    engine::core::ObjectRef<engine::core::SceneObject> minimumCheckBox;
    engine::core::ObjectRef<PurchaseButtonPair> purchaseButton;
    engine::core::ObjectRef<TamrowerBonusWidget> tamrowBonusWidget;
    ProgressBar progressBar;
    engine::core::ObjectRef<LText> description;
    FullScreenHelpPage helpPage;

    std::shared_ptr<configs::PiggyBankOffer> data;
    std::shared_ptr<configs::OfferInfo> offerInfo;
    std::optional<configs::PiggyBankOffer::PiggyBankInstance> variant;
    // The product on the button (none when the record sells nothing).
    const IPurchaseData* currentPurchase = nullptr;

    PiggybankOfferScreen() = default;
    PiggybankOfferScreen(const PiggybankOfferScreen& other);

    // The generic offer screen opening.
    static GUIPromise<PiggybankOfferScreen> Show(std::shared_ptr<configs::PiggyBankOffer> offer);

    // The base binding; closes when the offer has no client offer; else the contents, the
    // minimum's marker, the bar, the stage's text and the product.
    void SetData(std::shared_ptr<configs::PiggyBankOffer> offer) override;
    using IDataView<std::shared_ptr<configs::PiggyBankOffer>>::SetData;
    // Binds the same offer again, then the base refresh.
    void Refresh() override;
    void Help();
    // A tap on the button below the minimum: the tooltip MessageBoxNoMinimum at the button.
    void DisabledClick(engine::ui::Button& clickedButton);
    // Asked by the button before it buys: false below the minimum, the warning box's answer below
    // the maximum, true for a full bank.
    korv::Task<bool> ConfirmPurchaseClick(engine::ui::Button& clickedButton);
    // Always asks for the purchase-complete screen; text-only exactly for the bank's own product.
    bool ShouldSuppressPaymentComplete(const IPurchaseData* purchase, const std::vector<configs::ItemStack>& rewards,
                                       bool& showDefault) override;
    // The record's purchases.
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    // Subscribes to the purchase pair (its purchase, its disabled tap and the confirmation).
    void OnCreated() override;

    // The bank's numbers for the bound record (0 without an instance).
    float fill() const;
    std::int32_t minimum() const;
    std::int32_t maximum() const;

    BOOST_DESCRIBE_CLASS(PiggybankOfferScreen, (OfferScreen),
                         (currentContents, maximumContents, minimumContents, minimumCheckBox, purchaseButton,
                          tamrowBonusWidget, progressBar, description, helpPage),
                         (), ())

private:
    std::optional<korv::Subscription> purchased_;
    std::optional<korv::Subscription> disabledClick_;
    bool confirmationChained_ = false;
};

void RegisterPiggybankOfferScreenReflection(korv::TypeRegistrar& registrar);
// The screen's component (scene name "PiggybankOfferScreen"), its "Help" invokable and its row of
// the factory (generic open).
void RegisterPiggybankOfferScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
