/*
 * Draws the subscription tariffs and reconciles two sources that can disagree: the status in the
 * profile and the active subscription reported by the store. A change in the store calls Refresh,
 * which starts a coroutine that draws the list at once and finishes the trial texts, selection and
 * button caption after the store's answer. Taps on a tariff view go back to the screen through
 * SetTariff, which feeds the purchase button. Restoring hands the store's subscription over again
 * and listens to the payment until it ends. Callbacks that may outlive the screen share a flag
 * which the destructor clears.
 */
#include "client/features/commerce/bank/subscription_screen.h"

#include <algorithm>
#include <exception>
#include <string>

#include "client/features/commerce/bank/store_texts.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/commerce/payments/payment_platform.h"
#include "client/features/commerce/payments/payment_state.h"
#include "client/features/commerce/payments/window_events.h"
#include "client/features/retention/common/retention_services.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/show_part.h"
#include "client/widgets/one_purchase.h"
#include "engine/content/content_types.h"
#include "engine/purchase/purchase.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// Sent with both the opened and the closed event, so the two can be paired by name.
constexpr const char* kSubscriptionScreenName = "SubscriptionScreen";

// With no profile loaded the status reads as Created, so callers need no null test of their own.
quarnel::billing::SubscriptionStatus ProfileSubscriptionStatus() {
    if (korv::Profile::current() == nullptr) return quarnel::billing::SubscriptionStatus::Created;
    return static_cast<quarnel::billing::SubscriptionStatus>(modules::Payments::InstanceReadonly().subscriptionState);
}

// Narrower than hasActiveSub, which accepts any status that is not terminal. This one asks the
// payments module whether the subscription is active, and is false without a profile.
bool ProfileSubscriptionActive() {
    return korv::Profile::current() != nullptr && modules::Payments::InstanceReadonly().subscriptionActive();
}

// The store's active subscription; none without a store connection.
const engine::purchase::Product* StoreSubscription() {
    GlobalPaymentSystem* store = GlobalPaymentSystem::Existing();
    return store != nullptr ? store->GetActiveSubscription() : nullptr;
}

// Products and tariffs are matched by store id. A missing product or a tariff without a price
// point matches nothing, so neither can be marked as current.
bool IsProductOf(const engine::purchase::Product* product, const configs::SubscriptionData& tariff) {
    if (product == nullptr) return false;
    const std::shared_ptr<configs::Pricepoint> pricepoint = tariff.GetPricepoint();
    return pricepoint != nullptr && product->definition.id == pricepoint->storeId;
}

// The head of the character the global configs name, or the sad icon.
std::shared_ptr<Icon> SubscriptionMessageIcon(bool sad) {
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (global == nullptr) return nullptr;
    // This hands out the icon object held by the configs, not a copy, so a change made through the
    // result would show wherever that icon is used.
    if (sad) return global->icons.thomasSad;
    if (!global->thomas) return nullptr;
    auto icon = std::make_shared<Icon>();
    // Only the asset reference part of the icon is assigned. The other parts of the new Icon keep
    // their default values.
    static_cast<AssetReference<Sprite>&>(*icon) = global->thomas->head;
    return icon;
}

std::shared_ptr<MessageBoxPopupParams> SubscriptionMessage(const korv::localization::Lkey<>& header,
                                                           const korv::localization::Lkey<>& text, bool sad) {
    // The popup takes the text first and the header second, the reverse of this function's
    // parameters. The keys are copied into shared objects, so the popup does not point at the
    // static fields.
    auto params = std::make_shared<MessageBoxPopupParams>(std::make_shared<korv::localization::Lkey<>>(text),
                                                          std::make_shared<korv::localization::Lkey<>>(header));
    params->icon = SubscriptionMessageIcon(sad);
    return params;
}

}  // namespace

// ---- SubscriptionTariffView ----

