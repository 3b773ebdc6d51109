/*
 * Drives the message box, the timer box, the screen fade, the overlay camera proxy and the canvas
 * scaler inside a small in-memory GUI world. The fixtures build screens by hand, setting the
 * component references the tests need, then step frames and read the state back. Showing, closing
 * and fading take effect over frames, so most checks come after a call to world.Frames. Where a
 * check comes straight after a call, with no frame between, it tests that the effect is immediate.
 * The auto-screen queue and its minimum priority are static and outlive a single test, so the
 * message box fixture resets them on both sides.
 */
#include "client/gui/core/message_box_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_fade.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/gui/text/localization_utils.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/user_global.h"
#include "engine/math/matrix4x4.h"
#include "client/kernel/safe_area.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/hit_tester.h"
#include "engine/view/camera.h"

namespace tamrows::client::testing {
namespace {

using korv::localization::LString;

// A main screen that always agrees to automatic screens, so a queued box is held back only by the
// queue's own rules.
class MainHud : public StepScreen, public IMainScreen {
public:
    bool safeToPushAutoScreen() const override { return true; }
    engine::core::SceneObject* bannerContainer() override { return nullptr; }
};

std::string Shown(const engine::core::ObjectRef<LText>& label) {
    return label->text() ? label->text()->Text().value_or("") : "<none>";
}

class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest() {
        // The reset comes before the box is loaded, so a queue or minimum priority left by an
        // earlier test cannot affect this one.
        AutoScreens::ResetAll();
        box = &world.LoadedScreen<MessageBoxPopup>("Box");
        // Makes a named object under the box and returns its address, which can be stored as a
        // reference or used at once to add a component.
        const auto part = [&](const char* name) { return &world.gui.Object(name, &box->Owner()); };
        box->header = &part("Header")->Add<LText>();
        box->text = &part("Text")->Add<LText>();
        box->okButton = part("Ok");
        box->okText = &world.gui.Object("Caption", box->okButton.Get()).Add<LText>();
        box->okButtonIcon = &world.gui.Object("Ok icon", box->okButton.Get()).Add<engine::ui::TextureImage>();
        box->cancelButton = part("Cancel");
        box->cancelText = &world.gui.Object("Caption", box->cancelButton.Get()).Add<LText>();
        box->cancelButtonImage = &box->cancelButton->Add<engine::ui::SpriteImage>();
        // The order matters: the styles are looked up by position, and the Blue style is expected
        // to give the third entry, sprites[2].
        box->buttonStyles = {BorrowedSprite(sprites[0]), BorrowedSprite(sprites[1]), BorrowedSprite(sprites[2])};
        box->iconContainer = part("Icon");
        box->icon = &box->iconContainer->Add<engine::ui::TextureImage>();
        box->closeButton = part("Close");
        box->itemsContainer = part("Items");
    }
    ~MessageBoxTest() override { AutoScreens::ResetAll(); }

    // Shows the box with the parameters, lets `close` close it and gives the awaited answer.
    bool Answer(const std::shared_ptr<MessageBoxPopupParams>& p, const std::function<void(MessageBoxPopup&)>& close) {
        // The box needs a frame to open before it can be closed. The task is taken while the box
        // is still open, so it belongs to this showing and not to an earlier one of the same box.
        auto promise = MessageBoxPopup::Show(p);
        world.Frames();
        auto answer = static_cast<UIScreen<bool>&>(*box).ToTask();
        close(*box);
        world.Frames(3);
        // An unfinished task makes the function return false, which looks just like a real "no".
        // This expectation is what fails the test in that case, and the check in the return keeps
        // GetResult from being called on an unfinished task.
        EXPECT_TRUE(answer.IsCompleted());
        return answer.IsCompleted() && answer.GetResult();
    }

