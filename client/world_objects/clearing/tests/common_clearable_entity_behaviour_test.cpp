/*
 * Places map objects in a simulated world, taps them or lets frames pass, and checks which clear
 * requests go out, which messages float and whether the object stays. CommonWorld answers the two
 * node queries from its `completed` set, so a test reaches a node by inserting its address.
 * Objects meant to be tapped are placed on the ray through kSpot, and the results are read from
 * Clears() and `entities.floated`. The table-driven tests build a new world for each row, so no
 * cleared flag or request carries over to the next one.
 */
#include "client/world_objects/clearing/common_clearable_entity_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/clearing/map_object_behaviours.h"
#include "client/world_objects/clearing/tap_reward_entity_behaviour.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client::testing {
namespace {

// One screen point serves both AlongRay and Tap: an object placed on its ray is the one the tap
// hits. Changing the point in just one of the two calls would make a tap miss.
constexpr engine::math::Vector2 kSpot{960, 540};

// The obstacle world with a restorable object (id 3) in front of the camera, its gate and cost
// as the case asks, and the expedition nodes the test marks completed.
class CommonWorld : public ObstacleWorld {
public:
    // The hooks capture `this` and look into `completed` when they are called, so a node inserted
    // after the object was placed counts from the next query on. Both hooks give the same answer
    // here: being targeted adds nothing, and the entity argument is ignored.
    CommonWorld() {
        WorldServices::Current().expeditionNodeCompleted = [this](const configs::ExpeditionNode& node) { return completed.count(&node) > 0; };
        WorldServices::Current().expeditionNodeCompletedOrTargeted = [this](const configs::ExpeditionNode& node, EntityController*) {
            return completed.count(&node) > 0;
        };
    }
    // A null gate means the object has none, and an empty cost means nothing to pay. The object
    // gets id 3, which the tests use to mark it cleared and to recognise its request.
    SimpleRestorableEntityBehaviour& Restorable(std::shared_ptr<configs::ExpeditionNode> gate, std::vector<configs::ItemStack> cost,
                                                std::string openedView = {}, std::string openedMessage = {}) {
        auto config = configs::testing::MakeItem<configs::MapRestorationObject>(30003, "Well");
        config->cost = std::move(cost);
        return Place<SimpleRestorableEntityBehaviour>("Well", 3, config, AlongRay(kSpot, 100), [&](SimpleRestorableEntityBehaviour& well) {
            well.gateNode = gate;
            well.openedViewState = openedView;
            // Assigned just when there is text, so a case with an empty string tests an object
            // whose opened message was left untouched.
            if (!openedMessage.empty()) well.openedMessage = korv::localization::Lkey<>(std::string("well.opened"), openedMessage);
            well.message = korv::localization::Lkey<>(std::string("well.closed"), "Not yet");
        });
    }
    // Holds addresses and owns nothing: the test must keep the node's shared_ptr alive, and two
    // nodes with equal contents still count as different.
    std::set<const configs::ExpeditionNode*> completed;
};

struct AutoOpenCase {
    const char* name;
    bool gate;
    bool gateCompleted;
    bool cost;
    bool opensByItself;
};

TEST(CommonClearableEntityBehaviour, OnlyACompletedGateWithNothingToPayOpensTheObjectByItselfUnderAScreenLock) {
    const std::vector<AutoOpenCase> cases = {
        {"no gate, no cost: waits for a tap", false, false, false, false},
        {"completed gate, no cost", true, true, false, true},
        {"completed gate with a cost", true, true, true, false},
        {"gate not completed", true, false, false, false},
    };
    for (const AutoOpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommonWorld w;
        auto gate = std::make_shared<configs::ExpeditionNode>();
        // The node counts as completed before the object is placed, so the object finds its gate
        // already open.
        if (c.gateCompleted) w.completed.insert(gate.get());
        std::vector<configs::ItemStack> cost;
        if (c.cost) cost.push_back(configs::ItemStack::Currency(configs::CurrencyType::Money, 5));
        // Without a gate the object gets null, although the node itself exists in each case.
        SimpleRestorableEntityBehaviour& well = w.Restorable(c.gate ? gate : nullptr, cost);
        // Stops at the first request. A case that must stay closed runs through all 240 steps, so
        // an opening that comes with a delay would still be caught.
        for (int i = 0; i < 240 && w.Clears().empty(); ++i) w.Frames();
        ASSERT_EQ(w.Clears().size(), c.opensByItself ? 1u : 0u);
        if (!c.opensByItself) continue;
        EXPECT_EQ(w.Clears()[0]->obstacle.id, SceneId{3});
        EXPECT_EQ(w.Clears()[0]->energy, 0);
        EXPECT_TRUE(ScreenController::Instance()->locked()) << "the screens stay locked while it opens";
        // The test plays the server: the record has to say cleared before the answer arrives,
        // because the opening flow goes on from that answer and the object then goes by its
        // cleared state.
        w.record->cleared.Set(SceneId{3}, true);
        w.AnswerNext();
        w.Frames(3);
        EXPECT_FALSE(ScreenController::Instance()->locked());
        EXPECT_FALSE(well.controller()->spawned()) << "opened without an opened view, it goes";
    }
}

// `floated` is the complete expected list, each entry being the object's name, a colon and the
// text. An empty list means that the tap floats nothing.
struct OpenedTapCase {
    const char* name;
    std::string openedMessage;
    std::vector<std::string> floated;
};

TEST(CommonClearableEntityBehaviour, TappingAnOpenedObjectShowsItsOpenedMessageOrOnlyRefreshesTheView) {
    const std::vector<OpenedTapCase> cases = {
        {"with an opened message", "Already fixed", {"Well: Already fixed"}},
        {"without one", "", {}},
    };
    for (const OpenedTapCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommonWorld w;
        // Set before the object is placed, so it starts out opened and no opening has to be played
        // first.
        w.record->cleared.Set(SceneId{3}, true);
        SimpleRestorableEntityBehaviour& well = w.Restorable(nullptr, {}, "fixed", c.openedMessage);
        ASSERT_TRUE(well.controller()->spawned()) << "an opened view keeps it on the map";
        EXPECT_EQ(well.GetOverriddenViewState(), std::optional<std::string>("fixed"));
        w.Tap(kSpot);
        EXPECT_EQ(w.entities.floated, c.floated);
        EXPECT_TRUE(w.Clears().empty()) << "an opened object sends nothing";
    }
}

TEST(CommonClearableEntityBehaviour, AGatedObjectTappedBeforeItsNodeShowsItsMessageAndATapAfterOpensIt) {
    CommonWorld w;
    auto gate = std::make_shared<configs::ExpeditionNode>();
    // With both a gate and a cost the object does not open by itself once the node completes, so
    // the second tap is what opens it.
    w.Restorable(gate, {configs::ItemStack::Currency(configs::CurrencyType::Money, 5)});
    w.Tap(kSpot);
    EXPECT_EQ(w.entities.floated, std::vector<std::string>{"Well: Not yet"});
    w.completed.insert(gate.get());
    bool asked = false;
    // Stands in for the resources screen and confirms with a task that is already complete, so the
    // flow need not wait for a player. `asked` becomes true just for a price of one stack, the
    // Money 5 given above.
    WorldObjectServices::Current().showNeedResources = [&](const std::vector<configs::ItemStack>& cost, const std::string&, EntityController&) {
        asked = cost.size() == 1;
        return korv::Task<bool>::FromResult(true);
    };
    w.Tap(kSpot);
    EXPECT_TRUE(asked) << "the cost is confirmed first";
    EXPECT_EQ(w.Clears().size(), 1u);
}

struct ABCase {
    const char* name;
    std::int32_t fixedGroup;  // -1: the test is not active
    std::int32_t objectGroup;
    bool shown;
};

// The first and third rows both have a player group that differs from the object's group 1, namely
// -1 and 2, yet the first is shown. An inactive test therefore has to be told apart from a mere
// mismatch of groups.
TEST(ABTestEntityBehaviour, TheObjectIsShownToItsGroupAndToPlayersOutsideTheTestOnly) {
    const std::vector<ABCase> cases = {
        {"test not active", -1, 1, true},
        {"player in the object's group", 1, 1, true},
        {"player in another group", 2, 1, false},
    };
    for (const ABCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommonWorld w;
        auto test = configs::testing::MakeItem<configs::ABTestDummy>(40001, "Test");
        // With this algorithm the row's fixedGroup decides the player's group, so the outcome does
        // not hang on who the player is.
        test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
        test->selector.fixedGroup = c.fixedGroup;
        auto config = configs::testing::MakeItem<configs::MapRestorationObject>(30003, "Well");
        auto& well = w.Place<SimpleRestorableEntityBehaviour>("Well", 3, config, {}, [&](SimpleRestorableEntityBehaviour& b) {
            // Added to the same object as the restorable behaviour, which is why the well's own
            // controller tells whether the group check let it appear.
            auto& ab = b.Owner().Add<ABTestEntityBehaviour>();
            ab.test = test;
            ab.group = c.objectGroup;
        });
        EXPECT_EQ(well.controller()->spawned(), c.shown);
    }
}

TEST(ABTestEntityBehaviour, ValidationNamesAMissingTestAndOneWhoseGroupingEndedOverThirtyDaysAgo) {
    CommonWorld w;
    ABTestEntityBehaviour& ab = w.Place<ABTestEntityBehaviour>("Sign", 4, nullptr);
    // Validate returns a text when something is wrong and nullopt when there is nothing to report.
    // The missing test has to be handled first, since the condition is reached through it.
    EXPECT_EQ(ab.Validate(), std::optional<std::string>("АБ тест не существует"));
    ab.test = configs::testing::MakeItem<configs::ABTestDummy>(40001, "Test");
    EXPECT_EQ(ab.Validate(), std::nullopt) << "no condition: nothing to say";
    ab.test->condition = std::make_shared<configs::ABTestCondition>();
    const korv::Timestamp now = korv::Timestamp::Now();
    // 29 and 31 days leave a whole day on either side of the limit, so the time that the test
    // takes to run cannot tip the result.
    ab.test->condition->endGroupingTime = now + korv::Duration::Days(-29);
    EXPECT_EQ(ab.Validate(), std::nullopt);
    ab.test->condition->endGroupingTime = now + korv::Duration::Days(-31);
    EXPECT_EQ(ab.Validate(), std::optional<std::string>("АБ тест давно завершен"));
}

TEST(TapRewardEntityBehaviour, TapsCountOnlyOnceEveryRequiredNodeIsReached) {
    CommonWorld w;
    auto first = std::make_shared<configs::ExpeditionNode>();
    auto second = std::make_shared<configs::ExpeditionNode>();
    w.completed.insert(first.get());
    auto config = configs::testing::MakeItem<configs::MapTapRewardData>(30005, "Shell");
    w.Place<TapRewardEntityBehaviour>("Shell", 5, config, w.AlongRay(kSpot, 100), [&](TapRewardEntityBehaviour& shell) {
        shell.rewards = config;
        // One node is reached and the other is not, so a check satisfied by any single node would
        // already let the first tap through.
        shell.requireNodes = {first, second};
    });
    w.Tap(kSpot);
    EXPECT_TRUE(w.Clears().empty()) << "one required node is not reached";
    w.completed.insert(second.get());
    w.Tap(kSpot);
    // Exactly one request: the earlier tap was dropped and not saved up for later.
    ASSERT_EQ(w.Clears().size(), 1u);
    EXPECT_EQ(w.Clears()[0]->obstacle.id, SceneId{5});
}

TEST(SimpleBlockBehaviour, ItTalksOnTapUntilItsNodeCompletesThenGoesLeavingTheEntity) {
    CommonWorld w;
    modules::Expedition expedition;
    w.profile.Add(expedition);
    auto node = std::make_shared<configs::ExpeditionNode>();
    SimpleBlockBehaviour& block = w.Place<SimpleBlockBehaviour>("Gate", 6, nullptr, w.AlongRay(kSpot, 100), [&](SimpleBlockBehaviour& b) {
        b.block = node;
        b.message = korv::localization::Lkey<>(std::string("gate.closed"), "Closed");
    });
    // Kept apart from `block`, because the behaviour is removed during the test and its reference
    // must not be used afterwards, while the entity lives on.
    EntityController* entity = block.controller();
    w.Tap(kSpot);
    EXPECT_EQ(w.entities.floated, std::vector<std::string>{"Gate: Closed"});
    // A change notice by itself must not remove the block; the node's state decides.
    expedition.NotifyChanges();
    w.Frames(2);
    EXPECT_NE(entity->Owner().Get<SimpleBlockBehaviour>(), nullptr) << "the node is not completed yet";
    // Inserting into the set notifies nobody, so the node has to be in it before NotifyChanges
    // makes the block look again.
    w.completed.insert(node.get());
    expedition.NotifyChanges();
    w.Frames(2);
    EXPECT_EQ(entity->Owner().Get<SimpleBlockBehaviour>(), nullptr);
    EXPECT_TRUE(entity->Owner().ActiveSelf()) << "the entity stays";
}

}  // namespace
}  // namespace tamrows::client::testing
