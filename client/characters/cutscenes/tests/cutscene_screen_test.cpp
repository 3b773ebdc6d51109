#include "client/characters/cutscenes/cutscene_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/characters/cutscenes/tests/support/cutscene_stage.h"
#include "client/gui/core/screen_controller.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/scenery/scene_preset_manager.h"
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

// A listener that throws; the others are still told.
class ThrowingListener final : public ICutsceneScreenStatusListener {
public:
    void OnCutsceneStatusChange(bool) override { throw std::runtime_error("the listener broke"); }
};

// However the screen closes (the cutscene's end, closing every screen from outside, or both in
// one frame), the listeners hear false once (one that throws is logged and the others are still
// told), the runner stops, the cutscene's weather is cleared and the world returns to the
// profile's scene.
TEST(CutsceneScreenTest, EveryWayOfClosingEndsTheCutsceneOnceAndReturnsToTheProfilesScene) {
    enum class Way { End, Outside, Both };
    for (const Way way : {Way::End, Way::Outside, Way::Both}) {
        SCOPED_TRACE(static_cast<int>(way));
        CutsceneStage stage;
        ThrowingListener broken;
        CutsceneScreen::RemoveCutsceneListener(stage.listener);
        CutsceneScreen::AddCutsceneListener(broken);
        CutsceneScreen::AddCutsceneListener(stage.listener);
        // The profile stands at home while the world shows the lagoon.
        stage.w.scenes.scene = stage.w.entities.world.home;
        ScenePresetManager& presets = stage.w.entities.world.table().Create("Weather").Add<ScenePresetManager>();
        const korv::Task<void> closed = stage.Play(stage.Cutscene({CutsceneStage::Line(CutsceneTextStyle::Narrator, "Wait")}));
        ASSERT_TRUE(stage.Open());
        EXPECT_TRUE(TooltipIcons::cutscenes().Playing());
        const auto weather = std::make_shared<configs::ScenePreset>();
        (void)stage.screen->ChangeWeather(weather);
        EXPECT_EQ(presets.currentPreset(), weather);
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
        EXPECT_TRUE(stage.w.entities.world.Logged("the listener broke"));
        EXPECT_EQ(presets.currentPreset(), nullptr) << "the cutscene's weather is cleared";
        CutsceneScreen::RemoveCutsceneListener(broken);
    }
}

