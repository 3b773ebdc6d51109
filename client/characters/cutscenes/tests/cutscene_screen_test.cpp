#include "client/characters/cutscenes/cutscene_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/characters/cutscenes/tests/support/cutscene_stage.h"
#include "client/gui/core/screen_controller.h"
#include "shared/framework/versioning/version_errors.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client::testing {
namespace {

using configs::CutsceneTextStyle;
using Slot = configs::SwitchCharacter::CharacterCutsceneSlot;
using Slides = std::vector<std::shared_ptr<configs::CutsceneSlide>>;

const char* const kLine = "A line long enough to type for well over a second on the screen";

// The dialogue line types letter by letter: a tap while it types shows the whole line and the
// line goes on waiting; the next tap ends it. A line already typed ends at the first tap.
TEST(CutsceneScreenTest, TapsFinishTheTypingFirstAndThenEndTheLine) {
    struct Case {
        const char* name;
        float firstTapAfter;
        bool firstTapEnds;
    };
    for (const Case& c : {Case{"tap while typing", 0.2f, false}, Case{"tap after typing", 3.0f, true}}) {
        SCOPED_TRACE(c.name);
        CutsceneStage stage;
        const korv::Task<void> closed =
            stage.Play(stage.Cutscene({CutsceneStage::Line(CutsceneTextStyle::Left, kLine), CutsceneStage::Line(CutsceneTextStyle::Narrator, "After")}));
        stage.Until([&] { return stage.screen->typingTextHelper->active(); });
        stage.Seconds(c.firstTapAfter);
        EXPECT_EQ(stage.screen->typingTextHelper->active(), c.firstTapAfter < 1);
        stage.Tap();
        EXPECT_FALSE(stage.screen->typingTextHelper->active());
        stage.Frames(3);
        const bool narratorShown = stage.screen->dialogState == CutsceneScreen::DialogState::Narrator;
        EXPECT_EQ(narratorShown, c.firstTapEnds);
        if (!c.firstTapEnds) {
            // The whole line shows and waits for the second tap.
            EXPECT_EQ(stage.screen->typingTextHelper->limitChars, -1);
            stage.Seconds(2);
            EXPECT_EQ(stage.screen->dialogState, CutsceneScreen::DialogState::NormalTalk);
            stage.Tap();
            stage.Frames(3);
            EXPECT_EQ(stage.screen->dialogState, CutsceneScreen::DialogState::Narrator);
        }
        stage.Tap();
        stage.w.entities.world.Run(closed);
    }
}

// A tap while no operation waits for one (here during a timed picture) is kept: the next
// narrator line or picture tap wait ends at once, while a typed line and a full-screen text clear
// it when they start and keep waiting.
TEST(CutsceneScreenTest, AnEarlyTapEndsOnlyTheWaitsThatDoNotClearIt) {
    auto fullscreen = [] {
        auto text = std::make_shared<configs::CutsceneFullscreenText>();
        text->duration = 100;
        return text;
    };
    struct Case {
        const char* name;
        std::function<std::shared_ptr<configs::CutsceneSlide>()> next;
        bool endsAtOnce;
    };
    for (const Case& c : {Case{"narrator line", [] { return CutsceneStage::Line(CutsceneTextStyle::Narrator, "Narrator"); }, true},
                          Case{"picture tap wait", [] { return CutsceneStage::Pause(0, true); }, true},
                          Case{"typed line", [] { return CutsceneStage::Line(CutsceneTextStyle::Left, "Short"); }, false},
                          Case{"full-screen text", fullscreen, false}}) {
        SCOPED_TRACE(c.name);
        CutsceneStage stage;
        const korv::Task<void> closed = stage.Play(stage.Cutscene({CutsceneStage::Pause(1), c.next()}));
        stage.Until([&] { return stage.screen->cutscenePlayer != nullptr; });
        stage.Seconds(0.3f);
        stage.Tap();
        stage.Seconds(4);
        EXPECT_EQ(closed.IsCompleted(), c.endsAtOnce);
        EXPECT_EQ(stage.Open(), !c.endsAtOnce);
        if (!c.endsAtOnce) {
            stage.Tap();
            stage.w.entities.world.Run(closed);
        }
    }
}

// A reference that names no known asset logs its GUID and shows nothing; the screen refuses data
// without an instance.
TEST(CutsceneScreenTest, AnInvalidReferenceShowsNothingAndDataNeedsAnInstance) {
    CutsceneStage stage;
    CutsceneScreen::Data data;
    data.cutscene = configs::Cutscene(korv::Guid::TryParse("0123456789abcdef0123456789abcdef").value());
    const korv::Task<void> shown = CutsceneScreen::Show(data, false);
    stage.Frames(3);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(stage.w.entities.world.Logged("Skipping cutscene " + data.cutscene.guid() + " because it is not valid"));
    EXPECT_EQ(CutsceneScreen::cutsceneActive(), nullptr);
    EXPECT_TRUE(stage.listener.told.empty());

    try {
        stage.screen->SetData(data);
        FAIL() << "no error";
    } catch (const korv::ArgumentException& error) {
        EXPECT_NE(std::string(error.what()).find("CutsceneInstance must not be null"), std::string::npos);
    }
}

// Show loads the instance through its reference, prefetches what it names and plays it; the task
// completes when the screen has closed.
TEST(CutsceneScreenTest, ShowLoadsThePlaysAndCompletesOnClose) {
    CutsceneStage stage;
    auto instance = stage.Cutscene({CutsceneStage::Line(CutsceneTextStyle::Narrator, "Hello")}, "Greeting");
    CutsceneScreen::Data data;
    data.cutscene = stage.references[instance.get()];
    const korv::Task<void> shown = CutsceneScreen::Show(data, true);
    stage.Until([&] { return stage.screen->dialogState == CutsceneScreen::DialogState::Narrator; });
    EXPECT_TRUE(stage.Open());
    EXPECT_EQ(stage.screen->cutscene, instance);
    EXPECT_TRUE(stage.w.entities.world.Logged("Playing cutscene Greeting"));
    EXPECT_FALSE(shown.IsCompleted());
    stage.Tap();
    stage.w.entities.world.Run(shown);
    EXPECT_EQ(stage.listener.told, (std::vector<bool>{true, false}));
}

// Hiding a portrait leaves the dialogue box while another portrait still shows a character and
// switches it off with the last one; showing the same character again with another emotion
// swaps without fading, another character fades out and in.
TEST(CutsceneScreenTest, PortraitsHideTheBoxWithTheLastAndSwapEmotionsWithoutFades) {
    auto ann = configs::testing::MakeItem<configs::CharacterData>(0x5850, "Ann");
    auto bob = configs::testing::MakeItem<configs::CharacterData>(0x5851, "Bob");
    struct Case {
        const char* name;
        std::vector<Slot> hidden;
        CutsceneScreen::DialogState after;
    };
    for (const Case& c : {Case{"one of two", {Slot::Left}, CutsceneScreen::DialogState::NormalTalk},
                          Case{"both", {Slot::Left, Slot::Right}, CutsceneScreen::DialogState::None}}) {
        SCOPED_TRACE(c.name);
        CutsceneStage stage;
        Slides slides{CutsceneStage::Portrait(Slot::Left, ann), CutsceneStage::Portrait(Slot::Right, bob),
                      CutsceneStage::Line(CutsceneTextStyle::Left, "Hi")};
        for (Slot slot : c.hidden) slides.push_back(CutsceneStage::Portrait(slot, nullptr));
        slides.push_back(CutsceneStage::Pause(100));
        (void)stage.Play(stage.Cutscene(slides));
        stage.Until([&] { return stage.screen->dialogState == CutsceneScreen::DialogState::NormalTalk; });
        stage.Seconds(0.5f);
        EXPECT_EQ(stage.screen->dialogState, CutsceneScreen::DialogState::NormalTalk);
        stage.Tap();
        stage.Frames(5);
        EXPECT_EQ(stage.screen->dialogState, c.after);
        EXPECT_EQ(stage.screen->leftChar->character, nullptr);
    }

    struct Swap {
        const char* name;
        std::shared_ptr<configs::CharacterData> second;
        int fades;
    };
    for (const Swap& c : {Swap{"same character, new emotion", ann, 0}, Swap{"another character", bob, 2}}) {
        SCOPED_TRACE(c.name);
        CutsceneStage stage;
        (void)stage.Play(stage.Cutscene({CutsceneStage::Portrait(Slot::Left, ann), CutsceneStage::Pause(1),
                                         CutsceneStage::Portrait(Slot::Left, c.second, configs::CharacterData::Emotion::Happy),
                                         CutsceneStage::Pause(100)}));
        stage.Until([&] { return stage.screen->leftChar->character != nullptr; });
        const int before = stage.fades[0]->fades;
        stage.Seconds(2);
        EXPECT_EQ(stage.fades[0]->fades - before, c.fades);
        EXPECT_EQ(stage.screen->leftChar->character, c.second);
        EXPECT_TRUE(stage.screen->leftChar->characterView->Owner().ActiveSelf());
    }
}

// However the screen closes (the cutscene's end, closing every screen from outside, or both in
// one frame), the listeners hear false once, the runner stops and the world returns to the
// profile's scene.
TEST(CutsceneScreenTest, EveryWayOfClosingEndsTheCutsceneOnceAndReturnsToTheProfilesScene) {
    enum class Way { End, Outside, Both };
    for (const Way way : {Way::End, Way::Outside, Way::Both}) {
        SCOPED_TRACE(static_cast<int>(way));
        CutsceneStage stage;
        // The profile stands at home while the world shows the lagoon.
        stage.w.scenes.scene = stage.w.entities.world.home;
        const korv::Task<void> closed = stage.Play(stage.Cutscene({CutsceneStage::Line(CutsceneTextStyle::Narrator, "Wait")}));
        ASSERT_TRUE(stage.Open());
        EXPECT_TRUE(TooltipIcons::cutscenes().Playing());
        if (way != Way::Outside) stage.screen->OutsideClick();
        if (way != Way::End) (void)ScreenController::Instance()->CloseAllScreens();
        stage.w.entities.world.Run(closed);
        stage.Frames(5);
        EXPECT_EQ(stage.listener.told, (std::vector<bool>{true, false}));
        EXPECT_FALSE(TooltipIcons::cutscenes().Playing());
        EXPECT_EQ(stage.screen->cutscenePlayer, nullptr);
        GameScene* shown = stage.w.entities.world.controller->currentScene();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->attachedSceneData.Get(), std::shared_ptr<configs::SceneData>(stage.w.entities.world.home));
    }
}

