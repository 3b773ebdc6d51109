#include "client/gui/core/auto_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/disposable.h"
#include "client/kernel/telemetry_client.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {
namespace {

class MainHud : public StepScreen, public IMainScreen {
public:
    bool safeToPushAutoScreen() const override { return true; }
    engine::core::SceneObject* bannerContainer() override { return container; }
    engine::core::SceneObject* container = nullptr;
};
class SafeScreen : public StepScreen {
public:
    bool safeToPushAutoScreen() const override { return true; }
};

// A popup that logs its showings into a shared list and stays shown until Finish (or shows
// nothing when `empty`).
class Popup : public IShowLaterScreen, public IDisposable {
public:
    Popup(std::string name, std::shared_ptr<std::vector<std::string>> log, std::int32_t priority = 0)
        : name(std::move(name)), log(std::move(log)), priority(priority) {}
    // A popup still shown when it goes ends its showing, so the queue's wait for it ends too.
    ~Popup() override {
        if (done) done->SetResult();
    }
    korv::Task<void> ShowScreen() override {
        log->push_back(name);
        if (empty) return {};
        done.emplace();
        return done->GetTask();
    }
    std::int32_t screenPriority() const override { return priority; }
    void Dispose() override { log->push_back(name + " disposed"); }
    void Finish() { done->SetResult(); }

    std::string name;
    std::shared_ptr<std::vector<std::string>> log;
    std::int32_t priority;
    bool empty = false;
    std::optional<korv::TaskCompletionSource<void>> done;
};
class OtherPopup : public Popup {
    using Popup::Popup;
};

class AutoScreensTest : public ::testing::Test {
protected:
    AutoScreensTest() {
        AutoScreens::ResetAll();
        main = &world.LoadedScreen<MainHud>("Main");
        (void)UIScreen<>::ShowRaw<MainHud>();
        world.Frames();
    }
    ~AutoScreensTest() override { AutoScreens::ResetAll(); }

    std::shared_ptr<Popup> Make(std::string name, std::int32_t priority = 0) {
        return std::make_shared<Popup>(std::move(name), log, priority);
    }
    std::vector<std::string> Queue() const {
        std::vector<std::string> names;
        for (const auto& screen : AutoScreens::ShowLaterQueue) names.push_back(static_cast<Popup&>(*screen).name);
        return names;
    }

    ScreenWorld world;
    MainHud* main = nullptr;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

TEST_F(AutoScreensTest, OffersQueueOnceHighPriorityFirstAndMainScreenOnlyNeverOvertakes) {
    auto lock = ScreenController::LockScreen();
    auto a = Make("A"), b = Make("B"), c = Make("C");
    AutoScreens::ShowLater(a);
    AutoScreens::ShowLater(a);  // offering the same popup twice queues it once
    AutoScreens::ShowLater(b, true, true);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(log->empty());

    // The lock goes; before the check runs, the main screen is free, but a main-screen-only
    // offer waits behind the queue.
    lock->Dispose();
    ASSERT_TRUE(AutoScreens::CanPushAutoScreen());
    AutoScreens::ShowLater(c);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"B", "A", "C"}));
    world.Frames();
    EXPECT_EQ(*log, (std::vector<std::string>{"B"}));
    AutoScreens::ShowLater(b);  // the active popup, still showing: ignored
    EXPECT_EQ(Queue(), (std::vector<std::string>{"A", "C"}));

    b->Finish();
    world.Frames();
    a->Finish();
    world.Frames();
    EXPECT_EQ(*log, (std::vector<std::string>{"B", "A", "C"}));

    // Without main-screen-only a popup offered while another shows waits too; once free it opens at once.
    auto d = Make("D");
    AutoScreens::ShowLater(d, false, false);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"D"}));
    c->Finish();
    world.Frames();
    d->Finish();
    world.Frames();
    auto e = Make("E");
    AutoScreens::ShowLater(e, false, false);
    EXPECT_EQ(log->back(), "E");
}