    // Declared first, so it exists before the constructor body uses it and is destroyed after the
    // other members.
    ScreenWorld world;
    MessageBoxPopup* box = nullptr;
    // The tests compare these by address, so the three need no distinct content.
    engine::render::Sprite sprites[3];
};

// Only body and title are given, so every optional part must be switched off and the ok text must
// be supplied by the box.
TEST_F(MessageBoxTest, TextAndHeaderOnlyGiveOneOkButtonAndTheBackKeyAnswersFalse) {
    auto p = std::make_shared<MessageBoxPopupParams>(LString::FromText("Body"), LString::FromText("Title"));
    EXPECT_FALSE(Answer(p, [](MessageBoxPopup& b) { b.OnBackButtonPress(); }));
    ASSERT_NE(p->ok, nullptr);  // filled in the caller's object
    // The cast proves that the default caption is a keyed text and not a plain one. The key's
    // debug value is compared, so the check needs no translation.
    auto* key = dynamic_cast<const korv::localization::ILkey*>(p->ok.get());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->debugValue(), "Ok");
    // Compares pointers: the label holds the very object that was written into the parameters, not
    // an equal copy.
    EXPECT_EQ(box->okText->text(), p->ok);
    EXPECT_EQ(Shown(box->text), "Body");
    EXPECT_EQ(Shown(box->header), "Title");
    EXPECT_FALSE(box->cancelButton->ActiveSelf());
    EXPECT_FALSE(box->iconContainer->ActiveSelf());
    EXPECT_FALSE(box->okButtonIcon->Owner().ActiveSelf());
    EXPECT_FALSE(box->closeButton->ActiveSelf());
    EXPECT_FALSE(box->itemsContainer->ActiveSelf());
}

// Ok and cancel carry their own answer, while a click outside and the back key give defaultResult.
// The cancel and outside cases share the default true and differ only in the way of closing:
// cancel must give false, outside must give true.
TEST_F(MessageBoxTest, AnswersFollowTheButtonsAndTheDefault) {
    struct Case {
        const char* name;
        bool defaultResult;
        std::function<void(MessageBoxPopup&)> close;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"ok", false, [](MessageBoxPopup& b) { b.CloseOk(); }, true},
        {"cancel with default true", true, [](MessageBoxPopup& b) { b.CloseCancel(); }, false},
        {"outside with default true", true, [](MessageBoxPopup& b) { b.OutsideClick(); }, true},
        {"back with default false", false, [](MessageBoxPopup& b) { b.OnBackButtonPress(); }, false},
    };
    // The same box serves all cases, so each pass also shows that it can be opened again after
    // closing. Fresh parameters keep one case from leaking into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_shared<MessageBoxPopupParams>(LString::FromText("Body"), LString::FromText("Title"));
        p->cancel = LString::FromText("No");
        p->defaultResult = c.defaultResult;
        p->showCloseButton = true;
        EXPECT_EQ(Answer(p, c.close), c.expected);
        EXPECT_TRUE(box->cancelButton->ActiveSelf());
        EXPECT_EQ(Shown(box->cancelText), "No");
        EXPECT_TRUE(box->closeButton->ActiveSelf());
    }
}

// Taps on the buttons answer; the censor slot and the not-enough-ingredients help open the box.
TEST_F(MessageBoxTest, ButtonTapsAnswerAndTheSlotsOpenTheBox) {
    // The test attaches no handlers to these buttons. The box has to connect them itself, or the
    // Invoke below would leave the answer unfinished.
    auto& ok = box->okButton->Add<engine::ui::Button>();
    auto& cancel = box->cancelButton->Add<engine::ui::Button>();
    for (const bool tapOk : {true, false}) {
        auto p = std::make_shared<MessageBoxPopupParams>(LString::FromText("Body"), LString::FromText("Title"));
        p->cancel = LString::FromText("No");
        // The default is the opposite of the expected answer. With tapOk true the default is false
        // and true is expected, so a tap that merely closed the box with its default would fail.
        p->defaultResult = !tapOk;
        EXPECT_EQ(Answer(p, [&](MessageBoxPopup&) { (tapOk ? ok : cancel).onClick.Invoke(); }), tapOk);
    }

    RegisterGuiTypes(world.gui.host().Types());
    LocalizationUtils::showCensorMessage(*LString::FromText("Bad word"), *LString::FromText("Censored"));
    world.Frames();
    EXPECT_EQ(world.controller->currentTopScreen(), box);
    EXPECT_EQ(Shown(box->text), "Bad word");
    EXPECT_EQ(Shown(box->header), "Censored");
    // The first box is closed and given frames to leave. Otherwise the next check of the top
    // screen could pass on the box still open from the censor message.
    box->CloseOk();
    world.Frames(3);
    UserGlobal::Screens().showNotEnoughIngredients();
    world.Frames();
    EXPECT_EQ(world.controller->currentTopScreen(), box);
    auto* warning = dynamic_cast<const korv::localization::ILkey*>(box->header->text().get());
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->debugValue(), "Warning");
}

