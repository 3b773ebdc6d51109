/*
 * Connects the commerce features to the rest of the client. RegisterCommerceClientTypes registers
 * the component types of the commerce screens and ends by registering the commerce library, which
 * hands RegisterCommerceReflection to the reflection start-up as a callback. InstallCommerce fills
 * function slots of the retention, account, home, widget, tooltip and shortage services, so those
 * can open commerce screens and start purchases without including their headers. The slots written
 * here capture nothing: they look up systems, the profile and configs when called, which is why
 * installing them does not need those objects to exist yet.
 */
#include "client/features/commerce/payments/commerce_registration.h"

#include "client/features/commerce/offer_screens/disco_offer_screen.h"
#include "client/features/commerce/offer_screens/flash_offer_screen.h"
#include "client/features/commerce/offer_screens/infinity_offer_screen.h"
#include "client/features/commerce/offer_screens/lab_offer_screen.h"
#include "client/features/commerce/offer_screens/luck_dice_offer_screen.h"
#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "client/features/commerce/offer_screens/piggybank_offer_screen.h"
#include "client/features/commerce/offer_screens/racoon_shop_offer_screen.h"
#include "client/features/commerce/offer_screens/reward_rush_offer_screen.h"
#include "client/features/commerce/offer_screens/sequential_offer_screen.h"
#include "client/features/commerce/offer_screens/simple_offer_screen.h"
#include "client/features/commerce/offer_screens/starter_daily_bonus_screen.h"
#include "client/features/commerce/offer_screens/swipe_offer_view.h"
#include "client/features/commerce/offer_screens/three_in_one_offer_screen.h"
#include "client/features/commerce/offer_screens/token_endless_offer_screen.h"
#include "client/features/commerce/offers/admin_startup_system.h"
#include "client/features/commerce/offers/lab_offer_main_icon.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/offers/popup_noise_system.h"
#include "client/features/commerce/bank/bank_installation.h"
#include "client/features/commerce/bank/bank_rows.h"
#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/bank/subscription_screen.h"
#include "client/features/commerce/payments/cash_prompts.h"
#include "client/features/commerce/payments/payment_result_screens.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/features/commerce/payments/purchase_in_progress_screen.h"
#include "client/features/commerce/payments/purchase_package_screen.h"
#include "client/features/commerce/payments/shortage_offer_installation.h"
#include "client/features/commerce/payments/web_shop.h"
#include "client/account/account_services.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/home_services.h"
#include "client/startup/ingame_actions.h"
#include "client/widgets/tooltips/tooltip_base.h"
#include "client/widgets/widget_services.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/economy/inventory.h"
#include "shared/economy/purchase_data.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"
#include "client/features/retention/common/retention_services.h"
#include "client/kernel/server_push_notification_handler.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// The commerce library's reflected types and client systems.
void RegisterCommerceReflection(korv::TypeRegistrar& registrar) {
    RegisterPaymentFlowReflection(registrar);
    RegisterOfferSystemReflection(registrar);
    // After the offer system: its Init makes the client offers the rationing looks at first.
    RegisterPopupNoiseSystemReflection(registrar);
    RegisterAdminStartupReflection(registrar);
    RegisterActiveOfferReflection(registrar);
    RegisterWebShopReflection(registrar);
    RegisterPaymentResultReflection(registrar);
    RegisterCashPromptReflection(registrar);
    RegisterOfferScreenReflection(registrar);
    RegisterThreeInOneOfferScreenReflection(registrar);
    RegisterRewardRushOfferScreenReflection(registrar);
    RegisterStarterDailyBonusScreenReflection(registrar);
    RegisterLabOfferScreenReflection(registrar);
    RegisterLuckDiceOfferScreenReflection(registrar);
    RegisterDiscoOfferScreenReflection(registrar);
    RegisterPiggybankOfferScreenReflection(registrar);
    RegisterSimpleOfferScreenReflection(registrar);
    RegisterInfinityOfferScreenReflection(registrar);
    RegisterTokenEndlessOfferScreenReflection(registrar);
    RegisterBankReflection(registrar);
    RegisterSubscriptionScreenReflection(registrar);
    RegisterFlashOfferScreenReflection(registrar);
    RegisterPurchasePackageScreenReflection(registrar);
}

}  // namespace

void RegisterCommerceClientTypes(engine::content::ContentTypes& types) {
    RegisterPurchaseInProgressScreenTypes(types);
    RegisterWebShopTypes(types);
    RegisterPaymentResultTypes(types);
    RegisterCashPromptTypes(types);
    RegisterPurchaseButtonTypes(types);
    RegisterOfferScreenTypes(types);
    RegisterThreeInOneOfferScreenTypes(types);
    RegisterSequentialOfferScreenTypes(types);
    RegisterRewardRushOfferScreenTypes(types);
    RegisterRacoonShopOfferScreenTypes(types);
    RegisterStarterDailyBonusScreenTypes(types);
    RegisterLabOfferScreenTypes(types);
    RegisterLuckDiceOfferScreenTypes(types);
    RegisterDiscoOfferScreenTypes(types);
    RegisterPiggybankOfferScreenTypes(types);
    RegisterOfferHudIconTypes(types);
    RegisterSimpleOfferScreenTypes(types);
    RegisterSwipeOfferViewTypes(types);
    RegisterInfinityOfferScreenTypes(types);
    RegisterTokenEndlessOfferScreenTypes(types);
    RegisterBankTypes(types);
    RegisterSubscriptionScreenTypes(types);
    RegisterFlashOfferScreenTypes(types);
    RegisterPurchasePackageScreenTypes(types);
    // Callers that only ask for the component types get the library registered as well. The guard
    // inside makes this harmless when RegisterCommerceLibrary was already called directly.
    RegisterCommerceLibrary();
}

