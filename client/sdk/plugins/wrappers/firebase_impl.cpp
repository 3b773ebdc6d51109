/*
 * Drives the analytics, crash-report and messaging SDK through one installed Sdk object, which a
 * wrapper picks up when it is constructed. Init starts a coroutine chain that checks the
 * dependencies, hooks the engine log and scene changes, and then asks for messaging permission and
 * a push token. Loading a profile is a separate entry point: it sets the user ids and starts
 * polling for the test-crash gesture. The destructor undoes the log, scene and tick subscriptions,
 * since their callbacks point back at the wrapper.
 */
#include "client/sdk/plugins/wrappers/firebase_impl.h"

#include <array>
#include <stdexcept>

#include "client/engine_bridge/platform_adapters.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/utils.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "engine/host/host.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

// A function-local static is built on first use, so installing an SDK does not depend on the
// initialisation order of other globals.
std::shared_ptr<FirebaseImpl::Sdk>& FirebaseSdkSlot() {
    static std::shared_ptr<FirebaseImpl::Sdk> sdk;
    return sdk;
}

// Without a host the size stays 0 by 0, which SendCrashlyticsLogEvent rejects before it divides by
// it. Ended and cancelled touches are dropped because the fingers must be down at the same moment.
FirebaseImpl::ScreenTouches HostScreenTouches() {
    FirebaseImpl::ScreenTouches touches;
    engine::host::Host* host = SdkHost::Current().host;
    if (host == nullptr) return touches;
    touches.width = static_cast<float>(host->Display().width);
    touches.height = static_cast<float>(host->Display().height);
    for (const engine::input::Touch& touch : host->Input().Touches()) {
        if (touch.phase == engine::input::TouchPhase::Ended || touch.phase == engine::input::TouchPhase::Cancelled) continue;
        touches.positions.push_back(touch.position);
    }
    return touches;
}

}  // namespace

// Affects wrappers constructed afterwards; an existing one keeps the shared pointer it took in its
// constructor.
void FirebaseImpl::InstallSdk(std::shared_ptr<Sdk> sdk) { FirebaseSdkSlot() = std::move(sdk); }

const std::shared_ptr<FirebaseImpl::Sdk>& FirebaseImpl::InstalledSdk() { return FirebaseSdkSlot(); }

// Returns the stored function by reference, so assigning to the result replaces the source for
// every wrapper.
std::function<FirebaseImpl::ScreenTouches()>& FirebaseImpl::TouchSource() {
    static std::function<ScreenTouches()> source = HostScreenTouches;
    return source;
}

std::function<void(const std::string&)>& FirebaseImpl::PushTokenSink() {
    static std::function<void(const std::string&)> sink = [](const std::string&) {};
    return sink;
}

FirebaseImpl::FirebaseImpl() : sdk_(InstalledSdk()) {
    if (!sdk_) throw std::logic_error("[FireBase] The wrapper needs an installed Sdk (FirebaseImpl::InstallSdk)");
}

FirebaseImpl::~FirebaseImpl() {
    logSubscription_.Reset();
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->UnscheduleAllOf(this);
    // The flag is set only if a world existed during the set-up, so a handler that was never added
    // is not removed.
    if (WorldController* world = WorldController::Instance(); world != nullptr && sceneSubscribed_) {
        world->RemoveSceneChanged(Delegate<GameScene*>::Of<&FirebaseImpl::SetCrashlyticsScene>(this));
    }
}

void FirebaseImpl::Init() {
    if (Utils::IsNormalEditor()) return;
    (void)InitCrashlytics();
}

