#include "shared/configs/live/expeditions/condition_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/shared_localization_utils.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/localization/tests/support/test_locales.h"
#include "shared/economy/global_keys.h"

namespace tamrows::configs {
namespace {

using testing::FailureOf;
using testing::MakeExpedition;
using testing::MakeItem;
using testing::MakeNode;

// googletest builds a new fixture for each test, so a level or current scene set on `world` in one
// test does not reach the next.
class ConditionNodesTest : public ::testing::Test {
protected:
    testing::NodeKindsWorld world;
};

// Traces a prerequisite on step 3 of another node: 0 while that node is only available, its p
// while it is in progress, and the full 3 once it has passed the wanted state.
TEST_F(ConditionNodesTest, PrerequisiteFollowsTheInnerNodesStateAndProgress) {
    auto counter = MakeNode<ENodeRechargeDecor>(1, "counter");
    counter->count = 3;
    auto prerequisite = MakeNode<ENodePrerequisite>(2);
    prerequisite->node = counter;
    prerequisite->nodeState = NodeState::InProgress;
    // The step becomes the prerequisite's total, so progress is reported on the inner node's scale
    // and not as 0 or 1.
    prerequisite->nodeProgressStep = 3;
    auto expedition = MakeExpedition(70, {counter, prerequisite});
    world.expeditions().Start(*expedition);

    EXPECT_EQ(prerequisite->total(), 3);
    EXPECT_EQ(prerequisite->GetProgress(nullptr), 0) << "the node is only available";
    world.expeditions().StartNode(*counter).p = 1;
    EXPECT_EQ(prerequisite->GetProgress(nullptr), 1);
    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*prerequisite); }),
              "Condition for ENodePrerequisite is not satisfied");
    // The counter's p was only 1 here, so the jump to 3 comes from its state: a state above the
    // wanted one counts as every step done.
    world.expeditions().ExternalCompleteNode(*counter);
    EXPECT_EQ(prerequisite->GetProgress(nullptr), 3) << "completed lies above InProgress";
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*prerequisite));
    // The name is built from the inner node's name, the wanted state and the step, so it changes
    // with any of these three fields.
    EXPECT_EQ(prerequisite->defaultDisplayName(), "counter InProgress step3");
}

// Level, node state and time mark are joined by "and": one that fails brings the progress to 0
// even when the others hold.
TEST_F(ConditionNodesTest, PrerequisiteLevelTimeMarkAndModules) {
    auto timer = MakeNode<ENodeTimedPrerequisite>(1, "timer");
    auto prerequisite = MakeNode<ENodePrerequisite>(2);
    prerequisite->level = 5;
    prerequisite->node = timer;
    prerequisite->nodeState = NodeState::InProgress;
    prerequisite->timerStarted = true;
    auto expedition = MakeExpedition(70, {timer, prerequisite});
    world.expeditions().Start(*expedition);
    // Starting the timer satisfies the state and also sets its time mark, which leaves the level
    // as the one part still unmet.
    world.expeditions().StartNode(*timer);
    world.inventory.level = 4;
    EXPECT_EQ(prerequisite->GetProgress(nullptr), 0) << "level 4 of 5";
    world.inventory.level = 5;
    EXPECT_EQ(prerequisite->GetProgress(nullptr), 1);
    // Clears the time mark but leaves the node in progress, which shows that timerStarted is
    // checked apart from the state.
    world.expeditions().GetNodeProgress(*timer)->t = korv::Timestamp();
    EXPECT_EQ(prerequisite->GetProgress(nullptr), 0) << "no time mark";
    // The level part and the node part are joined without a separator, hence "5timer".
    EXPECT_EQ(prerequisite->defaultDisplayName(), "Уровень 5timer InProgress");

    // The inner condition's own modules follow, without a second Expedition module.
    EXPECT_EQ(prerequisite->modules(), (std::vector<std::string_view>{"Inventory", "Expedition"}));
    // The inner node is never started: modules() is answered from the configuration alone. Its
    // PlayerMap is added because progress of the outer node depends on whatever the inner one
    // reads.
    auto place = MakeNode<ENodePlaceBuilding>(3);
    ENodePrerequisite levelOne;
    levelOne.level = 1;
    levelOne.node = place;
    EXPECT_EQ(levelOne.modules(), (std::vector<std::string_view>{"Inventory", "Expedition", "PlayerMap"}));
    ENodePrerequisite anyLevel;
    anyLevel.level = 1;
    // Even a player level of 0 meets level 1, so 1 is the value for "no level required", although
    // modules() still lists Inventory for it.
    world.inventory.level = 0;
    EXPECT_EQ(anyLevel.GetProgress(nullptr), 1) << "level 1 requires nothing";
}

