/*
 * Checks which hint ExpeditionNodeExtensions::GetTutorial gives for a node that is live, still
 * waiting behind its parents, or part of a parent cycle. The fixture puts its own makers into
 * ActiveExpedition's factory table, links ten nodes and starts them as one expedition in a
 * HintWorld, so that the rate-us nodes and the quest run with the behaviours defined here. Each
 * test then asks for single nodes and compares the text, button and type of the answer. The
 * factory table is static and outlives a test, so the fixture puts the former makers back when it
 * goes.
 */
#include "client/features/expeditions/hints/expedition_node_extensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/screens/home/common/expedition_quest.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client {
namespace {

using configs::testing::MakeExpedition;
using configs::testing::MakeNode;
using testing::HintWorld;
using testing::ListHint;

// A live quest over its quest node.
class LiveQuest final : public ExpeditionQuest {
public:
    explicit LiveQuest(std::shared_ptr<configs::ENodeQuest> quest) : quest_(std::move(quest)) {}
    std::shared_ptr<const configs::ENodeQuest> data() const override { return quest_; }
    // Empty although the config node lists an exercise: in this test the link between the two
    // exists just in the nodes' data, as quest->exercises one way and exercise->parents the other.
    std::vector<std::shared_ptr<const configs::ExpeditionNode>> exercises() const override { return {}; }
    std::shared_ptr<const configs::ExpeditionData> expedition() const override { return nullptr; }
    bool viewed() const override { return true; }
    bool IsCompleted() const override { return false; }
    bool ShouldStartOnScene(const configs::SceneData*) const override { return true; }
    bool MarkAsViewed() override { return false; }
    korv::Task<void> Complete() override { return korv::Task<void>::Completed(); }

private:
    std::shared_ptr<configs::ENodeQuest> quest_;
};

// A live node whose hint points at no entity, with a message of its own.
class PointingBehaviour final : public ExpeditionBehaviour {
public:
    explicit PointingBehaviour(std::shared_ptr<configs::ExpeditionNode> node) : node_(std::move(node)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }
    std::shared_ptr<TutorialHint> GetTutorial() override {
        // A new hint on each call, so a caller that rewrites the message, button or priority of a
        // borrowed hint does not change what the next call gets.
        auto hint = std::make_shared<ListHint>(std::vector<EntityController*>{});
        hint->message = korv::localization::LString::FromText("own message");
        return hint;
    }

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
};

// Builds a node with text and parents in one expression, so the fixture's members can chain on
// each other. Name "Pointing" with text "Find the reeds" gets the key "Pointing.text"; a null text
// leaves node->text as it was created, which gives the parent without text.
template <class T>
std::shared_ptr<T> Node(std::int32_t fileId, const char* name, const char* text, std::vector<std::shared_ptr<configs::ExpeditionNode>> parents) {
    auto node = MakeNode<T>(fileId, name);
    if (text != nullptr) node->text = korv::localization::Lkey<>(std::string(name) + ".text", text);
    node->parents = std::move(parents);
    return node;
}

std::string TextOf(const korv::localization::LStringPtr& text) { return HintWorld::TextOf(text); }

// A running expedition: a live pointing node, a chain of two below it, a node under a parent
// without text, a live quest with an exercise and a node waiting for that exercise, and a cycle.
class NodeHintsTest : public ::testing::Test {
protected:
    NodeHintsTest() {
        // The current makers are read before they are replaced; the destructor needs them to
        // restore the table.
        rateUsRow = ActiveExpedition::FactoryRows()[static_cast<std::size_t>(ActiveExpedition::FactoryRowOf(*pointing))].make;
        questRow = ActiveExpedition::FactoryRows()[static_cast<std::size_t>(ActiveExpedition::FactoryRowOf(*quest))].make;
        // Both replacements must come before world.Start, or the expedition would run with the
        // regular behaviours and no node would answer "own message".
        ActiveExpedition::SetFactoryMaker("ExpeditionRateUsBehaviour", [](const std::shared_ptr<configs::ExpeditionNode>& node) {
            return std::make_shared<PointingBehaviour>(node);
        });
        ActiveExpedition::SetFactoryMaker("ExpeditionQuest", [](const std::shared_ptr<configs::ExpeditionNode>& node) {
            return std::make_shared<LiveQuest>(std::static_pointer_cast<configs::ENodeQuest>(node));
        });
        // These links cannot be made in the member initializers: exercise is built from quest and
        // cycleB from cycleA, so the way back is added once both ends exist.
        quest->exercises = {exercise};
        cycleA->parents = {cycleB};
        auto data = MakeExpedition(7210, {pointing, middle, below, untitled, underUntitled, quest, exercise, waiting, cycleA, cycleB});
        world.expedition.expeditions.Set(data, std::make_shared<configs::ExpeditionProgress>());
        world.Start({data}).Refresh();
    }
    ~NodeHintsTest() override {
        // The cycle, and the quest with its exercise, point at each other: cut every link so the
        // nodes go with the test.
        for (const auto& node : std::vector<std::shared_ptr<configs::ExpeditionNode>>{
                 pointing, middle, below, untitled, underUntitled, quest, exercise, waiting, cycleA, cycleB}) {
            node->parents.clear();
        }
        quest->exercises.clear();
        // Without this, later tests in the same program would get this file's behaviours for their
        // rate-us and quest nodes.
        ActiveExpedition::SetFactoryMaker("ExpeditionRateUsBehaviour", rateUsRow);
        ActiveExpedition::SetFactoryMaker("ExpeditionQuest", questRow);
    }

