#include "client/features/commerce/bank/purchase_button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/bank/store_texts.h"
#include "client/features/commerce/payments/tests/support/payment_flow_world.h"
#include "engine/ui/ui_mesh.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client::testing {
namespace {

using State = PaymentState::State;
using configs::ItemStack;

// A purchase button pair on the purchase flow's world: the real-money button (an image, a price,
// a crossed-out price, a spinner and a locked group), the web-token button with its price, and a
// bonus-points widget; the web-token settings (10 cents a token, no store of its own) and the
// bonus programme (600 points a dollar, open from level 0) loaded; the web-token message box
// recorded, answering what the test scripts.
class ButtonStage {
public:
    struct ShownBox {
        ItemStack price;
        bool confirm = false;
    };

    ButtonStage() {
        webTokens = configs::testing::MakeItem<configs::WebTokensConfig>(0x7511, "WebTokens");
        webTokens->centsPerToken = 10;
        bonus = configs::testing::MakeItem<configs::TamrowerBonusData>(0x7512, "TamrowerBonus");
        bonus->minLevel = 0;
        bonus->pointsPerDollar = 600;
        w.world.configs->Reload({w.world.home, w.world.lagoon, w.pricepoints, w.purchases, webTokens, bonus});

        CommerceServices::Current().showWebTokenMessageBox = [this](const ItemStack& price, bool confirm) {
            boxes.push_back({price, confirm});
            if (!confirm) return korv::Task<bool>::FromResult(false);
            answer = korv::TaskCompletionSource<bool>();
            return answer.GetTask();
        };

        engine::core::ObjectTable& table = w.world.table();
        engine::core::SceneObject& root = table.Create("Offer");
        pair = &root.Add<PurchaseButtonPair>();
        engine::core::SceneObject& buy = table.Create("Buy", &root);
        buy.Add<engine::ui::UiRect>();
        image = &buy.Add<engine::ui::SpriteImage>();
        button = &buy.Add<PurchaseButton>();
        engine::core::SceneObject& priceObject = table.Create("Price", &buy);
        priceObject.Add<engine::ui::UiRect>();
        price = &priceObject.Add<LText>();
        outline = &priceObject.Add<engine::ui::OutlineEffect>();
        engine::core::SceneObject& crossedObject = table.Create("Old price", &buy);
        crossedObject.Add<engine::ui::UiRect>();
        crossed = &crossedObject.Add<LText>();
        engine::core::SceneObject& spinnerObject = table.Create("Spinner", &buy);
        spinnerObject.Add<engine::ui::UiRect>();
        spinner = &spinnerObject.Add<engine::ui::SpriteImage>();
        locked = &table.Create("Locked", &buy);
        button->price = price;
        button->priceWithoutDiscount = crossed;
        button->progress = spinner;
        button->lockedGroup = locked;

        engine::core::SceneObject& token = table.Create("Tokens", &root);
        token.Add<engine::ui::UiRect>();
        tokenButton = &token.Add<engine::ui::Button>();
        engine::core::SceneObject& tokenPriceObject = table.Create("Token price", &token);
        tokenPriceObject.Add<engine::ui::UiRect>();
        tokenPrice = &tokenPriceObject.Add<LText>();
        engine::core::SceneObject& bonusObject = table.Create("Bonus", &root);
        bonusWidget = &bonusObject.Add<TamrowerBonusWidget>();
        engine::core::SceneObject& bonusTextObject = table.Create("Bonus text", &bonusObject);
        bonusTextObject.Add<engine::ui::UiRect>();
        bonusWidget->bonusText = &bonusTextObject.Add<LText>();
        pair->purchaseButton = button;
        pair->webTokenButton = tokenButton;
        pair->webTokenPrice = tokenPrice;
        pair->bonusWidget = bonusWidget;
        purchasedCount = button->purchased.Subscribe([this] { ++purchasedTimes; });
        disabledCount = button->disabledClick.Subscribe([this](engine::ui::Button& tapped) { disabledTaps.push_back(&tapped); });
        w.world.Frames(1);
    }