// Covers both limits of the node: a fixed global deadline, and a local window that runs from the
// node's own start and asks for another node to be completed.
TEST_F(ConditionNodesTest, TimedPrerequisiteIsMetOnlyInsideItsWindow) {
    ENodeTimedPrerequisite deadline;
    deadline.globalTimer = korv::Timestamp::Now() + korv::Duration(60);
    EXPECT_EQ(deadline.GetProgress(nullptr), 1) << "no window, deadline ahead";
    // One second past the 60-second deadline, so the result does not depend on how the exact end
    // is treated.
    world.AdvanceTime(korv::Duration(61));
    EXPECT_EQ(deadline.GetProgress(nullptr), 0);
    EXPECT_EQ(deadline.modules(), (std::vector<std::string_view>{"Expedition"}));
    EXPECT_TRUE(deadline.mustSendStart());
    struct Case {
        const char* name;
        std::int32_t completeAfterMinutes;
        bool met;
    };
    // The window is 3600 seconds. Completing the required node after 30 minutes (1800 s) falls
    // inside it; after 120 minutes (7200 s) it comes too late.
    for (const Case c : {Case{"inside the hour", 30, true}, Case{"after two hours", 120, false}}) {
        // Each case runs in a world of its own (the fixture's is current again only after it).
        testing::NodeKindsWorld local;
        auto required = MakeNode<ENodeFinishExpedition>(1);
        auto timed = MakeNode<ENodeTimedPrerequisite>(2);
        timed->localTimer = korv::Duration(3600);
        timed->requireNodeCompletion = required;
        auto expedition = MakeExpedition(70, {required, timed});
        local.expeditions().Start(*expedition);
        local.expeditions().StartNode(*timed);
        EXPECT_EQ(timed->GetProgress(), 0) << c.name << ": the required node is open";
        local.AdvanceTime(korv::Duration(c.completeAfterMinutes * 60));
        local.expeditions().CompleteNodeRequest(*required);
        EXPECT_EQ(timed->GetProgress(), c.met ? 1 : 0) << c.name;
        // In the first case this makes 30 + 120 = 150 minutes since the start. Progress falls back
        // to 0 although the required node was completed in time, so a met condition is not
        // remembered and has to be used while the window is open.
        local.AdvanceTime(korv::Duration(7200));
        EXPECT_EQ(timed->GetProgress(), 0) << c.name << ": the window has closed for good";
    }
}

// Progress is the number of listed buildings that stand on the map, and the node completes when
// both of its two are placed.
TEST_F(ConditionNodesTest, PlaceBuildingCountsPlacedObjects) {
    auto scene = MakeItem<RegularSceneData>(30, "home");
    auto place = MakeNode<ENodePlaceBuilding>(1);
    EXPECT_EQ(place->validate(), "Нет связи со зданием");
    EXPECT_EQ(place->defaultIcon(), nullptr);
    place->buildings = {SceneIdRef(scene, 11), SceneIdRef(scene, 12)};
    auto expedition = MakeExpedition(70, {place});
    world.expeditions().Start(*expedition);
    world.Module<testing::PlayerMapStandIn>().Place(12, korv::ItemId(5));
    // Object 13 is not in the list, so it adds nothing and progress stays at 1. The item id is the
    // same 5 in all three placements, so the scene id is what decides.
    world.Module<testing::PlayerMapStandIn>().Place(13, korv::ItemId(5));
    EXPECT_EQ(place->GetProgress(nullptr), 1);
    EXPECT_FALSE(place->isSingularAction());
    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*place); }),
              "Condition for ENodePlaceBuilding is not satisfied");
    world.Module<testing::PlayerMapStandIn>().Place(11, korv::ItemId(5));
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*place));
}