// A popup its owner opened holds the queue until its task ends; the active popup asking to be
// shown again goes to the back of the queue.
TEST_F(AutoScreensTest, ShowNowHoldsTheQueueAndShowLaterAgainRequeues) {
    korv::TaskCompletionSource<void> direct;
    (void)AutoScreens::ShowNow(direct.GetTask());
    auto a = Make("A"), b = Make("B");
    AutoScreens::ShowLater(a);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(AutoScreens::activeScreen, nullptr);
    direct.SetResult();
    world.Frames();
    EXPECT_EQ(*log, (std::vector<std::string>{"A"}));
    AutoScreens::ShowLater(b);
    AutoScreens::ShowLaterAgain(a);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"B", "A"}));
    a->Finish();
    world.Frames();
    EXPECT_EQ(*log, (std::vector<std::string>{"A", "B"}));
}

TEST_F(AutoScreensTest, APopupWithNothingToShowIsDroppedAndTheNextTriedInTheSameCheck) {
    auto lock = ScreenController::LockScreen();
    auto a = Make("A"), b = Make("B");
    a->empty = true;
    AutoScreens::ShowLater(a);
    AutoScreens::ShowLater(b);
    lock->Dispose();
    world.Frames();
    EXPECT_EQ(*log, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(AutoScreens::ShowLaterQueue.empty());
    EXPECT_EQ(AutoScreens::activeScreen, b);
}

// Each blocking fact holds a queued popup back; the next trigger after it ends shows it.
TEST_F(AutoScreensTest, NothingOpensWhileBlocked) {
    struct Case {
        const char* name;
        std::function<std::function<void()>(AutoScreensTest&)> block;  // returns the unblock
    };
    const std::vector<Case> cases = {
        {"lock", [](AutoScreensTest&) {
             auto lock = ScreenController::LockScreen();
             return std::function<void()>([lock] { lock->Dispose(); });
         }},
        {"tutorial", [](AutoScreensTest&) {
             GuiServices::Current().tutorialRunning = [] { return true; };
             return std::function<void()>([] { GuiServices::Current().tutorialRunning = [] { return false; }; });
         }},
        {"no tutorial system", [](AutoScreensTest&) {
             GuiServices::Current().tutorialSystemExists = [] { return false; };
             return std::function<void()>([] { GuiServices::Current().tutorialSystemExists = [] { return true; }; });
         }},
        {"world closing", [](AutoScreensTest&) {
             GuiServices::Current().worldSceneClosing = [] { return true; };
             return std::function<void()>([] { GuiServices::Current().worldSceneClosing = [] { return false; }; });
         }},
        {"no world scene", [](AutoScreensTest&) {
             GuiServices::Current().worldSceneOpen = [] { return false; };
             return std::function<void()>([] { GuiServices::Current().worldSceneOpen = [] { return true; }; });
         }},
        {"camera move", [](AutoScreensTest&) {
             GuiServices::Current().highPriorityCameraMove = [] { return true; };
             return std::function<void()>([] { GuiServices::Current().highPriorityCameraMove = [] { return false; }; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = Make(c.name);
        const auto unblock = c.block(*this);
        AutoScreens::ShowLater(popup);
        AutoScreens::CheckShowScreens();
        world.Frames(2);
        EXPECT_TRUE(log->empty() || log->back() != c.name);
        unblock();
        AutoScreens::CheckShowScreens();
        world.Frames();
        ASSERT_FALSE(log->empty());
        EXPECT_EQ(log->back(), c.name);
        popup->Finish();
        world.Frames();
    }
}

TEST_F(AutoScreensTest, PermanentChecksComeFirstAndAFailingOneIsLoggedWhileTheQueueGoesOn) {
    AutoScreens::RegisterPermanentAutoScreen<Status>([](Status&) { return korv::Task<void>(); });
    AutoScreens::RegisterPermanentAutoScreen<Status>([](Status&) { return korv::Task<void>(); });
    ASSERT_EQ(AutoScreens::Modules.size(), 1u);
    EXPECT_EQ(AutoScreens::PermanentAutoScreenList.size(), 2u);
    // Without a profile the typed checks throw; each is logged and the next is asked.
    std::vector<std::string> asked;
    korv::TaskCompletionSource<void> shown;
    AutoScreens::RegisterPermanentAutoScreen([&] {
        asked.push_back("none");
        return korv::Task<void>();
    });
    AutoScreens::RegisterPermanentAutoScreen([&] {
        asked.push_back("shows");
        return shown.GetTask();
    });
    AutoScreens::RegisterPermanentAutoScreen([&] {
        asked.push_back("never");
        return korv::Task<void>();
    });
    // A check shows even while a screen other than the main screen is on top, when it is safe.
    world.LoadedScreen<SafeScreen>("Safe");
    (void)UIScreen<>::ShowRaw<SafeScreen>();
    world.Frames(2);
    ASSERT_EQ(world.controller->currentTopScreen()->Owner().name, "Safe");
    auto queued = Make("Q");
    AutoScreens::ShowLater(queued);
    EXPECT_EQ(asked, (std::vector<std::string>{"none", "shows"}));
    EXPECT_TRUE(log->empty());
    EXPECT_FALSE(AutoScreens::CanPushAutoScreen());
    // A failed popup task ends the popup: the failure is logged and the next check runs.
    shown.SetException(std::make_exception_ptr(std::runtime_error("popup failed")));
    world.Frames();
    EXPECT_TRUE(world.Logged("popup failed"));
    EXPECT_TRUE(AutoScreens::CanPushAutoScreen());
}

TEST_F(AutoScreensTest, FreeWaitsPulseOnceAndTheFunnelStageIsSentOnlyTheFirstTime) {
    auto client = std::make_shared<TelemetryClient>(
        ClientTelemetry::AppName,
        [](const std::string&, const std::string&, const std::pair<std::string, std::string>&, bool) -> korv::Task<bool> {
            co_return false;
        });
    ClientTelemetry::Setup(ClientTelemetry::Environment(), client);
    const auto funnelEvents = [&] {
        int count = 0;
        for (const auto& record : client->QueueSnapshot()) count += record.EventName == "funnel";
        return count;
    };

    auto a = Make("A");
    AutoScreens::ShowLater(a);
    ASSERT_EQ(*log, (std::vector<std::string>{"A"}));
    const auto first = AutoScreens::WaitFree();
    const auto second = AutoScreens::WaitFree();
    std::vector<std::string> freed;
    AutoScreens::OnNextFree([&] { freed.push_back("first"); });
    AutoScreens::OnNextFree([] { throw std::runtime_error("free callback failed"); });
    AutoScreens::OnNextFree([&] { freed.push_back("third"); });
    EXPECT_FALSE(first.IsCompleted());
    a->Finish();
    world.Frames();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(freed, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(world.Logged("free callback failed"));
    EXPECT_EQ(funnelEvents(), 1);
    EXPECT_TRUE(AutoScreens::WaitFree().IsCompleted());

    // A re-initialisation's reset keeps the funnel mark: a later pulse sends nothing.
    AutoScreens::ResetStatic();
    auto b = Make("B");
    AutoScreens::ShowLater(b);
    const auto third = AutoScreens::WaitFree();
    EXPECT_FALSE(third.IsCompleted());
    b->Finish();
    world.Frames();
    EXPECT_TRUE(third.IsCompleted());
    EXPECT_EQ(funnelEvents(), 1);
    ClientTelemetry::Setup(ClientTelemetry::Environment(), nullptr);
}

// A screen over the main screen that holds the popup queue while it is on top.
class CoveringScreen : public StepScreen {};

// A wait begun while a popup shows outlives the popup's close while something else still holds the
// queue: neither the close's check, later frames nor further checks wake it then. The end of the
// hold asks for the check itself (a screen lock's release, the covering screen's close) and that
// check wakes every waiter, with no one else asking.
TEST_F(AutoScreensTest, AWaitBegunUnderAPopupEndsOnlyWhenAHoldOutlastingThePopupEnds) {
    world.LoadedScreen<CoveringScreen>("Covering");
    struct Case {
        const char* name;
        std::function<std::function<void()>()> hold;  // returns the end of the hold
    };
    const std::vector<Case> cases = {
        {"screen lock", [] {
             auto lock = ScreenController::LockScreen();
             return std::function<void()>([lock] { lock->Dispose(); });
         }},
        {"screen on top", [] {
             (void)UIScreen<>::ShowRaw<CoveringScreen>();
             return std::function<void()>([] { ScreenController::Current<CoveringScreen>()->Close(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = Make(c.name);
        AutoScreens::ShowLater(popup);
        ASSERT_EQ(log->back(), c.name);
        const auto waiting = AutoScreens::WaitFree();
        bool called = false;
        AutoScreens::OnNextFree([&] { called = true; });
        const auto endHold = c.hold();
        popup->Finish();
        world.Frames(3);
        AutoScreens::CheckShowScreens();
        world.Frames(2);
        EXPECT_FALSE(waiting.IsCompleted());
        EXPECT_FALSE(called);
        endHold();
        world.Frames(3);
        EXPECT_TRUE(waiting.IsCompleted());
        EXPECT_TRUE(called);
        EXPECT_TRUE(AutoScreens::free());
    }
}

TEST_F(AutoScreensTest, RemovalMinimumPriorityResetAndDebugClear) {
    auto lock = ScreenController::LockScreen();
    auto a = std::make_shared<OtherPopup>("A", log, 0);
    auto b = Make("B", 10);
    auto c = std::make_shared<OtherPopup>("C", log, 50);
    for (const auto& p : std::vector<std::shared_ptr<Popup>>{a, b, c}) AutoScreens::ShowLater(p);
    AutoScreens::RemoveAutoScreensOfType<OtherPopup>([](OtherPopup&) { return false; });
    EXPECT_EQ(Queue(), (std::vector<std::string>{"A", "B", "C"}));
    // Subtypes match: Popup removes OtherPopups too.
    AutoScreens::RemoveAutoScreensOfType<Popup>([](Popup& p) { return p.priority == 0; });
    EXPECT_EQ(Queue(), (std::vector<std::string>{"B", "C"}));

    // Under a minimum of 10 an offer at PlayerAttention is dropped at once, and a temporary
    // provider below it is skipped.
    AutoScreens::minimumPriority = 10;
    AutoScreens::ShowLater(Make("low", 0));
    EXPECT_EQ(Queue(), (std::vector<std::string>{"B", "C"}));

    AutoScreens::DebugClearQueue(10);
    EXPECT_TRUE(world.Logged("DebugClearQueue used!!!"));
    EXPECT_EQ(Queue(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(*log, (std::vector<std::string>{"B disposed"}));

    AutoScreens::RegisterTempAutoScreen(Make("temp low", 0));
    AutoScreens::RegisterTempAutoScreen(Make("temp", 20));
    AutoScreens::RemoveAutoScreen(c);
    lock->Dispose();
    world.Frames();
    EXPECT_EQ(log->back(), "temp");
    EXPECT_EQ(AutoScreens::TempAutoScreenList.size(), 2u);

    AutoScreens::ShowLater(Make("queued", 20));
    AutoScreens::ResetStatic();
    EXPECT_TRUE(AutoScreens::ShowLaterQueue.empty());
    EXPECT_TRUE(AutoScreens::TempAutoScreenList.empty());
    EXPECT_FALSE(AutoScreens::activeCloseTask.IsValid());
}

// A popup whose showing holds `held` and waits for a gate that never opens.
class WaitingPopup final : public IShowLaterScreen {
public:
    explicit WaitingPopup(std::shared_ptr<int> held) : held_(std::move(held)) {}
    korv::Task<void> ShowScreen() override { return Show(std::move(held_), gate_.GetTask()); }
    std::int32_t screenPriority() const override { return 0; }

private:
    static korv::Task<void> Show(std::shared_ptr<int> held, korv::Task<void> gate) {
        co_await gate;
        ++*held;
    }
    std::shared_ptr<int> held_;
    korv::TaskCompletionSource<void> gate_;
};

// The popup still showing when the queue is reset waits for a world that goes: its flow is
// destroyed with the reset, freeing what it holds.
TEST_F(AutoScreensTest, AResetDestroysTheShowingPopupsWaitingFlow) {
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    AutoScreens::ShowLater(std::make_shared<WaitingPopup>(std::move(held)));
    ASSERT_TRUE(AutoScreens::activeCloseTask.IsValid());
    ASSERT_FALSE(watch.expired());
    AutoScreens::ResetStatic();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(AutoScreens::activeCloseTask.IsValid());
}

// A GUI context that goes takes its popups with it: the next context's queue never asks a
// popup source of the world that has gone (a program running two sessions in one process).
TEST_F(AutoScreensTest, InstallingAnotherGuiContextDropsTheQueuedPopupsSourcesAndFreeWaits) {
    auto lock = ScreenController::LockScreen();
    auto queued = Make("queued");
    auto source = Make("source");
    AutoScreens::ShowLater(queued);
    AutoScreens::RegisterTempAutoScreen(source);
    const auto waiting = AutoScreens::WaitFree();
    bool called = false;
    AutoScreens::OnNextFree([&] { called = true; });
    GuiContext::Install(GuiContext::Of(world.gui.host()));
    EXPECT_TRUE(AutoScreens::ShowLaterQueue.empty());
    EXPECT_TRUE(AutoScreens::TempAutoScreenList.empty());
    EXPECT_EQ(queued.use_count(), 1) << "the queue holds it no more";
    EXPECT_EQ(source.use_count(), 1);
    // The outgoing world's waits for a free queue are not resumed by the next context's queue.
    AutoScreens::PulseFree();
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_FALSE(called);
    lock->Dispose();
}

// A check whose facts throw is logged and shows nothing; the next trigger shows the popup.
TEST_F(AutoScreensTest, AThrowingCheckIsLoggedAndTheNextTriggerShows) {
    auto lock = ScreenController::LockScreen();
    auto a = Make("A");
    AutoScreens::ShowLater(a);
    GuiServices::Current().tutorialRunning = []() -> bool { throw std::runtime_error("tutorial state failed"); };
    lock->Dispose();
    world.Frames();
    EXPECT_TRUE(world.Logged("tutorial state failed"));
    EXPECT_TRUE(log->empty());
    GuiServices::Current().tutorialRunning = [] { return false; };
    AutoScreens::CheckShowScreens();
    world.Frames();
    EXPECT_EQ(*log, (std::vector<std::string>{"A"}));
}

TEST_F(AutoScreensTest, WaitForMainScreenFollowsTheTopScreen) {
    EXPECT_FALSE(WaitForMainScreen::ShouldWait());
    EXPECT_TRUE(WaitForMainScreen::WaitTask().IsCompleted());
    auto& other = world.LoadedScreen<ScreenA>("A");
    (void)UIScreen<>::ShowRaw<ScreenA>();
    world.Frames();
    EXPECT_TRUE(WaitForMainScreen::ShouldWait());
    const auto wait = WaitForMainScreen::WaitTask();
    EXPECT_FALSE(wait.IsCompleted());
    engine::loop::RoutineRunner& routines = GuiContext::Current().routines();
    const std::size_t before = routines.Count();
    (void)routines.Start(*main, WaitForMainScreen::Routine());
    world.Frames(2);
    EXPECT_EQ(routines.Count(), before + 1);  // still waiting
    other.Close();
    world.Frames(3);
    EXPECT_FALSE(WaitForMainScreen::ShouldWait());
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_EQ(routines.Count(), before);
}

}  // namespace
}  // namespace tamrows::client::testing