korv::localization::StaticKeyClass SubscriptionTariffView::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "SubscriptionTariffView";
    // Pairs each static text with its name. The period texts go in as a pointer to the collection,
    // which stays valid because PeriodText returns a static object.
    type.fields = {StaticKeyField::Key("EconomyValue", EconomyValue), StaticKeyField::Key("FreeTrialHeader", FreeTrialHeader),
                   StaticKeyField::Key("FreeTrialSub", FreeTrialSub), StaticKeyField::Collection("PeriodText", &PeriodText())};
    return type;
}

korv::localization::LkeyCollection<configs::SubscriptionData::Period>& SubscriptionTariffView::PeriodText() {
    using Period = configs::SubscriptionData::Period;
    // Built once, on the first call, and then shared. Building it inside the function also avoids
    // depending on the order in which static objects of different source files are initialised.
    static korv::localization::LkeyCollection<Period> keys = [] {
        korv::localization::LkeyCollection<Period> made;
        made.Add(Period::Week, "В неделю");
        made.Add(Period::Month, "В месяц");
        made.Add(Period::Year, "В год");
        return made;
    }();
    return keys;
}

void SubscriptionTariffView::OnCreated() {
    engine::core::Component::OnCreated();
    click_.Listen(&Owner(), [this] {
        // owner() may be null, in which case the tap does nothing.
        if (SubscriptionScreen* screen = owner()) screen->SetTariff(this);
    });
}

// Null clears the tariff but leaves the old texts in place. SetTariff and SetFreeTrialEligible
// both ignore a view in that state.
void SubscriptionTariffView::SetData(const configs::SubscriptionData* value, bool isCurrent) {
    subscription_ = value;
    if (value == nullptr) return;
    // SetFreeTrialEligible hides the price, so a view that is filled again has to show it first.
    ShowPart(price, true);
    if (LText* label = price.Get()) label->SetText(std::make_shared<LProduct>(value, LProduct::StringType::Price));
    // An economy of 20 shows "Экономия 20%", while 0 or less hides the label and leaves its text
    // untouched.
    ShowPart(economy, value->economy > 0);
    if (LText* label = economy.Get(); label != nullptr && value->economy > 0) label->SetText(EconomyValue[value->economy]);
    if (LText* label = period.Get()) {
        label->SetText(std::make_shared<Lkey>(PeriodText().GetKey(value->period)));
    }
    ShowPart(active, isCurrent);
    if (TamrowerBonusWidget* widget = tamrowerBonusWidget.Get()) widget->SetProduct(value);
}

// Call it after SetData, since it overwrites the period and saving texts and reads the price
// label. A later SetData puts the normal texts back.
void SubscriptionTariffView::SetFreeTrialEligible() {
    if (subscription_ == nullptr || !subscription_->hasFreeTrial || ProfileSubscriptionActive()) return;
    if (LText* label = period.Get()) label->SetText(std::make_shared<Lkey>(FreeTrialHeader));
    ShowPart(economy, true);
    if (LText* label = economy.Get()) {
        // The text object already on the price label is reused inside the trial sentence, so the
        // store is not asked again. Without a price label the argument is null.
        const LText* shownPrice = price.Get();
        label->SetText(FreeTrialSub[shownPrice != nullptr ? shownPrice->text() : nullptr]);
    }
    // The price now appears within the trial sentence, so its own label would show it twice.
    ShowPart(price, false);
}

// The flag is kept even when the object has no image, so selected() does not depend on the
// colouring.
void SubscriptionTariffView::SetSelected(bool value) {
    _selected = value;
    if (auto* image = Owner().Get<engine::ui::SpriteImage>()) image->color = value ? selectedColor : unselectedColor;
}

// ---- SubscriptionScreen ----