// Without a scene the node accepts a home scene; with one it wants exactly that scene. A null
// current scene meets neither.
TEST_F(ConditionNodesTest, VisitSceneReadsTheCurrentScene) {
    auto home = MakeItem<HomeSceneData>(31, "home");
    auto cave = MakeItem<RegularSceneData>(32, "cave");
    ENodeVisitScene anyHome;
    ENodeVisitScene inCave;
    inCave.scene = cave;
    struct Case {
        const char* name;
        std::shared_ptr<SceneData> current;
        std::int32_t anyHome, inCave;
    };
    for (const Case& c : {Case{"nowhere", nullptr, 0, 0}, Case{"home", home, 1, 0}, Case{"cave", cave, 0, 1}}) {
        world.scenes.current = c.current;
        EXPECT_EQ(anyHome.GetProgress(nullptr), c.anyHome) << c.name;
        EXPECT_EQ(inCave.GetProgress(nullptr), c.inCave) << c.name;
    }
}

// The requirement texts name the task that blocks: through met prerequisites to the inner node,
// with the expedition's scene when it has a scene-access node, or the level while it is short.
TEST_F(ConditionNodesTest, NodeRequirementTextsFollowPrerequisites) {
    using korv::localization::Lkey;
    using TwoTexts = korv::localization::LParamString<std::tuple<std::string, std::string>>;
    using OneText = korv::localization::LParamString<std::string>;
    // The translations differ from the placeholders given to the keys below, so an expected
    // Russian text can only come from the localisation lookup.
    korv::localization::testing::SetRussian({{"Q.inner", "Найди ключ"}, {"Q.plain", "Построй мост"}, {"S.cave", "Пещера"}});
    auto cave = MakeItem<RegularSceneData>(33, "cave");
    cave->caption = Lkey<>(std::string("S.cave"), "cave");
    auto inner = MakeNode<ENodeFinishExpedition>(1);
    inner->text = Lkey<>(std::string("Q.inner"), "inner");
    auto access = MakeNode<ENodeSceneAccess>(2);
    access->scene = cave;
    // The scene-access node is what gives this expedition a name for the text: the cave's caption
    // becomes the second parameter. The other expedition has no such node and gets the
    // one-parameter text.
    auto caveExpedition = MakeExpedition(70, {inner, access});
    auto prerequisite = MakeNode<ENodePrerequisite>(3);
    prerequisite->level = 4;
    prerequisite->node = inner;
    auto plain = MakeNode<ENodeFinishExpedition>(4);
    plain->text = Lkey<>(std::string("Q.plain"), "plain");
    auto homeExpedition = MakeExpedition(71, {prerequisite, plain});

    // Level 4 meets the prerequisite's own level, so the walk goes on to the inner node and names
    // that one.
    world.inventory.level = 4;
    const auto named = std::dynamic_pointer_cast<TwoTexts>(SharedLocalizationUtils::GetNodeRequirementText(prerequisite.get()));
    ASSERT_NE(named, nullptr);
    EXPECT_TRUE(named->source().SameKey(SharedLocalizationUtils::RequiredQuestExpedition));
    EXPECT_EQ(named->source().placeholder(), "Выполни задание '[0]' в экспедиции '[1]'");
    EXPECT_EQ(named->data(), std::make_tuple(std::string("Найди ключ"), std::string("Пещера")));

    // One level short: the level text now wins over the inner node, although that node is still
    // open.
    world.inventory.level = 3;
    const auto level = SharedLocalizationUtils::GetNodeRequirementText(prerequisite.get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->keySource()->key(), GlobalKeys::RequirementLevel.key());
    EXPECT_EQ(Requirement::ExpeditionNode(prerequisite.get(), false).ToLString()->keySource()->key(),
              GlobalKeys::RequirementLevel.key())
        << "the completed-node requirement explains itself with the same text";

    const auto own = std::dynamic_pointer_cast<OneText>(SharedLocalizationUtils::GetNodeRequirementText(plain.get()));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->source().SameKey(SharedLocalizationUtils::RequiredQuest));
    EXPECT_EQ(own->data(), "Построй мост");

    // A cycle of prerequisites ends at the node met twice.
    auto first = MakeNode<ENodePrerequisite>(5);
    auto second = MakeNode<ENodePrerequisite>(6);
    // The walk goes first, second, first, and stops there. Only `first` has a text, so the
    // expected words also show at which node it stopped.
    first->node = second;
    second->node = first;
    first->text = Lkey<>(std::string("Q.plain"), "first");
    auto looped = std::dynamic_pointer_cast<OneText>(SharedLocalizationUtils::GetNodeRequirementText(first.get()));
    ASSERT_NE(looped, nullptr);
    EXPECT_EQ(looped->data(), "Построй мост");
    // The two nodes own each other through shared pointers; without this cut neither would be
    // freed.
    first->node = nullptr;
    // The locale is set through a static call and outlives the fixture, so the Russian texts are
    // replaced before another test runs.
    korv::localization::Locale::SetLocale(std::make_shared<korv::localization::Locale>("None"));
}

