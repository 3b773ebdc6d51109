/*
 * Tests the node that asks the player to uncover scene objects and the node that opens a scene.
 * Uncover requests carry a bit per target, which the node gathers in its progress record and
 * reports as a count. The access node is read through its ISceneAccessToken interface, whose
 * answers follow the node's parents, the expedition's state and its close timer. Visiting the
 * scene through the token completes it, while an ordinary request is refused.
 */
#include "shared/configs/live/expeditions/scene_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::configs {
namespace {

using testing::FailureOf;
using testing::MakeExpedition;
using testing::MakeItem;
using testing::MakeNode;

class SceneNodesTest : public ::testing::Test {
protected:
    testing::ExpeditionWorld world;
    std::shared_ptr<RegularSceneData> cave = MakeItem<RegularSceneData>(30, "cave");

    // The order of the targets fixes their bits: object 11 is bit 0, 12 is bit 1 and 13 is bit 2.
    std::shared_ptr<ENodeUncoverObject> Uncover(bool everything) {
        auto node = MakeNode<ENodeUncoverObject>(1);
        node->targets = {SceneIdRef(cave, 11), SceneIdRef(cave, 12), SceneIdRef(cave, 13)};
        node->needUncoverEverything = everything;
        return node;
    }
    static CompleteNode Bits(std::int32_t p) {
        CompleteNode args;
        args.p = p;
        return args;
    }
};

// Progress is the number of bits set, not the mask itself. Bit 0 gives 1, repeating it adds
// nothing, and 6 adds bits 1 and 2 for a total of 3, which completes the node.
TEST_F(SceneNodesTest, UncoverEverythingCollectsTheUncoveredBitsUntilAllAreSet) {
    auto node = Uncover(true);
    auto expedition = MakeExpedition(70, {node});
    world.expeditions.Start(*expedition);
    EXPECT_FALSE(node->isSingularAction());
    EXPECT_EQ(node->total(), 3);
    struct Step {
        std::int32_t bits;
        std::int32_t progress;
        bool completes;
    };
    for (const Step step : {Step{1, 1, false}, Step{1, 1, false}, Step{6, 3, true}}) {
        EXPECT_EQ(world.expeditions.CompleteNodeRequest(*node, Bits(step.bits)), step.completes) << step.bits;
        EXPECT_EQ(node->GetProgress(), step.progress) << step.bits;
    }
    EXPECT_TRUE(node->IsCompleted());

    // Bits above the targets count for nothing.
    auto other = Uncover(true);
    ExpeditionNodeProgress record;
    // Starts as true so that the check proves Complete writes false itself instead of leaving the
    // flag untouched.
    bool completed = true;
    other->Complete(record, Bits(1 << 3 | 1 << 31), completed);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other->GetProgress(&record), 0);
    EXPECT_EQ(other->GetProgress(nullptr), 0);
}

TEST_F(SceneNodesTest, UncoverAnyCompletesOnTheFirstRequest) {
    auto node = Uncover(false);
    node->highlightTargets = true;
    node->highlightType = HighlightType::Arrow;
    auto expedition = MakeExpedition(70, {node});
    world.expeditions.Start(*expedition);
    EXPECT_TRUE(node->isSingularAction());
    EXPECT_EQ(node->total(), 1);
    EXPECT_EQ(node->GetProgress(), 0);
    // An empty mask is enough here: when any object will do, the request itself finishes the node
    // and the bits are not consulted.
    EXPECT_TRUE(world.expeditions.CompleteNodeRequest(*node, Bits(0)));
    EXPECT_EQ(node->GetProgress(), 1);

    const IExpeditionTargetSceneObjects& targets = *node;
    EXPECT_EQ(targets.sceneRefs(), node->targets);
    EXPECT_TRUE(targets.HighlightsTargets());
    EXPECT_EQ(targets.TargetHighlightType(), HighlightType::Arrow);
    EXPECT_TRUE(targets.attractsCharacters().empty()) << "a null list draws no one";
    EXPECT_TRUE(targets.IsCompleted());
}

TEST_F(SceneNodesTest, UncoverValidation) {
    ENodeUncoverObject node;
    EXPECT_EQ(node.validate(), "Object list empty");
    node.targets = {SceneIdRef(cave, 11), SceneIdRef()};
    EXPECT_EQ(node.validate(), "Есть пустые ссылки");
    // Thirty-one is the last accepted size, matching the 31 bits of a std::int32_t below its sign
    // bit. The list repeats one reference, so duplicates pass validation.
    node.targets.assign(31, SceneIdRef(cave, 11));
    EXPECT_EQ(node.validate(), std::nullopt);
    node.targets.push_back(SceneIdRef(cave, 12));
    EXPECT_EQ(node.validate(), "Превышен лимит в 31 объект");
}

