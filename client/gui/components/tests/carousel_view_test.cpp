#include "client/gui/components/carousel_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gui/components/tests/support/anim_clips.h"
#include "client/gui/core/tests/support/gui_world.h"

namespace tamrows::client::testing {
namespace {

class Card : public engine::core::Component, public IDataView<std::string> {
public:
    std::string shown;
    int binds = 0;
    void SetData(std::string data) override {
        shown = std::move(data);
        ++binds;
    }
};

using Carousel = CarouselView<std::string, Card>;

// A carousel with two cards, 0.5 s transitions on each and a badge with a counter.
class CarouselViewTest : public ::testing::Test {
protected:
    GuiWorld world;
    engine::core::SceneObject& object = world.Object("Carousel");
    engine::core::SceneObject& badge = world.Object("Badge", &object);
    Card& a = world.Object("A", &object).Add<Card>();
    Card& b = world.Object("B", &object).Add<Card>();
    Carousel* carousel = nullptr;

    void SetUp() override {
        carousel = &object.Add<Carousel>();
        carousel->a = &a;
        carousel->b = &b;
        carousel->swapAB = ClipOn(b.Owner(), OneShot("swapAB", 0.5f));
        carousel->swapBA = ClipOn(a.Owner(), OneShot("swapBA", 0.5f));
        carousel->counterGroup = &badge;
        carousel->counter = &badge.Add<LText>();
    }
    // The shown item: the card that is active in the carousel's state.
    std::string Shown() const { return carousel->isAActive ? a.shown : b.shown; }
    void Seconds(float seconds) { world.Frames(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(CarouselViewTest, OneItemShowsItHidesTheBadgeAndNeverSwaps) {
    carousel->SetData({"1"});
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(a.shown, "1");
    EXPECT_FALSE(badge.ActiveSelf());
    Seconds(10);
    EXPECT_TRUE(carousel->isAActive);
    EXPECT_EQ(a.binds, 1);
    EXPECT_FALSE(carousel->animationStarted);
    carousel->SetData({"1"});
    EXPECT_EQ(a.binds, 1);
    carousel->SetData({});
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(CarouselViewTest, ItemsCycleEverySwapDelayPlusTheTransition) {
    carousel->SetData({"1", "2", "3"});
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_EQ(carousel->counter->RawText(), "3");
    // Each step: 3 s shown, then a 0.5 s transition (and the frame or two its watcher takes to
    // see it end) before the next wait starts.
    struct Sample {
        float at;
        std::string shown;
    };
    float now = 0;
    for (const Sample& s : {Sample{2.9f, "1"}, Sample{3.1f, "2"}, Sample{6.4f, "2"}, Sample{6.6f, "3"},
                            Sample{9.9f, "3"}, Sample{10.2f, "1"}, Sample{13.8f, "2"}}) {
        Seconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(Shown(), s.shown);
    }
    // Disabling stops the routine; enabling starts it again from a full wait.
    carousel->SetEnabled(false);
    Seconds(8);
    EXPECT_EQ(Shown(), "2");
    carousel->SetEnabled(true);
    Seconds(2.9f);
    EXPECT_EQ(Shown(), "2");
    Seconds(0.2f);
    EXPECT_EQ(Shown(), "3");
}

TEST_F(CarouselViewTest, ARemovedCurrentItemRestartsAtTheFirstInTheVisibleView) {
    carousel->SetData({"1", "2", "3"});
    Seconds(3.1f);
    ASSERT_EQ(Shown(), "2");
    carousel->SetData({"3", "2"});
    EXPECT_EQ(carousel->index, 1);
    EXPECT_EQ(Shown(), "2");
    carousel->SetData({"4", "5"});
    EXPECT_EQ(carousel->index, 0);
    EXPECT_FALSE(carousel->isAActive);
    EXPECT_EQ(b.shown, "4");
}

}  // namespace
}  // namespace tamrows::client::testing
