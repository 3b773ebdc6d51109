/*
 * Drives a progress bar and a row of check boxes on scene objects built in memory, and compares
 * the fill, caption, colours and timing with expected values. The fixtures wire the parts by hand
 * before each test. One bar serves all rows of a table, so its settings and caption carry over
 * from row to row. The first set on a bar is immediate even when an animation is asked for, so the
 * animation tests spend that set first and then advance the world frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>

#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/check_box_progress_bar.h"
#include "client/widgets/progress_bar.h"
#include "shared/economy/global_keys.h"
#include "client/gui/text/ltime_left.h"

namespace tamrows::client::testing {
namespace {

// A bar with a rect, an image and a caption under one host object.
class ProgressBarTest : public ::testing::Test {
protected:
    ScreenWorld world;
    engine::core::SceneObject& host = world.gui.Object("Host");
    engine::core::SceneObject& fill = world.gui.Object("Fill", &host);
    engine::core::SceneObject& caption = world.gui.Object("Caption", &host);
    // The bar is a plain member, not a component of the host, which is why the animated sets below
    // are handed a component to run on.
    ProgressBar bar;

    void SetUp() override {
        bar.bar = engine::core::ObjectRef<engine::ui::UiRect>(&fill.Add<engine::ui::UiRect>());
        bar.barImage = engine::core::ObjectRef<engine::ui::SpriteImage>(&fill.Add<engine::ui::SpriteImage>());
        bar.text = engine::core::ObjectRef<LText>(&caption.Add<LText>());
    }
    // The caption as "Relative 3 6" or "Percentage 25" for those keys, else its text.
    std::string Caption() const {
        // The label holds its text through a base pointer, so the argument types are found by
        // casting and the key is compared afterwards: a parameterised text with the same argument
        // types but another key falls through to its plain text.
        const auto& text = bar.text.Get()->text();
        using Pair = korv::localization::LParamString<std::tuple<float, float>>;
        using One = korv::localization::LParamString<float>;
        if (const auto* pair = dynamic_cast<const Pair*>(text.get());
            pair != nullptr && pair->source().SameKey(GlobalKeys::Relative)) {
            return "Relative " + Number(std::get<0>(pair->data())) + " " + Number(std::get<1>(pair->data()));
        }
        if (const auto* one = dynamic_cast<const One*>(text.get());
            one != nullptr && one->source().SameKey(GlobalKeys::Percentage)) {
            return "Percentage " + Number(one->data());
        }
        return text->Text().value_or("<none>");
    }
    static std::string Number(float value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

TEST_F(ProgressBarTest, FillMappingHasAVisibleFloor) {
    struct Case {
        float progress;
        bool precise;
        float fill;
    };
    // Without preciseValue the fill is 0.1 + 0.9 × progress, so 0.01 gives 0.109 and 0.5 gives
    // 0.55. A progress of 0.005 gives 0 in both modes, while a precise 0.5 stays 0.5.
    const Case cases[] = {
        {0.005f, false, 0}, {0.01f, false, 0.109f}, {0.5f, false, 0.55f}, {1, false, 1}, {0.5f, true, 0.5f},
        {0.005f, true, 0},
    };
    for (const Case& c : cases) {
        bar.preciseValue = c.precise;
        EXPECT_NEAR(bar.GetAnchorValue(c.progress), c.fill, 1e-6) << c.progress << " precise " << c.precise;
        bar.SetProgress(c.progress, 1);
        EXPECT_NEAR(bar.anchorValue(), c.fill, 1e-6);
        EXPECT_NEAR(bar.barImage.Get()->fillAmount, c.fill, 1e-6);
        // The fill object is switched off when nothing is to be seen. The limit of 0.01 lies
        // between the two smallest expected fills, 0 and 0.109.
        EXPECT_EQ(fill.ActiveSelf(), c.fill > 0.01f) << c.progress;
    }
    // preciseValue is still true from the last row. Filling upwards moves the y anchor to 0.3 and
    // leaves x at 1, the full width.
    bar.direction = ProgressBar::Direction::BottomToTop;
    bar.SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar.bar.Get()->anchorMax.y, 0.3f);
    EXPECT_FLOAT_EQ(bar.bar.Get()->anchorMax.x, 1);
}

TEST_F(ProgressBarTest, CaptionsByFormatAndBadInputs) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        ProgressBarFormat format;
        float current, total;
        float fill;
        std::string caption;
    };
    // The fills use the floored mapping: 3 of 6 is 0.1 + 0.9 × 0.5 = 0.55 and 1 of 4 is 0.1 + 0.9
    // × 0.25 = 0.325. A zero total or a non-finite input gives an empty bar. Captions differ by
    // format: with a zero total Relative writes an empty text but Percentage writes 0, and a NaN
    // current value is still passed on to the Relative caption. The first NoText row follows
    // "Percentage 0", so it also shows that an old caption is cleared.
    const Case cases[] = {
        {ProgressBarFormat::Relative, 3, 0, 0, ""},
        {ProgressBarFormat::Relative, 0, 0, 0, ""},
        {ProgressBarFormat::Relative, 3, 6, 0.55f, "Relative 3 6"},
        {ProgressBarFormat::Percentage, 1, 4, 0.325f, "Percentage 25"},
        {ProgressBarFormat::Percentage, 3, 0, 0, "Percentage 0"},
        {ProgressBarFormat::NoText, 1, 4, 0.325f, ""},
        {ProgressBarFormat::Relative, nan, 4, 0, "Relative nan 4"},
        {ProgressBarFormat::NoText, inf, 4, 0, ""},
        {ProgressBarFormat::NoText, 4, inf, 0, ""},
        {ProgressBarFormat::NoText, 2, nan, 0, ""},
    };
    for (const Case& c : cases) {
        bar.format = c.format;
        bar.SetProgress(c.current, c.total);
        EXPECT_NEAR(bar.anchorValue(), c.fill, 1e-6) << c.current << "/" << c.total;
        EXPECT_EQ(Caption(), c.caption) << c.current << "/" << c.total;
    }
    // 90 seconds remaining of 600: 0.1 + 0.9 × 0.85, the caption a duration of 90 seconds.
    bar.SetProgress(korv::Duration(90), korv::Duration(600));
    // The last row left the format at NoText; the duration overload switches it to Timer by
    // itself.
    EXPECT_EQ(bar.format, ProgressBarFormat::Timer);
    EXPECT_NEAR(bar.anchorValue(), 0.865f, 1e-6);
    EXPECT_EQ(Caption(), LDuration(korv::Duration(90)).Text());
    bar.SetProgressMax(korv::localization::LString::FromText("Max"));
    EXPECT_EQ(bar.anchorValue(), 1);
    EXPECT_EQ(Caption(), "Max");
}

TEST_F(ProgressBarTest, TheFirstSetIsImmediateAndLaterOnesMoveAtTheirSpeed) {
    auto& behaviour = host.Add<engine::ui::UiRect>();
    int completions = 0;
    // A behaviour, a speed and a callback are all given, yet the first set jumps to its value,
    // returns false and never calls back. The later set returns true because it starts an
    // animation.
    EXPECT_FALSE(bar.SetProgress(1, 1, &behaviour, nullptr, 3, [&] { ++completions; }));
    EXPECT_TRUE(bar.initialized());
    EXPECT_EQ(bar.anchorValue(), 1);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(bar.SetProgress(0.5f, 1, &behaviour, nullptr, 0.6f, [&] { ++completions; }));
    // 0.6 per second at 60 frames a second: 0.01 a frame, 45 frames from 1 to 0.55.
    world.Frames(10);
    // Ten frames at 0.01 lead from 1 to 0.9; the tolerance allows for one frame more or less.
    EXPECT_NEAR(bar.anchorValue(), 0.9f, 0.011f);
    // Fifty frames in all are five more than the move needs, so the count of one also shows that
    // the callback does not repeat after the end.
    world.Frames(40);
    EXPECT_NEAR(bar.anchorValue(), 0.55f, 1e-6);
    EXPECT_EQ(completions, 1);
    // A new animation replaces the running one; an immediate set stops it.
    bar.SetProgress(0, 1, &behaviour, nullptr, 0.6f);
    // Two frames bring the bar from 0.55 to about 0.53 on its way to 0. If that animation outlived
    // the immediate set, the three frames after it would pull the bar below 1 again.
    world.Frames(2);
    bar.SetProgress(1, 1);
    world.Frames(3);
    EXPECT_EQ(bar.anchorValue(), 1);
}

TEST_F(ProgressBarTest, AnAnimatedSetOnAnOpeningScreenMovesOnlyOnceItIsOpen) {
    auto& screen = world.LoadedScreen<ScreenA>("Screen");
    auto& inner = world.gui.Object("Inner", &screen.Owner()).Add<engine::ui::UiRect>();
    fill.SetParent(&screen.Owner());
    // Uses up the immediate first set, so that the set to 1 below is an animated one.
    bar.SetProgress(0, 1);
    // Keeps the screen in its Opening state until SetResult is called on it.
    screen.holdOpen.emplace();
    (void)UIScreen<>::ShowRaw<ScreenA>();
    ASSERT_EQ(screen.state(), UIScreen<>::State::Opening);
    bar.SetProgress(1, 1, &inner, nullptr, 3);
    // At 3 per second the move from 0 to 1 takes 20 frames, so 30 frames would have finished it. A
    // bar still at 0 is therefore waiting for the screen, not just slow.
    world.Frames(30);
    EXPECT_EQ(bar.anchorValue(), 0);
    screen.holdOpen->SetResult();
    world.Frames(1);
    ASSERT_EQ(screen.state(), UIScreen<>::State::Normal);
    world.Frames(30);
    EXPECT_EQ(bar.anchorValue(), 1);
}

class BoxRowTest : public ::testing::Test {
protected:
    GuiWorld world;
    engine::core::SceneObject& row = world.Object("Row");
    engine::core::SceneObject& box = world.Object("Box", &row);
    engine::core::SceneObject& on = world.Object("On", &box);
    CheckBoxProgressBar bar;

    void SetUp() override {
        auto& element = box.Add<CheckBoxProgressBarElement>();
        element.stateOn = engine::core::ObjectRef<engine::core::SceneObject>(&on);
        element.colorOff = {0.5f, 0.5f, 0.5f, 1};
        element.image = engine::core::ObjectRef<engine::ui::SpriteImage>(&box.Add<engine::ui::SpriteImage>());
        bar.view = engine::core::ObjectRef<CheckBoxProgressBarElement>(&element);
        // Five boxes, each pointing at its own parts as a loaded row's copies do.
        bar.SetData(5, 5);
        for (int i = 0; i < bar.itemsCount(); ++i) {
            CheckBoxProgressBarElement* copy = bar.GetElement(i);
            // The template's references name the parts of Box itself, so each copy is pointed at
            // its own by position: On is the only child of a box, and the image sits on the box's
            // own object.
            copy->stateOn = engine::core::ObjectRef<engine::core::SceneObject>(copy->Owner().Children().front());
            copy->image = engine::core::ObjectRef<engine::ui::SpriteImage>(copy->Owner().Get<engine::ui::SpriteImage>());
        }
    }
    // The shown boxes as "1" (on) and "0" (off), read from each element's own state object.
    std::string Boxes() {
        std::string shown;
        for (int i = 0; i < bar.itemsCount(); ++i) {
            const CheckBoxProgressBarElement* element = bar.GetElement(i);
            shown += element->stateOn.Get()->ActiveSelf() ? '1' : '0';
            // Reading the row also checks the colours: red is 0.5 from colorOff when a box is off
            // and 1 when it is on.
            EXPECT_EQ(element->image.Get()->color.r, element->stateOn.Get()->ActiveSelf() ? 1.0f : 0.5f);
        }
        return shown;
    }
};

TEST_F(BoxRowTest, BothFillsByTable) {
    struct Case {
        int progress, total;
        std::string row, extension;
    };
    // With 5 of 3 the bar's own SetData stops at the total and shows three boxes, while the
    // extension shows five, one for each point of progress. Both run on the same bar, so the row
    // also shrinks from five boxes back to three for the next case. No case shows more than the
    // five boxes wired in SetUp.
    const Case cases[] = {
        {5, 3, "111", "11111"},
        {1, 3, "100", "100"},
        {0, 2, "00", "00"},
        {3, 3, "111", "111"},
    };
    for (const Case& c : cases) {
        bar.SetData(c.progress, c.total);
        EXPECT_EQ(Boxes(), c.row) << c.progress << " of " << c.total;
        CheckBoxProgressBarElementExtensions::SetData(bar, c.progress, c.total);
        EXPECT_EQ(Boxes(), c.extension) << c.progress << " of " << c.total;
    }
}

}  // namespace
}  // namespace tamrows::client::testing
