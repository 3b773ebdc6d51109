/*
 * Checks when a condition node's behaviour sends its start and its completion, which items an
 * opened chest gives, and which hint each kind of node offers. Most tests run an expedition under
 * the expedition system, change the held shells or refresh, and count the commands sent. Commands
 * wait until PlayAll plays them, so a test can look at the state both before and after the answer.
 * The hint test instead builds a behaviour for each node by hand and compares a short text of its
 * hint. The factory row, the hint builders and the QuestTutorials hook are shared by the whole
 * process, so a test that replaces one also puts it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_wait_for_condition.h"
#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/runtime/active_expedition.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/condition_nodes.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeExpedition;
using configs::testing::MakeItem;
using configs::testing::MakeNode;
using CompleteNode = modules::Expedition::CompleteNode;
using StartNode = modules::Expedition::StartNode;

// A condition behaviour that notes, at its first record hand-over, how many completions were sent.
class ObservedCondition final : public ExpeditionWaitForCondition {
public:
    // The base constructor already runs the check, so a completion can be sent before this
    // constructor's body is reached.
    explicit ObservedCondition(std::shared_ptr<configs::ENodeCondition> node) : ExpeditionWaitForCondition(std::move(node)) {}
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> record) override {
        // Counted before the base call, so nothing the base sends for this record can enter the
        // number. Later hand-overs leave the first count alone.
        if (completionsAtFirstUpdate < 0) completionsAtFirstUpdate = static_cast<int>(world->Count<CompleteNode>());
        ExpeditionWaitForCondition::UpdateProgress(std::move(record));
    }
    // Static because the system makes the behaviour through the factory row, where the test has no
    // object to hand the world to. It must be set before the first record arrives, as it is used
    // without a null check.
    static inline ExpeditionWorld* world = nullptr;
    // -1 stands for no hand-over yet. The value outlives the object, so a test sets it back to -1
    // before it runs the system.
    static inline int completionsAtFirstUpdate = -1;
};

// The hint world with a running expedition (id 920) of the test's nodes under the system, a shell
// item the inventory counts, and the lagoon's obstacles 5 and 6 standing.
struct Conditions {
    Conditions() { shell = MakeItem<configs::ItemData>(0x4440, "shell"); }
    // The hint test's builders capture its local variables by reference; putting the defaults back
    // keeps later tests from calling into variables that are gone.
    ~Conditions() { ConditionHintBuilders::Reset(); }
    // When this returns, the live nodes have their behaviours and the checks of their construction
    // have run. Whatever such a check should see, for example the held shells, has to be set
    // before the call.
    ExpeditionSystem& Run(std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes) {
        data = MakeExpedition(920, std::move(nodes));
        record = std::make_shared<configs::ExpeditionProgress>();
        // The expedition enters the profile before the system is created, so the system's first
        // refresh already finds it running.
        w.expedition.expeditions.Set(data, record);
        // As ExpeditionWorld::Start, with the shell among the configs the inventory reads.
        w.entities.world.configs->Reload({w.entities.world.home, w.entities.world.lagoon, shell, data});
        w.system = std::static_pointer_cast<ExpeditionSystem>(ExpeditionSystem::CreateSystem());
        w.system->Init();
        w.system->Refresh();
        return *w.system;
    }
    // The node's total is the amount: Shells(1, 3) is met as soon as three shells are held.
    std::shared_ptr<configs::ENodeHaveItems> Shells(std::int32_t fileId, std::int32_t amount) {
        auto node = MakeNode<configs::ENodeHaveItems>(fileId, "shells");
        node->items = configs::ItemStack::Item(shell.get(), amount);
        return node;
    }
    // The count is absolute, not added: Hold(3) followed by Hold(4) leaves four shells.
    // NotifyChanges then runs the check of a behaviour that is watching the inventory.
    void Hold(std::int32_t count) {
        w.profile.inventory.items.Set(shell, count);
        w.profile.inventory.NotifyChanges();
    }
    configs::SceneIdRef Lagoon(std::int32_t id) const { return configs::SceneIdRef(w.entities.world.lagoon, id); }
    // Null when the system has no behaviour for the node, and also when its behaviour is not a
    // condition. Call it only after Run, which sets the system.
    std::shared_ptr<ExpeditionWaitForCondition> Live(const configs::ExpeditionNode& node) const {
        return std::dynamic_pointer_cast<ExpeditionWaitForCondition>(w.system->GetNodeProcessor(&node));
    }

    // Declared first and so destroyed last: the shell, the expedition and the record are released
    // while the world still stands.
    HintWorld w;
    std::shared_ptr<configs::ItemData> shell;
    std::shared_ptr<configs::ExpeditionData> data;
    std::shared_ptr<configs::ExpeditionProgress> record;
};

TEST(ConditionNodes, AConditionMetWhenTheNodeBecomesLiveSendsItsCompletionDuringConstruction) {
    Conditions t;
    // Held before Run, so the total of three is already reached when the behaviour is constructed
    // and no module change is needed.
    t.Hold(3);
    auto& rows = ActiveExpedition::FactoryRows();
    // A throwaway node of the same kind is enough to find the row. The assertion must come before
    // the cast below, since a negative row would turn into a huge index.
    const int row = ActiveExpedition::FactoryRowOf(*t.Shells(1, 3));
    ASSERT_GE(row, 0);
    auto& slot = rows[static_cast<std::size_t>(row)].make;
    // Kept so that the shared row can be restored after Run.
    const auto made = slot;
    ObservedCondition::world = &t.w;
    ObservedCondition::completionsAtFirstUpdate = -1;
    // The cast is unchecked. It holds because the replaced row belongs to the have-items kind,
    // which is a condition, and the expedition has no other node.
    slot = [](const std::shared_ptr<configs::ExpeditionNode>& node) {
        return std::make_shared<ObservedCondition>(std::static_pointer_cast<configs::ENodeCondition>(node));
    };
    auto node = t.Shells(1, 3);
    t.Run({node});
    // Run has already made the behaviour, so the usual maker can return at once, before any
    // expectation is checked.
    slot = made;
    EXPECT_EQ(ObservedCondition::completionsAtFirstUpdate, 1) << "the completion left before the first record arrived";
    // Only now is the completion answered. Until here it was sent, but the node was not yet
    // complete.
    t.w.PlayAll();
    EXPECT_TRUE(node->completed());
    EXPECT_EQ(t.Live(*node), nullptr) << "the completed node's behaviour stopped";
    // Five shells would meet the total again, but nothing watches any more. Count includes
    // commands already played, so 1 means that no second one was sent.
    t.Hold(5);
    EXPECT_EQ(t.w.Count<CompleteNode>(), 1u) << "one completion, whatever changes follow";
}

TEST(ConditionNodes, NodesWithoutProgressSendOneStartWhenTheyCountAnItemOrMustStart) {
    struct Case {
        const char* name;
        bool item;
        bool timed;
        std::size_t starts;
    };
    const std::vector<Case> cases = {
        {"an obstacle node counting an expedition item", true, false, 1},
        {"an obstacle node without an item", false, false, 0},
        {"a timed prerequisite (must be started)", false, true, 1},
    };
    // A new world for each case, so the counts begin at zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Conditions t;
        std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes;
        if (c.timed) {
            // The gate stays incomplete, which keeps the timed node from completing. The count
            // covers both nodes, so the expected 1 leaves room for a single start between them.
            auto gate = MakeNode<configs::ENodeCharacterMilestone>(2, "gate");
            gate->autoStart = false;
            auto timed = MakeNode<configs::ENodeTimedPrerequisite>(1, "in time");
            timed->requireNodeCompletion = gate;
            nodes = {timed, gate};
        } else {
            auto clear = MakeNode<configs::ENodeClearObstacle>(1, "rocks");
            // Both obstacles still stand, so the progress is below the total and no completion may
            // go out.
            clear->fromList = {t.Lagoon(5), t.Lagoon(6)};
            // Setting the icon is enough to make the item count as not empty; it is the only
            // difference between the first two cases.
            if (c.item) clear->item.icon = std::make_shared<Icon>(korv::Guid::Parse("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
            nodes = {clear};
        }
        ExpeditionSystem& system = t.Run(nodes);
        // The start is never played here, so the node still has no record on these passes. The
        // count must stay the same because a behaviour sends its start only once.
        for (int i = 0; i < 3; ++i) {
            system.Refresh();
            t.w.scenes.NotifyChanges();
        }
        EXPECT_EQ(t.w.Count<StartNode>(), c.starts);
        EXPECT_EQ(t.w.Count<CompleteNode>(), 0u);
    }
}

// The mended flaw: a refused completion used to leave the node unwatched for the session.
TEST(ConditionNodes, ARefusedCompletionWatchesItsModulesAgainUntilTheConditionHoldsOnBothSides) {
    Conditions t;
    auto node = t.Shells(1, 3);
    t.Run({node});
    // Held by the test itself, so that watching() can still be read after the system has let the
    // behaviour go.
    const std::shared_ptr<ExpeditionWaitForCondition> live = t.Live(*node);
    ASSERT_NE(live, nullptr);
    // With no shells held the check at construction fell short of three, so the watching goes on.
    EXPECT_TRUE(live->watching());
    t.Hold(3);
    EXPECT_EQ(t.w.Count<CompleteNode>(), 1u);
    EXPECT_FALSE(live->watching()) << "it stops watching before it sends";
    // Four shells also meet the total, yet the first completion is still unanswered and the
    // modules are not watched.
    t.Hold(4);
    EXPECT_EQ(t.w.Count<CompleteNode>(), 1u) << "one completion at a time";

    // The server's view differs: the shells are gone when the completion is played.
    t.w.profile.inventory.items.Set(t.shell, 1);
    // The condition is judged again when the command is played: with one shell of three, the
    // completion sent at three shells is refused.
    t.w.PlayAll();
    EXPECT_FALSE(node->completed());
    EXPECT_TRUE(live->watching()) << "refused: watching again";
    EXPECT_EQ(t.w.Count<CompleteNode>(), 1u) << "watching again is no change: nothing is sent at once";
    // Going from one shell to three is a real change, so the renewed watching runs the check,
    // which sends the second completion.
    t.Hold(3);
    EXPECT_EQ(t.w.Count<CompleteNode>(), 2u);
    t.w.PlayAll();
    EXPECT_TRUE(node->completed());
    EXPECT_EQ(t.Live(*node), nullptr);
    EXPECT_FALSE(live->watching()) << "stopped";
    t.Hold(9);
    EXPECT_EQ(t.w.Count<CompleteNode>(), 2u);
}

TEST(ConditionNodes, AnOpenedChestGivesOneItemOfEachLiveFindInChestsNodeListingIt) {
    Conditions t;
    auto chests = MakeNode<configs::ENodeFindInChests>(1, "chests");
    chests->list = {t.Lagoon(5), t.Lagoon(6)};
    chests->item.icon = std::make_shared<Icon>(korv::Guid::Parse("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
    t.Run({chests});
    ASSERT_NE(t.Live(*chests), nullptr);
    // Puts a chest with the given scene id into the world; the entity owns the behaviour and the
    // caller gets a reference.
    const auto chest = [&](const char* name, std::int32_t id) -> ChestEntityBehaviour& {
        ChestEntityBehaviour* made = nullptr;
        (void)t.w.Target(name, id, {0, 0}, true, [&](EntityController& entity) { made = &entity.Owner().Add<ChestEntityBehaviour>(); });
        // Relies on Target running the callback before it returns, since the pointer is null until
        // then.
        return *made;
    };
    // Asked through the service slot and not through FindInChestsDrops, so the test also fails
    // when the slot was never filled.
    const std::vector<configs::ItemStack> listed = WorldObjectServices::Current().chestExpeditionDrops(chest("Listed", 5));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front(), configs::ItemStack::ExpeditionItem(*chests, 1));
    EXPECT_EQ(listed.front().amount, 1);
    // The node lists 5 and 6, so chest 7 gives nothing even though the node is live.
    EXPECT_TRUE(WorldObjectServices::Current().chestExpeditionDrops(chest("Other", 7)).empty()) << "a chest no node lists";
}

// A text of a hint for the table: its kind, its scene (home, the lagoon or any) and what it starts.
std::string Describe(const std::shared_ptr<TutorialHint>& hint, const std::vector<std::string>& built) {
    if (hint == nullptr) return "none";
    std::string kind = "other";
    // These checks are not exclusive: a later match replaces an earlier one, and a hint that
    // matches none stays "other", as the power station's does.
    if (dynamic_cast<TutorialHintHardTutorial*>(hint.get())) kind = "tutorial";
    if (auto* fixed = dynamic_cast<TutorialHintFixedObjects*>(hint.get())) {
        kind = "objects";
        // The ids are spelled out so that a row shows which objects were left out, not just that
        // some were found.
        for (const configs::SceneIdRef& ref : fixed->objects) kind += " " + std::to_string(static_cast<int>(ref.id));
    }
    if (dynamic_cast<TutorialHintDynamicObjects*>(hint.get())) kind = "dynamic objects";
    if (auto* multiple = dynamic_cast<TutorialHintMultiple*>(hint.get())) kind = "multiple " + std::to_string(multiple->hints.size());
    if (dynamic_cast<TutorialHintSimpleMessage*>(hint.get())) kind = "message";
    // A hint without a scene can be followed anywhere and reads "any".
    std::string scene = hint->scene() == nullptr ? "any" : hint->scene()->assetName;
    std::string text = kind + " on " + scene;
    for (const std::string& step : built) text += "; " + step;
    return text;
}

TEST(ConditionHints, TheHintFollowsTheKindOfCondition) {
    Conditions t;
    std::vector<std::string> built;
    ConditionHintBuilders& builders = ConditionHintBuilders::Current();
    // Each builder notes its call and its argument, so a row can tell which walk-through was
    // chosen without opening a screen.
    builders.openShopScreen = [&](std::shared_ptr<configs::GameItem> item, bool force) {
        built.push_back("shop " + (item != nullptr ? item->assetName : std::string("none")) + (force ? " forced" : ""));
        return ConditionHintBuilders::Done();
    };
    builders.openRelationsScreen = [&](std::shared_ptr<configs::CharacterRelationsData> character) {
        built.push_back(character == nullptr ? "relations" : "relations at a character");
        return ConditionHintBuilders::Done();
    };
    builders.openGiftsScreen = [&](std::shared_ptr<configs::GameItem> item) {
        built.push_back("gifts " + item->assetName);
        return ConditionHintBuilders::Done();
    };
    builders.acquireObjectsOnScene = [&](const configs::ItemStack& stack) {
        built.push_back("objects yielding " + std::to_string(stack.amount));
        // Returns a real hint and not the default's null, so the row can show that this last
        // source was used.
        return std::make_shared<TutorialHintSimpleMessage>(korv::localization::LString::FromText("yield"));
    };
    // Holds the placed buildings and the waiting awards, on which the rows for the building and
    // the decors depend.
    modules::PlayerMap map;
    t.w.profile.Add(map);
    // With 6 cleared, the node listing 5 and 6 points to 5 alone, and the node listing only 6 has
    // nothing left to show.
    t.w.record->cleared.Set(SceneId{6}, true);

    auto chests = MakeNode<configs::ENodeFindInChests>(1, "chests");
    chests->list = {t.Lagoon(5), t.Lagoon(6)};
    auto opened = MakeNode<configs::ENodeFindInChests>(2, "opened chests");
    opened->list = {t.Lagoon(6)};
    auto visit = MakeNode<configs::ENodeVisitScene>(3, "visit");
    visit->scene = t.w.entities.world.lagoon;
    auto placed = MakeItem<configs::PlayerDecorData>(0x4441, "placed hut");
    auto missing = MakeItem<configs::PlayerDecorData>(0x4442, "missing hut");
    auto place = MakeNode<configs::ENodePlaceBuilding>(4, "place");
    const std::shared_ptr<configs::HomeSceneData> home = t.w.entities.world.home;
    // A scene id is used as an index here, so the list needs three entries for ids 1 and 2. It
    // only grows; entries already there stay.
    if (home->entities.size() < 3) home->entities.resize(3);
    home->entities[1] = placed;
    home->entities[2] = missing;
    place->buildings = {configs::SceneIdRef(home, 1), configs::SceneIdRef(home, 2)};
    // Id 1 now counts as placed, so the shop must open at id 2, the missing hut, although it comes
    // second in the list.
    map.objects.Set(SceneId{1}, std::make_shared<configs::PlayerMapObject>());
    auto milestones = MakeNode<configs::ENodeReachMilestones>(5, "milestones");
    auto fame = MakeNode<configs::ENodeFameLevel>(6, "fame");
    auto bench = MakeItem<configs::PlayerDecorData>(0x4443, "bench");
    auto awardedDecor = MakeNode<configs::ENodeHaveDecor>(7, "awarded decor");
    awardedDecor->decor = bench;
    // The bench waits among the awards and the lamp does not; that alone separates the gifts
    // screen from no hint.
    map.awards.push_back({bench, 0});
    auto lamp = MakeItem<configs::PlayerDecorData>(0x4444, "lamp");
    auto unknownDecor = MakeNode<configs::ENodeHaveDecor>(8, "decor nowhere");
    unknownDecor->decor = lamp;
    auto power = MakeNode<configs::ENodeGetPower>(9, "power");
    auto hiddenSum = MakeNode<configs::ENodeGroupSum>(10, "hidden sum");
    hiddenSum->showTutorialHint = false;
    auto shownSum = MakeNode<configs::ENodeGroupSum>(11, "shown sum");
    auto item = MakeNode<configs::ENodeExpeditionItem>(12, "pearls");
    auto prerequisite = MakeNode<configs::ENodePrerequisite>(13, "prerequisite");
    // This target is not among the nodes given to Run, so it has no live behaviour to take a hint
    // from.
    prerequisite->node = opened;
    // Both sums get the same exercises and differ only in showTutorialHint, so their two rows test
    // that flag.
    for (const auto& sum : {hiddenSum, shownSum}) {
        sum->exercises = {chests, visit};
        sum->Init();
    }
    auto shells = t.Shells(14, 3);
    // Captures the local list by reference, so it has to be cleared before the test ends.
    QuestTutorials::getTutorial = [&](const configs::ItemStack& stack) -> std::shared_ptr<TutorialHint> {
        built.push_back("get " + std::to_string(stack.amount));
        return std::make_shared<TutorialHintSimpleMessage>(korv::localization::LString::FromText("get"));
    };
    // The exercises of the sums are live.
    t.Run({chests, visit});

    struct Case {
        const char* name;
        std::shared_ptr<configs::ENodeCondition> node;
        std::string hint;
    };
    // The expected text is the kind, the scene and then the noted calls in order. For the shown
    // sum both exercises offer a hint, hence "multiple 2".
    const std::vector<Case> cases = {
        {"chests: those still standing, on their scene", chests, "objects 5 on Lagoon"},
        {"items: the hint for getting the stack", shells, "message on any; get 3"},
        {"chests all opened: none", opened, "none"},
        {"a scene to visit: the map walk-through wherever the player is", visit, "tutorial on any"},
        {"a building: the shop at the first one not placed, at home", place, "tutorial on Home; shop missing hut"},
        {"milestones: the relations screen at home", milestones, "tutorial on Home; relations"},
        {"fame: the relations screen wherever the player is", fame, "tutorial on any; relations"},
        {"a decor waiting among the awards: the gifts screen", awardedDecor, "tutorial on Home; gifts bench"},
        {"a decor neither in the shop nor awarded: none", unknownDecor, "none"},
        {"power: the home's power station", power, "other on Home"},
        {"a group sum that hides its hints", hiddenSum, "none"},
        {"a group sum that shows them: one of its exercises' hints", shownSum, "multiple 2 on Lagoon"},
        {"an expedition item whose sources offer nothing: the objects yielding it", item, "message on any; objects yielding 1"},
        {"a prerequisite whose node has no live behaviour", prerequisite, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the rows; without clearing it, a row would also show the calls of
        // the rows before it.
        built.clear();
        ExpeditionWaitForCondition behaviour(c.node);
        // The list is passed by reference and read inside Describe, after GetTutorial has
        // returned, so the calls made while choosing the hint are in the text.
        EXPECT_EQ(Describe(behaviour.GetTutorial(), built), c.hint);
    }
    QuestTutorials::getTutorial = nullptr;
}

}  // namespace
}  // namespace tamrows::client::testing
