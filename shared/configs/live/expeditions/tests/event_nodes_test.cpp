#include "shared/configs/live/expeditions/event_nodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace {

using testing::MakeExpedition;
using testing::MakeItem;
using testing::MakeNode;

// `world` is declared first, so it is built before the items and expeditions below and destroyed
// after them.
class EventNodesTest : public ::testing::Test {
protected:
    // Starts the node in an expedition of its own.
    ExpeditionNodeProgress& Start(const std::shared_ptr<ExpeditionNode>& node) {
        // The size of the list makes the ids run 70, 71, 72 and so on, so several started nodes
        // can share the node id 1 without sharing an expedition id.
        expeditions.push_back(MakeExpedition(70 + static_cast<std::int32_t>(expeditions.size()), {node}));
        world.expeditions().Start(*expeditions.back());
        // Returns the live record by reference, so a test can deliver an event and read the new
        // `p` without looking the record up again.
        return world.expeditions().StartNode(*node);
    }
    // Builds the event for an award of `stack`, with `source` as its origin, which is what the
    // source filter of the acquire node looks at.
    Inventory::ItemStackAwarding Awarding(const TransactionSource& source, const ItemStack& stack) const {
        return {TransactionInfo(&source), stack};
    }

    testing::NodeKindsWorld world;
    // Holds the started expeditions until the test ends; the local variables of a test hold only
    // the nodes.
    std::vector<std::shared_ptr<ExpeditionData>> expeditions;
    std::shared_ptr<ItemData> wood = MakeItem<ItemData>(21, "wood");
    std::shared_ptr<ItemData> stone = MakeItem<ItemData>(22, "stone");
    std::shared_ptr<CharacterRelationsData> anna = MakeItem<CharacterRelationsData>(30, "anna");
    std::shared_ptr<ClothingData> hat = MakeItem<ClothingData>(31, "hat");
};

// Three nodes listen to the same events at once, so each row shows both who counts the event and
// who must ignore it.
TEST_F(EventNodesTest, CountersCountOnlyWhatTheirFiltersPass) {
    auto fromChest = MakeNode<ENodeAcquireItemFromSource>(1);
    fromChest->stack = ItemStack::Item(wood.get(), 1);
    // The filter is a plain string that has to match the name of the transaction source. The
    // second node leaves it unset and accepts wood from anywhere.
    fromChest->source = "Chest";
    fromChest->count = 5;
    auto anySource = MakeNode<ENodeAcquireItemFromSource>(2);
    // An award adds its own amount, not one per event: with a stack of 1 wood, an award of 3 moves
    // the count by 3.
    anySource->stack = ItemStack::Item(wood.get(), 1);
    anySource->count = 5;
    auto party = MakeNode<ENodeCompleteParty>(3);
    // The minimum is inclusive and works together with the character: Poor with anna is too low,
    // Good without her has the wrong partner, Medium with her counts.
    party->minFinishResult = PartyCompleteResult::Medium;
    party->character = anna;
    party->count = 2;

    struct Case {
        const char* name;
        std::function<void()> deliver;
        std::int32_t fromChestP, anySourceP, partyP;
    };
    ExpeditionNodeProgress& chestRecord = Start(fromChest);
    ExpeditionNodeProgress& anyRecord = Start(anySource);
    ExpeditionNodeProgress& partyRecord = Start(party);
    // The rows build on each other, so their order matters: each one expects the totals after all
    // deliveries so far. Wood goes 3, then 3 + 2 = 5 for the node without a source, while the
    // chest node sees only the 2.
    const std::vector<Case> cases = {
        {"wood from a quest", [&] { world.expeditions().Deliver(Awarding(TransactionSource::Quest, ItemStack::Item(wood.get(), 3))); }, 0, 3, 0},
        {"stone from a chest", [&] { world.expeditions().Deliver(Awarding(TransactionSource::Chest, ItemStack::Item(stone.get(), 4))); }, 0, 3, 0},
        {"wood from a chest", [&] { world.expeditions().Deliver(Awarding(TransactionSource::Chest, ItemStack::Item(wood.get(), 2))); }, 2, 5, 0},
        {"a poor party", [&] { world.expeditions().Deliver(PartyCompletedEvent{PartyCompleteResult::Poor, anna.get()}); }, 2, 5, 0},
        {"a good party with another", [&] { world.expeditions().Deliver(PartyCompletedEvent{PartyCompleteResult::Good, nullptr}); }, 2, 5, 0},
        {"a medium party", [&] { world.expeditions().Deliver(PartyCompletedEvent{PartyCompleteResult::Medium, anna.get()}); }, 2, 5, 1},
    };
    for (const Case& c : cases) {
        c.deliver();
        EXPECT_EQ(chestRecord.p, c.fromChestP) << c.name;
        // The third row completes this node at 5 of 5. From then on its completion stands for the
        // expected 5 and the record is no longer read.
        EXPECT_EQ(anySource->completed() ? 5 : anyRecord.p, c.anySourceP) << c.name;
        EXPECT_EQ(partyRecord.p, c.partyP) << c.name;
    }
    EXPECT_TRUE(anySource->completed()) << "the amount reached the count";
    EXPECT_FALSE(fromChest->completed());
}