// A character counts when its level is above the required one, or equal to it with enough points.
// With a character set, the node looks at that one alone.
TEST_F(ConditionNodesTest, ReachMilestonesCountsTheCharactersAtTheBand) {
    auto relations = MakeItem<RelationsData>(80, "relations");
    relations->milestiones = {RelationsMilestoneData{1}, RelationsMilestoneData{3}};
    relations->Init();
    auto& module = korv::Profile::current()->GetModule<testing::RelationsFactsStandIn>(false);
    // Gives one character a relation record with this level and these points, and returns the
    // character for use as a filter.
    auto record = [&](std::int32_t id, std::int32_t totalLevel, std::int32_t points) {
        auto character = MakeItem<CharacterRelationsData>(id, "character" + std::to_string(id));
        module.Start(character, totalLevel).relationPoints = points;
        return character;
    };
    const auto low = record(81, 2, 50);      // below the band's first level 3
    const auto atBand = record(82, 3, 5);    // at level 3 with 5 points
    const auto above = record(83, 4, 0);     // above the band
    auto node = MakeNode<ENodeReachMilestones>(1);
    node->level = static_cast<MilestoneLevel>(1);
    // `low` fails on level 2 in spite of its 50 points, `atBand` passes with exactly 5, and
    // `above` passes with 0, because points matter only at the first level itself. That gives 2.
    node->relationPoints = 5;
    node->count = 2;
    EXPECT_EQ(node->total(), 2);
    EXPECT_EQ(node->GetProgress(nullptr), 2);  // met once two characters reach the band
    node->relationPoints = 6;
    EXPECT_EQ(node->GetProgress(nullptr), 1);  // level 3 needs 6 points now

    // With no points asked for, only the level decides, and the larger of 3 and relationLevel 4
    // applies: `atBand` at level 3 now fails.
    node->relationPoints = 0;
    node->relationLevel = 4;  // higher than the band's first level
    struct Case {
        std::shared_ptr<CharacterRelationsData> character;
        std::int32_t expected;
    };
    // The last character has no relation record at all and reads as 0, the same as one that is too
    // low.
    for (const Case& c : {Case{low, 0}, Case{atBand, 0}, Case{above, 1}, Case{MakeItem<CharacterRelationsData>(84, "stranger"), 0}}) {
        node->character = c.character;
        // The total is 1 although count is still 2: count has no part once a single character is
        // named.
        EXPECT_EQ(node->total(), 1);
        EXPECT_EQ(node->GetProgress(nullptr), c.expected) << c.character->assetName;
    }
}

}  // namespace
}  // namespace tamrows::configs