TEST_F(MessageBoxTest, CancelStyleBlueTakesTheThirdSpriteAndIconsGoThroughTheServices) {
    // Starts as null and is set only when the icon service is called. The final check for non-null
    // is needed because an icon without a texture would otherwise equal an unasked null.
    const engine::render::Texture* asked = nullptr;
    GuiServices::Current().icon = [&](const std::string&) { return asked = &engine::render::Texture::White(); };
    auto p = std::make_shared<MessageBoxPopupParams>(LString::FromText("Body"), LString::FromText("Title"));
    p->cancel = LString::FromText("No");
    p->cancelButtonStyle = MessageBoxPopupButtonStyle::Blue;
    // A random id is enough, since the service above ignores its argument and answers with the
    // white texture.
    p->icon = std::make_shared<Icon>(korv::Guid::NewGuid());
    (void)MessageBoxPopup::Show(p);
    world.Frames();
    EXPECT_EQ(box->cancelButtonImage->sprite, &sprites[2]);
    EXPECT_TRUE(box->iconContainer->ActiveSelf());
    EXPECT_EQ(box->icon->texture, asked);
    EXPECT_NE(asked, nullptr);
}

// Goes through both outcomes of Queue: a box below the minimum is dropped at once, and one that
// passes waits until a main screen is on top.
TEST_F(MessageBoxTest, QueuedBoxesWaitForTheMainScreenAndAMinimumDropsLowOnes) {
    auto p = std::make_shared<MessageBoxPopupParams>(LString::FromText("Body"), LString::FromText("Title"));
    // PlayerAttention ranks below 10, so this call must leave nothing in the queue.
    AutoScreens::minimumPriority = 10;
    MessageBoxPopup::Queue(p, AutoScreenPriority::PlayerAttention);
    EXPECT_TRUE(AutoScreens::ShowLaterQueue.empty());
    // Lowered again so that the Reward box, with priority 30, is accepted.
    AutoScreens::minimumPriority = 0;

    MessageBoxPopup::Queue(p, AutoScreenPriority::Reward);  // no main screen on top yet
    ASSERT_EQ(AutoScreens::ShowLaterQueue.size(), 1u);
    EXPECT_EQ(AutoScreens::ShowLaterQueue.front()->screenPriority(), 30);
    world.LoadedScreen<MainHud>("Main");
    (void)UIScreen<>::ShowRaw<MainHud>();
    // No call here shows the box. Within these frames the main screen reaches the top and the
    // queue then opens the box over it.
    world.Frames(3);
    EXPECT_EQ(world.controller->currentTopScreen(), box);
    EXPECT_FALSE(AutoScreens::CanPushAutoScreen());  // held until the box closes
    box->CloseOk();
    world.Frames(3);
    EXPECT_TRUE(AutoScreens::CanPushAutoScreen());
}

// The expected texts are built with LTimeLeft from the same duration instead of being written out.
// The test therefore checks which format was chosen, not how that format words it.
TEST_F(MessageBoxTest, TimerBoxCountsDownInTheShortFormatByDefault) {
    auto& timerBox = world.LoadedScreen<TimerMessageBox>("Timer box");
    timerBox.title = &world.gui.Object("Title", &timerBox.Owner()).Add<LText>();
    timerBox.message = &world.gui.Object("Message", &timerBox.Owner()).Add<LText>();
    timerBox.timer = &world.gui.Object("Timer", &timerBox.Owner()).Add<LText>();
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds (3600 + 120 + 5), a value that the two
    // formats write differently, as the last check requires.
    const korv::Duration duration = korv::Duration::Seconds(3725);
    (void)TimerMessageBox::Show(LString::FromText("T"), LString::FromText("M"), duration);
    world.Frames();
    EXPECT_EQ(Shown(timerBox.title), "T");
    auto left = std::dynamic_pointer_cast<LTimeLeft>(timerBox.timer->text());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Text(), LTimeLeft(duration, {}, &korv::localization::DurationFormat::Short()).Text());
    const korv::localization::DurationFormatMmSs minutes;
    (void)TimerMessageBox::Show(LString::FromText("T"), LString::FromText("M"), duration, &minutes);
    // The second Show reuses the box that is still open and must replace its timer text. The
    // earlier text object stays alive through left, so the two can be compared at the end.
    world.Frames();
    auto given = std::dynamic_pointer_cast<LTimeLeft>(timerBox.timer->text());
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->Text(), LTimeLeft(duration, {}, &minutes).Text());
    EXPECT_NE(given->Text(), left->Text());
}