korv::localization::StaticKeyClass SubscriptionScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "SubscriptionScreen";
    type.fields = {StaticKeyField::Key("StartFree", StartFree),
                   StaticKeyField::Key("StartNow", StartNow),
                   StaticKeyField::Key("Purchase", Purchase),
                   StaticKeyField::Key("RestorationHeader", RestorationHeader),
                   StaticKeyField::Key("RestorationSuccess", RestorationSuccess),
                   StaticKeyField::Key("RestorationFailure", RestorationFailure),
                   StaticKeyField::Key("StartHeader", StartHeader),
                   StaticKeyField::Key("StartSuccessTrial", StartSuccessTrial),
                   StaticKeyField::Key("StartSuccessRegular", StartSuccessRegular),
                   StaticKeyField::Key("ExpireHeader", ExpireHeader),
                   StaticKeyField::Key("ExpireDescription", ExpireDescription),
                   StaticKeyField::Key("PauseHeader", PauseHeader),
                   StaticKeyField::Key("PauseDescription", PauseDescription),
                   StaticKeyField::Key("HoldHeader", HoldHeader),
                   StaticKeyField::Key("HoldDescription", HoldDescription),
                   StaticKeyField::Key("GraceHeader", GraceHeader),
                   StaticKeyField::Key("GraceDescription", GraceDescription)};
    return type;
}

// The store connection may be gone already (static destruction at exit): the listeners left on it
// test the flag and do nothing.
SubscriptionScreen::~SubscriptionScreen() { *alive_ = false; }

GUIPromise<SubscriptionScreen> SubscriptionScreen::Show() {
    // The event goes out before the screen is opened. Its counterpart is sent from OnClose.
    SendCommerceWindowEvent("WindowsOpened", kSubscriptionScreenName);
    return UIScreen<>::ShowRaw<SubscriptionScreen>();
}

// header and text are written only when the result is true, while sad is reset on every call. Only
// the Active and Cancelled cases look at oldState. The others give a message even if both states
// are equal, so the caller must pass real changes.
bool SubscriptionScreen::StateChangeTexts(Status newState, Status oldState, const Lkey*& header, const Lkey*& text, bool& sad) {
    sad = false;
    switch (newState) {
        case Status::Active:
        case Status::Cancelled:
            // Expired to Active gives the restoration message. Active to Cancelled gives none,
            // because the old status was already active.
            if (modules::PaymentExtensions::IsActive(oldState)) return false;
            header = &RestorationHeader;
            text = &RestorationSuccess;
            return true;
        case Status::Graced:
            header = &GraceHeader;
            text = &GraceDescription;
            return true;
        case Status::Pause:
            header = &PauseHeader;
            text = &PauseDescription;
            return true;
        case Status::Hold:
            header = &HoldHeader;
            text = &HoldDescription;
            sad = true;
            return true;
        case Status::Revoked:
        case Status::Expired:
        case Status::Refunded:
            header = &ExpireHeader;
            text = &ExpireDescription;
            sad = true;
            return true;
        default:
            return false;
    }
}

void SubscriptionScreen::ShowSubscriptionStateChangeMessageBox(Status newState, Status oldState) {
    const Lkey* header = nullptr;
    const Lkey* text = nullptr;
    bool sad = false;
    if (!StateChangeTexts(newState, oldState, header, text, sad)) return;
    // Queued with a priority, unlike the restoration result, which is shown directly in answer to
    // the player's tap.
    MessageBoxPopup::Queue(SubscriptionMessage(*header, *text, sad), AutoScreenPriority::PlayerAttention);
}

bool SubscriptionScreen::hasActiveSub() { return !modules::PaymentExtensions::IsTerminal(ProfileSubscriptionStatus()); }

