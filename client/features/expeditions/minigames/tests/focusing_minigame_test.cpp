#include "client/features/expeditions/minigames/focusing_minigame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/core/object_table.h"
#include "engine/math/quaternion.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;

// A live mini-game node (without a fee) on the centre entity carrying the focusing picture, with
// the expedition system running over it; the focusing screen (picture, lens, take-picture button,
// hint) and the start screen loaded bare, as the GUI loads screen templates.
struct FocusingWorld {
    explicit FocusingWorld(bool started = true) {
        w.Run({node});
        if (started) w.Record(*node);
        w.Start({w.data});
        w.PlayAll();
        LoadScreen();
        (void)w.LoadScreen<StartMinigameScreen>("StartMinigameScreen");
        EntityController& entity = w.CentreEntity("Picture", [](EntityController& e) {
            FocusingMinigame& game = e.Owner().Add<FocusingMinigame>();
            game.mainImage.sprite = std::make_shared<engine::render::Sprite>();
        });
        minigame = entity.GetBehaviour<FocusingMinigame>();
        minigame->node = node;
        UserGlobal::EnsureEnoughInProgress = -1;
    }
    ~FocusingWorld() {
        if (StartMinigameScreen* start = w.entities.screens->GetTopScreen<StartMinigameScreen>()) start->Close();
        if (FocusingMinigameScreen* open = Screen()) open->Close();
        w.Frames(5);
        UserGlobal::EnsureEnoughInProgress = 0;
    }

    // Built as its scene file builds it: the parts first, then the screen read over them.
    void LoadScreen() {
        (void)ReadScreen<FocusingMinigameScreen>(
            w.entities.world.table(), "FocusingMinigameScreen", [this](FocusingMinigameScreen& screen, engine::core::SceneObject& root) {
                engine::core::ObjectTable& table = w.entities.world.table();
                engine::core::SceneObject& picture = table.Create("Picture", &root);
                picture.Add<engine::ui::UiRect>();
                screen.mainImage = &picture.Add<engine::ui::SpriteImage>();
                screen.lens = &table.Create("Lens", &root).Add<engine::ui::UiRect>();
                screen.takePictureButton = &table.Create("Take picture", &root).Add<engine::ui::Button>();
                engine::core::SceneObject& hint = table.Create("Hint", &root);
                hint.SetActive(false);
                screen.hint = &hint;
            });
    }
    // Taps the picture's entity and runs a few frames: the open focusing screen, or null.
    FocusingMinigameScreen* Open() {
        w.TapCentre();
        w.Frames(3);
        return Screen();
    }
    FocusingMinigameScreen* Screen() const { return w.entities.screens->GetTopScreen<FocusingMinigameScreen>(); }
    // Turns the lens to `degrees` about its depth axis.
    static void TurnLens(FocusingMinigameScreen& screen, float degrees) {
        screen.lens->Owner().localRotation = engine::math::Quaternion::FromEuler(0, 0, degrees);
    }
    // A pointer at `degrees` around the lens's centre, 100 units out, on the screen.
    static engine::ui::PointerData PointerAt(const FocusingMinigameScreen& screen, float degrees) {
        const engine::math::Vector3 centre = screen.lens->Owner().Position();
        const engine::math::Vector3 out = engine::math::Quaternion::FromEuler(0, 0, degrees) * engine::math::Vector3{100, 0, 0};
        engine::ui::PointerData pointer;
        pointer.position = {centre.x + out.x, centre.y + out.y};
        return pointer;
    }
    bool HintShown() const { return Screen() != nullptr && Screen()->hint->ActiveSelf(); }

    ExpeditionWorld w;
    std::shared_ptr<configs::ENodeMinigame> node = MakeNode<configs::ENodeMinigame>(1, "focus");
    FocusingMinigame* minigame = nullptr;
};

// Each opening draws a target and starts the lens opposite it: the sharpest blur, no picture.
TEST(FocusingMinigameScreen, AtOpeningTheBlurRadiusIs20AndTheButtonIsNotUsable) {
    FocusingWorld f;
    std::vector<int> targets;
    for (int opening = 0; opening < 6; ++opening) {
        FocusingMinigameScreen* screen = f.Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_GE(screen->focusAngle, 0);
        EXPECT_LT(screen->focusAngle, 360);
        targets.push_back(screen->focusAngle);
        EXPECT_NEAR(screen->blurRadius(), FocusingMinigameScreen::MaxBlur, 1e-3);
        EXPECT_NEAR(screen->lensAngle(), static_cast<float>((screen->focusAngle + 180) % 360), 1e-3);
        EXPECT_FALSE(screen->takePictureButton->interactable);
        EXPECT_EQ(screen->mainImage->material->GetFloat("_Radius"), screen->blurRadius()) << "the picture draws with the radius";
        screen->Close();
        f.w.Frames(3);
    }
    EXPECT_NE(targets, std::vector<int>(targets.size(), targets.front())) << "a new target at each opening";
}