// The fade and the hit tester sit on the same object as the screen, so the fade can switch the
// tester off and close the screen on an outside click.
class ScreenFadeTest : public ::testing::Test {
protected:
    ScreenFadeTest() {
        screen = &world.LoadedScreen<StepScreen>("Popup");
        fade = &screen->Owner().Add<ScreenFade>();
        tester = &screen->Owner().Add<engine::ui::GraphicHitTester>();
        // Activated by hand, because the fixture does not show the screen through the controller.
        screen->Owner().SetActive(true);
    }
    ScreenWorld world;
    StepScreen* screen = nullptr;
    ScreenFade* fade = nullptr;
    engine::ui::GraphicHitTester* tester = nullptr;
};

TEST_F(ScreenFadeTest, FadesStartInvisibleRestartFromZeroAndFadingOutStopsHitsAtOnce) {
    EXPECT_EQ(fade->color.a, 0);
    float delay = 0;
    EXPECT_FLOAT_EQ(fade->Fade(true, false, delay), 0.3f);
    // Thirty frames are enough for the fade to finish, so the alpha has settled at its full 0.4,
    // not at 1.
    world.Frames(30);
    EXPECT_NEAR(fade->color.a, 0.4f, 1e-4);
    EXPECT_TRUE(fade->hitTarget);

    EXPECT_FLOAT_EQ(fade->Fade(true, true, delay), 0.3f);
    EXPECT_EQ(fade->color.a, 0);  // restarted from invisible although it was shown
    world.Frames(30);
    (void)fade->Fade(false, false, delay);
    // No frame has run since the fade-out began, so hits must stop in the call itself while the
    // backdrop is still almost fully visible.
    EXPECT_FALSE(fade->hitTarget);
    EXPECT_FALSE(tester->enabled());
    EXPECT_GT(fade->color.a, 0.3f);  // still fading
    world.Frames(30);
    EXPECT_NEAR(fade->color.a, 0, 1e-4);
    EXPECT_EQ(delay, 0);
    // The point is far outside the screen: the fade's own hit test accepts any position, even
    // after hitTarget was cleared.
    EXPECT_TRUE(fade->HitTest({-1e6f, -1e6f}, nullptr));
}

TEST_F(ScreenFadeTest, OnlyAClickOnTheBackdropItselfIsAnOutsideClick) {
    (void)UIScreen<>::ShowRaw<StepScreen>();
    world.Frames();
    auto& child = world.gui.Object("Panel", &screen->Owner());
    engine::ui::PointerData click;
    // The press landed on a child of the screen, not on the backdrop, so the first click must not
    // close anything. The same event closes the screen once anyClickIsOutsideClick is set.
    click.rawPressedObject = &child;
    fade->OnPointerClick(click);
    EXPECT_FALSE(screen->shouldClose);
    fade->anyClickIsOutsideClick = true;
    fade->OnPointerClick(click);
    EXPECT_TRUE(screen->shouldClose);
    world.Frames(40, 0.1f);  // the fades still running end before the screens go
}

TEST_F(ScreenFadeTest, TheQuadRunsBottomLeftTopLeftTopRightBottomRight) {
    // Reuses a rectangle the object may already have and adds one only if there is none.
    engine::ui::UiRect* existing = fade->Owner().Get<engine::ui::UiRect>();
    auto& rect = existing != nullptr ? *existing : fade->Owner().Add<engine::ui::UiRect>();
    rect.sizeDelta = {200, 100};
    engine::ui::UiMeshBuilder mesh;
    fade->BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // Both triangles share the diagonal from vertex 0 to vertex 2, so the order of the corners
    // decides whether they cover the quad.
    EXPECT_EQ(mesh.triangles, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    const std::vector<engine::math::Vector2> uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.vertices[i].uv0.x, uvs[i].x) << i;
        EXPECT_EQ(mesh.vertices[i].uv0.y, uvs[i].y) << i;
    }
    // Texture coordinates alone would not show where the corners lie, so the positions are checked
    // too: vertex 2 is right of vertex 0, and vertex 1 is above it.
    EXPECT_LT(mesh.vertices[0].position.x, mesh.vertices[2].position.x);
    EXPECT_LT(mesh.vertices[0].position.y, mesh.vertices[1].position.y);
}