// Marking a tariff as current needs both sources: with an expired profile status no tariff is
// marked, even if the store still reports its product. The entries hold plain pointers into the
// purchase list and do not own the tariffs.
std::vector<SubscriptionTariff> SubscriptionScreen::allSubscriptions() {
    const bool subscribed = hasActiveSub();
    const engine::purchase::Product* account = StoreSubscription();
    std::vector<SubscriptionTariff> tariffs;
    for (const IPurchaseData* purchase : configs::PurchasesList::GetAllPurchases()) {
        const auto* tariff = dynamic_cast<const configs::SubscriptionData*>(purchase);
        if (tariff == nullptr) continue;
        tariffs.push_back({tariff, subscribed && IsProductOf(account, *tariff)});
    }
    // The sort compares the numeric values of the period enum, so reordering that enum would
    // reorder the screen and change which tariff comes first.
    std::stable_sort(tariffs.begin(), tariffs.end(), [](const SubscriptionTariff& a, const SubscriptionTariff& b) {
        return static_cast<std::int32_t>(a.subscription->period) < static_cast<std::int32_t>(b.subscription->period);
    });
    return tariffs;
}

// Decided at run time from the type of the store's payment platform. Without a store connection
// the answer is false.
bool SubscriptionScreen::IosBuild() {
    const GlobalPaymentSystem* store = GlobalPaymentSystem::Existing();
    return store != nullptr && dynamic_cast<const ApplePaymentPlatform*>(store->platform().get()) != nullptr;
}

void SubscriptionScreen::ShowPurchaseButton() { ShowPart(purchase, !(IosBuild() && hasActiveSub())); }

// The trial caption wins over the others. With a monthly subscription in the store and the
// profile, selecting the yearly tariff gives "Приобрести", while selecting the monthly one gives
// "Начать сейчас". The result depends on accountSubscription and freeTrialEligible as the last
// refresh left them.
void SubscriptionScreen::UpdatePurchaseText(const configs::SubscriptionData& tariff) {
    LText* label = purchaseText.Get();
    if (label == nullptr) return;
    // A subscription the store does not report is no switch: the tariff starts as a new one.
    const Lkey* text = &StartNow;
    if (tariff.hasFreeTrial && freeTrialEligible) {
        text = &StartFree;
    } else if (hasActiveSub() && accountSubscription != nullptr && !IsProductOf(accountSubscription, tariff)) {
        text = &Purchase;
    }
    label->SetText(std::make_shared<Lkey>(*text));
}

// Used both for taps and by RefreshRoutine, which passes null when the list is empty. The
// selection, the product on the button and its caption change together here, so select a tariff
// through this method rather than through the group alone.
void SubscriptionScreen::SetTariff(SubscriptionTariffView* view) {
    if (view == nullptr || view->subscription() == nullptr) return;
    selectedTariff.SetSelected(view);
    if (PurchaseButton* button = purchase.Get()) button->SetProduct(view->subscription());
    UpdatePurchaseText(*view->subscription());
    ShowPurchaseButton();
}

void SubscriptionScreen::DoRestoreSubscription() {
    if (engine::core::SceneObject* button = restore.Get()) {
        // Disabled before anything else, so a second tap cannot start another restoration.
        // RefreshRoutine decides later whether to enable it again.
        if (auto* control = button->Get<engine::ui::Button>()) control->interactable = false;
    }
    if (accountSubscription == nullptr) return;
    GlobalPaymentSystem& store = GlobalPaymentSystem::Instance();
    // The id is copied before the restore call, so the lookup below does not read the product
    // after the store has worked on it.
    const std::string id = accountSubscription->definition.id;
    PaymentState& state = store.RestoreSubscription(*accountSubscription);
    // The old listener must be removed before restorationListener_ is overwritten, because removal
    // needs the delegate that was registered.
    if (auto previous = restoring_.lock()) previous->changed.Remove(restorationListener_);
    const auto found = store.activePayments().find(id);
    // The call returned a plain reference, so the shared owner is looked up by id. Only a weak
    // pointer is kept, and the screen therefore does not prolong the payment's life.
    restoring_ = found != store.activePayments().end() ? found->second : nullptr;
    // The lambda holds its own share of the flag, so it can test it after the screen is gone
    // without touching this.
    restorationListener_ = Delegate<PaymentState&>([this, alive = alive_](PaymentState& changed) {
        if (*alive) OnRestorationChanged(changed);
    });
    state.changed.Add(restorationListener_);
}

