/*
 * Checks how an entity screen moves the world camera: opening glides it to the building, and
 * closing leaves it where it stands. The fixture puts a building away from the camera's start and
 * gives the screen a fade, whose hole is checked as well. The tests step frames by hand, so they
 * can look at the camera before, during and after the glide.
 */
#include "client/screens/home/production/entity_screen.h"

#include <gtest/gtest.h>

#include "client/screens/home/production/tests/support/production_world.h"
#include "client/world/world_controller.h"
#include "client/world_objects/home/craft_entity_behaviour.h"

namespace tamrows::client::testing {
namespace {

// An entity screen that keeps the base's camera size and screen position.
class PlainEntityScreen final : public EntityScreen<CraftEntityBehaviour> {
public:
    BOOST_DESCRIBE_CLASS(PlainEntityScreen, (EntityScreen<CraftEntityBehaviour>), (), (), ())
};

class EntityScreenTest : public ::testing::Test {
protected:
    EntityScreenTest() {
        w.SetRecipes({ProductionWorld::Recipe(1, 100)});
        w.Queue(1, {0, 0}, 0);
        // The position lies well off the camera's start; a building already in the centre would
        // let the tests pass without any movement.
        building = &w.Object<CraftEntityBehaviour>("Workshop", 1, 2, 2, {12, 14});
        screen = &w.Screen<PlainEntityScreen>("Plain", [this](PlainEntityScreen& s, engine::core::SceneObject& o) { s.fade = &w.Fade(o); });
    }
    WorldCameraController& camera() { return w.world.controller->cameraController; }

    ProductionWorld w;
    CraftEntityBehaviour* building = nullptr;
    PlainEntityScreen* screen = nullptr;
};

TEST_F(EntityScreenTest, ADefaultScreenGlidesToSizeFourWithTheEntityInTheCentreAndPunchesTheHole) {
    const engine::math::Vector2 start = camera().localFocus();
    (void)EntityScreen<CraftEntityBehaviour>::Show<PlainEntityScreen>(*building);
    // Few enough frames that the glide is still under way; SettleCamera below runs it to its end.
    w.Frames(2);
    ASSERT_TRUE(screen->visible());
    EXPECT_EQ(screen->target(), building) << "the entity passed to Show";
    EXPECT_NEAR(camera().recordedZoomLevel(), 5, 1e-4f) << "the size before the glide is remembered";
    EXPECT_TRUE(screen->fade->hole.has_value());
    w.SettleCamera();
    EXPECT_FALSE(camera().hasControlRoutine());
    EXPECT_NEAR(camera().size(), 4, 1e-4f);
    // The expected focus is worked out for size 4, the size at the end of the glide, with no
    // screen offset.
    const engine::math::Vector2 centred = camera().ConvertWorldPositionToLocalPosition(building->centerInWorldSpace(), 4, {0, 0});
    EXPECT_NEAR(camera().localFocus().x, centred.x, 1e-3f);
    EXPECT_NEAR(camera().localFocus().y, centred.y, 1e-3f);
    EXPECT_GT(std::abs(centred.x - start.x) + std::abs(centred.y - start.y), 1.0f) << "the camera had somewhere to go";

    screen->Close();
    w.Pass();
    EXPECT_EQ(screen->state(), UIScreen<>::State::None);
    EXPECT_NEAR(camera().size(), 4, 1e-4f) << "closing never moves the camera back";
}

TEST_F(EntityScreenTest, ClosingWhileTheCameraMovesStopsItWhereItStands) {
    (void)EntityScreen<CraftEntityBehaviour>::Show<PlainEntityScreen>(*building);
    w.Frames(4);
    ASSERT_TRUE(camera().hasControlRoutine()) << "still gliding";
    screen->Close();
    // Checked without a frame in between: Close itself has to end the move.
    EXPECT_FALSE(camera().hasControlRoutine()) << "the move stops at once";
    const engine::math::Vector2 stopped = camera().localFocus();
    const float size = camera().size();
    // Gives a move that was not really stopped the time to show.
    w.Frames(60);
    EXPECT_NEAR(camera().localFocus().x, stopped.x, 1e-4f);
    EXPECT_NEAR(camera().localFocus().y, stopped.y, 1e-4f);
    EXPECT_NEAR(camera().size(), size, 1e-4f);
    // The glide runs from size 5 down to 4, so a size above 4 shows that it was cut short.
    EXPECT_GT(camera().size(), 4.0f) << "it had not reached the target size";
}

}  // namespace
}  // namespace tamrows::client::testing