// With a hole the texture coordinates put 0..1 over the projected box grown by a fifth on every
// side; the overlay camera proxy projects in screen pixels.
TEST_F(ScreenFadeTest, TheHoleCoversTheGrownProjectedBoxAndTheOverlayCameraWorksInPixels) {
    auto& worldCamera = world.gui.Object("World camera").Add<engine::view::Camera>();
    // Moved back along z so that the box, which lies at z 0, is in front of the camera.
    worldCamera.Owner().localPosition = {0, 0, -10};
    GuiServices::Current().mainCamera = [&] { return &worldCamera; };
    engine::ui::UiRect* existing = fade->Owner().Get<engine::ui::UiRect>();
    auto& rect = existing != nullptr ? *existing : fade->Owner().Add<engine::ui::UiRect>();
    rect.sizeDelta = {4000, 4000};
    // Centre and half sizes: the box runs from (0.5, 0.25, 0) to (1.5, 0.75, 0), the two corners
    // projected below.
    const ScreenFade::Box box{{1, 0.5f, 0}, {0.5f, 0.25f, 0}};
    fade->PunchHole(box);
    engine::ui::UiMeshBuilder mesh;
    fade->BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // Repeats the path a world corner takes: world to screen pixels by the main camera, then
    // pixels to the rectangle's local space, where the mesh vertices are.
    const auto local = [&](engine::math::Vector3 corner) {
        const engine::math::Vector3 s = worldCamera.WorldToScreen(corner);
        return *engine::ui::ScreenToLocal(rect, {s.x, s.y}, nullptr);
    };
    const engine::math::Vector2 high = local(box.center + box.extents), low = local(box.center - box.extents);
    // uv is linear in the position: from bottom-left (vertex 0) and top-right (vertex 2).
    const auto& bl = mesh.vertices[0];
    const auto& tr = mesh.vertices[2];
    // Interpolates between the two opposite corners. For example, with u -2 at x -2000 and u 3 at
    // x 2000, x 0 gives -2 + 0.5 * 5 = 0.5.
    const auto uvAt = [&](engine::math::Vector2 p) {
        const float u = bl.uv0.x + (p.x - bl.position.x) / (tr.position.x - bl.position.x) * (tr.uv0.x - bl.uv0.x);
        const float v = bl.uv0.y + (p.y - bl.position.y) / (tr.position.y - bl.position.y) * (tr.uv0.y - bl.uv0.y);
        return engine::math::Vector2{u, v};
    };
    // Growing by 0.2 on both sides makes the span 1.4 box widths. The box itself then starts at
    // 0.2 / 1.4, about 0.143, and ends at 1.2 / 1.4, about 0.857.
    EXPECT_NEAR(uvAt(low).x, 0.2f / 1.4f, 1e-3);
    EXPECT_NEAR(uvAt(low).y, 0.2f / 1.4f, 1e-3);
    EXPECT_NEAR(uvAt(high).x, 1.2f / 1.4f, 1e-3);
    EXPECT_NEAR(uvAt(high).y, 1.2f / 1.4f, 1e-3);

    auto& overlayCamera = world.gui.Object("Overlay camera").Add<engine::view::Camera>();
    auto& proxy = world.gui.Object("Overlay").Add<OverlayCameraProxy>();
    proxy.overlayCamera = &overlayCamera;
    // Called directly, so the projection is set without waiting for a layout pass. It spans the
    // 1920 by 1080 display with the origin at the bottom left, so one unit is one pixel.
    proxy.OnRectResized();
    ASSERT_TRUE(overlayCamera.HasProjectionOverride());
    EXPECT_EQ(overlayCamera.Projection(), engine::math::Matrix4x4::Ortho(0, 1920, 0, 1080, -100, 100));
}

TEST_F(ScreenFadeTest, AnUnchangedGuiScaleLeavesCanvasAndNotchAlone) {
    auto& root = world.gui.Object("Canvas");
    auto& canvas = root.Add<engine::ui::Canvas>();
    auto& notchObject = world.gui.Object("Notch", &root);
    auto& notch = notchObject.Add<engine::ui::UiRect>();
    auto& scaler = root.Add<ScreenCanvasScaler>();
    scaler.notchTarget = &notch;
    const float s = SafeAreaInfo::ScreenToGuiScale();
    scaler.Apply();
    EXPECT_EQ(scaler.scale, s);
    // The canvas gets the inverse of the screen-to-GUI scale: a scale of 2 would give a factor of
    // 0.5.
    EXPECT_FLOAT_EQ(canvas.scaleFactor, 1 / s);
    // Writes values the scaler would not choose. If it applied its settings every frame instead of
    // only on a change of scale, the 5 and the 7 would be overwritten within the two frames.
    canvas.scaleFactor = 5;
    notch.SetLowerLeftOffset({7, 7});
    world.Frames(2);
    EXPECT_EQ(canvas.scaleFactor, 5);
    EXPECT_EQ(notch.lowerLeftOffset().x, 7);
}

}  // namespace
}  // namespace tamrows::client::testing