    std::shared_ptr<configs::ENodeRateUs> pointing = Node<configs::ENodeRateUs>(1, "Pointing", "Find the reeds", {});
    std::shared_ptr<configs::ENodeCharacterMilestone> middle = Node<configs::ENodeCharacterMilestone>(2, "Middle", "Cross the bridge", {pointing});
    std::shared_ptr<configs::ENodeCharacterMilestone> below = Node<configs::ENodeCharacterMilestone>(3, "Below", "Reach the shore", {middle});
    std::shared_ptr<configs::ENodeRateUs> untitled = Node<configs::ENodeRateUs>(4, "Untitled", nullptr, {});
    std::shared_ptr<configs::ENodeCharacterMilestone> underUntitled =
        Node<configs::ENodeCharacterMilestone>(5, "UnderUntitled", "Under", {untitled});
    std::shared_ptr<configs::ENodeQuest> quest = Node<configs::ENodeQuest>(6, "Quest", "Lagoon chores", {});
    std::shared_ptr<configs::ENodeCharacterMilestone> exercise = Node<configs::ENodeCharacterMilestone>(7, "Exercise", "Chore", {quest});
    std::shared_ptr<configs::ENodeCharacterMilestone> waiting = Node<configs::ENodeCharacterMilestone>(8, "Waiting", "Later", {exercise});
    std::shared_ptr<configs::ENodeCharacterMilestone> cycleA = Node<configs::ENodeCharacterMilestone>(9, "CycleA", "A", {});
    std::shared_ptr<configs::ENodeCharacterMilestone> cycleB = Node<configs::ENodeCharacterMilestone>(10, "CycleB", "B", {cycleA});
    decltype(ActiveExpedition::FactoryRow::make) rateUsRow, questRow;
    // Declared last, so it is destroyed first, while the nodes it was started with are still held
    // by the members above.
    HintWorld world;
};

TEST_F(NodeHintsTest, ANodeNotLiveYetBorrowsItsFirstUnfinishedParentsHint) {
    // The preconditions of the borrowing: pointing has a processor, below has none, so a hint for
    // below can come only through its parents.
    ASSERT_NE(world.system->GetNodeProcessor(pointing.get()), nullptr);
    ASSERT_EQ(world.system->GetNodeProcessor(below.get()), nullptr);

    const std::shared_ptr<TutorialHint> own = ExpeditionNodeExtensions::GetTutorial(pointing.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(TextOf(own->message), "own message");
    EXPECT_EQ(own->buttonText, nullptr);

    const std::shared_ptr<TutorialHint> twoDown = ExpeditionNodeExtensions::GetTutorial(below.get());
    ASSERT_NE(twoDown, nullptr);
    // The walk goes below, middle, pointing and takes the hint of pointing, the first live one.
    // The message still names middle, the task directly in front of below, and not "Find the
    // reeds".
    EXPECT_EQ(TextOf(twoDown->message), "Сначала нужно выполнить задание 'Cross the bridge'") << "the direct parent's text";
    EXPECT_EQ(TextOf(twoDown->buttonText), "Показать");
    const auto* borrowed = dynamic_cast<const TutorialHintPointOnEntity*>(twoDown.get());
    ASSERT_NE(borrowed, nullptr);
    // The borrowed hint is capped at Secondary.
    EXPECT_EQ(borrowed->maxPriority, HintPriority::Secondary);

    const std::shared_ptr<TutorialHint> keeps = ExpeditionNodeExtensions::GetTutorial(underUntitled.get());
    ASSERT_NE(keeps, nullptr);
    EXPECT_EQ(TextOf(keeps->message), "own message") << "parents without text keep the borrowed hint's message";
    // The button is set on a borrowed hint even when its message is kept; the same kind of hint
    // asked for directly has no button, as checked above for pointing.
    EXPECT_EQ(TextOf(keeps->buttonText), "Показать");
}

TEST_F(NodeHintsTest, AnExerciseOfALiveQuestAsParentGivesThePrerequisiteMessageWithoutAButton) {
    const std::shared_ptr<TutorialHint> hint = ExpeditionNodeExtensions::GetTutorial(waiting.get());
    ASSERT_NE(hint, nullptr);
    // Waiting hangs on exercise, whose text is "Chore", yet the message names the quest "Lagoon
    // chores" that the exercise belongs to.
    EXPECT_EQ(TextOf(hint->message), "Сначала нужно выполнить задание 'Lagoon chores'");
    EXPECT_EQ(hint->buttonText, nullptr);
    EXPECT_EQ(hint->scene(), nullptr);
    EXPECT_NE(dynamic_cast<const TutorialHintSimpleMessage*>(hint.get()), nullptr);
}

TEST_F(NodeHintsTest, ACyclicParentChainEndsTheWalkAndIsLogged) {
    // From cycleA the walk reaches cycleB and then cycleA again. Neither is live, so without a
    // stop it would go round forever; the expected answer is no hint plus a log entry.
    EXPECT_EQ(ExpeditionNodeExtensions::GetTutorial(cycleA.get()), nullptr);
    EXPECT_TRUE(world.entities.world.Logged("come back to it"));
    // The cast gives the null a node pointer type; no node means no hint.
    EXPECT_EQ(ExpeditionNodeExtensions::GetTutorial(static_cast<const configs::ExpeditionNode*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace tamrows::client
