#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/clothing/tests/support/editor_world.h"
#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/expeditions/hints/tests/support/guidance_world.h"

namespace tamrows::client {
namespace {

// The avatar editor's walk without a clothing: the avatar button, the editor, then five seconds
// of pointing at its third group tab.
TEST(ScriptedTutorials, ChangingClothesWithoutAClothingPointsAtTheEditorsThirdGroup) {
    testing::EditorWorld editor;
    editor.Start();
    std::vector<std::string> steps;
    testing::StepRecorder recorder(steps);
    recorder.waitForScreens = true;
    recorder.clicks["Avatar"] = [] { (void)CharacterEditorScreen::Show(false, nullptr); };
    (void)testing::LoadHud(editor.w);
    (void)editor.w.entities.world.Run(MainScreen::Show().ShowTask());
    editor.w.Frames(30);

    (void)editor.w.entities.world.Run(ScriptedTutorials::ChangeClothing(nullptr).AsTask(), 300);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1], "click Avatar at 225");
    EXPECT_EQ(steps[2], std::string("wait ") + typeid(CharacterEditorScreen).name());
    ASSERT_EQ(recorder.pointed.size(), 1u);
    CharacterEditorScreen* shown = ScreenController::Current<CharacterEditorScreen>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(recorder.pointed[0], &shown->clothingGroups.Elements().at(2)->Owner());
    EXPECT_EQ(shown->clothingGroups.Elements().at(2)->group, configs::ClothingGroupType::Costume);
    EXPECT_TRUE(steps[3].ends_with("at 0 for 5")) << steps[3];
    // The editor's opening fade outlives the walk; let it end before the world goes.
    editor.w.Frames(60);
}

}  // namespace
}  // namespace tamrows::client
