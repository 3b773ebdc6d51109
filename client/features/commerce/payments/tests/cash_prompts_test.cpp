/*
 * Tests the energy-for-cash screen, the cash confirmation and the cash-store teaser by building
 * each one from bare scene objects and stepping frames by hand. The screen tests hold the returned
 * task and look at it between frames, which separates an immediate refusal from a screen that
 * opened and was closed. Purchases stop at a sender that the test answers itself, so the locked
 * state in between can be checked. The teaser tests move two things separately: frames let the
 * teaser play, and the game clock decides when the next one is due.
 */
#include "client/features/commerce/payments/cash_prompts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/kernel/game_callbacks.h"
#include "client/kernel/user_global.h"
#include "client/features/commerce/payments/tests/support/installed_commerce.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/item_stack_serializer.h"
#include "shared/modules/commerce/payments.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client::testing {
namespace {

// The energy-for-cash screen as its scene holds it, over flash-offer settings from level 5 with
// two packs (group 0 and 1), the monetization test (its fixed group set by the test) and the
// player's payments module.
class EnergyForCashTest : public PopupTest {
protected:
    EnergyForCashTest() {
        // Stacks go through requests in their packed form, as in the client.
        ItemStackSerializer::Register();
        profile.Add(payments);
        profile.Add(status);
        profile.Add(extra);
        settings->minLevel = 5;
        // Pack 0 costs 5 cash for 10 energy and pack 1 costs 6 for 20, so a price or reward tells
        // the tests which pack was picked.
        for (int i = 0; i < 2; ++i) {
            auto pack = configs::testing::MakeItem<configs::SimplePurchase>(0x7811 + i, "pack" + std::to_string(i));
            pack->cost = {configs::ItemStack::Cash(5 + i)};
            pack->rewards = {configs::ItemStack::Energy(configs::EnergyType::Normal, 10 * (i + 1))};
            packs.push_back(pack);
        }
        settings->segmentPurchases = packs;
        // With a fixed group a test case chooses the player's group directly by writing
        // `fixedGroup`.
        test->selector.algorithm = ::tamrows::ABTestGroupSelector::Algorithm::FinalFixedGroup;
        test->selector.fixedGroup = 1;
        // The A/B index files an action under its config class.
        korv::ConfigType::Of<configs::ABTestActionMonetizationApril2026>();
        auto action = configs::testing::MakeComponent<configs::ABTestActionMonetizationApril2026>(0x7821, "energyForCash");
        // The action is linked to its test by hand, since both are built in code here; this is
        // done before the reload takes them in.
        static_cast<configs::GameItemComponent&>(*action).owner = test.get();
        test->elements = {action};
        configs.Reload({settings, packs[0], packs[1], test});
        // Created after the reload, so the test and its action are already loaded when the index
        // is set up. The destructor disposes it again.
        System<configs::ABTestsData>::CreateSystem();
        screen = &Screen<EnergyForCashScreen>("EnergyForCashScreen", [this](EnergyForCashScreen& s, engine::core::SceneObject& o) {
            s.rewards = ListTemplate(o, "Rewards");
            engine::core::SceneObject& price = world.gui.Object("Price", &o);
            price.Add<engine::ui::UiRect>();
            s.price = &price.Add<CashButton>();
            s.price->amount = &world.gui.Object("Amount", &price).Add<LText>();
            s.illustration = &world.gui.Object("Illustration", &o).Add<engine::ui::SpriteImage>();
        });
    }
    ~EnergyForCashTest() override {
        if (auto* index = configs::ABTestsData::Instance()) index->Dispose();
    }
    void SetLevel(std::int32_t level) { profile.inventory.level = level; }

