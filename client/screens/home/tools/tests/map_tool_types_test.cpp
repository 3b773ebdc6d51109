#include "client/screens/home/tools/map_tool_types.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/screens/home/tools/map_position_tool_screen.h"
#include "client/screens/home/tools/tests/support/tool_world.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {
namespace {

// An object the position tool moves; it accepts every point.
class StillEditable final : public IMapPositionEditable {
public:
    bool UpdatePosition(engine::math::Vector3, const TerrainComponent*) override { return true; }
    void FinishEditing(bool) override {}
    bool HitTest(engine::math::Vector2) override { return false; }
};

// The installed slots open the tools: a long press on a placed object the editor in regular
// editing, the dynamite's placement the position tool, whose confirmed point comes back.
TEST(MapToolServices, TheObjectsOpenTheToolsThroughTheirSlots) {
    ToolWorld w;
    EditEntityToolScreen& editor = w.LoadEditor();
    MapPositionToolScreen& position = w.LoadTool<MapPositionToolScreen>("Position tool");
    InstallMapToolServices(WorldObjectServices::Current());

    PlayerEntityBehaviour& barn = w.Placed("Barn", 1, 1, 1, {4, 4});
    barn.LongTap(nullptr);
    w.Frames(30);
    ASSERT_TRUE(editor.visible());
    EXPECT_EQ(editor.GetCurrent(), &barn);
    EXPECT_TRUE(editor.regularEditing);
    editor.CancelEdit();
    w.Frames(30);

    StillEditable dynamite;
    korv::Task<std::optional<engine::math::Vector3>> placed = WorldObjectServices::Current().showMapPositionTool(dynamite);
    w.Frames(30);
    ASSERT_TRUE(position.visible());
    position.ConfirmEdit();
    w.Frames(30);
    ASSERT_TRUE(placed.IsCompleted());
    EXPECT_TRUE(placed.GetResult().has_value());
}

}  // namespace
}  // namespace tamrows::client::testing