// Calls Filter directly, without starting the node, so the rows test the filters alone. A filter
// left empty lets everything through.
TEST_F(EventNodesTest, ClearEventsPassTheSceneRewardAndTypeFilters) {
    auto home = MakeItem<RegularSceneData>(40, "home");
    auto beach = MakeItem<RegularSceneData>(41, "beach");
    auto rock = MakeItem<ObstacleData>(42, "rock");
    // The reward filter compares with the obstacle's energy item. Something that is no obstacle,
    // like the chest, or a missing object has none to compare and is refused.
    rock->energyItem = wood;
    auto tree = MakeItem<ObstacleData>(43, "tree");
    tree->energyItem = stone;
    auto bush = MakeItem<MapChestData>(44, "chest");
    auto node = MakeNode<ENodeClearObstacleEvents>(1);
    struct Case {
        const char* name;
        std::shared_ptr<SceneData> scene;
        std::shared_ptr<ItemData> rewards;
        std::vector<std::shared_ptr<ClearableObjectData>> types;
        std::shared_ptr<SceneData> clearedIn;
        const ClearableObjectData* cleared;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"no filter", nullptr, nullptr, {}, beach, bush.get(), true},
        {"same scene", home, nullptr, {}, home, bush.get(), true},
        {"other scene", home, nullptr, {}, beach, rock.get(), false},
        {"its energy item", nullptr, wood, {}, beach, rock.get(), true},
        {"another energy item", nullptr, wood, {}, beach, tree.get(), false},
        {"not an obstacle", nullptr, wood, {}, beach, bush.get(), false},
        {"no object", nullptr, wood, {}, beach, nullptr, false},
        {"listed type", nullptr, nullptr, {tree, rock}, beach, rock.get(), true},
        {"unlisted type", nullptr, nullptr, {tree}, beach, rock.get(), false},
    };
    // One node serves every row, so all three filters are set each time; one left over from the
    // row before would change the result.
    for (const Case& c : cases) {
        node->filterByScene = c.scene;
        node->filterByRewards = c.rewards;
        node->filterByTypes = c.types;
        // Starts at -1, which is neither result, so a Filter that leaves the value untouched on a
        // refusal fails the test.
        std::int32_t increment = -1;
        node->Filter(SceneClearEvent{c.cleared, SceneIdRef(c.clearedIn, 3), nullptr, false}, increment);
        EXPECT_EQ(increment, c.passes ? 1 : 0) << c.name;
    }
    node->filterByRewards = wood;
    EXPECT_EQ(node->defaultIcon(), wood->icon);
}