// A slide whose routine throws stops the runner; the screen then closes as a halt does rather
// than staying open over the held popup queue.
TEST(CutsceneScreenTest, ARoutineThatThrowsEndsTheCutscene) {
    class Broken final : public configs::CutsceneSlide {
    public:
        configs::CutsceneRoutinePtr Play(configs::ICutscenePlayer&) const override {
            return std::make_shared<configs::CutsceneStepRoutine>(
                [](std::int32_t, configs::CutsceneRoutinePtr&) -> bool { throw std::runtime_error("the slide broke"); });
        }
    };
    CutsceneStage stage;
    const korv::Task<void> closed = stage.Play(stage.Cutscene({CutsceneStage::Pause(0.5f), std::make_shared<Broken>(),
                                                               CutsceneStage::Line(CutsceneTextStyle::Narrator, "Never")}));
    stage.w.entities.world.Run(closed);
    EXPECT_TRUE(stage.w.entities.world.Logged("the slide broke"));
    EXPECT_EQ(stage.listener.told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(stage.Open());
}

// Each preload waits for its own cutscene's prefetches: a second preload that starts meanwhile
// neither completes the first nor makes it forget what it waits for.
TEST(CutsceneScreenTest, OverlappingPreloadsEachWaitForTheirOwnAssets) {
    CutsceneStage stage;
    auto head = [](int n) {
        auto character = configs::testing::MakeItem<configs::CharacterData>(0x5860 + n, "Character");
        character->head = AssetReference<Sprite>(korv::Guid::TryParse(CutsceneStage::GuidText(900 + n)).value());
        return character;
    };
    auto first = stage.Cutscene({CutsceneStage::Portrait(Slot::Left, head(1))});
    auto second = stage.Cutscene({CutsceneStage::Portrait(Slot::Left, head(2))});
    const std::string firstHead = korv::Guid::TryParse(CutsceneStage::GuidText(901)).value().ToString();
    const std::string secondHead = korv::Guid::TryParse(CutsceneStage::GuidText(902)).value().ToString();
    stage.provider->held = {firstHead, secondHead};
    const korv::Task<void> one = CutsceneScreen::PreloadAssets(first);
    const korv::Task<void> two = CutsceneScreen::PreloadAssets(second);
    EXPECT_EQ(stage.provider->prefetched, (std::vector<std::string>{firstHead, secondHead}));
    stage.provider->Release(secondHead);
    stage.Frames();
    EXPECT_TRUE(two.IsCompleted());
    EXPECT_FALSE(one.IsCompleted());
    stage.provider->Release(firstHead);
    stage.Frames();
    EXPECT_TRUE(one.IsCompleted());
    EXPECT_TRUE(CutsceneScreen::PreloadAssets(nullptr).IsCompleted());
}

}  // namespace
}  // namespace tamrows::client::testing
