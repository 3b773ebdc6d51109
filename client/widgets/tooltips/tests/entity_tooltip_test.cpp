/*
 * Exercises the life of a tooltip attached to an entity: opening, reuse, highlight, camera move,
 * automatic closing and the loss of its entity. The fixture registers a template as already
 * loaded, and Open runs the show task in the test world until it has a tooltip. Time passes only
 * through Frames, so the tests step the world by hand before they look at closing or destruction.
 * Tests that outlast the tooltip hold it by ObjectRef.
 */
#include "client/widgets/tooltips/entity_tooltip.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/widgets/tooltips/entity_cost_tooltip.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/world_controller.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {

// An entity world with a loaded cost tooltip template (a 200 × 100 rect with a stack view) and
// game-feel parameters whose selection effect draws an outline.
class EntityTooltipTest : public ::testing::Test {
protected:
    EntityTooltipTest() {
        // The template is kept inactive, so that it takes no part in the scene itself.
        templateObject.SetActive(false);
        engine::ui::UiRect& rect = templateObject.Add<engine::ui::UiRect>();
        rect.sizeDelta = {200, 100};
        engine::core::SceneObject& costObject = w.world.table().Create("Cost", &templateObject);
        costObject.Add<engine::ui::UiRect>();
        AddRead<EntityCostTooltip>(templateObject).cost = &costObject.Add<ItemStackView>();
        // Keyed by type and marked as loaded, the template is found by Show without any content
        // bundle.
        GUIProvider::LoadedUIElements()[typeid(EntityCostTooltip)] = templateObject.Get<EntityCostTooltip>();
        feel->obstacleSelected.outlineThickness = 2;
        GameFeelParameters::ReplaceInstance(feel);
        entity.Owner().localPosition = {0, 0, 0};
        w.Attach(entity);
        w.world.Frames();
    }
    // Both registrations are static and would outlive the fixture; the map entry would then point
    // at a template destroyed together with the world.
    ~EntityTooltipTest() override {
        GUIProvider::LoadedUIElements().erase(typeid(EntityCostTooltip));
        GameFeelParameters::ReplaceInstance(nullptr);
    }

    // Normal mode takes the public Show and passes the cost on. The other modes call ShowRaw with
    // empty arguments, so there the cost is not used.
    EntityCostTooltip* Open(configs::ItemStack cost, ShowTooltipMode mode = ShowTooltipMode::Normal) {
        GUIPromise<EntityCostTooltip> promise = mode == ShowTooltipMode::Normal
                                                    ? EntityCostTooltip::Show(behaviour, cost)
                                                    : EntityTooltip<EntityBehaviour>::ShowRaw<EntityCostTooltip>(behaviour, {}, {}, mode);
        return w.world.Run(promise.ShowTask());
    }
    // Asks for the container without creating one, so counting does not change what is counted; no
    // container means no tooltips.
    std::size_t TooltipsInContainer() const {
        WorldUIRoot* container = entity.ui().GetContainerIfExists();
        return container == nullptr ? 0 : container->Owner().FindAllInChildren<EntityCostTooltip>(true).size();
    }
    WorldCameraController& camera() { return WorldController::Instance()->cameraController; }

    // Declared first, so the world exists when the members below create their objects in it, and
    // is destroyed after them.
    EntityWorld w;
    std::shared_ptr<GameFeelParameters> feel = std::make_shared<GameFeelParameters>();
    engine::core::SceneObject& templateObject = w.world.table().Create("Cost tooltip template");
    EntityController& entity = w.Entity("Rock", SceneId{3});
    LogBehaviour& behaviour = entity.Owner().Add<LogBehaviour>();
};

TEST_F(EntityTooltipTest, ASecondShowReusesTheOpenTooltipAndSetsItsDataAgain) {
    EntityCostTooltip* first = Open(configs::ItemStack::Money(3));
    ASSERT_NE(first, nullptr);
    w.world.Frames(2);
    EntityCostTooltip* second = Open(configs::ItemStack::Money(7));
    EXPECT_EQ(second, first);
    // Besides the equal pointers, this rules out a second copy left in the container.
    EXPECT_EQ(TooltipsInContainer(), 1u);
    EXPECT_EQ(second->cost->stack().amount, 7) << "the data is set again";
    EXPECT_EQ(second->target.Get(), &behaviour);
    EXPECT_FALSE(second->closing);
}