// Closing every screen while the cutscene waits undoes, through the world actions, all it did to
// the world together: the weather it set is cleared, the world character it turned is let go of
// and the object it spawned beside that character is destroyed with its entity.
TEST(CutsceneScreenTest, AnOutsideCloseUndoesTheWeatherTheCharacterAndTheSpawnedObjectTogether) {
    CutsceneStage stage;
    engine::core::ObjectTable& table = stage.w.entities.world.table();
    ScenePresetManager& presets = table.Create("Weather").Add<ScenePresetManager>();
    auto ann = configs::testing::MakeItem<configs::CharacterData>(0x5854, "Ann");
    CharacterEntityBehaviour& character = stage.WorldCharacter("Ann in the world", SceneId{32}, ann);
    // A template with one entity, kept below an inactive holder as the bundles keep templates.
    engine::core::SceneObject& holder = table.Create("Template holder");
    holder.SetActive(false);
    engine::core::SceneObject& crate = table.Create("Crate", &holder);
    engine::core::SceneObject& part = table.Create("Crate entity", &crate);
    part.Add<EntityController>();
    part.Add<RendererGroup>();
    const korv::Guid crateGuid = korv::Guid::Parse("7c0d1e2f-3a4b-4c5d-8e9f-0000000c0a7e");
    stage.provider->assets[crateGuid.ToString()] =
        quarnel::bundler::Asset::Of(std::shared_ptr<engine::core::SceneObject>(std::shared_ptr<void>(), &crate));

    auto weather = std::make_shared<configs::ChangeWeather>();
    weather->weather = std::make_shared<configs::ScenePreset>();
    auto turn = std::make_shared<configs::TurnCharacter>();
    turn->characters = {ann};
    auto spawn = std::make_shared<configs::SpawnObject>();
    spawn->objectToSpawn = AssetReference<ObjectTemplate>(crateGuid);
    spawn->spawnTarget = {stage.w.entities.world.lagoon, 32};
    spawn->spawnTag = "crate";
    spawn->spawnOnNavMesh = false;
    const korv::Task<void> closed =
        stage.Play(stage.Cutscene({weather, turn, spawn, CutsceneStage::Line(CutsceneTextStyle::Narrator, "Wait")}));
    stage.Until([&] { return stage.screen->dialogState == CutsceneScreen::DialogState::Narrator; });
    EXPECT_EQ(presets.currentPreset(), weather->weather);
    EXPECT_TRUE(CutsceneScreen::IsCharacterInvolvedInCutscene(character));
    engine::core::SceneObject* copy = stage.w.scene->Owner().Children().back();
    ASSERT_EQ(copy->name, "Crate");
    ASSERT_EQ(copy->Children().size(), 1u);
    const engine::core::ObjectRef<engine::core::SceneObject> spawned(copy), spawnedEntity(copy->Children().front());

    (void)ScreenController::Instance()->CloseAllScreens();
    stage.w.entities.world.Run(closed);
    stage.Frames(5);
    EXPECT_EQ(stage.listener.told, (std::vector<bool>{true, false}));
    EXPECT_EQ(presets.currentPreset(), nullptr);
    EXPECT_FALSE(CutsceneScreen::IsCharacterInvolvedInCutscene(character));
    EXPECT_EQ(spawned.Get(), nullptr);
    EXPECT_EQ(spawnedEntity.Get(), nullptr);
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

namespace tamrows::client::testing {
namespace {

// A slide that counts how often it was skipped; played, it acts through `act` (nothing by default)
// in its routine's first step.
class CountedSlide final : public configs::CutsceneSlide {
public:
    std::shared_ptr<int> skips = std::make_shared<int>(0);
    std::function<void(configs::ICutscenePlayer&)> act;
    configs::CutsceneRoutinePtr Play(configs::ICutscenePlayer& player) const override {
        if (!act) return nullptr;
        return std::make_shared<configs::CutsceneStepRoutine>([this, &player](std::int32_t step, configs::CutsceneRoutinePtr&) {
            if (step == 0) act(player);
            return true;
        });
    }
    void Skip(configs::ICutsceneSkipPlayer&) const override { ++*skips; }
};

// A skip, from outside, by the back key or from inside a slide's own step, and a halt from inside
// a step (which logs its error) close the screen; letting the cutscene's routine go runs the skip
// step of every slide not yet played, once each. One back press is enough, and a second one while
// the screen closes skips nothing again.
TEST(CutsceneScreenTest, SkipsAndHaltsEndTheCutsceneFromOutsideAndFromInsideASlide) {
    enum class From { Outside, BackKey, InsideSkip, InsideHalt };
    for (const From from : {From::Outside, From::BackKey, From::InsideSkip, From::InsideHalt}) {
        SCOPED_TRACE(static_cast<int>(from));
        CutsceneStage stage;
        auto actor = std::make_shared<CountedSlide>();
        if (from == From::InsideSkip) actor->act = [](configs::ICutscenePlayer& player) { dynamic_cast<CutsceneScreen&>(player).SkipCutscene(); };
        if (from == From::InsideHalt) actor->act = [](configs::ICutscenePlayer& player) { dynamic_cast<CutsceneScreen&>(player).Halt("the world broke"); };
        auto first = std::make_shared<CountedSlide>(), second = std::make_shared<CountedSlide>();
        Slides slides;
        const bool outside = from == From::Outside || from == From::BackKey;
        if (outside) slides.push_back(CutsceneStage::Line(CutsceneTextStyle::Narrator, "Wait"));
        slides.insert(slides.end(), {actor, first, second});
        const korv::Task<void> closed = stage.Play(stage.Cutscene(slides));
        stage.Until([&] { return stage.screen->cutscenePlayer != nullptr; });
        if (from == From::Outside) {
            stage.Frames(3);
            stage.screen->SkipCutscene();
        }
        if (from == From::BackKey) {
            stage.Frames(3);
            stage.screen->OnBackButtonPress();
            stage.screen->OnBackButtonPress();
        }
        stage.w.entities.world.Run(closed);
        EXPECT_EQ(*first->skips, 1);
        EXPECT_EQ(*second->skips, 1);
        EXPECT_EQ(stage.listener.told, (std::vector<bool>{true, false}));
        if (from == From::InsideHalt) {
            EXPECT_TRUE(stage.w.entities.world.Logged("the world broke"));
        }
    }
}

// A full-screen text of no duration ends right after its one-second fade-in.
TEST(CutsceneScreenTest, AFullScreenTextOfNoDurationEndsAfterItsFadeIn) {
    CutsceneStage stage;
    auto text = std::make_shared<configs::CutsceneFullscreenText>();
    text->duration = 0;
    (void)stage.Play(stage.Cutscene({text, CutsceneStage::Line(CutsceneTextStyle::Narrator, "After")}));
    stage.Until([&] { return stage.screen->dialogState == CutsceneScreen::DialogState::ScreenCenter; });
    stage.Seconds(0.8f);
    EXPECT_EQ(stage.screen->dialogState, CutsceneScreen::DialogState::ScreenCenter);
    stage.Seconds(0.4f);
    EXPECT_EQ(stage.screen->dialogState, CutsceneScreen::DialogState::Narrator);
}

// Two pictures in a row: the first darkens to black for half a second before the second fades in;
// a picture slide without a picture fades the shown one out.
TEST(CutsceneScreenTest, APictureDarkensBeforeTheNextAndAnEmptyOneFadesItOut) {
    CutsceneStage stage;
    auto picture = [](AssetReference<Sprite> art) {
        auto slide = CutsceneStage::Pause(0, true);
        slide->art = std::move(art);
        return slide;
    };
    const AssetReference<Sprite> first = stage.Picture(1), second = stage.Picture(2);
    (void)stage.Play(stage.Cutscene({picture(first), picture(second), CutsceneStage::Pause(0, true)}));
    engine::ui::SpriteImage& art = *stage.screen->art;
    stage.Until([&] { return art.sprite == stage.sprites[1].get() && art.color.r > 0.99f && art.color.a > 0.99f; });
    EXPECT_TRUE(stage.screen->rewardGlow->Owner().ActiveSelf());
    stage.Tap();
    stage.Seconds(0.4f);
    EXPECT_EQ(art.sprite, stage.sprites[1].get());
    EXPECT_LT(art.color.r, 0.3f);
    stage.Seconds(1);
    EXPECT_EQ(art.sprite, stage.sprites[2].get());
    EXPECT_GT(art.color.r, 0.9f);
    stage.Tap();
    stage.Seconds(1);
    EXPECT_LT(art.color.a, 0.05f);
}

// The head icon: Keep leaves the one playing, None removes it and shows none; on a right-side
// portrait the icon view is turned half round.
TEST(CutsceneScreenTest, HeadIconsAreKeptRemovedAndMirroredOnTheRight) {
    using Animation = configs::CutsceneCharacterAnimation;
    auto ann = configs::testing::MakeItem<configs::CharacterData>(0x5852, "Ann");
    auto change = [&ann](Slot slot, Animation animation) {
        auto slide = CutsceneStage::Portrait(slot, ann);
        slide->animation = animation;
        return slide;
    };
    CutsceneStage stage;
    (void)stage.Play(stage.Cutscene({change(Slot::Left, Animation::Exclamation), change(Slot::Right, Animation::Exclamation),
                                     CutsceneStage::Pause(1), change(Slot::Left, Animation::Keep), CutsceneStage::Pause(1),
                                     change(Slot::Left, Animation::None), CutsceneStage::Pause(100)}));
    CutsceneCharacterView& left = *stage.screen->leftChar;
    CutsceneCharacterView& right = *stage.screen->rightChar;
    stage.Until([&] { return right.activeAnimation.Get() != nullptr; });
    CutsceneCharacterAnimationView* icon = left.activeAnimation.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Owner().Parent(), &left.headContainer->Owner());
    // Half a turn about the vertical axis on the right; none on the left.
    EXPECT_NEAR(std::abs(right.activeAnimation->Owner().localRotation.y), 1, 1e-5);
    EXPECT_NEAR(icon->Owner().localRotation.w, 1, 1e-5);
    stage.Seconds(1.5f);
    EXPECT_EQ(left.activeAnimation.Get(), icon);
    stage.Seconds(1.5f);
    EXPECT_EQ(left.activeAnimation.Get(), nullptr);
    EXPECT_TRUE(left.headContainer->Owner().Children().empty());
}

}  // namespace
}  // namespace tamrows::client::testing

