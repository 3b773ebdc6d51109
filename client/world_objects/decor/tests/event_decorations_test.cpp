/*
 * Covers decorations tied to events or boosts: upgradable ones that bind to a running event,
 * boosted ones that switch between two reward and cooldown pairs, and battle pass ones that show a
 * skin. Services such as the event's client side and the confirmation screens are replaced by
 * functions that record the calls and give a fixed answer. The map, inventory and clock are set
 * directly, so the tests choose the state and then check icons, view names, storability and
 * requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/world/entity/entity_controller.h"
#include "client/world_objects/decor/battle_pass_decor_entity_behaviour.h"
#include "client/world_objects/decor/boosted_decor_behavior.h"
#include "client/world_objects/decor/tests/support/decoration_world.h"
#include "client/world_objects/decor/upgrade_decor_behavior.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

constexpr std::int64_t kHour = 3600;

// A running upgrade-decor event's client side: its end, the decoration it was given, whether the
// next state is affordable, and the upgrades asked for.
class FakeUpgradeEvent final : public IUpgradeDecorEventBehavior {
public:
    korv::Timestamp end;
    bool affordable = false;
    // Keeps each call in order, with null standing for an unbinding, so back() tells what the
    // event was told last.
    std::vector<UpgradeDecorBehavior*> bound;
    int upgrades = 0;
    korv::Timestamp timeEnd() const override { return end; }
    void SetDecorBehavior(UpgradeDecorBehavior* decor) override { bound.push_back(decor); }
    bool CanUpgrade() const override { return affordable; }
    korv::Task<void> TryUpgradeDecor() override {
        // Only counts the call. The decoration's state in the map does not advance, so a test that
        // needs a later state sets it there.
        ++upgrades;
        return korv::Task<void>::Completed();
    }
};

// The home with an upgradable decoration kind of three states (view states "Small", "Big"), its
// event (state costs Money 10 and 20) and the event's client side ending `endsIn` seconds from now.
class UpgradeWorld : public DecorationWorld {
public:
    // The members declared at the end of the class are built before this body runs, so the configs
    // and the client already exist here. A negative endsIn gives an event that is already over.
    explicit UpgradeWorld(std::int64_t endsIn) {
        decor->states.resize(3);
        event->currentDecor = decor;
        configs::UpgradeDecorEventData::StateDecorInfo info;
        info.decor = decor;
        info.states.resize(3);
        // An entry's cost is the price of reaching that state: going from state 0 to 1 takes Money
        // 10, from 1 to 2 Money 20. State 0 is the start and has no cost.
        info.states[1].upgradeCost = {configs::ItemStack::Money(10)};
        info.states[2].upgradeCost = {configs::ItemStack::Money(20)};
        event->decorsInfo = {info};
        event->inProcessIcon = std::make_shared<Icon>();
        event->completedIcon = std::make_shared<Icon>();
        Load({decor, event});
        client->end = korv::Timestamp(static_cast<std::int32_t>(clock.now + endsIn));
        DecorObjectServices::Current().upgradeDecorEventBehaviour = [this](const configs::UpgradeDecorEventData& running) {
            EXPECT_EQ(&running, event.get());
            return client;
        };
    }
    UpgradeDecorBehavior& Place(std::int32_t state) {
        // The state is recorded before the decoration is created, so it already finds it when it
        // attaches.
        map.upgradedDecors.Set(decor, state);
        auto& placed = Decoration<UpgradeDecorBehavior>("Tree", -8, decor);
        // There are two names for three states, which lets a test check what is shown when the
        // state runs past the list.
        placed.viewStates = {"Small", "Big"};
        return placed;
    }

    std::shared_ptr<configs::UpgradeDecorData> decor = configs::testing::MakeItem<configs::UpgradeDecorData>(0x6401, "Tree");
    std::shared_ptr<configs::UpgradeDecorEventData> event =
        configs::testing::MakeItem<configs::UpgradeDecorEventData>(0x6402, "Tree event");
    std::shared_ptr<FakeUpgradeEvent> client = std::make_shared<FakeUpgradeEvent>();
};

// The end lies 10 seconds in the past. The decoration still registers with the event once while it
// attaches, then drops its own links, so it is storable at once and a tap asks for no upgrade.
TEST(UpgradeDecorBehavior, AnEventThatEndedBeforeTheSceneLoadedUnbindsOnAttachAndShowsNoIcon) {
    UpgradeWorld w(-10);
    auto& tree = w.Place(1);
    EXPECT_EQ(w.client->bound, std::vector<UpgradeDecorBehavior*>{&tree});
    EXPECT_FALSE(tree.eventData);
    EXPECT_TRUE(tree.eventBehavior.expired());
    EXPECT_TRUE(tree.canStore());
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*tree.controller()), -1);
    tree.controller()->Tap(nullptr);
    w.Frames(1);
    EXPECT_EQ(w.client->upgrades, 0);
    engine::core::Destroy(&tree.controller()->Owner());
    w.Frames(1);
    EXPECT_EQ(w.client->bound.back(), nullptr) << "told again when destroyed after the end";
}

// The service returns null for a config whose event has an hour left. The decoration keeps the
// event's config, but has no end time to count towards and no icon to show.
TEST(UpgradeDecorBehavior, AnEventWithoutAClientSideGivesNoTimerAndNoIcon) {
    UpgradeWorld w(kHour);
    DecorObjectServices::Current().upgradeDecorEventBehaviour = [](const configs::UpgradeDecorEventData&) {
        return std::shared_ptr<IUpgradeDecorEventBehavior>();
    };
    auto& tree = w.Place(0);
    EXPECT_EQ(tree.eventData, w.event);
    EXPECT_EQ(tree.updateTimer(), nullptr);
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*tree.controller()), -1);
}

// Follows one decoration through the event. At state 0 a tap asks for the Money 10 that state 1
// costs, and an accepted screen leads to one upgrade call. At state 2, the last of three, a tap
// asks for nothing. After the hour the decoration lets go of the event and becomes storable.
TEST(UpgradeDecorBehavior, WhileItsEventRunsItOffersTheNextStateAndAtTheEndItUnbinds) {
    UpgradeWorld w(kHour);
    std::vector<NeedResourcesData> asked;
    DecorObjectServices::Current().needResourcesScreen = [&asked](const NeedResourcesData& data) {
        asked.push_back(data);
        return korv::Task<bool>::FromResult(true);
    };
    auto& tree = w.Place(0);
    EXPECT_FALSE(tree.canStore()) << "bound to a running event";
    EXPECT_FALSE(tree.showCantStoreTooltip());
    EXPECT_EQ(tree.GetBaseViewState(), std::optional<std::string>("Small"));
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*tree.controller()), 1) << "the in-process icon";
    tree.controller()->Tap(nullptr);
    w.Frames(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].list, std::vector<configs::ItemStack>{configs::ItemStack::Money(10)});
    EXPECT_EQ(asked[0].source, w.decor.get());
    EXPECT_NE(asked[0].stepText, nullptr);
    EXPECT_EQ(w.client->upgrades, 1);
    EXPECT_EQ(tree.controller()->locks(), 0);

    // Beyond the view list the last view is reused; at the last state no screen opens.
    w.map.upgradedDecors.Set(w.decor, 2);
    EXPECT_EQ(tree.GetBaseViewState(), std::optional<std::string>("Big"));
    tree.controller()->Tap(nullptr);
    w.Frames(1);
    EXPECT_EQ(asked.size(), 1u);
    // The map was changed without telling the decoration, so the icon is refreshed explicitly
    // before it is read.
    tree.controller()->UpdateState();
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*tree.controller()), -1) << "nothing further: no icon";

    w.Advance(kHour);
    // Gives the decoration's timer frames in which to notice that the end has been reached.
    w.Frames(3);
    EXPECT_FALSE(tree.eventData) << "the timer unbinds it at the event's end";
    EXPECT_TRUE(tree.canStore());
}

// Two calls are expected in all: the binding on attach and the null on destruction. The event is
// still running at that point, so the unbinding comes from the destruction and not from the timer.
TEST(UpgradeDecorBehavior, TheCompletedIconShowsWhileTheNextStateIsAffordableAndADestroyedDecorationUnbindsItself) {
    UpgradeWorld w(kHour);
    w.client->affordable = true;
    auto& tree = w.Place(0);
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*tree.controller()), 1);
    engine::core::Destroy(&tree.controller()->Owner());
    w.Frames(1);
    ASSERT_EQ(w.client->bound.size(), 2u);
    EXPECT_EQ(w.client->bound.back(), nullptr) << "the event keeps no pointer to a destroyed decoration";
}

// A boosted decoration: boosted rewards Money 9 on one hour, uncharged Money 1 on 10 minutes, a
// recharge price of Cash 5 and Money 50.
std::shared_ptr<configs::BoostedDecorData> BoostedConfig() {
    auto config = configs::testing::MakeItem<configs::BoostedDecorData>(0x6501, "Lantern");
    config->charges = 3;
    // At most two charges wait at once, on either cooldown: 1200 uncharged seconds fill the queue
    // exactly.
    config->chargeQueue = 2;
    config->chargeCooldown = korv::Duration(kHour);
    config->chargeRewards = {configs::ItemStack::Money(9)};
    config->unchargedCooldown = korv::Duration(600);
    config->unchargedRewards = {configs::ItemStack::Money(1)};
    config->rechargePrice = {configs::ItemStack::Cash(5), configs::ItemStack::Money(50)};
    return config;
}

// With 60 of the 600 uncharged seconds passed nothing is ready, so the icon depends on the price:
// Cash 5 and Money 50 show it, Money 49 does not. At 600 seconds a charge is ready, so the icon
// seen there is not the invitation. While boosted, 60 seconds of an hour give no icon even with
// the price held.
TEST(BoostedDecorBehavior, TheBoostInvitationShowsOnlyWhenNothingIsReadyUnboostedAndTheWholePriceIsHeld) {
    struct Case {
        const char* name;
        std::int32_t charges;
        std::int64_t ago;
        std::int32_t cash, money;
        std::int32_t icons;
    };
    for (const Case c : {Case{"unboosted, price held", 0, 60, 5, 50, 1}, Case{"one stack short", 0, 60, 5, 49, -1},
                         Case{"ready", 0, 600, 5, 50, 1}, Case{"boosted", 2, 60, 5, 50, -1}}) {
        DecorationWorld w;
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count = c.cash;
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = c.money;
        auto& lantern = w.Decoration<BoostedDecorBehavior>("Lantern", -9, BoostedConfig(), w.Charged(c.charges, c.ago));
        EXPECT_EQ(HomeObjectWorld::OverheadIcons(*lantern.controller()), c.icons) << c.name;
        EXPECT_FALSE(lantern.canStore()) << "never storable";
    }
    // The invitation follows the inventory without a tap.
    DecorationWorld w;
    auto& lantern = w.Decoration<BoostedDecorBehavior>("Lantern", -9, BoostedConfig(), w.Charged(0, 60));
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*lantern.controller()), -1);
    w.profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count = 5;
    w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = 50;
    // The counts above are written directly, so the inventory has to announce the change before
    // the decoration can react in the next frame.
    w.profile.inventory.NotifyChanges();
    w.Frames(1);
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*lantern.controller()), 1);
}

// The same 1200 seconds are read against both pairs. With no boosted charges left they hold two
// cooldowns of 600 seconds, so 2 are ready with the uncharged rewards. With 3 boosted charges they
// fall short of the hour, so none is ready and the boosted rewards apply.
TEST(BoostedDecorBehavior, ChargesRunOnTheBoostedPairWhileTheyLastAndOnTheUnchargedPairAfterwards) {
    DecorationWorld w;
    auto config = BoostedConfig();
    auto& lantern = w.Decoration<BoostedDecorBehavior>("Lantern", -9, config, w.Charged(0, 1200));
    korv::Timestamp next;
    EXPECT_EQ(lantern.GetReadyCount(next), 2) << "two uncharged cooldowns, queue 2";
    EXPECT_EQ(lantern.Rewards(), config->unchargedRewards);
    EXPECT_EQ(lantern.decorTooltipReward(), configs::ItemStack::Money(1));
    lantern.boostedStateName = "Glowing";
    EXPECT_EQ(lantern.GetBaseViewState(), std::optional<std::string>(lantern.defaultStateName));
    // Replaces the decoration's copy of the charge state in place; the calls below must follow it
    // without a refresh.
    lantern.extra = w.Charged(3, 1200);
    EXPECT_TRUE(lantern.IsBoosted());
    EXPECT_EQ(lantern.GetReadyCount(next), 0) << "the boosted cooldown is an hour";
    EXPECT_EQ(lantern.Rewards(), config->chargeRewards);
    EXPECT_EQ(lantern.GetBaseViewState(), std::optional<std::string>("Glowing"));
    const EnergyFoxScreenData screen = lantern.GetScreenData();
    // The price has two stacks, and the screen's cost is the first of them.
    EXPECT_EQ(screen.chargedCost, configs::ItemStack::Cash(5));
    EXPECT_EQ(screen.chargesCount, 3);
    EXPECT_EQ(screen.duration, korv::Duration(kHour));
}

// With 60 of 600 seconds passed there is nothing to collect, so the tap goes to the screen. It is
// asked once for either answer, and only a yes sends the recharge.
TEST(BoostedDecorBehavior, AnUnboostedTapWithNothingReadyAsksThroughTheFoxScreenAndSendsTheRechargeOnYes) {
    for (const bool yes : {false, true}) {
        DecorationWorld w;
        int asked = 0;
        HomeObjectServices::Current().energyFoxScreen = [&asked, yes](const EnergyFoxScreenData&) {
            ++asked;
            return korv::Task<bool>::FromResult(yes);
        };
        auto& lantern = w.Decoration<BoostedDecorBehavior>("Lantern", -9, BoostedConfig(), w.Charged(0, 60));
        lantern.controller()->Tap(nullptr);
        w.Frames(1);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(w.Sent<modules::PlayerMap::RechargeDecor>().size(), yes ? 1u : 0u);
        w.world.AnswerRequests();
        w.Frames(1);
    }
}

// The ids differ in sign because the base class would refuse to store id 11, while this decoration
// must accept both. Its tooltip flag is set as well, but has no effect on storing as long as
// canStore is true. Of the two skins the last, "Summer", has to name the shown, default and
// placing views alike.
TEST(BattlePassDecorEntityBehaviour, ItShowsItsLastSkinAndIsAlwaysStorable) {
    for (const std::int32_t id : {-11, 11}) {
        DecorationWorld w;
        auto config = configs::testing::MakeItem<configs::BattlePassDecorData>(0x6601, "Banner");
        config->skins.resize(2);
        config->skins[0].viewName = "Spring";
        config->skins[1].viewName = "Summer";
        auto& banner = w.Decoration<BattlePassDecorEntityBehaviour>("Banner", id, config);
        EXPECT_TRUE(banner.canStore()) << id;
        EXPECT_TRUE(banner.showCantStoreTooltip());
        EXPECT_EQ(banner.GetBaseViewState(), std::optional<std::string>("Summer"));
        EXPECT_EQ(banner.DefaultStateName(), "Summer");
        EXPECT_EQ(banner.GetStoreViewName(nullptr), std::optional<std::string>("Summer"));
    }
}

}  // namespace
}  // namespace tamrows::client::testing
