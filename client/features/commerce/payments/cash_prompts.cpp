/*
 * Runs the cash dialogs and the teaser on the cash-store button. Both dialogs are awaitable
 * screens that give a bool: one shows an amount and waits for a yes or no, the other picks a pack
 * by payment group, fills its widgets at the first refresh and closes with true once the purchase
 * succeeded. The teaser is a loop of show, idle and hide animations that ads events and a timer
 * re-enter through Refresh. Since a screen or component can go away during a co_await, the
 * coroutines hold object references and look them up again after waiting.
 */
#include "client/features/commerce/payments/cash_prompts.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/kernel/await.h"
#include "client/kernel/game_callbacks.h"
#include "client/presentation/reward_icons.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/sdk/placements/ads_placement_system.h"
#include "engine/content/content_types.h"
#include "shared/profile/system_registration.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

// ---- CashConfirmationScreen ----

korv::localization::StaticKeyClass CashConfirmationScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "CashConfirmationScreen";
    // Pairs each text's name with its static key object; a text added to the screen must be added
    // here too to belong to the class.
    type.fields = {StaticKeyField::Key("Header", Header), StaticKeyField::Key("Confirm", Confirm),
                   StaticKeyField::Key("DisableInSettings", DisableInSettings)};
    return type;
}

korv::Task<bool> CashConfirmationScreen::Show(std::int32_t cash) {
    return ShowAndWait<CashConfirmationScreen>([cash](CashConfirmationScreen& screen) { screen.SetData(cash); });
}

// Walks from the object itself up through its parents. The nearest confirmation screen found
// decides by its visibility, and nothing above it is looked at.
bool CashConfirmationScreen::Contains(const engine::core::SceneObject& object) {
    for (const engine::core::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (const CashConfirmationScreen* screen = at->Get<CashConfirmationScreen>()) return screen->visible();
    }
    return false;
}

void CashConfirmationScreen::SetData(std::int32_t cash) {
    if (LText* label = count.Get()) label->SetText(korv::localization::LString::FromInt(cash));
}

void CashConfirmationScreen::OnCreated() {
    UIScreen<bool>::OnCreated();
    allow_.Listen(allowButton, [this] { Allow(); });
    deny_.Listen(denyButton, [this] { Deny(); });
}

// ---- EnergyForCashScreen ----

korv::Task<bool> EnergyForCashScreen::ShowAb() {
    const configs::FlashOfferConfig* settings = configs::FlashOfferConfig::Instance();
    if (settings == nullptr || korv::Profile::current() == nullptr) co_return false;
    // The level itself is still refused: with minLevel 10, level 10 gets false and level 11 goes
    // on.
    if (Inventory::InstanceReadonly().level <= settings->minLevel) co_return false;
    const configs::ABTestActionMonetizationApril2026* test = nullptr;
    // Only the lookup's success matters here; the test it finds is not read.
    if (!configs::ABTestsData::GetAbTestByType<configs::ABTestActionMonetizationApril2026>(test, nullptr)) co_return false;
    co_return co_await Show();
}

korv::Task<bool> EnergyForCashScreen::Show() { return ShowAndWait<EnergyForCashScreen>(); }

std::shared_ptr<configs::SimplePurchase> EnergyForCashScreen::PurchaseOfGroup(std::int32_t group) {
    const configs::FlashOfferConfig* settings = configs::FlashOfferConfig::Instance();
    if (settings == nullptr || settings->segmentPurchases.empty()) return nullptr;
    // Needs the empty check above: without packs this would be -1, and std::clamp is undefined
    // when its upper bound is below the lower one. With three packs last is 2, so group 7 gives
    // index 2 and group -1 gives index 0.
    const auto last = static_cast<std::int32_t>(settings->segmentPurchases.size()) - 1;
    return settings->segmentPurchases[static_cast<std::size_t>(std::clamp(group, 0, last))];
}