void SubscriptionScreen::OnRestorationChanged(PaymentState& state) {
    // Relies on the order of the State enum: everything up to and including ServerPending counts
    // as still running, and any later value as finished. A new state must be placed on the right
    // side of ServerPending.
    if (state.state <= PaymentState::State::ServerPending) return;
    (void)MessageBoxPopup::Show(
        SubscriptionMessage(RestorationHeader, ProfileSubscriptionActive() ? RestorationSuccess : RestorationFailure, false));
    state.changed.Remove(restorationListener_);
    restoring_.reset();
    // Redraws the restore button, which DoRestoreSubscription left disabled.
    Refresh();
}

// Any earlier listener is removed first, so repeated calls with true leave one registration, not
// two. If the store no longer exists, only the flag is cleared.
void SubscriptionScreen::FollowStore(bool follow) {
    GlobalPaymentSystem* store = GlobalPaymentSystem::Existing();
    if (followingStore_ && store != nullptr) store->changed.Remove(storeChanged_);
    followingStore_ = false;
    if (!follow || store == nullptr) return;
    // storeChanged_ is kept as a member because the same delegate is needed to remove the listener
    // later.
    storeChanged_ = Action([this, alive = alive_] {
        if (*alive) Refresh();
    });
    store->changed.Add(storeChanged_);
    followingStore_ = true;
}

void SubscriptionScreen::OnCreated() {
    UIScreen<>::OnCreated();
    tariffs.InitOnCreate();
    RefreshOnChange<modules::Payments>();
    restoreClick_.Listen(restore, [this] {
        // An exception from the store ends in the log here and does not leave the click handler.
        try {
            DoRestoreSubscription();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string("[SubscriptionScreen] ") + error.what());
        }
    });
}

// Reports an offer impression for the player's current tariff on each activation. Nothing is sent
// when no tariff is current or no profile is loaded.
korv::Task<void> SubscriptionScreen::OnActivate(bool push) {
    std::vector<const IPurchaseData*> current;
    for (const SubscriptionTariff& tariff : allSubscriptions()) {
        if (tariff.isCurrent) current.push_back(tariff.subscription);
    }
    if (!current.empty() && korv::Profile::current() != nullptr) {
        auto impression = modules::Offers::SendOfferClientAnalytics::Impression(std::move(current));
        korv::RequestClientExtensions::Run(*impression);
    }
    return UIScreen<>::OnActivate(push);
}

korv::Task<void> SubscriptionScreen::OnDeactivate(bool pop) { return UIScreen<>::OnDeactivate(pop); }

korv::Task<void> SubscriptionScreen::OnClose() {
    // Unfollowing comes first, so later store changes no longer redraw a screen that is closing.
    FollowStore(false);
    SendCommerceWindowEvent("WindowsClosed", kSubscriptionScreenName);
    return UIScreen<>::OnClose();
}

void SubscriptionScreen::FirstRefresh() {
    // Following starts before the first draw. A store change that arrives while that draw awaits
    // its answer then starts a newer one.
    FollowStore(true);
    Refresh();
}

void SubscriptionScreen::Refresh() {
    UIScreen<>::Refresh();
    // Replacing the task does not by itself stop a routine that is still waiting. That one ends at
    // the generation test in RefreshRoutine.
    refreshing_ = RefreshRoutine();
    RunLogged(refreshing_);
}

