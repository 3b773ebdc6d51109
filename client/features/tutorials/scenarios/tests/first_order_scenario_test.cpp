/*
 * Plays the first-orders tutorial against a simulated order board, with the test acting as the
 * player. Each walk is started first, then the order board building is tapped, and from there the
 * arrow target decides what may be tapped next. The held planks and the order put in place of a
 * sent one determine how many sends happen, while requireClose determines whether the run ends
 * with the board open or waits for it to be closed. A last test covers the localization keys,
 * which need no world.
 */
#include "client/features/tutorials/configs/first_order_scenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/scenarios/tests/support/board_world.h"
#include "client/screens/home/stations/orderboard_screen.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/home/orderboard.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;

// Ties the scenario to the order board building of the given world, so the later tap on
// w.orderboard is the tap the walk is waiting for.
std::shared_ptr<FirstOrderTutorial> FirstOrders(const BoardWorld& w, bool requireClose) {
    auto scenario = BuildingScenarioWorld::Scenario<FirstOrderTutorial>("FirstOrders");
    scenario->orderboard = w.orderboard;
    scenario->requireClose = requireClose;
    return scenario;
}

// "First orders: with requireClose false, the tutorial ends with the order board still open."
// The second search runs on the board as it stands after the first send: the order that replaced
// the sent one decides whether one more is sent.
TEST(FirstOrderScenario, TheFirstOrdersSendWhatThePlayerCanFulfilAndLeaveTheBoardOpen) {
    struct Case {
        const char* name;
        std::int32_t planksHeld;
        // Planks the replacement order asks for. It is weighed against what remains after the
        // first send: 10 held less 5 sent leaves 5, so 7 is out of reach and 3 is not.
        std::int32_t nextOrder;
        std::size_t sends;
    };
    const std::vector<Case> cases = {
        {"no order the player can fulfil: no send", 0, 3, 0},
        // Before the send the sent card itself (5 planks) would still qualify with the 5 left.
        {"the order replacing the sent one is beyond the player: one send", 10, 7, 1},
        {"the order replacing the sent one is within reach: a second send", 10, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Hold(c.planksHeld);
        w.generator->next = c.nextOrder;
        w.SetOrders({w.Asking(20), w.Asking(5)});
        const korv::Task<Result> run = w.Run(FirstOrders(w, false));
        w.TapBuilding(w.orderboard);
        w.Frames(5);
        ASSERT_TRUE(w.screen->visible()) << "the tap opened the board";
        if (c.sends > 0) {
            const std::vector<OrderView*> cards = w.Cards();
            // Card 0 asks for 20 planks and the player holds 10, so the arrow has to pass over it
            // to the card asking for 5.
            ASSERT_EQ(w.layer->arrowTarget(), &cards[1]->Owner()) << "the first card the player can fulfil";
            w.TapUi(cards[1]->Owner());
            EXPECT_TRUE(w.screen->IsOrderSelected(cards[1]));
            ASSERT_EQ(w.layer->arrowTarget(), &w.collect());
            EXPECT_TRUE(w.layer->textActive()) << "the first order's text";
            w.TapUi(w.collect());
            EXPECT_EQ(w.Sends(), 1u);
            EXPECT_EQ(w.profile.inventory.items.GetOrDefault(w.plank), c.planksHeld - 5)
                << "sent through the module's rule";
        }
        // The second round needs no tap on a card: the arrow is already back on the collect
        // button.
        if (c.sends > 1) {
            ASSERT_FALSE(run.IsCompleted()) << "one more order to send";
            ASSERT_EQ(w.layer->arrowTarget(), &w.collect());
            EXPECT_TRUE(w.layer->textActive()) << "the line urging one more order";
            w.TapUi(w.collect());
        }
        // In the one-send case nothing was tapped since that send, so completion below shows the
        // walk did not ask for another.
        w.Frames(3);
        EXPECT_EQ(w.Sends(), c.sends);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        EXPECT_TRUE(w.screen->visible()) << "the board is still open";
    }
}

// With requireClose the player closes the board at the end.
TEST(FirstOrderScenario, WithRequireCloseThePlayerClosesTheBoard) {
    BoardWorld w;
    w.SetOrders({w.Asking(20)});
    const korv::Task<Result> run = w.Run(FirstOrders(w, true));
    w.TapBuilding(w.orderboard);
    w.Frames(5);
    ASSERT_TRUE(w.screen->visible());
    ASSERT_FALSE(run.IsCompleted());
    // The button is reached through the arrow, so it is checked for null before its name is read
    // and it is tapped.
    engine::core::SceneObject* close = w.layer->arrowTarget();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->name, "Close");
    EXPECT_TRUE(w.layer->textActive());
    w.TapUi(*close);
    w.Frames(60);
    EXPECT_FALSE(w.screen->visible());
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
}

// The texts are keyed "Tutorial." + class + "." + field name; the key pass keeps the source texts.
TEST(FirstOrderScenario, TheStaticTextsAreKeyedByFieldNameOverTheirSourceTexts) {
    // The key pass has to run before the comparisons, since key() is expected to hold the full
    // name while the placeholder still holds the source text.
    korv::localization::StaticLocalization::LocalizeStaticKeys(FirstOrderTutorial::KeyClass());
    struct Case {
        const korv::localization::ILkey& key;
        const std::string& placeholder;
        const char* name;
        const char* source;
    };
    const std::vector<Case> cases = {
        {FirstOrderTutorial::Text1, FirstOrderTutorial::Text1.placeholder(),
         "Tutorial.FirstOrderTutorial.Text1", "Первый заказ"},
        {FirstOrderTutorial::Text2, FirstOrderTutorial::Text2.placeholder(),
         "Tutorial.FirstOrderTutorial.Text2", "Закрыть окно"},
        {*FirstOrderTutorial::SecondOrderClickHint, FirstOrderTutorial::SecondOrderClickHint->placeholder(),
         "Tutorial.FirstOrderTutorial.SecondOrderClickHint",
         "Отправим ещё один заказ, не улетать же с одним!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key.key(), c.name);
        EXPECT_EQ(c.placeholder, c.source);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