void EnergyForCashScreen::FirstRefresh() {
    buying_ = false;
    // Without a profile there is no payment group to ask for, so group 0 picks the first pack.
    purchase = PurchaseOfGroup(korv::Profile::current() != nullptr ? configs::PaymentsData::GetPaymentsGroup() : 0);
    if (purchase) {
        if (ItemStackView* view = rewards.Get(); view != nullptr && !purchase->rewards.empty()) view->SetData(purchase->rewards.front());
        // Adds up only the cash stacks of the cost: two cash stacks of 30 and 20 give a price of
        // 50, while other currencies or items in the cost do not count.
        std::int32_t cash = 0;
        for (const configs::ItemStack& stack : purchase->cost) {
            if (stack.type == configs::StackType::Currency && stack.index == static_cast<std::int32_t>(configs::CurrencyType::Cash)) {
                cash += stack.amount;
            }
        }
        if (CashButton* button = price.Get()) button->SetCash(cash);
        if (engine::ui::SpriteImage* image = illustration.Get()) {
            BundlerImageUtils::SetImageSpriteAsync(*image, SpriteReference(purchase->illustration.assetGuid), true, false);
        }
    }
    UIScreen<bool>::FirstRefresh();
}

korv::Task<void> EnergyForCashScreen::PurchaseClick() {
    // A second click while a request is running does nothing. The flag stays set after a success,
    // as the screen then closes, and the next first refresh clears it.
    if (buying_ || !purchase) co_return;
    buying_ = true;
    // The screen may be destroyed while the request runs, so after the co_await members are
    // reached only through this reference.
    const engine::core::ObjectRef<EnergyForCashScreen> self(this);
    const PackagePurchase bought = co_await BuyPackageUnderScreenLock(purchase);
    EnergyForCashScreen* screen = self.Get();
    if (bought.failure) {
        if (screen != nullptr) screen->buying_ = false;
        // Rethrown even when the screen is gone, so the failure still reaches whoever awaits the
        // task.
        std::rethrow_exception(bought.failure);
    }
    if (screen == nullptr) co_return;
    // The rewards start from the view's own object, so they are spawned before the screen closes.
    if (ItemStackView* view = screen->rewards.Get(); view != nullptr && bought.response) {
        RewardIcons::SpawnRewards(*bought.response, view->Owner(), RewardSpawnAnimation::Drop);
    }
    screen->CloseWithResult(true);
}

korv::Task<PackagePurchase> BuyPackageUnderScreenLock(std::shared_ptr<configs::GameItem> package) {
    ScreenLockScope lock;
    auto request = std::make_shared<Inventory::BuyPackage>();
    request->package = std::move(package);
    PackagePurchase result;
    try {
        result.response = co_await *request;
    } catch (...) {
        // Kept as a value instead of leaving the coroutine, so success and failure both pass the
        // release below and the caller resumes with the lock already released.
        result.failure = std::current_exception();
    }
    lock.Release();
    co_return result;
}

void EnergyForCashScreen::OnCreated() {
    UIScreen<bool>::OnCreated();
    // The cash button runs its click actions only once the cash check passed.
    if (CashButton* button = price.Get()) {
        buy_.Listen(&button->Owner(), [this] { AwaitableExtensions::Eat(PurchaseClick()); });
    }
}

// ---- CashStoreNotifier ----

std::function<bool()>& CashStoreNotifier::TeaserActive() {
    // The placement system is looked up at each call, so it may be created or replaced after this
    // default was set.
    static std::function<bool()> active = [] {
        const AdsPlacementSystem* placements = AdsPlacementSystem::Instance();
        return placements != nullptr && placements->IsTeaserActive();
    };
    return active;
}

bool CashStoreNotifier::CanShowTeaser() const {
    return TeaserActive() && TeaserActive()() && teaserNextShowTime <= korv::Timestamp::Now();
}

void CashStoreNotifier::SetBody(bool visible) {
    if (engine::core::SceneObject* object = body.Get()) object->SetActive(visible);
}