TEST_F(EntityTooltipTest, TheEntityIsHighlightedWhileTheTooltipIsOpen) {
    RendererGroup* group = entity.rendererGroup();
    ASSERT_NE(group, nullptr);
    EntityCostTooltip* tooltip = Open(configs::ItemStack::Money(3));
    ASSERT_NE(tooltip, nullptr);
    // Compared by address: the effect has to be the one inside the parameters that the fixture
    // installed, not an equal copy.
    EXPECT_EQ(group->currentEffect(), &feel->obstacleSelected);
    tooltip->Close();
    // No frame runs in between, so Close itself has to remove the highlight.
    EXPECT_EQ(group->currentEffect(), nullptr);
}

TEST_F(EntityTooltipTest, TheModeDecidesWhetherTheCameraMoves) {
    struct Case {
        ShowTooltipMode mode;
        float x;  // the entity's distance from the view's focus
        bool moves;
    };
    // The first two rows differ only in mode and the next two only in distance, so a failure tells
    // which of the two was misjudged.
    const Case cases[] = {{ShowTooltipMode::NoCameraScroll, 400, false},
                          {ShowTooltipMode::Normal, 400, true},
                          {ShowTooltipMode::Normal, 0, false},
                          {ShowTooltipMode::Centrify, 400, true}};
    for (const Case& c : cases) {
        // Far off the view any move that shows the entity is a scripted move; at the focus the
        // tooltip is in view already.
        camera().StopControlRoutine();
        camera().SetLocalFocus({0, 0});
        entity.Owner().localPosition = {c.x, 0, 0};
        w.world.Frames();
        // Stopped once more after the frame, so that a routine begun while the entity moved is not
        // taken for the tooltip's.
        camera().StopControlRoutine();
        EntityCostTooltip* tooltip = Open(configs::ItemStack::Money(1), c.mode);
        ASSERT_NE(tooltip, nullptr);
        w.world.Frames(2);
        EXPECT_EQ(camera().hasControlRoutineHighPriority(), c.moves) << static_cast<int>(c.mode) << " at " << c.x;
        tooltip->Close();
        // Gives the closing time to finish, so that the next case opens a fresh tooltip and does
        // not meet this one.
        w.world.Frames(30);
    }
}

TEST_F(EntityTooltipTest, ATooltipWhoseEntityIsDestroyedClosesOnTheNextFrameAndUnregisters) {
    EntityCostTooltip* tooltip = Open(configs::ItemStack::Money(3));
    ASSERT_NE(tooltip, nullptr);
    // Becomes null when the tooltip is destroyed, whereas the raw pointer would dangle after the
    // frames below.
    engine::core::ObjectRef<EntityCostTooltip> held = tooltip;
    ASSERT_EQ(WorldController::Instance()->allTooltips().size(), 1u);
    w.world.table().Destroy(&entity.Owner());
    w.world.Frames();  // the destruction completes at the end of this frame
    w.world.Frames();
    // The closing may be under way or already over at this point, and either is accepted; the
    // later check demands that the tooltip is gone.
    EXPECT_TRUE(held.Get() == nullptr || held->closing);
    w.world.Frames(30);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_TRUE(WorldController::Instance()->allTooltips().empty());
    WorldController::Instance()->CloseTooltips();  // no stale entry is called
}

TEST_F(EntityTooltipTest, AutoCloseClosesFiveSecondsLaterAndARestartBeginsTheWaitAgain) {
    EntityCostTooltip* tooltip = Open(configs::ItemStack::Money(3));
    ASSERT_NE(tooltip, nullptr);
    engine::core::ObjectRef<EntityCostTooltip> held = tooltip;
    tooltip->AutoCloseTooltip();
    // 12 steps of 0.25 s make 3 s before the restart. The 18 steps after it make 4.5 s, which is
    // 7.5 s from the first call: the first wait would have ended by then, the second has not. The
    // last 4 steps bring the second wait to 5.5 s, past its five.
    for (int i = 0; i < 12; ++i) w.world.Frames(1, 0.25f);
    tooltip->AutoCloseTooltip();
    for (int i = 0; i < 18; ++i) w.world.Frames(1, 0.25f);
    EXPECT_TRUE(held.Get() != nullptr && !held->closing) << "the second wait runs from its start";
    for (int i = 0; i < 4; ++i) w.world.Frames(1, 0.25f);
    EXPECT_TRUE(held.Get() == nullptr || held->closing);
}

}  // namespace tamrows::client::testing
