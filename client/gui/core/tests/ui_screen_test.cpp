#include <gtest/gtest.h>

#include "client/gui/core/tests/support/screen_world.h"

namespace tamrows::client::testing {
namespace {

using State = UIScreen<>::State;
using Steps = std::vector<std::string>;

class CountScreen final : public UIScreen<>, public IDataView<int> {
public:
    std::vector<int> shown;
    void SetData(int data) override { shown.push_back(data); }
};

class Banner final : public UIObject {};

class UIScreenTest : public ::testing::Test {
protected:
    ScreenWorld world;
};

// The life cycle by state and call, each on a loaded screen.
TEST_F(UIScreenTest, LifeCycleByStateAndCall) {
    // No unfinished step: Normal within the Show call.
    auto& a = world.LoadedScreen<ScreenA>("A");
    const auto promise = UIScreen<>::ShowRaw<ScreenA>();
    EXPECT_EQ(promise.result.Get(), &a);
    EXPECT_EQ(a.state(), State::Normal);
    EXPECT_TRUE(a.visible());
    EXPECT_EQ(*a.steps, (Steps{"open", "activate push"}));

    // Close while Opening: Closing follows Opening; no activation or deactivation for that instance.
    auto& b = world.LoadedScreen<ScreenB>("B");
    b.holdOpen.emplace();
    (void)UIScreen<>::ShowRaw<ScreenB>();
    EXPECT_EQ(b.state(), State::Opening);
    b.Close();
    b.holdOpen->SetResult();
    EXPECT_EQ(b.state(), State::None);
    EXPECT_FALSE(b.visible());
    EXPECT_EQ(*b.steps, (Steps{"open", "close"}));
    EXPECT_FALSE(world.controller->HasInStack(b));

    // Deactivate twice: the second is ignored; Activate on Normal never deactivated: ignored.
    a.Deactivate(false);
    a.Deactivate(false);
    a.Activate();
    EXPECT_EQ(*a.steps, (Steps{"open", "activate push", "deactivate pop", "activate"}));
    a.Activate();
    EXPECT_EQ(a.steps->size(), 4u);
}

// Two Shows of a closing screen: only the second opens; the first one's slot disappears without
// the screen ever opening for it.
TEST_F(UIScreenTest, TwoShowsOfAClosingScreenOpenOnlyTheSecond) {
    auto& base = world.LoadedScreen<ScreenA>("Base");
    (void)UIScreen<>::ShowRaw<ScreenA>();
    auto& b = world.LoadedScreen<ScreenB>("B");
    (void)UIScreen<>::ShowRaw<ScreenB>();
    b.holdClose.emplace();
    b.Close();
    ASSERT_EQ(b.state(), State::Closing);
    int firstRan = 0, secondRan = 0;
    (void)UIScreen<>::ShowRaw<ScreenB>([&](ScreenB&) { ++firstRan; });
    const std::int32_t firstId = b.nextShowArgs.showId;
    (void)UIScreen<>::ShowRaw<ScreenB>([&](ScreenB&) { ++secondRan; });
    const std::int32_t secondId = b.nextShowArgs.showId;
    for (const auto& slot : world.controller->stack) EXPECT_NE(slot.showId, firstId);
    b.holdClose->SetResult();
    EXPECT_EQ(firstRan, 0);
    EXPECT_EQ(secondRan, 1);
    EXPECT_EQ(b.showId, secondId);
    EXPECT_EQ(b.state(), State::Normal);
    EXPECT_EQ(std::count(b.steps->begin(), b.steps->end(), "open"), 2);
    EXPECT_EQ(world.controller->DumpStack(), "Base,B,");
    (void)base;
}

korv::Task<bool> AwaitResult(BoolScreen& screen) { co_return co_await screen; }

// A reopened screen with a result never yields the earlier one; awaiting a dead screen ends at
// once; a screen closed without a result yields the default.
TEST_F(UIScreenTest, ResultsBelongToTheirOpening) {
    auto& popup = world.LoadedScreen<BoolScreen>("Popup");
    EXPECT_TRUE(AwaitResult(popup).IsCompleted());  // a screen never shown has nothing to close

    auto first = UIScreen<bool>::ShowAndWait<BoolScreen>();
    ASSERT_FALSE(first.IsCompleted());
    popup.CloseWithResult(true);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.GetResult());

    auto second = UIScreen<bool>::ShowAndWait<BoolScreen>();
    ASSERT_FALSE(second.IsCompleted());
    popup.Close();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.GetResult());
}

// A screen destroyed while awaited releases its awaiter and leaves the stack.
TEST_F(UIScreenTest, DestroyedScreenReleasesItsAwaiters) {
    auto& popup = world.LoadedScreen<BoolScreen>("Popup");
    auto wait = UIScreen<bool>::ShowAndWait<BoolScreen>();
    popup.result = true;
    ASSERT_FALSE(wait.IsCompleted());
    engine::core::DestroyNow(&popup.Owner());
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_TRUE(world.controller->stack.empty());
}

// A template copy destroyed while awaited releases its awaiter too; closing one destroys it.
TEST_F(UIScreenTest, DestroyedOrClosedTemplatesReleaseTheirAwaiters) {
    auto& container = world.gui.Object("Container");
    auto& templ = world.gui.Object("Template").Add<Banner>();
    for (const bool destroy : {true, false}) {
        auto* copy = dynamic_cast<Banner*>(templ.GetUsableCopy(&container));
        ASSERT_NE(copy, nullptr);
        const engine::core::ObjectRef<Banner> alive(copy);
        auto closed = copy->ToTask();
        ASSERT_FALSE(closed.IsCompleted());
        if (destroy) {
            engine::core::DestroyNow(&copy->Owner());
        } else {
            copy->Close();
            world.Frames();
            EXPECT_FALSE(alive);
        }
        EXPECT_TRUE(closed.IsCompleted()) << destroy;
    }
}

// The data form of ShowRaw hands the data to the screen's data view when the opening begins.
TEST_F(UIScreenTest, ShowRawWithDataSetsItOnOpening) {
    auto& screen = world.LoadedScreen<CountScreen>("Count");
    (void)UIScreen<>::ShowRaw<CountScreen>(7);
    (void)UIScreen<>::ShowRaw<CountScreen>(8);
    EXPECT_EQ(screen.shown, (std::vector<int>{7, 8}));
    EXPECT_EQ(screen.state(), State::Normal);
}

// The refresh timer of a screen that is not showing is the inert one.
TEST_F(UIScreenTest, RefreshTimerOfAnInactiveScreenIsInert) {
    auto& a = world.LoadedScreen<ScreenA>("A");
    (void)UIScreen<>::ShowRaw<ScreenA>();
    EXPECT_NE(&a.refreshTimer(), &Timer::FakeTimer());
    a.Deactivate(false);
    EXPECT_EQ(a.state(), State::Inactive);
    EXPECT_EQ(&a.refreshTimer(), &Timer::FakeTimer());
}

}  // namespace
}  // namespace tamrows::client::testing