namespace tamrows::client::testing {
namespace {

// A bubble over the cutscene's entity types its text: the first tap completes it, the second
// closes it and the cutscene goes on.
TEST(CutsceneScreenTest, ABubbleCompletesOnTheFirstTapAndClosesOnTheSecond) {
    CutsceneStage stage;
    stage.InstallContent();
    EntityController& entity = stage.w.entities.Entity("Talker", SceneId{32});
    stage.w.entities.Attach(entity);
    stage.Frames(3);
    auto bubble = std::make_shared<configs::CharacterBubble>();
    bubble->talk = std::make_shared<LkeyStory>(kLine);
    const korv::Task<void> closed = stage.Play(stage.Cutscene({bubble, CutsceneStage::Line(CutsceneTextStyle::Narrator, "After")}), &entity);
    stage.Until([&] { return stage.screen->floatingText.Get() != nullptr; });
    const engine::core::ObjectRef<FloatingText> text = stage.screen->floatingText;
    stage.Seconds(0.2f);
    EXPECT_TRUE(text->textAnimationRunning());
    stage.Tap();
    stage.Frames(2);
    ASSERT_NE(text.Get(), nullptr);
    EXPECT_FALSE(text->textAnimationRunning());
    EXPECT_FALSE(text->closing);
    EXPECT_NE(stage.screen->dialogState, CutsceneScreen::DialogState::Narrator);
    stage.Tap();
    stage.Until([&] { return stage.screen->dialogState == CutsceneScreen::DialogState::Narrator; });
    EXPECT_TRUE(text.Get() == nullptr || text->closing);
    stage.Tap();
    stage.w.entities.world.Run(closed);
}

// A line spoken by a portrait whose character also walks in the world puts the mini bubble over
// that world character; it goes when the narrator takes over.
TEST(CutsceneScreenTest, ALineOfAWalkingCharacterShowsAMiniBubbleOverIt) {
    CutsceneStage stage;
    stage.InstallContent();
    auto ann = configs::testing::MakeItem<configs::CharacterData>(0x5853, "Ann");
    CharacterEntityBehaviour& character = stage.WorldCharacter("Ann in the world", SceneId{31}, ann);
    EntityController& walker = *character.Owner().Get<EntityController>();
    (void)stage.Play(stage.Cutscene({CutsceneStage::Portrait(Slot::Left, ann), CutsceneStage::Line(CutsceneTextStyle::Left, "Hello"),
                                     CutsceneStage::Line(CutsceneTextStyle::Narrator, "After")}));
    stage.Until([&] { return stage.screen->dialogState == CutsceneScreen::DialogState::NormalTalk; });
    EXPECT_EQ(stage.screen->talkingCharacter.Get(), &character);
    EXPECT_NE(dynamic_cast<MiniBubble*>(walker.ui().content()), nullptr);
    stage.Seconds(1);
    stage.Tap();
    stage.Until([&] { return stage.screen->dialogState == CutsceneScreen::DialogState::Narrator; });
    EXPECT_EQ(stage.screen->talkingCharacter.Get(), nullptr);
    EXPECT_EQ(walker.ui().content(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