// Members are initialised in declaration order, and each one uses those before it: access needs
// cave and first, expedition needs both nodes, and token binds to the object that access points
// to. Reordering them would read members not yet built.
class SceneAccessTest : public SceneNodesTest {
protected:
    std::shared_ptr<ENodeFinishExpedition> first = MakeNode<ENodeFinishExpedition>(1);
    std::shared_ptr<ENodeSceneAccess> access = [this] {
        auto node = MakeNode<ENodeSceneAccess>(2, "access");
        node->scene = cave;
        node->parents = {first};
        return node;
    }();
    std::shared_ptr<ExpeditionData> expedition = MakeExpedition(70, {first, access});
    const ISceneAccessToken& token = *access;
};

// Access and keeping are separate answers. Access needs an available node and a close timer that
// has not passed, while a scene once available is kept until the expedition is removed, even after
// the timer or a visit.
TEST_F(SceneAccessTest, AccessFollowsTheNodeAndItsExpedition) {
    struct Expect {
        const char* when;
        bool access;
        bool keep;
        ExpeditionState state;
    };
    const auto check = [&](const Expect& e) {
        EXPECT_EQ(token.CanAccessScene(), e.access) << e.when;
        EXPECT_EQ(token.ShouldKeepScene(), e.keep) << e.when;
        EXPECT_EQ(token.GetState(), e.state) << e.when;
    };
    check({"not started", false, false, ExpeditionState::None});
    ExpeditionProgress& record = world.expeditions.Start(*expedition);
    check({"parent open", false, false, ExpeditionState::Active});
    world.expeditions.ExternalCompleteNode(*first);
    check({"available", true, true, ExpeditionState::Active});
    EXPECT_TRUE(token.GetCloseTimer().IsNull());

    record.closeTimer = world.now + korv::Duration(60);
    check({"closing", true, true, ExpeditionState::DeactivatingTimer});
    EXPECT_EQ(token.GetCloseTimer(), record.closeTimer);
    // One second past the 60-second timer: entering is no longer possible, but the state stays
    // DeactivatingTimer and the scene is still kept.
    world.now = world.now + korv::Duration(61);
    check({"closing, timer passed", false, true, ExpeditionState::DeactivatingTimer});

    // A visit still completes the node after the close timer has passed.
    token.OnSceneVisit();
    EXPECT_TRUE(access->completed());
    check({"visited", false, true, ExpeditionState::DeactivatingTimer});
    token.OnSceneVisit();  // already completed: nothing happens
    EXPECT_TRUE(access->completed());

    world.expeditions.Remove(*expedition);
    check({"removed", false, false, ExpeditionState::Finished});
    EXPECT_TRUE(token.GetCloseTimer().IsNull());
}

// The parent is completed first, so the node is available and the refusal is about the kind of
// request, not about an open parent.
TEST_F(SceneAccessTest, OnlyAVisitCompletesTheNode) {
    world.expeditions.Start(*expedition);
    world.expeditions.ExternalCompleteNode(*first);
    EXPECT_EQ(FailureOf([&] { world.expeditions.CompleteNodeRequest(*access); }), "ENodeSceneAccess cannot be completed");
    EXPECT_FALSE(access->completed());
    EXPECT_EQ(access->GetNodeProgress(), nullptr) << "the refused request keeps no record";
    token.OnSceneVisit();
    EXPECT_TRUE(access->completed());
}

TEST_F(SceneAccessTest, TokenAnswersAndAuthoring) {
    cave->InitGameItem();  // takes its name as loading does
    auto icon = std::make_shared<Icon>();
    access->overrideIcon = icon;
    EXPECT_EQ(token.icon(), icon);
    EXPECT_EQ(token.scene(), cave);
    EXPECT_EQ(token.mapPreview(), access->mapPreviewSprite);
    // The two null entries show that the call replaces the contents of the vector: the result is
    // the cave alone, not a list of three.
    std::vector<std::shared_ptr<SceneData>> scenes{nullptr, nullptr};
    token.GetEditorInformation(scenes);
    EXPECT_EQ(scenes, (std::vector<std::shared_ptr<SceneData>>{cave}));
    EXPECT_EQ(access->editorColor(), ExpeditionNode::EditorColor::Red);
    EXPECT_EQ(access->fallbackEditorText(), "Доступ к локации cave");

    EXPECT_EQ(access->validate(), std::nullopt);
    // The expedition's energy type has to match that of the scene, and changing one side alone is
    // enough to fail validation.
    expedition->energyType = EnergyType::Secondary;
    EXPECT_EQ(access->validate(), "Несовпадение типов энергии!");
    // The energy types still differ here, yet the missing scene is what gets reported, so that
    // check comes first. The fallback text copes with the null scene by leaving the name out.
    access->scene = nullptr;
    EXPECT_EQ(access->validate(), "Не указана сцена");
    EXPECT_EQ(access->fallbackEditorText(), "Доступ к локации ");
}

}  // namespace
}  // namespace tamrows::configs