void CashStoreNotifier::OnEnabled() {
    SetBody(false);
    if (korv::Profile::current() != nullptr) adsModule_ = modules::Advertisement::Changed([this] { Refresh(); });
    if (AdsController* ads = AdsController::Instance()) adsAvailable_ = ads->OnAdsAvailable().Subscribe([this] { Refresh(); });
    // Covers a teaser that was already available before the subscriptions above were made.
    Refresh();
}

void CashStoreNotifier::Refresh() {
    // Events during a running teaser are dropped; the flow arranges its own re-check when it ends.
    if (isShowing) return;
    if (CanShowTeaser()) {
        AwaitableExtensions::Eat(Show());
    } else {
        SetBody(false);
    }
}

korv::Task<void> CashStoreNotifier::Show() {
    // Set before the first wait, so a Refresh arriving during the animations cannot start a second
    // flow.
    isShowing = true;
    if (!CanShowTeaser()) {
        SetBody(false);
        isShowing = false;
        co_return;
    }
    const std::int64_t generation = generation_;
    const engine::core::ObjectRef<CashStoreNotifier> self(this);
    // The flow goes on only while this component lives and was not disabled meanwhile.
    const auto current = [self, generation]() -> CashStoreNotifier* {
        CashStoreNotifier* notifier = self.Get();
        return notifier != nullptr && notifier->generation_ == generation ? notifier : nullptr;
    };
    SetBody(true);
    (void)co_await show.Play();
    // Leaves isShowing alone: Stop has already cleared it, and a flow started since then may have
    // set it again.
    if (current() == nullptr) co_return;
    (void)idle.Play();
    // The idle animation is not awaited; this wait sets its length, and the Stop below ends it.
    co_await Await::GetAwaiter(kIdleSeconds);
    CashStoreNotifier* notifier = current();
    if (notifier == nullptr) co_return;
    notifier->idle.Stop();
    (void)co_await notifier->hide.Play();
    notifier = current();
    if (notifier == nullptr) co_return;
    // The pause counts from the end of the hide animation: with ten minutes, a teaser hidden at
    // 12:00 may return from 12:10. Without game callbacks only an ads event brings it back.
    notifier->teaserNextShowTime = korv::Timestamp::Now() + notifier->teaserTimeout;
    if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
        notifier->nextShowTeaserCallback = callbacks->WaitForTime(notifier->teaserNextShowTime, Action([self, generation] {
            CashStoreNotifier* waiting = self.Get();
            if (waiting != nullptr && waiting->generation_ == generation) waiting->Refresh();
        }));
    }
    notifier->SetBody(false);
    notifier->isShowing = false;
}

void CashStoreNotifier::Stop() {
    // Comes first, so a flow that resumes from here on finds its number outdated and ends without
    // touching the component.
    ++generation_;
    adsModule_ = korv::Subscription();
    adsAvailable_ = korv::Subscription();
    isShowing = false;
    show.Stop();
    idle.Stop();
    hide.Stop();
    // Withdraws the pending re-check before the token is dropped; its own generation check also
    // makes a late call do nothing.
    if (nextShowTeaserCallback) nextShowTeaserCallback->UnregisterCallback();
    nextShowTeaserCallback.reset();
}

void CashStoreNotifier::OnDisabled() {
    Stop();
    SetBody(false);
}

void CashStoreNotifier::OnDestroying() { Stop(); }

// ---- Registration ----

void RegisterCashPromptReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    registrar.Type<CashConfirmationScreen>("CashConfirmationScreen", "tamrows::client::CashConfirmationScreen")
        .StaticKeys(StaticLocalization::PassOver(&CashConfirmationScreen::KeyClass));
    registrar.Type<EnergyForCashScreen>("EnergyForCashScreen", "tamrows::client::EnergyForCashScreen");
}

void RegisterCashPromptTypes(engine::content::ContentTypes& types) {
    types.Component<CashConfirmationScreen>("CashConfirmationScreen");
    types.Component<EnergyForCashScreen>("EnergyForCashScreen");
    types.Component<CashStoreNotifier>("CashStoreNotifier");
}

}  // namespace tamrows::client
