#include "client/features/commerce/bank/subscription_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/bank/tests/support/bank_world.h"
#include "client/features/commerce/payments/tests/support/payment_flow_world.h"
#include "client/features/retention/common/retention_services.h"
#include "client/gui/core/message_box_popup.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/localization/locale.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/commerce/payments.h"

namespace tamrows::client::testing {
namespace {

using Period = configs::SubscriptionData::Period;
using SubStatus = quarnel::billing::SubscriptionStatus;

// The subscription screen on the purchase flow's world (the fake store, whose free-trial answer is
// true): three tariffs listed Month, Year, Week ("sub.month" saving 20 %, "sub.year" saving 50 %
// with a free trial, "sub.week" with a free trial), and the screen as its scene holds it: a list
// of tariff views (period, saving, price, current mark, an image and a button), the purchase button
// with its caption and the restore button.
class SubscriptionStage {
public:
    // The screen's texts named by the static key pass, in a locale that holds their source texts.
    static void InstallSourceTexts() {
        using namespace korv::localization;
        auto locale = std::make_shared<Locale>("Russian");
        for (const StaticKeyClass& type : {SubscriptionScreen::KeyClass(), SubscriptionTariffView::KeyClass()}) {
            StaticLocalization::LocalizeStaticKeys(type);
            for (const StaticKeyField& field : type.fields) {
                if (field.key != nullptr) locale->locale.push_back({*field.key->key(), field.key->debugValue()});
                if (field.collection == nullptr) continue;
                for (const IndexedKey& indexed : field.collection->KeysToLocalize()) {
                    locale->locale.push_back({*indexed.key->key(), indexed.key->debugValue()});
                }
            }
        }
        Locale::SetLocale(locale);
    }

    SubscriptionStage() {
        InstallSourceTexts();
        Tariff(0x7541, "sub.month", Period::Month, 20, false, 499);
        Tariff(0x7543, "sub.year", Period::Year, 50, true, 2999);
        week = Tariff(0x7545, "sub.week", Period::Week, 0, true, 199);
        w.world.configs->Reload({w.world.home, w.world.lagoon, w.pricepoints, w.purchases});

        engine::core::ObjectTable& table = w.world.table();
        screen = &ReadScreen<SubscriptionScreen>(table, "SubscriptionScreen", [&table](SubscriptionScreen& s, engine::core::SceneObject& root) {
            engine::core::SceneObject& list = Object(table, "Tariffs", &root);
            engine::core::SceneObject& cell = Object(table, "Tariff", &list, false);
            cell.Add<engine::ui::SpriteImage>();
            cell.Add<engine::ui::Button>();
            SubscriptionTariffView& view = AddRead<SubscriptionTariffView>(cell);
            view.selectedColor = {0, 1, 0, 1};
            view.unselectedColor = {0.5f, 0.5f, 0.5f, 1};
            view.period = &Object(table, "Period", &cell).Add<LText>();
            view.economy = &Object(table, "Economy", &cell).Add<LText>();
            view.price = &Object(table, "Price", &cell).Add<LText>();
            view.active = &Object(table, "Current", &cell, false);
            s.tariffs.view = &view;
            engine::core::SceneObject& buy = Object(table, "Buy", &root);
            s.purchase = &buy.Add<PurchaseButton>();
            s.purchaseText = &Object(table, "Caption", &buy).Add<LText>();
            engine::core::SceneObject& restore = Object(table, "Restore", &root, false);
            restore.Add<engine::ui::Button>();
            s.restore = &restore;
        });
        w.world.Frames(1);
    }

    std::shared_ptr<configs::SubscriptionData> Tariff(std::int32_t fileId, const char* id, Period period, std::int32_t economy,
                                                      bool trial, std::int32_t cents) {
        const std::string storeId = std::string("test.") + id;
        auto pricepoint = PaymentFlowWorld::Pricepoint(fileId, storeId.c_str(), cents);
        pricepoint->isSubscription = true;
        w.pricepoints->elements.push_back(pricepoint);
        auto tariff = configs::testing::MakeComponent<configs::SubscriptionData>(fileId + 1, id);
        tariff->purchaseId = id;
        tariff->pricepoint = pricepoint;
        tariff->period = period;
        tariff->economy = economy;
        tariff->hasFreeTrial = trial;
        w.purchases->elements.push_back(tariff);
        return tariff;
    }
    static engine::core::SceneObject& Object(engine::core::ObjectTable& table, const std::string& name,
                                             engine::core::SceneObject* parent, bool active = true) {
        return BankWorld::Object(table, name, parent, active);
    }

