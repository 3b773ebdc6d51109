#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/kernel/connection.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/light_fps_counter.h"
#include "client/kernel/performance_collector.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "client/kernel/timer.h"

namespace tamrows::client {
namespace {

// The owners whose callbacks are bound to themselves (Action::Of(this)). Each one is made with its
// callback due in the next frame step, after what was queued before it; registerAgain puts its
// callback on its list once more, as its own code would.
struct OwnerKind {
    std::string name;
    std::function<std::shared_ptr<void>(FrameSchedule&)> make;
    std::function<void(FrameSchedule&, void* owner)> registerAgain;
};

std::vector<OwnerKind> Owners(const std::int32_t& gameSecond) {
    return {
        {"Timer",
         [&](FrameSchedule&) -> std::shared_ptr<void> {
             auto timer = std::make_shared<Timer>();
             timer->Schedule(korv::Timestamp(gameSecond + 1));
             return timer;
         },
         [&](FrameSchedule&, void* owner) { static_cast<Timer*>(owner)->Schedule(korv::Timestamp(gameSecond + 2)); }},
        {"LightFpsCounter", [](FrameSchedule&) -> std::shared_ptr<void> { return std::make_shared<LightFpsCounter>(); },
         // Its update queues itself again every frame.
         [](FrameSchedule&, void*) {}},
        {"PerformanceCollector",
         [](FrameSchedule&) -> std::shared_ptr<void> {
             auto collector = std::make_shared<PerformanceCollector>();
             collector->Start();
             return collector;
         },
         [](FrameSchedule&, void*) {}},
        {"Connection",
         [](FrameSchedule& schedule) -> std::shared_ptr<void> {
             auto connection = std::make_shared<Connection>(std::make_shared<testing::RecordingTransport>());
             schedule.realTimeSchedule.Schedule(connection->connectionIssuesTimer, 0);
             return connection;
         },
         [](FrameSchedule& schedule, void* owner) {
             schedule.realTimeSchedule.Schedule(static_cast<Connection*>(owner)->connectionIssuesTimer, 0);
         }},
    };
}

// An owner of its own making, bound to itself where `attach` puts it, unscheduled when it goes.
class Ticker {
public:
    Ticker(FrameSchedule& schedule, int& calls, const std::function<void(FrameSchedule&, Action)>& attach)
        : schedule_(schedule), calls_(calls) {
        attach(schedule, Action::Of<&Ticker::Tick>(this));
    }
    ~Ticker() { schedule_.UnscheduleAllOf(this); }
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    void Tick() { ++calls_; }

private:
    FrameSchedule& schedule_;
    int& calls_;
};

class FrameListLifetimeTest : public testing::KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        UseClientProfile(second);
        Frame();
    }
    // The next frame step, one game second later (so per-second listeners run at its end).
    void Step() {
        SetGameTime(++second);
        Frame();
    }
    // What the scheduler still holds that would call the object.
    std::vector<std::string> Registrations(const void* object) {
        std::vector<std::string> found;
        const auto& list = schedule().currentFrameActions();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].target == object) found.push_back("frame slot " + std::to_string(i));
        }
        if (schedule().realTimeSchedule.size() != 0) found.push_back("engine-time entry");
        if (schedule().gameTimeSchedule.size() != 0) found.push_back("game-time entry");
        return found;
    }

    std::int32_t second = 1000;
};

// Destroyed by an action of the same step that runs before the owner's own callback: the slot the
// step has not reached yet is emptied with the rest.
TEST_F(FrameListLifetimeTest, AnOwnerDestroyedBeforeItsCallbackRanIsNotCalled) {
    for (const OwnerKind& kind : Owners(second)) {
        SCOPED_TRACE(kind.name);
        std::shared_ptr<void> owner;
        std::vector<std::string> left{"not destroyed"};
        schedule().ScheduleNextFrame([&] {
            const void* raw = owner.get();
            owner.reset();
            left = Registrations(raw);
        });
        owner = kind.make(schedule());
        Step();
        EXPECT_EQ(left, std::vector<std::string>{});
        Step();
    }
}

// Destroyed at the end of a step in which its callback ran and it registered again: the next
// registration never runs.
TEST_F(FrameListLifetimeTest, AnOwnerDestroyedAfterItsCallbackRanIsNotCalledAgain) {
    for (const OwnerKind& kind : Owners(second)) {
        SCOPED_TRACE(kind.name);
        std::shared_ptr<void> owner = kind.make(schedule());
        std::vector<std::string> left{"not destroyed"};
        const Action destroy = [&] {
            kind.registerAgain(schedule(), owner.get());
            const void* raw = owner.get();
            owner.reset();
            left = Registrations(raw);
        };
        // Per-second listeners run last in a step, after every due and queued callback.
        schedule().AddTimestampChange(destroy);
        Step();
        schedule().RemoveTimestampChange(destroy);
        EXPECT_EQ(left, std::vector<std::string>{});
        Step();
        Step();
    }
}

// Destroyed by an OnUpdate subscriber before it, the rest of that OnUpdate and the tween hook
// after it do not call it (OnUpdate runs over the subscribers present when it began).
TEST_F(FrameListLifetimeTest, AnOwnerDestroyedDuringOnUpdateIsNotCalledAfterIt) {
    struct Case {
        const char* name;
        std::function<void(FrameSchedule&, Action)> attach;
    };
    const std::vector<Case> cases = {
        {"OnUpdate", [](FrameSchedule& schedule, Action tick) { schedule.OnUpdate.Add(std::move(tick)); }},
        {"tween hook", [](FrameSchedule& schedule, Action tick) { schedule.SetTweenHook(std::move(tick)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        std::unique_ptr<Ticker> ticker;
        const Action destroy = [&] { ticker.reset(); };
        schedule().OnUpdate.Add(destroy);
        ticker = std::make_unique<Ticker>(schedule(), calls, c.attach);
        Step();
        EXPECT_EQ(ticker, nullptr);
        EXPECT_EQ(calls, 0);
        schedule().OnUpdate.Remove(destroy);
        Step();
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(schedule().OnUpdate.empty());
    }
}

}  // namespace
}  // namespace tamrows::client
