/*
 * Connects the client's static seams to one engine host for as long as an EngineAdapters lives.
 * The constructor fills the seams and forwards engine signals to the kernel, and the destructor
 * empties them again, starting with the global services. GlobalObject underlies the routine host
 * and the kernel's holder: it makes the object carrying both and makes it anew once either
 * component is gone. The other methods are short start-up calls on the same host.
 */
#include "client/engine_bridge/engine_adapters.h"

#include <cmath>
#include <stdexcept>

#include "client/bundles/bundle_seams.h"
#include "client/engine_bridge/async_operation_awaiter.h"
#include "client/engine_bridge/bundle_adapters.h"
#include "client/engine_bridge/platform_adapters.h"
#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "client/kernel/log_collector.h"
#include "client/engine_bridge/native_adapters.h"
#include "client/kernel/anr_supervisor.h"
#include "client/kernel/native_memory_temperature.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/kernel/safe_area.h"
#include "client/startup/chinese_requirements.h"
#include "client/kernel/user_device_info.h"
#include "engine/math/global_random.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

namespace {

// The switch has no default; Unknown and any value outside the listed ones end at the final
// return, so the result is never empty.
std::string OrientationName(engine::platform::DisplayOrientation orientation) {
    using engine::platform::DisplayOrientation;
    switch (orientation) {
        case DisplayOrientation::Portrait: return "Portrait";
        case DisplayOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case DisplayOrientation::LandscapeLeft: return "LandscapeLeft";
        case DisplayOrientation::LandscapeRight: return "LandscapeRight";
        case DisplayOrientation::Unknown: break;
    }
    return "Unknown";
}

engine::math::Rect RectOf(const engine::platform::ScreenRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

}  // namespace

ScreenFacts ScreenFactsOf(const engine::platform::DisplayFacts& display, const std::string& deviceModel) {
    ScreenFacts facts;
    facts.width = static_cast<float>(display.width);
    facts.height = static_cast<float>(display.height);
    facts.safeArea = RectOf(display.safeArea);
    for (const auto& cutout : display.cutouts) facts.cutouts.push_back(RectOf(cutout));
    facts.deviceModel = deviceModel;
    facts.orientation = OrientationName(display.orientation);
    return facts;
}

EngineAdapters::EngineAdapters(engine::host::Host& host) : host_(host) {
    engine::loop::FrameLoop& loop = host.Loop();
    // A lockstep run turns memory measuring off, since an allocator count could differ between two
    // otherwise equal runs.
    Engine::SetClock(std::make_shared<EngineClock>(loop.clock, !host.Options().lockstep));
    Engine::SetMainThreadContext(std::make_shared<EngineMainThreadContext>(loop.queue));
    Engine::SetFolders(std::make_shared<EngineDataFolders>(host.Folders(), host.BuiltIn()));
    (void)GlobalObject();
    // GlobalObject runs first on each call, so the slot exists even after the object was
    // destroyed. The returned reference points into the component and must not be kept beyond the
    // object's life.
    GlobalScripts::SetHome([this]() -> std::unique_ptr<GlobalScripts>& {
        (void)GlobalObject();
        return globalScripts_->holder;
    });
    Engine::SetRandomValue([] { return engine::math::GlobalRandom::Value(); });
    Engine::SetBatchMode(loop.app.batchMode);

    frameStep_ = std::make_shared<EngineFrameStep>(loop);
    Engine::SetFrameStepGate(frameStep_);
    // Existing may give null, and then the pause is dropped: a signal from the engine does not
    // create a scheduler here.
    subscriptions_.push_back(loop.app.paused.Subscribe([](bool paused) {
        if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->OnApplicationPause(paused);
    }));
    subscriptions_.push_back(loop.app.quitting.Subscribe([] {
        // Set before the scheduler is told, so that code run by OnApplicationQuit already sees the
        // quitting state.
        Engine::SetQuitting(true);
        if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->OnApplicationQuit();
    }));

    UserDeviceInfo::SetPlatform(std::make_shared<EngineDevicePlatform>(host.Device()));
    auto preferences = std::make_shared<EnginePreferences>(host.Preferences());
    // The native classes and the exit records are the device bridge's (the desktop's: none).
    nativeCalls_ = std::make_shared<DeviceNativeCalls>(host);
    Engine::SetNativeCalls(nativeCalls_);
    AppExitInfoProvider::SetPlatform(std::make_shared<DeviceExitRecordSource>(host), preferences);
    ChineseRequirements::SetPreferences(preferences);
    LogCollector::SetEngineLog(SubscribeEngineLog);

    // Set once by hand because the subscription below reports only changes; without this call the
    // safe area would have no facts until the first one.
    SafeAreaInfo::Initialize(ScreenFactsOf(host.Display(), host.Device().deviceModel));
    subscriptions_.push_back(host.DisplayChanged().Subscribe([&host](const engine::platform::DisplayFacts& display) {
        SafeAreaInfo::Initialize(ScreenFactsOf(display, host.Device().deviceModel));
    }));
    // The seam is a function slot, so the size is read at each call and follows a resize. The cast
    // comes before the division, which keeps halves: 1125 by 2436 gives (562.5, 1218).
    RewardSpawner::ScreenCentre() = [&host] {
        const engine::platform::DisplayFacts& display = host.Display();
        return engine::math::Vector2{static_cast<float>(display.width) / 2, static_cast<float>(display.height) / 2};
    };

    quarnel::bundler::BundleEngine::SetLoader(std::make_shared<EngineBundleLoader>(host.Store(), host.Scenes()));
    quarnel::bundler::BundleEngine::SetDownloader(std::make_shared<EngineBundleDownloader>(host.Web()));

    // The thrower that was in place is kept so that the destructor can hand it back.
    previousThrower_ = engine::core::SetDeadObjectThrower([] { throw korv::NullReferenceException(); });
}

EngineAdapters::~EngineAdapters() {
    // The kernel's global services go while the seams they use are still in place.
    if (globalScripts_) globalScripts_->holder.reset();
    // The home function captures this object, so it must be gone before the object is. It is
    // cleared after the holder, whose slot it leads to.
    GlobalScripts::SetHome(nullptr);
    engine::core::SetDeadObjectThrower(std::move(previousThrower_));
    // Ends the pause, quit and display handlers; the display handler refers to the host and would
    // rebuild the safe area facts at every change.
    subscriptions_.clear();
    quarnel::bundler::BundleEngine::Reset();
    LogCollector::SetEngineLog(nullptr);
    // A function returning the zero vector replaces the host's one, so the slot stays callable and
    // no longer refers to the host.
    RewardSpawner::ScreenCentre() = [] { return engine::math::Vector2{}; };
    ChineseRequirements::SetPreferences(nullptr);
    AppExitInfoProvider::SetPlatform(nullptr, nullptr);
    UserDeviceInfo::SetPlatform(nullptr);
    // The kernel's native services forget this host's classes; the watchdog stops with the calls.
    ANRSupervisor::Reset();
    NativeMemoryTemperature::Reset();
    Engine::Reset();
    // Engine was given shared ownership of both objects, so each is destroyed here only if no
    // other holder is left.
    nativeCalls_.reset();
    frameStep_.reset();
}

// Reuses the object only while both component references are live. Otherwise a new object is made
// with both components, and Engine gets a new routine host, because an EngineRoutineHost is bound
// to one component for good.
engine::core::SceneObject& EngineAdapters::GlobalObject() {
    if (routineHost_ && globalScripts_) return routineHost_->Owner();
    engine::core::SceneObject& global = host_.Table().Create(std::string(GlobalScripts::Name));
    global.notSaved = true;
    // LoadBootScene loads in single mode, so without this the routines and the kernel's holder
    // could go with the scene being replaced.
    global.KeepAcrossSceneLoads();
    routineHost_ = &global.Add<RoutineHostComponent>();
    globalScripts_ = &global.Add<GlobalScriptsComponent>();
    Engine::SetGlobalRoutineHost(std::make_shared<EngineRoutineHost>(host_.Loop().routines, *routineHost_));
    return global;
}

korv::Task<void> EngineAdapters::LoadBootScene() {
    // The awaiter is a local of the coroutine, so it stays alive in the frame while the load is
    // awaited.
    auto finished = Finished(host_.Scenes().LoadAsync(0, engine::assets::SceneLoadMode::Single).op);
    co_await finished;
}

void EngineAdapters::SetTargetFrameRateToDisplay() {
    // Rounds to the nearest whole rate: 59.94 becomes 60, where a plain cast would give 59.
    host_.Loop().app.targetFrameRate = static_cast<int>(std::lround(host_.Platform().Display().refreshRate));
}

bool EngineAdapters::IsBatchMode() const { return host_.Loop().app.batchMode; }

std::string EngineAdapters::ApplicationUrl() const { return host_.Loop().app.launchUrl; }

korv::Subscription EngineAdapters::SubscribeLog(
    std::function<void(const std::string&, const std::string&, LogType)> handler) const {
    return SubscribeEngineLog(std::move(handler));
}

korv::Subscription EngineAdapters::SubscribeLowMemory(std::function<void()> handler) {
    // The engine's subscription sits behind a shared pointer so that the cancelling function can
    // be copied while still ending that one subscription. Assigning an empty subscription ends it,
    // and doing so again changes nothing.
    auto listening = std::make_shared<engine::core::Subscription>(host_.Loop().app.lowMemory.Subscribe(std::move(handler)));
    return korv::Subscription([listening] { *listening = {}; });
}

}  // namespace tamrows::client
