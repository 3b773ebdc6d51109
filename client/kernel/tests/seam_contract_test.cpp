/*
 * Runs the shared seam contract tests against the kernel's fakes. FakeRig installs a clock,
 * folders, a routine host and a log on construction, and its destructor takes them out again so
 * that nothing leaks into the next rig. Pause and quit requests are only queued; Frame delivers
 * them, after moving the one clock that the engine and the routine host both read and before it
 * updates the schedule and ticks the routines.
 */
#include "client/kernel/tests/support/seam_contract.h"

#include <thread>

#include "client/kernel/global_scripts.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/main_thread_queue.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "engine/math/global_random.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::client::testing {
namespace {

// The kernel's own fakes behind its seams; the host's part (draining the shared queue, the
// platform's events, ticking the routine host) is done by Frame.
class FakeRig {
public:
    FakeRig() {
        Engine::Reset();
        folders->resources["Contract/Greeting"] = {'h', 'e', 'l', 'l', 'o'};
        Engine::SetClock(clock);
        Engine::SetFolders(folders);
        Engine::SetGlobalRoutineHost(routines);
        // As pre-initialisation routes it, over the engine log's writer, which the support log hears.
        korv::Logger::SetCurrent(std::make_shared<LogCollectorLogger>(log));
        // The lambda holds its own shared pointer to the log, so the log lives as long as
        // LogCollector keeps the source; the destructor replaces it with null.
        LogCollector::SetEngineLog([log = log](LogCollector::LogHandler handler) { return log->Subscribe(std::move(handler)); });
        device->facts.platform = DevicePlatform::Android;
        device->facts.androidStore = AndroidStore::Samsung;
        device->facts.deviceName = "Phone";
        device->facts.deviceModel = "Model A";
        device->facts.systemMemorySize = 2048;
        device->facts.processorCount = 4;
        device->changing.networkReachibility = 1;
        GlobalScripts::Destroy();
        SharedUtils::mainThread = std::this_thread::get_id();
    }
    ~FakeRig() {
        GlobalScripts::Destroy();
        SharedUtils::mainThread.reset();
        LogCollector::Shutdown();
        LogCollector::SetEngineLog(nullptr);
        korv::Logger::SetCurrent(nullptr);
        Engine::Reset();
    }

    // Work queued for the main thread is drained before the clock moves, so it still sees the old
    // time. With now at 1, Frame(0.5) drains at 1, then delivers events, updates and ticks at 1.5.
    void Frame(float seconds) {
        MainThreadQueue::Shared()->Drain();
        clock->now += seconds;
        clock->unscaled += seconds;
        clock->realtime += seconds;
        clock->delta = seconds;
        ++clock->frames;
        // Takes the list out first, so an event queued while these are delivered waits for the
        // next Frame and does not disturb the loop.
        for (const Event event : std::exchange(events, {})) {
            if (event == Event::Quit) {
                FrameSchedule::Get().OnApplicationQuit();
            } else {
                FrameSchedule::Get().OnApplicationPause(event == Event::Pause);
            }
        }
        FrameSchedule::Get().Update();
        routines->Tick();
    }
    void Pause(bool paused) { events.push_back(paused ? Event::Pause : Event::Resume); }
    void Quit() { events.push_back(Event::Quit); }
    void Seed(std::uint64_t seed) { engine::math::GlobalRandom::Seed(seed); }
    IPreferences& Preferences() { return preferences; }
    korv::Subscription SubscribeLog(FakeEngineLog::Handler handler) { return log->Subscribe(std::move(handler)); }
    std::shared_ptr<IDevicePlatform> DevicePlatform() { return device; }

private:
    enum class Event { Pause, Resume, Quit };
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<TempFolders> folders = std::make_shared<TempFolders>();
    // Initialised from *clock and keeps a reference to it, so clock must stay declared above.
    std::shared_ptr<FakeRoutineHost> routines = std::make_shared<FakeRoutineHost>(*clock);
    std::shared_ptr<FakeEngineLog> log = std::make_shared<FakeEngineLog>();
    std::shared_ptr<FakeDevicePlatform> device = std::make_shared<FakeDevicePlatform>();
    MemoryPreferences preferences;
    std::vector<Event> events;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fakes, SeamContractTest, FakeRig);

}  // namespace
}  // namespace tamrows::client::testing
