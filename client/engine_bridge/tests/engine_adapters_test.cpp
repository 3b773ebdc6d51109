/*
 * Runs the client kernel on a headless engine world and checks that the adapters carry facts,
 * events and failures between the two. Each test builds its own world, which connects the kernel's
 * static services to that engine; this is why the checks can go through statics such as the frame
 * schedule or the safe area. Time moves only when a test runs frames, so an event is first
 * scripted or completed, then a frame is run, then the effect is checked. State that outlives a
 * world, such as local storage, is loaded and unloaded by the test that uses it.
 */
#include "client/engine_bridge/engine_adapters.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "client/engine_bridge/async_operation_awaiter.h"
#include "client/engine_bridge/platform_adapters.h"
#include "client/engine_bridge/tests/support/engine_world.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/kernel/safe_area.h"
#include "client/startup/chinese_requirements.h"
#include "client/kernel/user_device_info.h"
#include "client/kernel/utils.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client::testing {
namespace {

TEST(EngineAdaptersTest, TheDeviceRecordShowsThePlatformFacts) {
    EngineWorld world;
    // Read through the kernel's static record, so the values below show that the world connected
    // it to the headless platform.
    const DeviceInfo& record = UserDeviceInfo::GetDeviceInfo();
    EXPECT_EQ(record.deviceModel, "headless");
    EXPECT_EQ(record.deviceName, "headless");
    EXPECT_EQ(record.systemMemorySize, 1024);
    EXPECT_EQ(record.processorCount, 1);
    EXPECT_EQ(record.networkReachibility, 2);
}

// The two references point into the caller's frame, so the caller must outlive the task. Both are
// written after the await and so record where and how often the coroutine resumed.
korv::Task<void> AwaitOperation(std::shared_ptr<engine::loop::AsyncOp> operation, std::thread::id& resumedOn, int& resumes) {
    AsyncOperationAwaiter awaiter(std::move(operation));
    co_await awaiter;
    resumedOn = std::this_thread::get_id();
    ++resumes;
}

TEST(EngineAdaptersTest, AnAwaitedOperationResumesOnTheMainThreadOnce) {
    EngineWorld world;
    auto operation = engine::loop::AsyncOp::Create(world.host().Loop().queue);
    std::thread::id resumedOn;
    int resumes = 0;
    auto task = AwaitOperation(operation, resumedOn, resumes);
    // A second awaiter on the same operation, with two continuations of its own: none of the three
    // waiting parties may displace another.
    AsyncOperationAwaiter second(operation);
    int held = 0;
    second.OnCompleted([&] { ++held; });
    second.OnCompleted([&] { ++held; });
    // Completed on another thread and joined, so the completion has certainly happened before the
    // next check and only its delivery is outstanding.
    std::thread([&] { operation->Complete(); }).join();
    EXPECT_EQ(resumes, 0) << "completion reaches the awaiter in the main-thread phase";
    world.Frame(0.25f);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(held, 2);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    // A further frame would expose a continuation that stayed queued after it had run.
    world.Frame(0.25f);
    EXPECT_EQ(held, 2) << "each continuation runs once";
    int late = 0;
    second.OnCompleted([&] { ++late; });
    EXPECT_EQ(late, 1) << "a done operation runs a new continuation at once";
}

TEST(EngineAdaptersTest, ADeadObjectUsedByClientCodeFailsWithNullReference) {
    EngineWorld world;
    engine::core::SceneObject& door = world.host().Table().Create("Door");
    // The reference does not keep the object alive: the table destroys it on the next line while
    // the reference still points at it.
    engine::core::ObjectRef<engine::core::SceneObject> ref(&door);
    world.host().Table().DestroyNow(&door);
    try {
        (void)ref->name;
        FAIL() << "a dead reference was used";
    } catch (const korv::NullReferenceException& error) {
        // The engine's failure must arrive as the kernel's own exception type, since the error
        // number is looked up from that type.
        EXPECT_EQ(static_cast<int>(korv::ErrorTypeOf(error)), 3001);
    }
}

TEST(EngineAdaptersTest, AScriptedQuitPausesSavesLocalStorageThenCloses) {
    EngineWorld world;
    // The storage is static and may hold an earlier test's data, so it is dropped and loaded again
    // in this world.
    LocalStorage::Unload();
    LocalStorage::LoadData();
    std::vector<std::string> trace;
    FrameSchedule& schedule = FrameSchedule::Get();
    // Every pause saves, so the resume removes the file the first pause wrote: at the close, a
    // file on disk is the quit's own save, and then only when that save came before the close.
    schedule.OnPause.Add([&](bool paused) {
        const bool saved = std::filesystem::exists(LocalStorage::Path());
        trace.push_back(paused ? (saved ? "pause after save" : "pause") : "resume");
        if (!paused) std::filesystem::remove(LocalStorage::Path());
    });
    schedule.OnApplicationClose.Add([&] {
        trace.push_back(std::filesystem::exists(LocalStorage::Path()) ? "close after save" : "close before save");
    });
    engine::platform::HeadlessPlatform& platform = world.host().Platform();
    // The events are placed relative to the platform's current frame, one per frame, so that the
    // pause, the resume and the quit are handled separately and in order.
    const std::uint64_t next = platform.Frame();
    platform.Script(next, {engine::loop::PlatformEvent::Kind::Pause});
    platform.Script(next + 1, {engine::loop::PlatformEvent::Kind::Resume});
    platform.Script(next + 2, {engine::loop::PlatformEvent::Kind::Quit});
    const engine::host::RunResult result = world.host().Run();
    EXPECT_TRUE(result.quit);
    // Quitting brings its own pause, hence the second one. Neither pause finds a file, because the
    // first save's file was removed at the resume and each save follows this handler. The close
    // then finds the file that the quit wrote.
    EXPECT_EQ(trace, (std::vector<std::string>{"pause", "resume", "pause", "close after save"}));
    LocalStorage::Unload();
}

TEST(EngineAdaptersTest, TheStartUpsEngineCalls) {
    // The world's content is a project that names one scene, and that scene with a single object.
    EngineWorld world({{{"project.json", "project", R"({"scenes": ["Scenes/Boot.scene"]})"}},
                       {{"Scenes/Boot.scene", R"({"objects": [{"id": 1, "name": "Camera"}]})"}}});
    engine::host::Host& host = world.host();
    // With no active scene to begin with, the one checked below can only come from the load.
    host.Scenes().SetActive(nullptr);
    auto boot = world.adapters->LoadBootScene();
    world.FramesUntil([&] { return boot.IsCompleted(); }, "the boot scene");
    boot.GetResult();
    ASSERT_NE(host.Scenes().active(), nullptr);
    EXPECT_EQ(host.Scenes().active()->name(), "Boot");
    EXPECT_EQ(host.Scenes().Loaded().size(), 1u) << "single mode";
    EXPECT_TRUE(world.adapters->IsBatchMode());
    world.adapters->SetTargetFrameRateToDisplay();
    EXPECT_EQ(host.Loop().app.targetFrameRate, 60);
    int lowMemory = 0;
    // The token is held to the end of the test, because dropping it would end the subscription
    // before the event arrives.
    auto subscription = world.adapters->SubscribeLowMemory([&] { ++lowMemory; });
    host.Platform().Script(host.Platform().Frame(), {engine::loop::PlatformEvent::Kind::LowMemory});
    world.Frame(0.25f);
    EXPECT_EQ(lowMemory, 1);
}

// The objects of the host's scenes with the name.
std::vector<engine::core::SceneObject*> Named(engine::host::Host& host, std::string_view name) {
    std::vector<engine::core::SceneObject*> found;
    for (const auto scene : host.Table().Scenes()) {
        // Only root objects are compared, so a child with the same name is not found.
        for (engine::core::SceneObject* root : host.Table().Roots(scene)) {
            if (root->name == name) found.push_back(root);
        }
    }
    return found;
}

TEST(EngineAdaptersTest, TheKernelsGlobalHolderIsTheEngineObjectGlobalScripts) {
    EngineWorld world({{{"project.json", "project", R"({"scenes": ["Scenes/Boot.scene"]})"}},
                       {{"Scenes/Boot.scene", R"({"objects": [{"id": 1, "name": "Camera"}]})"}}});
    engine::host::Host& host = world.host();
    // Existing only looks and makes nothing, so a schedule found here was already made while the
    // world was set up.
    FrameSchedule* schedule = FrameSchedule::Existing();
    ASSERT_NE(schedule, nullptr);
    const auto global = Named(host, GlobalScripts::Name);
    ASSERT_EQ(global.size(), 1u) << "one object for the kernel's services and the engine's components";
    EXPECT_TRUE(global[0]->notSaved);
    // Being in the kept scene is what lets the object outlast the single-mode load further down.
    EXPECT_EQ(global[0]->Scene().id, engine::core::ObjectTable::KeptScene().id);
    EXPECT_EQ(&world.adapters->RoutineHost().Owner(), global[0]);
    EXPECT_EQ(GlobalScripts::Get().Find<FrameSchedule>(), schedule);

    auto boot = world.adapters->LoadBootScene();
    world.FramesUntil([&] { return boot.IsCompleted(); }, "the boot scene");
    EXPECT_EQ(FrameSchedule::Existing(), schedule) << "kept across a single-mode scene load";

    // Destroyed, the object takes its services with it (when its memory goes, at the end of the
    // phase) and is made afresh on the next use.
    host.Table().DestroyNow(global[0]);
    // The destroyed object's memory goes during this frame, and the services it holds go with it.
    // Before that, the schedule could still be found.
    world.Frame(0.25f);
    EXPECT_EQ(FrameSchedule::Existing(), nullptr);
    // Instance makes a missing schedule, and its holder object too. It must come after the
    // Existing check, which would otherwise find the new one.
    ASSERT_NE(FrameSchedule::Instance(), nullptr);
    EXPECT_EQ(Named(host, GlobalScripts::Name).size(), 1u);
}

TEST(EngineAdaptersTest, TheConfirmedPartnerPlayerSurvivesARestart) {
    engine::host::HostOptions options;
    const auto runFolder = std::filesystem::temp_directory_path() / ("engine-adapters-partner-" + std::to_string(::getpid()));
    // The process id keeps test runs at the same time out of each other's folder.
    options.runFolder = runFolder.string();
    {
        EngineWorld world({}, options);
        ChineseRequirements::Preferences().SetString(ChineseRequirements::LastConfirmedPlayerKey, "player-7");
        // A quit is one of the points where the preferences are saved, and the frame after it
        // carries the quit out. The block then ends the first world.
        world.host().Loop().app.Quit();
        world.Frame(0.25f);
    }
    EXPECT_EQ(ChineseRequirements::Preferences().GetString(ChineseRequirements::LastConfirmedPlayerKey), std::nullopt)
        << "the memory preferences are back once the adapters went";
    {
        // The second world gets the same run folder and has set nothing itself, so the value can
        // only have been read from what the first one saved.
        EngineWorld world({}, options);
        EXPECT_EQ(ChineseRequirements::Preferences().GetString(ChineseRequirements::LastConfirmedPlayerKey), "player-7");
    }
    std::filesystem::remove_all(runFolder);
}

TEST(EngineAdaptersTest, TheSafeAreaAndTheScreenCentreFollowTheDisplay) {
    EngineWorld world;
    const engine::platform::DisplayFacts& start = world.host().Display();
    EXPECT_EQ(SafeAreaInfo::SafeArea(), (engine::math::Rect{start.safeArea.x, start.safeArea.y, start.safeArea.width,
                                                            start.safeArea.height}));
    // A copy of the current facts, so the fields not set below keep their values.
    engine::platform::DisplayFacts display = world.host().Display();
    display.width = 800;
    display.height = 600;
    display.safeArea = {0, 40, 800, 560};
    world.host().Platform().SetDisplay(display);
    // The new display reaches the kernel with a frame, not at the call to SetDisplay.
    world.Frame(0.25f);
    EXPECT_EQ(SafeAreaInfo::SafeArea(), (engine::math::Rect{0, 40, 800, 560}));
    EXPECT_FLOAT_EQ(SafeAreaInfo::ScreenToGuiScale(), 2.4f);
    // The centre is that of the whole screen, 800 / 2 and 600 / 2. The safe area's centre would be
    // (400, 320), as that area starts at 40 and is 560 high.
    EXPECT_EQ(RewardSpawner::ScreenCentre()(), (engine::math::Vector2{400, 300}));
}

TEST(EngineAdaptersTest, TheSupportLogListensToTheEngineLog) {
    EngineWorld world;
    LogCollector::Init();
    EXPECT_TRUE(LogCollector::ListensToEngineLog());
    // Written straight to the engine log, not through the kernel's logger, so it can reach the
    // support log only by way of the subscription.
    engine::core::Log::Warning("[Test] written by the engine");
    LogCollector::Shutdown();
    // Read after Shutdown, when the collector no longer listens and adds nothing more to the file.
    std::ifstream file(LogCollector::GetFileName(false), std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(log.find("W\t"), std::string::npos) << log;
    EXPECT_NE(log.find("[Test] written by the engine\n"), std::string::npos) << log;
    EXPECT_FALSE(LogCollector::ListensToEngineLog());
}

// A kernel routine that yields the kernel's end-of-frame wait once and records the frame it resumes in.
class EndOfFrameRoutine final : public IRoutine {
public:
    // The first call yields and asks to be resumed; the second notes the frame and ends the
    // routine.
    bool MoveNext() override {
        if (step_++ == 0) {
            // Where the kernel offers no end-of-frame wait, the empty yield is used, which resumes
            // in the next frame.
            current_ = Utils::EndOfFrameWait() ? RoutineYield{WaitEndOfFrame{}} : RoutineYield{};
            return true;
        }
        resumedIn = Engine::Clock().frameCount();
        return false;
    }
    RoutineYield Current() const override { return current_; }
    // Stays at -1 until the routine has been resumed, so a routine that never came back cannot
    // match a frame number.
    std::int32_t resumedIn = -1;

private:
    int step_ = 0;
    RoutineYield current_;
};

// Starts the routine on the global routine host in the frame-end phase, after the routine phase.
struct EndOfFrameStarter final : engine::core::Component {
    std::shared_ptr<EndOfFrameRoutine> routine = std::make_shared<EndOfFrameRoutine>();
    std::int32_t startedIn = -1;
    void OnFrameEnd() override {
        // The hook runs at every frame's end, and this guard lets only the first one start the
        // routine.
        if (startedIn >= 0) return;
        startedIn = Engine::Clock().frameCount();
        Engine::GlobalRoutineHost()->StartRoutine(routine);
    }
};

TEST(EngineAdaptersTest, TheEndOfFrameWaitResumesAfterDrawingUnlessInBatchMode) {
    EngineWorld world;
    EXPECT_EQ(Engine::BatchMode(), world.host().Loop().app.batchMode);
    for (const bool batch : {false, true}) {
        Engine::SetBatchMode(batch);
        auto& starter = world.host().Table().Create("Starter").Add<EndOfFrameStarter>();
        // Three frames leave room for the start in one and the resume in the next, with one to
        // spare.
        world.host().Step(3);
        ASSERT_GE(starter.startedIn, 0);
        // If the routine starts in frame 5, it resumes in frame 5 when there is drawing to wait
        // for, as the end of the frame is still to come. In batch mode it resumes in frame 6.
        EXPECT_EQ(starter.routine->resumedIn, starter.startedIn + (batch ? 1 : 0)) << "batch " << batch;
    }
}

}  // namespace
}  // namespace tamrows::client::testing