korv::Task<void> SubscriptionScreen::RefreshRoutine() {
    // Numbers this run. A later Refresh raises the counter, which is how an older run notices that
    // it has been overtaken.
    const std::uint64_t generation = ++refreshGeneration_;
    // Copied into the coroutine, so the flag can still be read after the await if the screen has
    // been destroyed.
    const std::shared_ptr<bool> alive = alive_;
    const bool subscribed = hasActiveSub();
    // 1-2. The store's subscription, and the restoration of one the profile does not hold.
    accountSubscription = StoreSubscription();
    if (engine::core::SceneObject* button = restore.Get()) {
        // Offered only when the store has a subscription and the profile's status is terminal,
        // which is the case a restoration can settle.
        ShowPart(button, !subscribed && accountSubscription != nullptr);
        if (accountSubscription != nullptr) {
            PaymentState* state = nullptr;
            GlobalPaymentSystem* store = GlobalPaymentSystem::Existing();
            // The store may report a product that matches no configured purchase. No payment state
            // is looked up then, and the button stays enabled.
            if (store != nullptr && store->GetPurchasable(*accountSubscription) != nullptr) {
                (void)store->GetProduct(store->GetPurchasable(*accountSubscription), &state);
            }
            // No payment state means nothing is running. A purchase in progress keeps the button
            // disabled across redraws, so a refresh in the middle of a restoration does not enable
            // it.
            if (auto* control = button->Get<engine::ui::Button>()) control->interactable = state == nullptr || !state->purchaseInProgress();
        }
    }
    // 3. The purchase while the profile and the store agree.
    ShowPart(purchase, subscribed == (accountSubscription != nullptr));
    // 4. The tariffs.
    tariffs.SetData(allSubscriptions());
    // 5. The free trial (the store asks once per process).
    GlobalPaymentSystem* store = GlobalPaymentSystem::Existing();
    // Everything above is drawn without waiting for this answer. Without a store there is nothing
    // to ask and the trial counts as unavailable.
    const bool eligible = store != nullptr ? co_await store->QuerySubscriptionFreeTrialEligibility() : false;
    // The flag must be tested first, since refreshGeneration_ belongs to the screen and may be
    // gone. If run 4 waits here while a refresh starts run 5, run 4 leaves without writing
    // anything.
    if (!*alive || generation != refreshGeneration_) co_return;
    freeTrialEligible = eligible;
    const std::vector<SubscriptionTariffView*> views = tariffs.Elements();
    // Only the first view gets the trial texts. This has to follow tariffs.SetData, which would
    // otherwise put the normal texts back over them.
    if (eligible && !views.empty() && views.front() != nullptr) views.front()->SetFreeTrialEligible();
    // 6. The first tariff when none is selected; the selected one's caption follows the new state.
    SubscriptionTariffView* selected = selectedTariff.selected();
    // A selected view may have been switched off when the list was filled again. The selection
    // then falls back to the first tariff, or to none if the list is empty.
    if (selected == nullptr || !selected->Owner().ActiveSelf()) selected = views.empty() ? nullptr : views.front();
    // Runs even when the selection has not changed, because the caption depends on the trial
    // answer and the store subscription read in this run.
    SetTariff(selected);
    // 7. The purchase button as the platform allows.
    ShowPurchaseButton();
}

// ---- Registration ----

void RegisterSubscriptionScreenTypes(engine::content::ContentTypes& types) {
    // The first name is the same one the screen's bundle is found by, so the two must change
    // together.
    types.Component<SubscriptionScreen>("SubscriptionScreen");
    types.Component<SubscriptionTariffView>("SubscriptionTariffView");
}

void RegisterSubscriptionScreenReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    registrar.Type<SubscriptionScreen>("SubscriptionScreen", "tamrows::client::SubscriptionScreen")
        .StaticKeys(StaticLocalization::PassOver(&SubscriptionScreen::KeyClass));
    registrar.Type<SubscriptionTariffView>("SubscriptionTariffView", "tamrows::client::SubscriptionTariffView")
        .StaticKeys(StaticLocalization::PassOver(&SubscriptionTariffView::KeyClass));
}

void InstallSubscriptionServices() {
    // Lets other features open the screen through a callback. The promise is dropped, so those
    // callers cannot wait for the screen or get a result from it.
    CommerceServices::Current().showSubscriptionScreen = [] { (void)SubscriptionScreen::Show(); };
    RetentionServices::Current().showSubscriptionStateChange = &SubscriptionScreen::ShowSubscriptionStateChangeMessageBox;
}

}  // namespace tamrows::client
