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
#include "client/kernel/user_device_info.h"
#include "engine/math/global_random.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

EngineAdapters::EngineAdapters(engine::host::Host& host) : host_(host) {
    engine::loop::FrameLoop& loop = host.Loop();
    engine::core::SceneObject& global = host.Table().Create(std::string(GlobalScripts::Name));
    global.KeepAcrossSceneLoads();
    routineHost_ = &global.Add<RoutineHostComponent>();

    Engine::SetClock(std::make_shared<EngineClock>(loop.clock));
    Engine::SetMainThreadContext(std::make_shared<EngineMainThreadContext>(loop.queue));
    Engine::SetFolders(std::make_shared<EngineDataFolders>(host.Folders(), host.BuiltIn()));
    Engine::SetGlobalRoutineHost(std::make_shared<EngineRoutineHost>(loop.routines, *routineHost_));
    Engine::SetRandomValue([] { return engine::math::GlobalRandom::Value(); });

    frameStep_ = std::make_shared<EngineFrameStep>(loop);
    Engine::SetFrameStepGate(frameStep_);
    subscriptions_.push_back(loop.app.paused.Subscribe([](bool paused) {
        if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->OnApplicationPause(paused);
    }));
    subscriptions_.push_back(loop.app.quitting.Subscribe([] {
        if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->OnApplicationQuit();
    }));

    UserDeviceInfo::SetPlatform(std::make_shared<EngineDevicePlatform>(host.Device()));
    AppExitInfoProvider::SetPlatform(nullptr, std::make_shared<EnginePreferences>(host.Preferences()));

    quarnel::bundler::BundleEngine::SetLoader(std::make_shared<EngineBundleLoader>(host.Store(), host.Scenes()));
    quarnel::bundler::BundleEngine::SetDownloader(std::make_shared<EngineBundleDownloader>(host.Web()));

    previousThrower_ = engine::core::SetDeadObjectThrower([] { throw korv::NullReferenceException(); });
}

EngineAdapters::~EngineAdapters() {
    engine::core::SetDeadObjectThrower(std::move(previousThrower_));
    subscriptions_.clear();
    quarnel::bundler::BundleEngine::Reset();
    AppExitInfoProvider::SetPlatform(nullptr, nullptr);
    UserDeviceInfo::SetPlatform(nullptr);
    Engine::Reset();
    frameStep_.reset();
}

korv::Task<void> EngineAdapters::LoadBootScene() {
    auto finished = Finished(host_.Scenes().LoadAsync(0, engine::assets::SceneLoadMode::Single).op);
    co_await finished;
}

void EngineAdapters::SetTargetFrameRateToDisplay() {
    host_.Loop().app.targetFrameRate = static_cast<int>(std::lround(host_.Platform().Display().refreshRate));
}

bool EngineAdapters::IsBatchMode() const { return host_.Loop().app.batchMode; }

std::string EngineAdapters::ApplicationUrl() const { return host_.Loop().app.launchUrl; }

korv::Subscription EngineAdapters::SubscribeLog(
    std::function<void(const std::string&, const std::string&, LogType)> handler) const {
    return SubscribeEngineLog(std::move(handler));
}

korv::Subscription EngineAdapters::SubscribeLowMemory(std::function<void()> handler) {
    auto listening = std::make_shared<engine::core::Subscription>(host_.Loop().app.lowMemory.Subscribe(std::move(handler)));
    return korv::Subscription([listening] { *listening = {}; });
}

}  // namespace tamrows::client