// Clothing the player already owns cannot be crafted again, so the node starts with it counted and
// can be completed at once.
TEST_F(EventNodesTest, CraftClothesStartsAtOneForOwnedClothing) {
    world.Module<testing::RoleplayingStandIn>().wardrobe = {hat.get()};
    struct Case {
        std::shared_ptr<ClothingData> clothes;
        std::int32_t initial;
    };
    for (const Case& c : {Case{hat, 1}, Case{MakeItem<ClothingData>(32, "coat"), 0}, Case{nullptr, 0}}) {
        auto node = MakeNode<ENodeCraftClothes>(1);
        node->clothes = c.clothes;
        EXPECT_EQ(Start(node).p, c.initial);
        // An unfinished counter answers the request with false; it does not raise an error as the
        // condition nodes do.
        EXPECT_EQ(world.expeditions().CompleteNodeRequest(*node), c.initial == 1);
    }
    // With no clothing set, the owned hat gives no head start: the record begins at 0 and the
    // event brings it to 1.
    auto any = MakeNode<ENodeCraftClothes>(1);
    ExpeditionNodeProgress& record = Start(any);
    world.expeditions().Deliver(CraftClothesEvent{hat.get()});
    EXPECT_EQ(record.p, 1) << "without a clothing every crafted one counts";
}

TEST_F(EventNodesTest, ChangeClothingWaitsForTheRequiredClothingToBeWorn) {
    // What is worn is stored by clothing group, so the hat needs its group for the node to find it
    // under Hat.
    hat->clothingType = ClothingGroupType::Hat;
    auto node = MakeNode<ENodeChangeClothing>(1);
    node->requireClothing = hat;
    Start(node);
    // The event carries no clothing. The node looks up what is worn at that moment, finds nothing,
    // and waits for the next change.
    world.expeditions().Deliver(ClothesChangedEvent{});
    EXPECT_FALSE(node->completed());
    world.Module<testing::RoleplayingStandIn>().worn[ClothingGroupType::Hat] = hat;
    world.expeditions().Deliver(ClothesChangedEvent{});
    EXPECT_TRUE(node->completed());
}

// Completion needs three things at once: energy under 5, at least the 10-minute wait since the
// start, and a spend as the trigger.
TEST_F(EventNodesTest, EnergyBelowThresholdCompletesOnASpendInsideTheWindowAndNeverOnAnAward) {
    auto node = MakeNode<ENodeEnergyLevelInTime>(1);
    node->completeIfEnergyLessThan = 5;
    node->canCompleteAfter = korv::Duration::Minutes(10);
    Start(node);
    const Inventory::ItemStackSpending spend{TransactionInfo(&TransactionSource::ClearObstacle),
                                             ItemStack::Energy(EnergyType::Normal, 1)};
    struct Step {
        const char* name;
        std::int32_t energy;
        std::int32_t waitMinutes;
        bool spent;
        bool completed;
    };
    // The steps share one node and one clock. The third waits 20 minutes, which opens the window,
    // but its award does not complete the node; the fourth adds no time and completes through the
    // spend alone.
    for (const Step s : {Step{"energy 6", 6, 0, true, false}, Step{"energy 4 before the window", 4, 0, true, false},
                         Step{"an award at 4", 4, 20, false, false}, Step{"a spend at 4", 4, 0, true, true}}) {
        // The level is set by hand because the node judges by the inventory's current energy; the
        // delivered event is the same 1 energy in each spend.
        world.inventory.normalEnergy = s.energy;
        world.AdvanceTime(korv::Duration::Minutes(s.waitMinutes));
        if (s.spent) {
            world.expeditions().Deliver(spend);
        } else {
            world.expeditions().Deliver(Awarding(TransactionSource::Quest, ItemStack::Energy(EnergyType::Normal, 1)));
        }
        EXPECT_EQ(node->completed(), s.completed) << s.name;
    }
}

}  // namespace
}  // namespace tamrows::configs
