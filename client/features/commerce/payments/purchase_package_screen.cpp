/*
 * Opens a window of packs and carries a tap on one of them through to the window's bool result.
 * PurchaseMoney, PurchaseDynamite and PurchaseEnergy take a pack list from the configs and pass it
 * to Show, which fills the screen and starts a coroutine that waits for the close. A row then
 * checks that its cost is covered, buys, and closes the screen it belongs to. A caller that needs
 * the answer hands the promise to Result. A row can be gone by the time an awaited step ends, so
 * it is looked up again through an ObjectRef.
 */
#include "client/features/commerce/payments/purchase_package_screen.h"

#include <exception>
#include <utility>

#include "client/features/commerce/payments/cash_prompts.h"
#include "client/features/commerce/payments/window_events.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/widgets/one_purchase.h"
#include "engine/content/content_types.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/status.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

using PackageScreenPacks = std::vector<std::shared_ptr<configs::SimplePurchase>>;

// The detail is taken by value: the coroutine frame has to own it while the window is open, after
// Show has returned.
korv::Task<void> ReportPackageWindowClosed(GUIPromise<PurchasePackageScreen> promise, std::string detail) {
    co_await promise.CloseTask();
    SendCommerceWindowEvent("WindowsClosed", detail);
}

}  // namespace

// ---- PurchasePackageElement ----

void PurchasePackageElement::OnCreated() {
    engine::core::Component::OnCreated();
    // Nothing awaits the click, so an exception rethrown by PurchaseClick ends up in RunLogged.
    click_.Listen(&Owner(), [this] { RunLogged(PurchaseClick()); });
}

void PurchasePackageElement::SetData(std::shared_ptr<configs::SimplePurchase> value) {
    purchase = std::move(value);
    // A row given another pack starts free to buy again. With a null pack the caption and lists
    // stay as they were, and PurchaseClick returns at once.
    buying_ = false;
    if (purchase == nullptr) return;
    if (LText* caption = header.Get()) caption->SetText(std::make_shared<korv::localization::Lkey<>>(purchase->caption));
    if (engine::ui::SpriteImage* image = icon.Get()) {
        BundlerImageUtils::SetImageSpriteAsync(*image, SpriteReference(purchase->illustration.assetGuid), true, false);
    }
    rewards.SetData(purchase->rewards);
    cost.SetData(purchase->cost);
}

korv::Task<void> PurchasePackageElement::PurchaseClick() {
    if (buying_ || purchase == nullptr) co_return;
    // This copy keeps the pack alive across both awaits, even if SetData replaces `purchase` or
    // the row is destroyed; EnsureEnough gets raw pointers into it.
    const std::shared_ptr<configs::SimplePurchase> bought = purchase;
    const engine::core::ObjectRef<PurchasePackageElement> self(this);
    // Set before the first await, so a second tap during the prompt or the request returns at the
    // check above.
    buying_ = true;
    const bool enough = co_await UserGlobal::EnsureEnough(&bought->cost, bought.get(), true);
    if (!enough) {
        if (PurchasePackageElement* row = self.Get()) row->buying_ = false;
        co_return;
    }
    const PackagePurchase result = co_await BuyPackageUnderScreenLock(bought);
    PurchasePackageElement* row = self.Get();
    // A failed request comes back as a value in `failure`, so the row is released before the
    // rethrow and can be tapped again. The rethrow stands before the null check: the error is
    // still reported when the row is gone.
    if (row != nullptr) row->buying_ = false;
    if (result.failure) std::rethrow_exception(result.failure);
    if (row == nullptr) co_return;
    // The rewards start from the row's own object, so they are spawned before the window is told
    // to close.
    if (result.response) RewardIcons::SpawnRewards(*result.response, row->Owner(), RewardSpawnAnimation::Drop);
    if (PurchasePackageScreen* screen = row->owner()) screen->CloseWithResult(true);
}

// ---- PurchasePackageScreen ----

korv::localization::StaticKeyClass PurchasePackageScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "PurchasePackageScreen";
    type.nameSpace = "Gui.Screens";
    type.fields = {StaticKeyField::Key("NoEnergy", NoEnergy), StaticKeyField::Key("NoAltEnergy", NoAltEnergy),
                   StaticKeyField::Key("NoMoney", NoMoney), StaticKeyField::Key("NoDynamite", NoDynamite)};
    return type;
}

GUIPromise<PurchasePackageScreen> PurchasePackageScreen::Show(const korv::localization::Lkey<>& header, PackageScreenPacks packs, std::string detail) {
    GUIPromise<PurchasePackageScreen> promise = UIScreen<>::ShowRaw<PurchasePackageScreen>(
        [header, packs = std::move(packs), detail](PurchasePackageScreen& screen) {
            if (LText* title = screen.header.Get()) title->SetText(std::make_shared<korv::localization::Lkey<>>(header));
            screen.list.SetData(packs);
            screen.detail = detail;
        });
    // Sent while `detail` still holds its text: the next line moves it into the closing report.
    SendCommerceWindowEvent("WindowsOpened", detail);
    RunLogged(ReportPackageWindowClosed(promise, std::move(detail)));
    return promise;
}

GUIPromise<PurchasePackageScreen> PurchasePackageScreen::PurchaseMoney() {
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    // Without the config the window is still requested, with an empty pack list.
    return Show(NoMoney, global != nullptr ? global->moneyPackages : PackageScreenPacks(), "BankMoney");
}

GUIPromise<PurchasePackageScreen> PurchasePackageScreen::PurchaseDynamite() {
    const configs::DynamiteConfig* config = configs::DynamiteConfig::Instance();
    return Show(NoDynamite, config != nullptr ? config->dynamitePackages : PackageScreenPacks(), "BankDynamite");
}

GUIPromise<PurchasePackageScreen> PurchasePackageScreen::PurchaseEnergy(configs::EnergyType type) {
    PackageScreenPacks packs;
    if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance()) {
        for (const configs::EnergyConfig& energy : global->energyTypes) {
            // The first entry of the kind wins; a kind with no entry leaves `packs` empty.
            if (energy.type() == type) {
                packs = energy.energyPackages;
                break;
            }
        }
    }
    return Show(type != configs::EnergyType::Normal ? NoAltEnergy : NoEnergy, std::move(packs), "BankAlternativeEnergy");
}

korv::Task<bool> PurchasePackageScreen::Result(GUIPromise<PurchasePackageScreen> promise) {
    PurchasePackageScreen* screen = co_await promise.ShowTask();
    if (screen == nullptr) co_return false;
    // The cast selects the UIScreen<bool> base as the awaited object, so the co_await yields the
    // window's bool.
    co_return co_await *static_cast<UIScreen<bool>*>(screen);
}

// ---- Registration ----

void RegisterPurchasePackageScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<PurchasePackageScreen>("PurchasePackageScreen", "tamrows::client::PurchasePackageScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&PurchasePackageScreen::KeyClass));
}

void RegisterPurchasePackageScreenTypes(engine::content::ContentTypes& types) {
    types.Component<PurchasePackageScreen>("PurchasePackageScreen");
    types.Component<PurchasePackageElement>("PurchasePackageElement");
}

}  // namespace tamrows::client