    // The store holds the weekly subscription: bought through the fake store and processed.
    void StoreHoldsTheWeek() {
        ASSERT_NE(w.BuyUntilProcessing(week.get()), nullptr);
        w.AnswerProcessing(1);
        w.Seconds(1);
        ASSERT_NE(w.store().GetActiveSubscription(), nullptr);
    }
    void SetStatus(SubStatus status) { w.payments.subscriptionState = static_cast<std::int32_t>(status); }
    void Open() {
        (void)SubscriptionScreen::Show();
        for (int i = 0; i < 60 && !screen->IsFullyOpened(); ++i) w.world.Frames(1);
        ASSERT_TRUE(screen->IsFullyOpened());
        w.world.Frames(2);
    }
    std::vector<SubscriptionTariffView*> Views() const { return screen->tariffs.Elements(); }
    static std::string Shown(const engine::core::ObjectRef<LText>& label) {
        if (label.Get() == nullptr || !label->Owner().ActiveSelf()) return "<hidden>";
        return label->text() != nullptr ? label->text()->Text().value_or("<none>") : "<none>";
    }
    static bool Shown(const engine::core::ObjectRef<engine::core::SceneObject>& object) {
        return object.Get() != nullptr && object->ActiveSelf();
    }
    void Tap(SubscriptionTariffView& view) {
        engine::ui::PointerData data;
        data.button = engine::ui::PointerButton::Left;
        view.Owner().Get<engine::ui::Button>()->OnPointerClick(data);
        w.world.Frames(1);
    }

    ~SubscriptionStage() { korv::localization::Locale::SetLocale(std::make_shared<korv::localization::Locale>("None")); }
    SubscriptionStage(const SubscriptionStage&) = delete;
    SubscriptionStage& operator=(const SubscriptionStage&) = delete;