// Init discards this task, so a failure has to be caught here to be reported. Steps finished
// before the exception stay in effect.
korv::Task<void> FirebaseImpl::InitCrashlytics() {
    try {
        co_await RunInitCrashlytics();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

korv::Task<void> FirebaseImpl::RunInitCrashlytics() {
    korv::ILogger& log = korv::Logger::Current();
    log.Log("Start init crashlytics");
    const std::string status = co_await sdk_->CheckAndFixDependencies();
    korv::Logger::Current().Log("Firebase dependency status: " + status);
    // With any other status activated_ stays false, nothing is subscribed and the push token task
    // remains pending.
    if (status != "Available") co_return;
    activated_ = true;
    korv::Logger::Current().Log("Firebase activation OK");
    logSubscription_ = SubscribeEngineLog([this](const std::string& condition, const std::string& stack, LogType type) {
        AddCrashlyticsLog(condition, stack, type);
    });
    if (WorldController* world = WorldController::Instance()) {
        sceneSubscribed_ = true;
        world->AddSceneChanged(Delegate<GameScene*>::Of<&FirebaseImpl::SetCrashlyticsScene>(this));
    }
    if (korv::BuildVersion::Cheats) sdk_->SetUserProperty("test", "1");
    (void)FirebaseAnalyticInstanceIdAsyncRequest();
    // authData may be unset and the device id may be absent; either way the id becomes an empty
    // string. A profile loaded later replaces it.
    const ConnectionSeams& seams = ConnectionSeams::Current();
    const std::optional<std::string> deviceId = seams.authData ? seams.authData().deviceId : std::nullopt;
    sdk_->SetCrashlyticsUserId(deviceId.value_or(std::string()));
    korv::Logger::Current().Log("Requesting messaging permissions");
    co_await sdk_->RequestPermission();
    if (!fcmTokenReceived_.GetTask().IsCompleted()) {
        const std::string token = co_await sdk_->GetToken();
        if (!token.empty()) {
            korv::Logger::Current().Log("Firebase push token received " + token);
            // SetResult tells whether this call completed the task, so the sink gets only the
            // token that GetFcmTokenAsync delivers. An empty token leaves the task pending.
            if (fcmTokenReceived_.SetResult(std::optional<std::string>(token))) PushTokenSink()(token);
        }
    }
    sdk_->OnMessageReceived([](const std::optional<std::string>& body) {
        korv::Logger::Current().Log("Message received: " + body.value_or(std::string()));
    });
    // Reached only after the permission and token awaits finish, so an exception in either one
    // skips the consent step.
    OptionalPlugin<UserCentrics>::Instance().InitConsent();
    if (korv::BuildVersion::Debug) co_await sdk_->SubscribeTopic("/topics/Test");
}

// Runs beside the set-up, which does not wait for it. On failure firebaseId_ stays empty and the
// set-up goes on.
korv::Task<void> FirebaseImpl::FirebaseAnalyticInstanceIdAsyncRequest() {
    try {
        std::string id = co_await sdk_->GetAnalyticsInstanceId();
        korv::Logger::Current().Log("Firebase ID received: " + id);
        firebaseId_ = std::move(id);
    } catch (const std::exception&) {
        korv::Logger::Current().LogWarning("FireBase :: Can`t get analytics instance id");
    }
}

void FirebaseImpl::OnPlayerProfileLoaded() {
    if (const korv::Profile* profile = korv::Profile::current()) {
        sdk_->SetCrashlyticsUserId(profile->id());
        sdk_->SetUserId(profile->id());
    }
    FrameSchedule::Get().AddTimestampChange(Action::Of<&FirebaseImpl::SendCrashlyticsLogEvent>(this));
}

void FirebaseImpl::LogException(const std::exception& exception) { sdk_->LogException(exception); }

void FirebaseImpl::LogEventAnalytics(const std::string& eventName) { sdk_->LogEvent(eventName, {}); }

void FirebaseImpl::SetConsent(bool isGranted) {
    sdk_->SetConsent(Consent{isGranted, isGranted, isGranted, isGranted});
    sdk_->SetAnalyticsCollectionEnabled(isGranted);
}

korv::Task<std::optional<std::string>> FirebaseImpl::GetFcmTokenAsync() { return fcmTokenReceived_.GetTask(); }

void FirebaseImpl::EventReceived(const AdsWatchedEvent& data) {
    sdk_->SetCustomKey("ad_network", data.network);
    // Counted per wrapper from 0 and raised before it is written, so the first ad reports "1".
    ++watchAdsCount_;
    sdk_->SetCustomKey("ad_watch_count", std::to_string(watchAdsCount_));
}

void FirebaseImpl::EventReceived(const AdsRevenueAnalyticsEvent& data) {
    sdk_->LogEvent("ad_impression", {{"ad_platform", data.platform},
                                     {"ad_unit_name", data.placement},
                                     {"value", data.revenue},
                                     {"currency", data.currency},
                                     {"ad_source", data.network}});
}

void FirebaseImpl::EventReceived(const LevelUpEvent& data) {
    sdk_->SetUserProperty("level", std::to_string(data.level));
    sdk_->LogEvent("level_up", {{"level", static_cast<std::int64_t>(data.level)}});
}

// Needs no lock of its own: the only member it reads is sdk_, which is set in the constructor and
// not reassigned.
void FirebaseImpl::AddCrashlyticsLog(const std::string& condition, const std::string& stacktrace, LogType type) {
    // Tests the start of the message only and comes before the type switch, so errors with this
    // prefix are dropped too.
    if (condition.starts_with("Loading bundle from")) return;
    switch (type) {
        case LogType::Error:
        case LogType::Exception:
            sdk_->AddLog(condition);
            sdk_->AddLog(stacktrace);
            break;
        case LogType::Warning:
        case LogType::Log:
            sdk_->AddLog(condition);
            break;
        case LogType::Assert:
            break;
    }
}

void FirebaseImpl::SetCrashlyticsScene(GameScene* scene) {
    // On an early return the key keeps the previous scene's name.
    if (scene == nullptr || !scene->attachedSceneData) return;
    sdk_->SetCustomKey("Scene", scene->attachedSceneData->name());
}

void FirebaseImpl::SendCrashlyticsLogEvent() {
    const ScreenTouches touches = TouchSource() ? TouchSource()() : ScreenTouches();
    if (touches.positions.size() < 4 || touches.width <= 0 || touches.height <= 0) return;
    std::array<bool, 4> quadrants{};
    for (const engine::math::Vector2& position : touches.positions) {
        const float x = position.x / touches.width;
        const float y = position.y / touches.height;
        // On a 1000 by 500 screen a touch at (100, 450) gives x 0.1 and y 0.9, so it marks
        // quadrant 2; one at (500, 50) has x 0.5 and is skipped.
        if ((x > 0.3f && x < 0.7f) || (y > 0.3f && y < 0.7f)) continue;
        quadrants[(y >= 0.5f ? 2 : 0) + (x >= 0.5f ? 1 : 0)] = true;
    }
    // Four touches are not enough by themselves: two in one corner mark a single quadrant and
    // leave another unmarked.
    for (const bool marked : quadrants) {
        if (!marked) return;
    }
    korv::Logger::Current().Log("TEST exception");
    const std::runtime_error exception("TEST exception");
    LogException(exception);
    // Must come before the throw, which leaves the method; otherwise fingers held in place would
    // raise the exception again on the next tick.
    FrameSchedule::Get().RemoveTimestampChange(Action::Of<&FirebaseImpl::SendCrashlyticsLogEvent>(this));
    throw exception;
}

}  // namespace tamrows::client