void RegisterCommerceLibrary() {
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together, so repeated calls register the library a single time. The bool exists only to
    // carry that guarantee.
    static const bool registered = [] {
        // The reflection function is passed on, not called: the types are registered when the
        // reflection start-up invokes it.
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Commerce", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterCommerceReflection);
        return true;
    }();
    (void)registered;
}

void InstallCommerce() {
    // The mailbox's web-shop payments complete through the purchase flow; without a payment
    // system (not yet made in this initialisation) nothing is awarded.
    RetentionServices& retention = RetentionServices::Current();
    // The slot replaces whatever retention held before. The payment system is fetched for each
    // mail instead of being captured, since the system may be made after this installation or be
    // replaced later.
    retention.xsollaPurchase = [](const modules::XsollaWebPaymentMail& mail) {
        PaymentSystem* system = PaymentSystem::Instance();
        if (system == nullptr) {
            korv::Logger::Current().LogWarning("[XSolla] A payment mail arrived before the payment system; nothing awarded");
            // The caller gets a finished task with an empty list, so awaiting it goes on at once
            // and shows no rewards instead of hanging.
            return korv::Task<std::vector<configs::ItemStack>>::FromResult(std::vector<configs::ItemStack>());
        }
        return system->XSollaPurchase(mail);
    };
    InstallOfferServices();
    InstallOfferScreenServices();
    // The admin offers' and the global data's pushes refresh the administrator start-ups.
    ServerPushSeams::Current().updateAdminOffers = [] {
        // Without a start-up system the push is dropped. The result of the update is discarded on
        // purpose, because the push handler has nobody to give it to.
        if (AdminStartupSystem* system = AdminStartupSystem::Instance()) (void)system->UpdateAdminOffers();
    };
    InstallActiveOfferServices();
    // The web shop's award popup: the purchase-complete screen with the shop's picture.
    retention.showPaymentComplete = [](const AssetReference<Sprite>& image, std::vector<configs::ItemStack> rewards) {
        // The false is the text-only flag, so the picture is used. CloseTask lets the caller wait
        // until the player closes the screen.
        return PaymentComplete::Show(image, std::move(rewards), false).CloseTask();
    };

    CommerceServices& commerce = CommerceServices::Current();
    commerce.showPaymentComplete = [](const IPurchaseData* purchase, const std::vector<configs::ItemStack>& rewards, bool textOnly) {
        // Rewards can be shown without a purchase behind them; the screen then gets an empty
        // picture reference instead of reading through null.
        AssetReference<Sprite> image = purchase != nullptr ? purchase->purchaseIcon() : AssetReference<Sprite>();
        return PaymentComplete::Show(std::move(image), rewards, textOnly).CloseTask();
    };
    commerce.showPaymentReject = [](bool canceled) { return PaymentRejectScreen::Show(canceled).CloseTask(); };
    commerce.showWebTokenMessageBox = [](const configs::ItemStack& price, bool confirm) {
        return WebTokenMessageBoxPopup::Show(price, confirm);
    };

    AccountServices& account = AccountServices::Current();
    account.webShopAvailable = [] {
        // The shop is offered when its settings exist, a profile is loaded and the level is
        // reached. The order matters: the settings are dereferenced and the inventory is read only
        // after both null checks passed. With a requiredLevel of 10, level 9 gives false and level
        // 10 gives true.
        const configs::XSollaWebData* settings = XSollaSystem::config();
        return settings != nullptr && korv::Profile::current() != nullptr &&
               Inventory::InstanceReadonly().level >= settings->requiredLevel;
    };
    account.gotoShop = [] { XSollaSystem::GotoShop(); };

    HomeServices& home = HomeServices::Current();
    home.showPowerBought = [](std::int32_t power) { return PowerBoughtMessageBox::Show(power).CloseTask(); };
    // The test goes by the screen's real type, so classes derived from either screen count too.
    // The pointer form of dynamic_cast yields null on a mismatch, where the reference form would
    // throw.
    home.isCashConfirmationOrBank = [](UIScreen<void>& screen) {
        return dynamic_cast<CashConfirmationScreen*>(&screen) != nullptr || dynamic_cast<BankScreen*>(&screen) != nullptr;
    };

    // The HUD's web-token counter: the shop form with the amount it gives (0).
    WidgetServices::Current().showWebTokens = [](const configs::ItemStack& stack) {
        // With confirm false the box is the shortage form, whose answer is always false, so
        // nothing is lost by not waiting for it. Eat takes the task because this slot returns
        // nothing.
        AwaitableExtensions::Eat(WebTokenMessageBoxPopup::Show(stack, false));
    };
    BaseIngameAction::Seams().openWebShop = [] {
        XSollaSystem::GotoShop();
        // The action counts as done as soon as the shop was asked to open; it does not wait for
        // the player to come back.
        return korv::Task<void>::Completed();
    };

    ShortageScreens& shortage = UserGlobal::Screens();
    shortage.confirmCash = [](std::int32_t cash) { return CashConfirmationScreen::Show(cash); };
    shortage.energyForCash = [] { return EnergyForCashScreen::ShowAb(); };
    // The accessor returns a reference to the tooltip's slot, so this assigns the test that
    // tooltips use and does not call it.
    TooltipBase::InsideCashConfirmation() = [](const engine::core::SceneObject& object) {
        return CashConfirmationScreen::Contains(object);
    };
    home.bindPurchaseButton = BindPurchaseButton;
    // The bank, the subscriptions and the shortage offers install their own slots. They run last,
    // so a slot that one of them shares with the assignments above would keep their version.
    InstallBankServices();
    InstallSubscriptionServices();
    InstallShortageOfferServices();
}

}  // namespace tamrows::client
