#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/delegate.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "shared/contracts/billing_payments.h"
#include "shared/framework/core/task.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lkey_collections.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace engine::purchase {
struct Product;
}

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

class PaymentState;
class SubscriptionScreen;

// One tariff of the list: the tariff and whether it is the player's current one.
struct SubscriptionTariff {
    const configs::SubscriptionData* subscription = nullptr;
    bool isCurrent = false;
};

// A tariff of the subscription screen: its price, its period, its saving (or the free trial's
// texts), the mark of the player's current tariff and the bonus points. A tap selects it on its
// screen; the view's image takes the selected or unselected colour. Main thread.
class SubscriptionTariffView : public BoundView<SubscriptionScreen>, public ISelectable, public IDataView<SubscriptionTariff> {
public:
    using Lkey = korv::localization::Lkey<>;
    static inline korv::localization::Lkey<std::int32_t> EconomyValue = "Экономия [value]%";
    static inline Lkey FreeTrialHeader = "Пробный период 7 дней";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> FreeTrialSub = "Затем [price] в неделю";
    // By the tariff's period: Week "В неделю", Month "В месяц", Year "В год".
    static korv::localization::LkeyCollection<configs::SubscriptionData::Period>& PeriodText();
    static korv::localization::StaticKeyClass KeyClass();

    bool _selected = false;
    engine::math::Color unselectedColor{1, 1, 1, 1};
    engine::math::Color selectedColor{1, 1, 1, 1};
    engine::core::ObjectRef<LText> period, economy, price;
    engine::core::ObjectRef<engine::core::SceneObject> active;
    engine::core::ObjectRef<TamrowerBonusWidget> tamrowerBonusWidget;

    const configs::SubscriptionData* subscription() const { return subscription_; }
    // The price from the store, the period, the saving when above 0, the current mark and the
    // bonus widget.
    void SetData(const configs::SubscriptionData* value, bool isCurrent);
    void SetData(SubscriptionTariff data) override { SetData(data.subscription, data.isCurrent); }
    using IDataView<SubscriptionTariff>::SetData;
    // The free trial's texts, only while the player has no active subscription and the tariff has
    // a trial: the period shows the trial's header, the saving the price after it, and the price
    // is hidden.
    void SetFreeTrialEligible();

    // ISelectable: stores the flag and colours the view's image.
    bool selected() const override { return _selected; }
    void SetSelected(bool value) override;

    // A tap (the Button on the view's object) selects the tariff on its screen.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SubscriptionTariffView, (),
                         (_selected, unselectedColor, selectedColor, period, economy, price, active, tamrowerBonusWidget), (), ())

private:
    const configs::SubscriptionData* subscription_ = nullptr;
    ButtonClickListener click_;
};

// The subscription screen: the tariffs in period order with the player's current one marked, the
// purchase (or switch) of the selected tariff, and the restoration of a store subscription the
// server does not know. Its texts also tell of status changes found at login and of a started
// subscription (the purchase flow's message). Found by its bundle "SubscriptionScreen". Main
// thread.
class SubscriptionScreen : public UIScreen<> {
public:
    using Lkey = korv::localization::Lkey<>;
    using Status = quarnel::billing::SubscriptionStatus;
    static inline Lkey StartFree = "Начать бесплатно";
    static inline Lkey StartNow = "Начать сейчас";
    static inline Lkey Purchase = "Приобрести";
    static inline Lkey RestorationHeader = "Подписка восстановлена!";
    static inline Lkey RestorationSuccess = "Подписка восстановлена, все бонусы активированы!";
    static inline Lkey RestorationFailure = "Ошибка при восстановлении подписки";
    static inline Lkey StartHeader = "Подписка активирована!";
    static inline Lkey StartSuccessTrial = "Вы запустили пробный период подписки. Премиальный набор улучшений уже активен!";
    static inline Lkey StartSuccessRegular = "Премиальный набор улучшений уже активен!";
    static inline Lkey ExpireHeader = "Подписка закончилась";
    static inline Lkey ExpireDescription =
        "Если вы хотите продолжить пользоваться внутриигровыми улучшениями - возобновите подписку";
    static inline Lkey PauseHeader = "Подписка поставлена на паузу";
    static inline Lkey PauseDescription = "Внутриигровые улучщения будут вновь активированы после окончания паузы";
    static inline Lkey HoldHeader = "Не удалось возобновить подписку";
    static inline Lkey HoldDescription =
        "Возникла проблема при продлении подписки. Подписка будет возобновлена после решения проблем (бонусы уже не действуют)";
    static inline Lkey GraceHeader = "Проблема при продлении подписки";
    static inline Lkey GraceDescription =
        "Возникла проблема при продлении подписки. Решите эти проблемы чтобы не потерять доступ к внутриигровым улучшениям "
        "(бонусы еще действуют)";
    static korv::localization::StaticKeyClass KeyClass();

