/*
 * Reads the scene files of three map tools from the source tree and checks that each yields one
 * root object carrying its screen with the parts linked. It then invokes button clicks and drag
 * handlers on the freshly read objects, without showing a screen, so the listeners must already be
 * attached once reading is done. The GUI and home screen types have to be registered with the host
 * before the first read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/gui/components/pointer_components.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "client/screens/home/hud/home_screen_types.h"
#include "client/screens/home/tools/edit_entity_tool_screen.h"
#include "client/screens/home/tools/edit_tileable_tool_screen.h"
#include "client/screens/home/tools/map_position_tool_screen.h"
#include "engine/content/tree_reader.h"
#include "engine/core/tests/support/source_tree.h"

namespace tamrows::client::testing {
namespace {

// A file that cannot be opened gives an empty string rather than an error; the reading helper in
// the test reports that case.
std::string Read(const char* file) {
    std::ifstream in(engine::testing::SourceTree() / file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The sample bundles of the three tools read without warnings and give each screen its parts.
TEST(MapToolScenes, TheSampleToolScreensReadWithTheirParts) {
    GuiWorld world;
    RegisterGuiTypes(world.host().Types());
    RegisterHomeScreenTypes(world.host().Types());
    // Failures here do not stop the test by themselves; the ASSERT on the root count after each
    // call does, before roots[0] is used.
    const auto read = [&world](const char* file) {
        const std::string text = Read(file);
        EXPECT_FALSE(text.empty()) << file;
        auto result = engine::content::ReadTree(world.host().Types(), text, file, world.host().Table());
        // The first warning is added to the message only if there is one, as front() on an empty
        // list is undefined.
        EXPECT_TRUE(result.warnings.empty()) << file << ": " << (result.warnings.empty() ? "" : result.warnings.front());
        return result;
    };
    const auto entity = read("content/bundles/edit_entity_tool_screen/7b1d5e90c4a24f3e9d8c6b5a4f3e6101.scene");
    ASSERT_EQ(entity.roots.size(), 1u);
    const auto* editor = entity.roots[0]->Get<EditEntityToolScreen>();
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->confirmButton.Get(), nullptr);
    EXPECT_NE(editor->cancelButton.Get(), nullptr);
    EXPECT_NE(editor->storeButton.Get(), nullptr);
    EXPECT_NE(editor->rotateButton.Get(), nullptr);
    // The click only has to raise the screen's close flag; no closing is run here.
    editor->cancelButton->onClick.Invoke();
    EXPECT_TRUE(editor->shouldClose) << "the screen listens to its buttons";

    const auto tileable = read("content/bundles/edit_tileable_tool_screen/7b1d5e90c4a24f3e9d8c6b5a4f3e6102.scene");
    ASSERT_EQ(tileable.roots.size(), 1u);
    const auto* segments = tileable.roots[0]->Get<EditTileableToolScreen>();
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->arrows.size(), 4u);
    for (const auto& arrow : segments->arrows) EXPECT_NE(arrow.Get(), nullptr);
    EXPECT_NE(segments->editWidget.Get(), nullptr);
    EXPECT_NE(segments->deleteLastSegment.Get(), nullptr);
    EXPECT_NE(segments->pricePrefix.Get(), nullptr);
    EXPECT_NE(segments->priceCount.Get(), nullptr);
    // A drag that starts on an arrow hands the pointer to the tool; one on the pole drags the segment.
    for (const auto& arrow : segments->arrows) {
        auto* handle = arrow->Owner().Get<BeginDragHandler>();
        ASSERT_NE(handle, nullptr) << arrow->Owner().name;
        // Reset for each arrow, otherwise the state left by the previous one would let an arrow
        // without a working handler pass. The cast is needed because `segments` points to const.
        const_cast<EditTileableToolScreen*>(segments)->draggingState = DraggingState::NotSelected;
        engine::ui::PointerData pointer;
        handle->OnBeginDrag(pointer);
        EXPECT_EQ(segments->draggingState, DraggingState::DraggingDirectionEdit) << arrow->Owner().name;
    }
    ASSERT_NE(segments->pole.Get(), nullptr);
    auto* grip = segments->pole->Get<BeginDragHandler>();
    ASSERT_NE(grip, nullptr);
    engine::ui::PointerData pointer;
    // The last arrow left the state at DraggingDirectionEdit, so the value checked next can only
    // come from the pole's own handler.
    grip->OnBeginDrag(pointer);
    EXPECT_EQ(segments->draggingState, DraggingState::DraggingPlaceable);
    segments->cancelButton->onClick.Invoke();
    EXPECT_TRUE(segments->shouldClose);

    const auto position = read("content/bundles/map_position_tool_screen/7b1d5e90c4a24f3e9d8c6b5a4f3e6103.scene");
    ASSERT_EQ(position.roots.size(), 1u);
    const auto* placer = position.roots[0]->Get<MapPositionToolScreen>();
    ASSERT_NE(placer, nullptr);
    EXPECT_NE(placer->confirmButton.Get(), nullptr);
    placer->cancelButton->onClick.Invoke();
    EXPECT_TRUE(placer->shouldClose);
}

}  // namespace
}  // namespace tamrows::client::testing