TEST(FocusingMinigameScreen, TheBlurFollowsTheAngularDistanceAndTheButtonIsUsableWithin25Degrees) {
    struct Case {
        int target;
        float lens;
        float radius;
        bool usable;
    };
    const std::vector<Case> cases = {
        {5, 350, 1.6667f, true},  {350, 5, 1.6667f, true},   {5, 5, 0, true},           {0, 25, 2.7778f, true},
        {0, 26, 2.8889f, false}, {100, 74.5f, 2.8333f, false}, {90, 270, 20, false}, {0, 180, 20, false},
    };
    FocusingWorld f;
    FocusingMinigameScreen* screen = f.Open();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.target << ", lens " << c.lens);
        screen->focusAngle = c.target;
        FocusingWorld::TurnLens(*screen, c.lens);
        screen->UpdateBlur();
        EXPECT_NEAR(screen->blurRadius(), c.radius, 1e-3);
        EXPECT_EQ(screen->takePictureButton->interactable, c.usable);
    }
}

// A drag turns the lens with the pointer around its centre: the turn is the pointer's angle in the
// lens's own (turning) rectangle less the angle the drag began at.
TEST(FocusingMinigameScreen, DraggingAroundTheCentreTurnsTheLensWithThePointer) {
    FocusingWorld f;
    FocusingMinigameScreen* screen = f.Open();
    ASSERT_NE(screen, nullptr);
    screen->focusAngle = 100;
    FocusingWorld::TurnLens(*screen, 0);
    engine::ui::PointerData begin = FocusingWorld::PointerAt(*screen, 10);
    EXPECT_NEAR(screen->CalcAngle(begin), 10, 1e-3);
    screen->OnBeginDrag(begin);
    engine::ui::PointerData moved = FocusingWorld::PointerAt(*screen, 90);
    screen->OnDrag(moved);
    EXPECT_NEAR(screen->lensAngle(), 80, 1e-2);
    EXPECT_NEAR(screen->blurRadius(), 20 * 0.11111111f, 1e-3);
    EXPECT_TRUE(screen->takePictureButton->interactable);
    screen->OnDrag(moved);
    EXPECT_NEAR(screen->lensAngle(), 80, 1e-2) << "the pointer held still keeps the lens under it";
    engine::ui::PointerData back = FocusingWorld::PointerAt(*screen, 300);
    screen->OnDrag(back);
    EXPECT_NEAR(screen->lensAngle(), 290, 1e-2) << "clockwise past zero";
    EXPECT_FALSE(screen->takePictureButton->interactable);
}

// On a first play the hint shows at the start; on a replay only after 10 idle seconds. A drag's
// start hides it and stops the wait; its end waits 10 seconds again.
TEST(FocusingMinigameScreen, TheHintShowsAtAFirstStartOrAfterTenIdleSeconds) {
    {
        SCOPED_TRACE("first play");
        FocusingWorld f(false);
        f.Open();
        StartMinigameScreen* start = f.w.entities.screens->GetTopScreen<StartMinigameScreen>();
        ASSERT_NE(start, nullptr);
        start->StartButtonOnClick();
        f.w.PlayAll(5);
        ASSERT_NE(f.Screen(), nullptr);
        EXPECT_TRUE(f.Screen()->IsStarted());
        EXPECT_TRUE(f.HintShown());
    }
    SCOPED_TRACE("replay");
    FocusingWorld f;
    FocusingMinigameScreen* screen = f.Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(f.HintShown());
    f.w.entities.world.Frames(1, 9.5f);
    EXPECT_FALSE(f.HintShown());
    f.w.entities.world.Frames(1, 1.0f);
    EXPECT_TRUE(f.HintShown());
    engine::ui::PointerData pointer = FocusingWorld::PointerAt(*screen, 0);
    screen->OnBeginDrag(pointer);
    EXPECT_FALSE(f.HintShown());
    f.w.entities.world.Frames(1, 20.0f);
    EXPECT_FALSE(f.HintShown()) << "no hint while dragging";
    screen->OnEndDrag(pointer);
    f.w.entities.world.Frames(1, 9.5f);
    EXPECT_FALSE(f.HintShown());
    f.w.entities.world.Frames(1, 1.0f);
    EXPECT_TRUE(f.HintShown());
}

// Outside taps, the back key and the take-picture button far from the target never leave the
// game; the button near it takes the picture, which completes the node once and closes the screen.
TEST(FocusingMinigameScreen, TakingThePictureSendsExactlyOneCompletionRequestAndClosesTheScreen) {
    FocusingWorld f;
    FocusingMinigameScreen* screen = f.Open();
    ASSERT_NE(screen, nullptr);
    engine::ui::PointerData click;
    screen->OutsideClick();
    screen->OnBackButtonPress();
    screen->takePictureButton->OnPointerClick(click);
    f.w.Frames(3);
    ASSERT_EQ(f.Screen(), screen) << "still playing";
    EXPECT_EQ(f.w.Count<modules::Expedition::CompleteNode>(), 0u);
    screen->focusAngle = 40;
    FocusingWorld::TurnLens(*screen, 50);
    screen->UpdateBlur();
    ASSERT_TRUE(screen->takePictureButton->IsInteractable());
    screen->takePictureButton->OnPointerClick(click);
    f.w.Frames(3);
    EXPECT_EQ(f.Screen(), nullptr);
    ASSERT_EQ(f.w.Count<modules::Expedition::CompleteNode>(), 1u);
    EXPECT_EQ(f.w.Sent<modules::Expedition::CompleteNode>().front()->p, 0);
    f.w.PlayAll();
    EXPECT_EQ(f.node->state(), configs::NodeState::Completed);
    EXPECT_EQ(f.w.Count<modules::Expedition::CompleteNode>(), 1u);
}

}  // namespace
}  // namespace tamrows::client::testing