    SimpleList<SubscriptionTariffView> tariffs;
    SimpleSelectionGroup<SubscriptionTariffView> selectedTariff;
    engine::core::ObjectRef<PurchaseButton> purchase;
    engine::core::ObjectRef<LText> purchaseText;
    engine::core::ObjectRef<engine::core::SceneObject> restore;
    // The store's active subscription as of the last refresh (none: null).
    const engine::purchase::Product* accountSubscription = nullptr;
    bool freeTrialEligible = false;

    // Sends "WindowsOpened" and opens the screen.
    static GUIPromise<SubscriptionScreen> Show();
    // Queues the message about a change of the subscription's status (none for Created, Errored
    // or an Active / Cancelled status after an active one).
    static void ShowSubscriptionStateChangeMessageBox(Status newState, Status oldState);
    // The header and text of that message; false when the change shows none.
    static bool StateChangeTexts(Status newState, Status oldState, const Lkey*& header, const Lkey*& text, bool& sad);

    // The player has a subscription: the profile's status is not terminal (Pause and Hold count).
    static bool hasActiveSub();
    // Every tariff of the purchase list in period order (equal periods in list order), each
    // marked current when the player has a subscription and the store's active one is its
    // product.
    static std::vector<SubscriptionTariff> allSubscriptions();

    // Selects the tariff and puts it on the purchase button (nothing for null or a view without a
    // tariff).
    void SetTariff(SubscriptionTariffView* view);
    // The restore button: hands the store's subscription to the server again and tells the
    // player how that ended.
    void DoRestoreSubscription();

    // Refresh starts the redraw (it awaits the store's free-trial answer); the task of the last
    // one started.
    void Refresh() override;
    void FirstRefresh() override;
    korv::Task<void> RefreshRoutine();
    const korv::Task<void>& refreshing() const { return refreshing_; }
    korv::Task<void> OnActivate(bool push) override;
    korv::Task<void> OnDeactivate(bool pop) override;
    korv::Task<void> OnClose() override;
    bool safeToPushAutoScreen() const override { return true; }
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SubscriptionScreen, (), (tariffs, purchase, purchaseText, restore), (), ())

private:
    // The store builds for the Apple store hide the purchase while the player has a subscription.
    static bool IosBuild();
    void ShowPurchaseButton();
    void UpdatePurchaseText(const configs::SubscriptionData& tariff);
    void FollowStore(bool follow);
    void OnRestorationChanged(PaymentState& state);

    korv::Task<void> refreshing_;
    Action storeChanged_;
    bool followingStore_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ButtonClickListener restoreClick_;
    std::weak_ptr<PaymentState> restoring_;
    std::uint64_t refreshGeneration_ = 0;
    Delegate<PaymentState&> restorationListener_;

public:
    ~SubscriptionScreen() override;
};

// The subscription screen's component types ("SubscriptionScreen", "SubscriptionTariffView") and
// its reflected type with its texts.
void RegisterSubscriptionScreenTypes(engine::content::ContentTypes& types);
void RegisterSubscriptionScreenReflection(korv::TypeRegistrar& registrar);
// Fills CommerceServices::showSubscriptionScreen and RetentionServices::showSubscriptionStateChange.
void InstallSubscriptionServices();

}  // namespace tamrows::client