    modules::Payments payments;
    ::tamrows::Status status;
    ProfileExtra extra;
    std::shared_ptr<configs::FlashOfferConfig> settings = configs::testing::MakeItem<configs::FlashOfferConfig>(0x7801, "FlashOfferConfig");
    std::vector<std::shared_ptr<configs::SimplePurchase>> packs;
    std::shared_ptr<configs::ABTestDummy> test = configs::testing::MakeItem<configs::ABTestDummy>(0x7802, "monetization");
    // Starts empty and is filled by Reload in the constructor. The member shares its name with the
    // namespace, but lookup before `::` skips variables, so `configs::testing` still means the
    // namespace.
    configs::testing::LoadedConfigs configs{{}};
    EnergyForCashScreen* screen = nullptr;
};

TEST_F(EnergyForCashTest, OnlyPlayersAboveTheLevelInAnActiveGroupSeeTheScreen) {
    // Level and group are refused separately: {5, 1} fails by its level alone and {6, 0} by its
    // group alone. The one case that opens comes last.
    const struct {
        std::int32_t level;
        std::int32_t group;
        bool opens;
    } cases[] = {
        {5, 1, false},  // the level itself is not above it
        {4, 1, false},
        {6, 0, false},  // the control group
        {6, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.group));
        SetLevel(c.level);
        test->selector.fixedGroup = c.group;
        korv::Task<bool> answer = EnergyForCashScreen::ShowAb();
        if (!c.opens) {
            // A refusal needs no frame: the task is complete when ShowAb returns. The frames after
            // it show that nothing opens late either.
            ASSERT_TRUE(answer.IsCompleted()) << "answered at once";
            EXPECT_FALSE(answer.GetResult());
            world.Frames(3);
            EXPECT_FALSE(screen->visible());
            continue;
        }
        world.Frames(3);
        EXPECT_TRUE(screen->IsFullyOpened());
        screen->Close();
        world.Frames(3);
        ASSERT_TRUE(answer.IsCompleted());
        // The refused cases answer false too, so it is the IsFullyOpened check above that proves
        // this case really showed the screen.
        EXPECT_FALSE(answer.GetResult()) << "closed without buying";
    }
}

TEST_F(EnergyForCashTest, ThePaymentGroupPicksItsPackClampedIntoTheList) {
    const struct {
        std::int32_t group;
        // With two packs the last index is 1, so groups 2 and 7 both get pack 1, at a price of 5 +
        // 1 = 6 cash.
        std::size_t pack;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        payments.cachedPaymentGroup = c.group;
        (void)EnergyForCashScreen::Show();
        world.Frames(3);
        EXPECT_EQ(screen->purchase, packs[c.pack]);
        EXPECT_EQ(screen->rewards->stack(), packs[c.pack]->rewards.front());
        EXPECT_EQ(screen->price->cash(), 5 + static_cast<std::int32_t>(c.pack));
        // Closed between cases, so each group is read by a fresh Show.
        screen->Close();
        world.Frames(3);
    }
}

TEST_F(EnergyForCashTest, AFailedPurchaseLeavesTheScreenOpenAndUnlockedAndASuccessClosesWithTrue) {
    SetCash(20);
    korv::Task<bool> answer = EnergyForCashScreen::Show();
    world.Frames(3);
    // Both taps come without a frame between them, so the second one meets a purchase that is
    // still waiting for its answer.
    AwaitableExtensions::Eat(screen->PurchaseClick());
    AwaitableExtensions::Eat(screen->PurchaseClick());
    ASSERT_EQ(sender->pending.size(), 1u) << "a second tap while buying sends nothing";
    EXPECT_TRUE(world.controller->locked());
    Refuse("no such package");
    world.Frames(3);
    EXPECT_FALSE(world.controller->locked());
    EXPECT_TRUE(screen->IsFullyOpened());
    // The refusal ends the purchase but not the screen's task, which the later success still has
    // to complete.
    EXPECT_FALSE(answer.IsCompleted());

    // From here the requests are carried out without an answer from the test, so the third tap
    // runs through to the close.
    sender->runLocally = true;
    AwaitableExtensions::Eat(screen->PurchaseClick());
    world.Frames(3);
    EXPECT_FALSE(world.controller->locked());
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.GetResult());
    // 20 cash less the 5 of pack 0 leaves 15: the refused attempt took nothing and the ignored tap
    // was not charged.
    EXPECT_EQ(profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count, 15);
}

// The cash confirmation screen answers its two buttons; objects inside it keep the tooltips open.
TEST_F(EnergyForCashTest, CashConfirmationAnswersAllowAndDenyAndOwnsItsObjects) {
    InstalledCommerce installed;
    CashConfirmationScreen& confirmation =
        Screen<CashConfirmationScreen>("CashConfirmationScreen", [this](CashConfirmationScreen& s, engine::core::SceneObject& o) {
            s.count = &world.gui.Object("Count", &o).Add<LText>();
            s.allowButton = &world.gui.Object("Allow", &o);
            s.denyButton = &world.gui.Object("Deny", &o);
        });
    // Both answers go through the same screen object, so the second round also shows that it can
    // open again after a close.
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        korv::Task<bool> answer = UserGlobal::Screens().confirmCash(40);
        world.Frames(3);
        EXPECT_EQ(confirmation.count->text()->Text(), "40");
        EXPECT_TRUE(CashConfirmationScreen::Contains(*confirmation.allowButton));
        // The canvas lies outside the screen, so it does not count as one of its objects.
        EXPECT_FALSE(CashConfirmationScreen::Contains(canvas));
        allow ? confirmation.Allow() : confirmation.Deny();
        world.Frames(3);
        ASSERT_TRUE(answer.IsCompleted());
        EXPECT_EQ(answer.GetResult(), allow);
    }
    EXPECT_FALSE(CashConfirmationScreen::Contains(*confirmation.allowButton)) << "a closed screen owns nothing";
}