    // A left click on the control, as the pointer events deliver it, then a frame.
    void Tap(engine::ui::Button& control, int times = 1) {
        for (int i = 0; i < times; ++i) {
            engine::ui::PointerData data;
            data.button = engine::ui::PointerButton::Left;
            control.OnPointerClick(data);
        }
        w.world.Frames(1);
    }
    void SetWebTokens(std::int32_t count) {
        w.profile.inventory.CurrencyOf(configs::CurrencyType::WebTokens).count = count;
        w.profile.inventory.NotifyChanges();
    }
    static std::string Shown(const LText& label) {
        return label.text() != nullptr ? label.text()->Text().value_or("<none>") : "<none>";
    }
    static bool ShowsReceive(const LText& label) {
        const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(label.text().get());
        return key != nullptr && key->SameKey(GlobalKeys::Receive);
    }
    // Starts the purchase flow with the fake store and shows the small cash purchase.
    void StartSmall() {
        w.StartWithStore();
        pair->SetProduct(w.smallPurchase.get());
    }

    PaymentFlowWorld w;
    std::shared_ptr<configs::WebTokensConfig> webTokens;
    std::shared_ptr<configs::TamrowerBonusData> bonus;
    PurchaseButtonPair* pair = nullptr;
    PurchaseButton* button = nullptr;
    engine::ui::SpriteImage* image = nullptr;
    LText* price = nullptr;
    LText* crossed = nullptr;
    engine::ui::OutlineEffect* outline = nullptr;
    engine::ui::SpriteImage* spinner = nullptr;
    engine::core::SceneObject* locked = nullptr;
    engine::ui::Button* tokenButton = nullptr;
    LText* tokenPrice = nullptr;
    TamrowerBonusWidget* bonusWidget = nullptr;
    std::vector<ShownBox> boxes;
    korv::TaskCompletionSource<bool> answer;
    int purchasedTimes = 0;
    std::vector<engine::ui::Button*> disabledTaps;
    korv::Subscription purchasedCount, disabledCount;
};

// A cash purchase sold as an offer package, with a crossed-out price.
class DiscountedCash : public configs::CashPurchaseData, public configs::IOfferPurchaseData {
public:
    std::shared_ptr<configs::Pricepoint> before;
    std::int32_t GetDiscount() const override { return 50; }
    std::shared_ptr<configs::Pricepoint> GetPriceWithoutDiscount() const override { return before; }
    const std::vector<ItemStack>& GetRewards() const override { return rewards_; }

private:
    std::vector<ItemStack> rewards_;
};

// ---- Button ----

// The store's price while the product can be bought; during the purchase the spinner turns in
// place of the price and taps do nothing; the completion raises `purchased` exactly once, however
// many changes of the store connection follow, and the price comes back.
TEST(PurchaseButton, APurchaseShowsTheSpinnerAndRaisesPurchasedOnce) {
    ButtonStage s;
    s.StartSmall();
    EXPECT_EQ(ButtonStage::Shown(*s.price), "$1.99");
    EXPECT_TRUE(s.button->interactable);
    EXPECT_FALSE(s.spinner->Owner().ActiveSelf());

    s.Tap(*s.button);
    ASSERT_NE(s.button->purchasingState(), nullptr);
    EXPECT_TRUE(s.spinner->Owner().ActiveSelf());
    EXPECT_FALSE(s.price->Owner().ActiveSelf()) << "the spinner takes the price's place";
    EXPECT_FALSE(s.button->interactable);
    const float angle = s.spinner->Owner().localRotation.ToEuler().z;
    s.w.world.Frames(30);
    EXPECT_NE(s.spinner->Owner().localRotation.ToEuler().z, angle) << "the spinner turns";

    s.w.PlayPreCheck();
    for (int i = 0; i < 40 && s.w.Pending<modules::Payments::ProcessPayment>().empty(); ++i) s.w.Seconds(0.5f);
    s.w.AnswerProcessing(1, {ItemStack::Cash(10)});
    s.w.Seconds(1);
    EXPECT_EQ(s.w.StateOf(PaymentFlowWorld::kSmallStoreId)->state, State::Completed);
    for (int i = 0; i < 3; ++i) s.w.store().changed();
    EXPECT_EQ(s.purchasedTimes, 1);
    EXPECT_EQ(s.button->purchasingState(), nullptr);
    EXPECT_TRUE(s.price->Owner().ActiveSelf());
    EXPECT_FALSE(s.spinner->Owner().ActiveSelf());
    EXPECT_TRUE(s.button->interactable);
}

// Two taps before the first has been answered start one purchase: one pre-check, one
// "TransactionStart".
TEST(PurchaseButton, TwoQuickTapsStartOnePurchase) {
    ButtonStage s;
    s.StartSmall();
    s.Tap(*s.button, 2);
    s.Tap(*s.button);
    EXPECT_EQ(s.w.Pending<modules::Payments::PreProcessPayment>().size(), 1u);
    EXPECT_EQ(s.w.Events("TransactionStart").size(), 1u);
}

// A store purchase whose pre-check record is missing offers to collect it ("Получить", also in
// the crossed-out price), stays tappable, and a tap sends the pre-check again and restarts the
// server processing.
TEST(PurchaseButton, AHeldBackPurchaseIsCollectedByATap) {
    ButtonStage s;
    s.w.StartWithStore();
    PaymentState& state = s.w.HoldBack(s.w.small);
    ASSERT_EQ(state.state, State::UnknownPricepointTarget);

    DiscountedCash discounted;
    discounted.pricepoint = s.w.small;
    discounted.before = s.w.big;
    s.button->SetProduct(&discounted);
    EXPECT_TRUE(ButtonStage::ShowsReceive(*s.price));
    EXPECT_TRUE(ButtonStage::ShowsReceive(*s.crossed));
    EXPECT_TRUE(s.crossed->Owner().ActiveSelf());
    EXPECT_TRUE(s.button->interactable);

    s.button->SetProduct(s.w.smallPurchase.get());
    s.Tap(*s.button);
    ASSERT_EQ(s.w.Pending<modules::Payments::PreProcessPayment>().size(), 1u) << "the pre-check is sent again";
    s.w.PlayPreCheck();
    EXPECT_EQ(s.w.Events("TransactionGetUnknown").size(), 1u);
    EXPECT_EQ(state.state, State::ServerPending);
    EXPECT_EQ(s.w.Processing().size(), 1u);
}

// A refused collecting pre-check ends the tap: nothing is retried and the purchase stays held back.
TEST(PurchaseButton, ARefusedCollectingPreCheckIsNotRetried) {
    ButtonStage s;
    s.w.StartWithStore();
    PaymentState& state = s.w.HoldBack(s.w.small);
    s.button->SetProduct(s.w.smallPurchase.get());
    s.Tap(*s.button);
    s.w.RefusePreCheck("offline");
    s.w.Seconds(1);
    EXPECT_EQ(state.state, State::UnknownPricepointTarget);
    EXPECT_TRUE(s.w.Events("TransactionGetUnknown").empty());
    EXPECT_TRUE(s.w.Processing().empty());
}

// A button that is not purchasable: without a disabled sprite it is inert; with one it stays
// tappable, takes the disabled look (sprite, outline), and a tap raises `disabledClick` only.
TEST(PurchaseButton, ANonPurchasableButtonIgnoresTapsOrReportsThem) {
    const engine::render::Sprite grey;
    for (const bool withSprite : {false, true}) {
        SCOPED_TRACE(withSprite);
        ButtonStage s;
        if (withSprite) {
            s.button->disabledSpriteOverride = BorrowedSprite(grey);
            s.button->enabledOutline = {0, 0, 0, 255};
            s.button->disabledOutline = {255, 0, 0, 255};
        }
        s.StartSmall();
        s.pair->set_purchasable(false);
        EXPECT_EQ(s.button->interactable, withSprite);
        EXPECT_TRUE(s.locked->ActiveSelf());
        EXPECT_EQ(s.image->overrideSprite, withSprite ? &grey : nullptr);
        if (withSprite) {
            EXPECT_EQ(s.outline->outlineColor.r, 1.0f) << "the disabled outline";
        }
        s.Tap(*s.button);
        EXPECT_EQ(s.disabledTaps.size(), withSprite ? 1u : 0u);
        EXPECT_TRUE(s.w.Pending<modules::Payments::PreProcessPayment>().empty());
        EXPECT_TRUE(s.w.Events("TransactionStart").empty());

        s.pair->set_purchasable(true);
        EXPECT_TRUE(s.button->interactable);
        EXPECT_FALSE(s.locked->ActiveSelf());
        EXPECT_EQ(s.image->overrideSprite, nullptr);
        if (withSprite) {
            EXPECT_EQ(s.outline->outlineColor.r, 0.0f) << "the enabled outline";
        }
    }
}

// A product without a price point shows "-" and is unavailable; so is every product before the
// store has described its products.
TEST(PurchaseButton, AProductWithoutPricePointShowsADashAndIsUnavailable) {
    ButtonStage s;
    s.pair->SetProduct(s.w.smallPurchase.get());
    EXPECT_EQ(ButtonStage::Shown(*s.price), "-") << "the store is not described yet";
    EXPECT_FALSE(s.button->interactable);

    s.w.StartWithStore();
    auto bare = configs::testing::MakeComponent<configs::CashPurchaseData>(0x7522, "cash.bare");
    bare->purchaseId = "cash.bare";
    s.pair->SetProduct(bare.get());
    EXPECT_EQ(ButtonStage::Shown(*s.price), "-");
    EXPECT_EQ(s.w.system().GetStatus(bare.get()), PaymentSystem::ProductStatus::Unavailable);
    EXPECT_FALSE(s.button->interactable);
    EXPECT_EQ(s.pair->wtPrice, 0);
    EXPECT_EQ(ButtonStage::Shown(*s.tokenPrice), "0");
    s.Tap(*s.button);
    EXPECT_TRUE(s.w.Pending<modules::Payments::PreProcessPayment>().empty());
}

// The store texts: the price or the description the store gave, "-" without one.
TEST(StoreTexts, PriceAndDescriptionOrADash) {
    ButtonStage s;
    EXPECT_EQ(LProduct(s.w.smallPurchase.get(), LProduct::StringType::Price).Text(), "-");
    EXPECT_EQ(LPricePoint(s.w.big).Text(), "-");
    s.w.StartWithStore();
    EXPECT_EQ(LProduct(s.w.smallPurchase.get(), LProduct::StringType::Price).Text(), "$1.99");
    EXPECT_EQ(LProduct(nullptr, LProduct::StringType::Price).Text(), "-");
    EXPECT_EQ(LProduct(s.w.smallPurchase.get(), static_cast<LProduct::StringType>(7)).Text(), "-");
    EXPECT_EQ(LPricePoint(s.w.big).Text(), "$4.99");
    EXPECT_EQ(LPricePoint(nullptr).Text(), "-");
    EXPECT_EQ(LPricePoint(s.w.big).keySource(), nullptr);
    EXPECT_FALSE(LPricePoint(nullptr).empty());
}

// ---- Tokens ----

// The token price is the price in cents over the cents a token is worth, in single precision,
// rounded half to even; the bonus widget shows the points of the price.
TEST(PurchaseButtonPair, TokenPricesRoundHalfToEven) {
    struct Case {
        std::int32_t cents, tokens;
    };
    ButtonStage s;
    s.w.StartWithStore();
    for (const Case c : {Case{125, 12}, Case{135, 14}, Case{499, 50}, Case{0, 0}}) {
        SCOPED_TRACE(c.cents);
        s.w.small->priceCents = c.cents;
        s.pair->SetProduct(s.w.smallPurchase.get());
        EXPECT_EQ(s.pair->wtPrice, c.tokens);
        EXPECT_EQ(ButtonStage::Shown(*s.tokenPrice), std::to_string(c.tokens));
        const auto* points = dynamic_cast<const korv::localization::LParamString<float>*>(s.bonusWidget->bonusText->text().get());
        ASSERT_NE(points, nullptr);
        EXPECT_TRUE(points->source().SameKey(GlobalKeys::PlusValue));
        EXPECT_EQ(points->data(), static_cast<float>(s.bonus->CalculatePurchasedPoints(c.cents)));
    }
}

// Two quick taps on the token button open one confirmation; once confirmed, one
// Payments.WebTokenPayment goes out, played by the local rules: the tokens are spent, `purchased`
// is raised and the reward notification queued; the player may then buy again.
TEST(PurchaseButtonPair, TwoQuickTokenTapsOpenOneConfirmationAndSendOnePayment) {
    ButtonStage s;
    s.SetWebTokens(50);
    s.StartSmall();
    ASSERT_EQ(s.pair->wtPrice, 20);
    ASSERT_TRUE(s.tokenButton->Owner().ActiveSelf());

    s.Tap(*s.tokenButton, 2);
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_TRUE(s.boxes[0].confirm);
    EXPECT_EQ(s.boxes[0].price, ItemStack::WebTokens(20));
    EXPECT_TRUE(s.pair->wtPurchaseInProgress);
    s.answer.SetResult(true);
    s.w.world.Frames(1);
    ASSERT_EQ(s.w.world.Sent<modules::Payments::WebTokenPayment>().size(), 1u);
    EXPECT_EQ(s.w.world.Sent<modules::Payments::WebTokenPayment>()[0]->purchase, s.w.smallPurchase.get());
    s.pair->TapWebToken();
    EXPECT_EQ(s.boxes.size(), 1u) << "still running";

    s.w.world.PlayNextLocally();
    s.w.Seconds(1);
    EXPECT_EQ(s.w.profile.inventory.webTokens(), 30);
    EXPECT_EQ(s.purchasedTimes, 1);
    EXPECT_FALSE(s.pair->wtPurchaseInProgress);
    ASSERT_FALSE(s.w.shown.empty());
    EXPECT_TRUE(s.w.shown.back().complete);
    EXPECT_EQ(s.w.shown.back().purchase, s.w.smallPurchase.get());
    EXPECT_EQ(s.w.shown.back().rewards, std::vector<ItemStack>{ItemStack::Cash(10)});

    s.pair->TapWebToken();
    EXPECT_EQ(s.boxes.size(), 2u) << "a new purchase may start";
    s.answer.SetResult(false);
    s.w.world.Frames(1);
    EXPECT_FALSE(s.pair->wtPurchaseInProgress) << "declined, the second purchase ends too";
}

// Refusals and failures end the token purchase with nothing bought, and the button may be tapped
// again: a declined box, a declined screen confirmation (before the box opens), a failed payment.
TEST(PurchaseButtonPair, ARefusedOrFailedTokenPurchaseEndsAndMayBeRetried) {
    enum class End { DeclinedBox, DeclinedConfirmation, FailedRequest };
    for (const End end : {End::DeclinedBox, End::DeclinedConfirmation, End::FailedRequest}) {
        SCOPED_TRACE(static_cast<int>(end));
        ButtonStage s;
        s.SetWebTokens(50);
        s.StartSmall();
        if (end == End::DeclinedConfirmation) {
            // The first answer says yes, the last says no on the first tap only.
            s.button->ChainConfirmation([](engine::ui::Button&) { return korv::Task<bool>::FromResult(true); });
            s.button->ChainConfirmation([asked = std::make_shared<int>(0)](engine::ui::Button&) {
                return korv::Task<bool>::FromResult(++*asked > 1);
            });
        }
        s.pair->TapWebToken();
        s.w.world.Frames(1);
        if (end == End::DeclinedConfirmation) {
            EXPECT_TRUE(s.boxes.empty()) << "the last confirmation's answer counts";
        } else {
            s.answer.SetResult(end != End::DeclinedBox);
            s.w.world.Frames(1);
        }
        if (end == End::FailedRequest) {
            ASSERT_EQ(s.w.world.Sent<modules::Payments::WebTokenPayment>().size(), 1u);
            s.w.Take<modules::Payments::WebTokenPayment>()->Failure(std::make_exception_ptr(std::runtime_error("offline")));
            s.w.world.Frames(1);
        } else {
            EXPECT_TRUE(s.w.world.Sent<modules::Payments::WebTokenPayment>().empty());
        }
        EXPECT_FALSE(s.pair->wtPurchaseInProgress);
        EXPECT_EQ(s.purchasedTimes, 0);
        EXPECT_EQ(s.w.profile.inventory.webTokens(), 50);
        const std::size_t opened = s.boxes.size();
        s.pair->TapWebToken();
        EXPECT_EQ(s.boxes.size(), opened + 1) << "the player may try again";
        s.answer.SetResult(false);
        s.w.world.Frames(1);
    }
}

// A shortage opens the shortage box and sends nothing; a non-purchasable pair reports the token
// tap as a disabled click with the token button.
TEST(PurchaseButtonPair, AShortageOpensTheShortageBoxAndSendsNothing) {
    ButtonStage s;
    s.SetWebTokens(5);
    s.StartSmall();
    s.Tap(*s.tokenButton);
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_FALSE(s.boxes[0].confirm);
    EXPECT_EQ(s.boxes[0].price, ItemStack::WebTokens(20));
    EXPECT_FALSE(s.pair->wtPurchaseInProgress);
    EXPECT_TRUE(s.w.world.Sent<modules::Payments::WebTokenPayment>().empty());

    s.pair->set_purchasable(false);
    EXPECT_FALSE(s.tokenButton->interactable) << "no disabled sprite: the token button is off too";
    s.pair->TapWebToken();
    ASSERT_EQ(s.disabledTaps.size(), 1u);
    EXPECT_EQ(s.disabledTaps[0], s.tokenButton);
    EXPECT_EQ(s.boxes.size(), 1u);
}

// The token button shows only where web tokens are available to the player, whatever the product.
TEST(PurchaseButtonPair, TheTokenButtonHidesWhereTokensAreNotAvailable) {
    struct Case {
        std::int32_t held;
        bool disabledFlag, shown;
    };
    for (const Case c : {Case{0, false, false}, Case{3, false, true}, Case{3, true, false}}) {
        SCOPED_TRACE(c.held);
        ButtonStage s;
        s.SetWebTokens(c.held);
        if (c.disabledFlag) s.w.extra.SetFlag(ProfileFlag::WebTokensDisabled, true);
        s.StartSmall();
        EXPECT_EQ(s.tokenButton->Owner().ActiveSelf(), c.shown);
        s.pair->SetProduct(s.w.bigPurchase.get());
        EXPECT_EQ(s.tokenButton->Owner().ActiveSelf(), c.shown);
    }
}

// ---- Subscriptions ----

// With a subscription active in the store, tapping its own tariff does nothing, and tapping another
// tariff switches the subscription instead of buying it: no pre-check, no held payment.
TEST(PurchaseButton, AnotherTariffSwitchesTheActiveSubscription) {
    ButtonStage s;
    auto weekly = PaymentFlowWorld::Pricepoint(0x7531, "test.sub.weekly", 199);
    weekly->isSubscription = true;
    auto monthly = PaymentFlowWorld::Pricepoint(0x7532, "test.sub.monthly", 499);
    monthly->isSubscription = true;
    s.w.pricepoints->elements.push_back(weekly);
    s.w.pricepoints->elements.push_back(monthly);
    auto weeklyTariff = configs::testing::MakeComponent<configs::SubscriptionData>(0x7533, "sub.weekly");
    weeklyTariff->purchaseId = "sub.weekly";
    weeklyTariff->pricepoint = weekly;
    auto monthlyTariff = configs::testing::MakeComponent<configs::SubscriptionData>(0x7534, "sub.monthly");
    monthlyTariff->purchaseId = "sub.monthly";
    monthlyTariff->pricepoint = monthly;
    s.w.purchases->elements.push_back(weeklyTariff);
    s.w.purchases->elements.push_back(monthlyTariff);
    s.w.world.configs->Reload({s.w.world.home, s.w.world.lagoon, s.w.pricepoints, s.w.purchases, s.webTokens, s.bonus});
    s.w.StartWithStore();

    // The weekly tariff is bought through the store: its product holds a receipt from then on.
    PaymentState* bought = s.w.BuyUntilProcessing(weeklyTariff.get());
    ASSERT_NE(bought, nullptr);
    s.w.AnswerProcessing(1);
    s.w.Seconds(1);
    const engine::purchase::Product* active = s.w.store().GetActiveSubscription();
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(active->definition.id, "test.sub.weekly");
    const std::size_t preChecks = s.w.world.Sent<modules::Payments::PreProcessPayment>().size();

    s.button->SetProduct(weeklyTariff.get());
    s.w.world.Run(s.button->ConfirmClick());
    EXPECT_EQ(s.w.StateOf("test.sub.monthly"), nullptr);
    EXPECT_EQ(s.w.world.Sent<modules::Payments::PreProcessPayment>().size(), preChecks) << "the active tariff buys nothing";

    s.button->SetProduct(monthlyTariff.get());
    s.Tap(*s.button);
    s.w.Seconds(4);
    EXPECT_EQ(s.w.world.Sent<modules::Payments::PreProcessPayment>().size(), preChecks) << "a switch, not a purchase";
    EXPECT_EQ(s.button->purchasingState(), nullptr);
    PaymentState* switched = s.w.StateOf("test.sub.monthly");
    ASSERT_NE(switched, nullptr) << "the store moved to the monthly tariff";
    EXPECT_TRUE(switched->product.hasReceipt);
}

}  // namespace
}  // namespace tamrows::client::testing

namespace tamrows::client::testing {
namespace {

// The home screens' binding: the pair on the object gets the product (and its button and bonus
// widget with it); the listener hears the button's `purchased` while its handle lives.
TEST(BindPurchaseButton, BindsThePairAndListensWhileTheHandleLives) {
    ButtonStage s;
    s.w.StartWithStore();
    int heard = 0;
    std::shared_ptr<void> handle = BindPurchaseButton(s.pair->Owner(), &s.bonusWidget->Owner(), s.w.bigPurchase.get(), [&heard] { ++heard; });
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(s.pair->product(), s.w.bigPurchase.get());
    EXPECT_EQ(s.button->product(), s.w.bigPurchase.get());
    EXPECT_EQ(s.bonusWidget->product(), s.w.bigPurchase.get());
    EXPECT_EQ(ButtonStage::Shown(*s.price), "$4.99");
    s.button->InvokePurchasedEvent();
    EXPECT_EQ(heard, 1);
    handle.reset();
    s.button->InvokePurchasedEvent();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(BindPurchaseButton(*s.locked, nullptr, s.w.bigPurchase.get(), [] {}), nullptr)
        << "no button on the object";
}

}  // namespace
}  // namespace tamrows::client::testing
