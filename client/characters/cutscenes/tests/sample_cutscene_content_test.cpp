#include <gtest/gtest.h>

#include "client/characters/avatar/tests/support/sample_content.h"
#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "client/widgets/widget_types.h"
#include "engine/content/tree_reader.h"
#include "engine/ui/ui_content_types.h"

namespace tamrows::client {
namespace {

// The sample cutscene screen as the client reads it (no warnings): four portraits with every
// part, the right ones marked, both split panels with their slanted pictures, the boxes with their
// texts, two shutters, the dim, the art and glow, an Exclamation head icon, and the
// "RecordingEffect" overlay known by name once the screen is created.
TEST(SampleCutsceneContent, TheCutsceneScreenHasEveryPartItPlaysWith) {
    testing::GuiWorld world;
    engine::content::ContentTypes types = testing::AvatarClientTypes();
    engine::ui::RegisterComponentTypes(types);
    RegisterGuiTypes(types);
    RegisterGuiWidgetTypes(types);
    RegisterCutsceneTypes(types);
    const auto read = engine::content::ReadTree(
        types, testing::SampleBundleFile("cutscene_screen", "c7d5e0a1b2c34d5e8f9a0b1c2d3e4f01.scene"), "CutsceneScreen",
        GuiContext::Current().table());
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    ASSERT_EQ(read.roots.size(), 1u);
    const CutsceneScreen* screen = read.roots[0]->Get<CutsceneScreen>();
    ASSERT_NE(screen, nullptr);
    int right = 0;
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        const CutsceneCharacterView* view = screen->ViewAt(slot);
        ASSERT_NE(view, nullptr) << slot;
        EXPECT_NE(view->characterView.Get(), nullptr) << slot;
        EXPECT_NE(view->headContainer.Get(), nullptr) << slot;
        EXPECT_NE(view->bubblePointer.Get(), nullptr) << slot;
        EXPECT_NE(view->characterName.Get(), nullptr) << slot;
        EXPECT_NE(view->nameContainer.Get(), nullptr) << slot;
        right += view->isRight ? 1 : 0;
    }
    EXPECT_EQ(right, 2);
    for (const CutsceneSplit* panel : {screen->leftSplit.Get(), screen->rightSplit.Get()}) {
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->image.Get(), nullptr);
        EXPECT_NE(panel->animated.Get(), nullptr);
        EXPECT_EQ(panel->image->left, panel->left);
    }
    EXPECT_TRUE(screen->leftSplit->left);
    EXPECT_FALSE(screen->rightSplit->left);
    EXPECT_NE(screen->talkText.Get(), nullptr);
    EXPECT_NE(screen->narratorText.Get(), nullptr);
    EXPECT_NE(screen->middleText.Get(), nullptr);
    EXPECT_NE(screen->fade.Get(), nullptr);
    EXPECT_NE(screen->art.Get(), nullptr);
    EXPECT_NE(screen->rewardGlow.Get(), nullptr);
    EXPECT_NE(screen->fullScreenAnimationContainer.Get(), nullptr);
    EXPECT_EQ(screen->shutters.size(), 2u);
    ASSERT_GT(screen->characterAnimations.size(), 1u);
    EXPECT_NE(screen->characterAnimations[1].Get(), nullptr);
    EXPECT_TRUE(screen->cameraOverlays.contains("RecordingEffect"));
    EXPECT_NE(screen->typingTextHelper, nullptr);
}

}  // namespace
}  // namespace tamrows::client