    PaymentFlowWorld w;
    std::shared_ptr<configs::SubscriptionData> week;
    SubscriptionScreen* screen = nullptr;
};

// What a player sees by the profile's status and whether the store holds the weekly subscription.
// Pause and Hold count as having one (no restore, the weekly tariff marked current) but not as
// active (the free trial still shows); the trial shows on the first tariff only, though the yearly
// one has one too.
TEST(SubscriptionScreen, TariffsTrialAndRestoreFollowTheStatusAndTheStore) {
    struct Case {
        SubStatus status;
        bool storeHolds;
        bool restore;
        bool trial;
        bool weekCurrent;
    };
    for (const Case c : {Case{SubStatus::Created, false, false, true, false}, Case{SubStatus::Created, true, true, true, false},
                         Case{SubStatus::Expired, true, true, true, false}, Case{SubStatus::Pause, true, false, true, true},
                         Case{SubStatus::Hold, true, false, true, true}, Case{SubStatus::Active, true, false, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.status) * 10 + (c.storeHolds ? 1 : 0));
        SubscriptionStage s;
        s.w.StartWithStore();
        if (c.storeHolds) s.StoreHoldsTheWeek();
        s.SetStatus(c.status);
        s.Open();

        const std::vector<SubscriptionTariffView*> views = s.Views();
        ASSERT_EQ(views.size(), 3u);
        std::vector<std::string> order;
        for (SubscriptionTariffView* view : views) order.push_back(view->subscription()->purchaseId);
        EXPECT_EQ(order, (std::vector<std::string>{"sub.week", "sub.month", "sub.year"})) << "period order, not the list's";

        const SubscriptionTariffView& first = *views[0];
        if (c.trial) {
            EXPECT_EQ(SubscriptionStage::Shown(first.period), "Пробный период 7 дней");
            EXPECT_EQ(SubscriptionStage::Shown(first.economy), "Затем $1.99 в неделю");
            EXPECT_EQ(SubscriptionStage::Shown(first.price), "<hidden>");
            EXPECT_EQ(SubscriptionStage::Shown(s.screen->purchaseText), "Начать бесплатно");
        } else {
            EXPECT_EQ(SubscriptionStage::Shown(first.period), "В неделю");
            EXPECT_EQ(SubscriptionStage::Shown(first.economy), "<hidden>");
            EXPECT_EQ(SubscriptionStage::Shown(first.price), "$1.99");
        }
        EXPECT_EQ(SubscriptionStage::Shown(views[1]->period), "В месяц");
        EXPECT_EQ(SubscriptionStage::Shown(views[1]->economy), "Экономия 20%");
        EXPECT_EQ(SubscriptionStage::Shown(views[2]->period), "В год") << "the trial is the first tariff's only";
        EXPECT_EQ(SubscriptionStage::Shown(views[2]->price), "$29.99");

        EXPECT_EQ(SubscriptionStage::Shown(s.screen->restore), c.restore);
        EXPECT_EQ(SubscriptionStage::Shown(first.active), c.weekCurrent);
        EXPECT_FALSE(SubscriptionStage::Shown(views[1]->active));
        EXPECT_TRUE(s.screen->purchase->Owner().ActiveSelf()) << "only the Apple store hides it";
        EXPECT_EQ(views[0]->selected(), true) << "the first tariff is selected at the start";
        EXPECT_EQ(s.screen->purchase->product(), s.week.get());
    }
}

// A tap selects a tariff (its colour, the button's product) and names what the button does: a
// tariff without a trial starts now, or, for a subscriber whose store holds another tariff, is
// bought in its place.
TEST(SubscriptionScreen, ATappedTariffIsSelectedAndTheCaptionSaysWhatTheButtonDoes) {
    for (const bool subscribed : {false, true}) {
        SCOPED_TRACE(subscribed);
        SubscriptionStage s;
        s.w.StartWithStore();
        if (subscribed) {
            s.StoreHoldsTheWeek();
            s.SetStatus(SubStatus::Active);
        }
        s.Open();
        const std::vector<SubscriptionTariffView*> views = s.Views();
        ASSERT_EQ(views.size(), 3u);
        s.Tap(*views[1]);
        EXPECT_TRUE(views[1]->selected());
        EXPECT_FALSE(views[0]->selected());
        EXPECT_EQ(views[1]->Owner().Get<engine::ui::SpriteImage>()->color.g, 1.0f);
        EXPECT_EQ(views[0]->Owner().Get<engine::ui::SpriteImage>()->color.g, 0.5f);
        EXPECT_EQ(s.screen->purchase->product(), views[1]->subscription());
        EXPECT_EQ(SubscriptionStage::Shown(s.screen->purchaseText), subscribed ? "Приобрести" : "Начать сейчас");
        // A refresh keeps the selection.
        s.screen->Refresh();
        s.w.world.Frames(1);
        EXPECT_TRUE(views[1]->selected());
    }
}

// Opening and closing are reported once each with the screen's name.
TEST(SubscriptionScreen, OpeningAndClosingAreReported) {
    SubscriptionStage s;
    s.w.StartWithStore();
    s.Open();
    s.screen->Close();
    for (int i = 0; i < 60 && s.screen->visible(); ++i) s.w.world.Frames(1);
    for (const char* action : {"WindowsOpened", "WindowsClosed"}) {
        const std::vector<Status::SendEvent*> events = s.w.Events(action);
        ASSERT_EQ(events.size(), 1u) << action;
        EXPECT_EQ(events[0]->detail, "SubscriptionScreen");
    }
}

// Restoring: the button hands the store's subscription to the server again (and cannot be tapped
// meanwhile); once the server has answered, the message tells whether the profile now holds an
// active subscription, and the screen redraws (the restore button gone once it does).
TEST(SubscriptionScreen, ARestorationTellsWhetherTheServerActivatedTheSubscription) {
    for (const bool activated : {true, false}) {
        SCOPED_TRACE(activated);
        SubscriptionStage s;
        engine::core::ObjectTable& table = s.w.world.table();
        MessageBoxPopup& box = ReadScreen<MessageBoxPopup>(table, "MessageBoxPopup", [&table](MessageBoxPopup& m, engine::core::SceneObject& root) {
            m.header = &SubscriptionStage::Object(table, "Header", &root).Add<LText>();
            m.text = &SubscriptionStage::Object(table, "Text", &root).Add<LText>();
        });
        s.w.StartWithStore();
        s.StoreHoldsTheWeek();
        s.Open();
        ASSERT_TRUE(SubscriptionStage::Shown(s.screen->restore));
        const std::size_t processed = s.w.Processing().size();

        engine::ui::Button& restore = *s.screen->restore->Get<engine::ui::Button>();
        engine::ui::PointerData data;
        data.button = engine::ui::PointerButton::Left;
        restore.OnPointerClick(data);
        s.w.world.Frames(2);
        EXPECT_FALSE(restore.interactable) << "no second restoration while the first runs";
        ASSERT_EQ(s.w.Processing().size(), processed + 1) << "the subscription goes to the server again";

        if (activated) s.SetStatus(SubStatus::Active);
        s.w.AnswerProcessing(1);
        s.w.world.Frames(2);
        ASSERT_TRUE(box.visible());
        EXPECT_EQ(SubscriptionStage::Shown(box.header), "Подписка восстановлена!");
        EXPECT_EQ(SubscriptionStage::Shown(box.text),
                  activated ? "Подписка восстановлена, все бонусы активированы!" : "Ошибка при восстановлении подписки");
        EXPECT_EQ(SubscriptionStage::Shown(s.screen->restore), !activated);
    }
}

// The login's status change through the installed retention slot: the message by the table, queued
// for the player's attention; none when the old status was already active, or for Created.
TEST(SubscriptionScreen, AStatusChangeQueuesItsMessageByTheTable) {
    struct Case {
        SubStatus before;
        SubStatus now;
        const char* header;  // null: no message
    };
    for (const Case c : {Case{SubStatus::Active, SubStatus::Graced, "Проблема при продлении подписки"},
                         Case{SubStatus::Graced, SubStatus::Active, nullptr},
                         Case{SubStatus::Created, SubStatus::Active, "Подписка восстановлена!"},
                         Case{SubStatus::Expired, SubStatus::Cancelled, "Подписка восстановлена!"},
                         Case{SubStatus::Active, SubStatus::Cancelled, nullptr},
                         Case{SubStatus::Active, SubStatus::Pause, "Подписка поставлена на паузу"},
                         Case{SubStatus::Active, SubStatus::Hold, "Не удалось возобновить подписку"},
                         Case{SubStatus::Cancelled, SubStatus::Expired, "Подписка закончилась"},
                         Case{SubStatus::Active, SubStatus::Refunded, "Подписка закончилась"},
                         Case{SubStatus::Active, SubStatus::Created, nullptr},
                         Case{SubStatus::Active, SubStatus::Errored, nullptr}}) {
        SCOPED_TRACE(static_cast<int>(c.before) * 100 + static_cast<int>(c.now));
        PaymentFlowWorld w;
        SubscriptionStage::InstallSourceTexts();
        AutoScreens::ResetAll();
        InstallSubscriptionServices();
        RetentionServices::Current().showSubscriptionStateChange(c.now, c.before);
        std::vector<std::string> headers;
        std::vector<std::int32_t> priorities;
        // Shown at once when the queue is free, else queued.
        std::vector<AutoScreens::Screen> offered = AutoScreens::ShowLaterQueue;
        if (AutoScreens::activeScreen) offered.push_back(AutoScreens::activeScreen);
        for (const auto& queued : offered) {
            if (auto* box = dynamic_cast<MessageBoxPopup::QueuedMessageBox*>(queued.get())) {
                headers.push_back(box->p->header->Text().value_or(""));
                priorities.push_back(box->screenPriority());
            }
        }
        RetentionServices::Reset();
        korv::localization::Locale::SetLocale(std::make_shared<korv::localization::Locale>("None"));
        if (c.header == nullptr) {
            EXPECT_TRUE(headers.empty());
            continue;
        }
        EXPECT_EQ(headers, std::vector<std::string>{c.header});
        EXPECT_EQ(priorities, std::vector<std::int32_t>{static_cast<std::int32_t>(AutoScreenPriority::PlayerAttention)});
    }
}

}  // namespace
}  // namespace tamrows::client::testing