// The cash-store teaser on a HUD object, its teaser state set by the test.
class CashStoreNotifierTest : public PopupTest {
protected:
    CashStoreNotifierTest() {
        // The slot is static and this lambda captures the fixture, so the destructor has to empty
        // it before the fixture is gone.
        CashStoreNotifier::TeaserActive() = [this] { return active; };
        GameCallbacks::CreateSystem();
        GameCallbacks::Instance()->Init();
        // Switched off before the notifier is added, so that `body` and `teaserTimeout` are set by
        // the time a test enables the object and the teaser starts.
        hud.SetActive(false);
        notifier = &hud.Add<CashStoreNotifier>();
        notifier->body = &world.gui.Object("Teaser", &hud);
        notifier->teaserTimeout = korv::Duration::Minutes(10);
    }
    ~CashStoreNotifierTest() override {
        CashStoreNotifier::TeaserActive() = {};
        GameCallbacks::Instance()->Dispose();
    }
    bool BodyShown() const { return notifier->body->ActiveSelf(); }

    bool active = true;
    TestGameClock clock{profile, 1'704'067'200};
    engine::core::SceneObject& hud = world.gui.Object("CashStore", &canvas);
    CashStoreNotifier* notifier = nullptr;
};

TEST_F(CashStoreNotifierTest, TheTeaserPlaysAtMostOncePerTimeout) {
    hud.SetActive(true);
    world.Frames(2);
    EXPECT_TRUE(BodyShown());
    EXPECT_TRUE(notifier->isShowing);
    // Eleven frames of one second carry the teaser past its ten seconds.
    world.Frames(11, 1.0f);
    EXPECT_FALSE(BodyShown()) << "hidden after its ten seconds";
    EXPECT_FALSE(notifier->isShowing);
    // The timeout of ten minutes is 600 seconds, counted from the clock's time when the teaser has
    // ended.
    EXPECT_EQ(notifier->teaserNextShowTime, korv::Timestamp(clock.now + 600));
    EXPECT_TRUE(notifier->nextShowTeaserCallback.has_value());

    notifier->Refresh();
    world.Frames(2);
    EXPECT_FALSE(BodyShown()) << "not again within the timeout";
    // Ten more minutes reach the stored next time, so the same Refresh that did nothing before now
    // plays the teaser.
    clock.Advance(600);
    notifier->Refresh();
    world.Frames(2);
    EXPECT_TRUE(BodyShown());

    // No active teaser: nothing shows.
    world.Frames(11, 1.0f);
    clock.Advance(600);
    // The second teaser has ended and its timeout has passed, so the inactive state is the one
    // thing left to hold the teaser back.
    active = false;
    notifier->Refresh();
    EXPECT_FALSE(BodyShown());
}

TEST_F(CashStoreNotifierTest, DisablingMidTeaserHidesItAndCancelsTheRecheck) {
    hud.SetActive(true);
    world.Frames(2);
    ASSERT_TRUE(BodyShown());
    world.Frames(3, 1.0f);
    hud.SetActive(false);
    EXPECT_FALSE(BodyShown());
    EXPECT_FALSE(notifier->isShowing);
    // These frames would have covered the rest of the teaser. The next time is still unset after
    // them, so the run was stopped and not merely hidden.
    world.Frames(11, 1.0f);
    EXPECT_EQ(notifier->teaserNextShowTime, korv::Timestamp()) << "the stopped teaser set no next time";
    EXPECT_FALSE(notifier->nextShowTeaserCallback.has_value());

    // Re-enabled, the teaser runs to its end and arms the re-check; disabling cancels it.
    hud.SetActive(true);
    // The stopped run left no next time, so the teaser starts again without moving the clock.
    world.Frames(13, 1.0f);
    ASSERT_TRUE(notifier->nextShowTeaserCallback.has_value());
    hud.SetActive(false);
    EXPECT_FALSE(notifier->nextShowTeaserCallback.has_value());
}

}  // namespace
}  // namespace tamrows::client::testing
