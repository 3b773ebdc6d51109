/*
 * Keeps the client's telemetry context (times, scenes, memory, bundle activity, device) and adds
 * it to events, and runs the telemetry client from start to disposal. One State under stateLock
 * holds the environment, client, subscriptions and counters. Setup builds it, then Init starts the
 * client, subscribes to the sources and schedules LateInit and the repeating Tick; Reset, which
 * also runs when the application closes, undoes the subscriptions and disposes of the client.
 * Init, Reset and AddFullInfo take what they need under the lock and call out after releasing it,
 * because a callback may come back into this class.
 */
#include "client/kernel/client_telemetry.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include <array>
#include <utility>

#include "client/kernel/detail/client_telemetry_state.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/user_device_info.h"
#include "client/kernel/web_util.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/contracts/admin.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/scenes.h"
#include "shared/profile/status.h"

namespace tamrows::client {

namespace detail::telemetry {

// Not recursive: code holding it must not call UtcNow, Endpoint, RealtimeSinceStartup or another
// function that locks. The environment's utcNow and engineRealtime are called under it, so they
// must not call back into such functions either.
std::mutex stateLock;
State state;

double SecondsBetween(TimePoint from, TimePoint to) { return std::chrono::duration<double>(to - from).count(); }

TimePoint UtcNow() {
    std::lock_guard guard(stateLock);
    return state.env.utcNow();
}

// The caller gets a shared reference, so the client stays alive through the call even if Reset
// drops the state's own reference meanwhile.
std::shared_ptr<TelemetryClient> Client() { return Read(&State::client); }

bool HasClient(const std::string& errorLine) {
    if (Client()) return true;
    // A start-up still finishing while the application closes reports its last stages after the
    // reset: no fault of the caller.
    if (Read(&State::closed)) return false;
    korv::Logger::Current().LogError(errorLine);
    return false;
}

std::string DeviceName() { return ReadEnv(&ClientTelemetry::Environment::deviceName); }

std::shared_ptr<Detail> WithReinitCount() {
    auto detail = std::make_shared<Detail>();
    detail->Add("reinitCount", std::to_string(Read(&State::reinitNum)));
    return detail;
}

std::shared_ptr<Detail> WithDevice() {
    auto detail = std::make_shared<Detail>();
    detail->Add("device", DeviceName());
    return detail;
}

// The detail must not be null and is changed in place, so the caller's object gains the time keys.
void SendTimed(const std::string& name, const std::shared_ptr<Detail>& detail) {
    ClientTelemetry::AddTimeInfo(*detail);
    ClientTelemetry::SendEvent(name, detail);
}

void SendTimedWithAdInfo(const std::string& name, const std::shared_ptr<Detail>& detail) {
    ClientTelemetry::AddTimeInfo(*detail);
    ClientTelemetry::AddAdInfo(*detail);
    ClientTelemetry::SendEvent(name, detail);
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

// The limit counts bytes, and text of exactly that length is returned whole.
std::string Cut(const std::string& text, std::size_t limit) { return text.size() > limit ? text.substr(0, limit) : text; }

// Drops the oldest moments beyond the limit, so a count taken from the history cannot exceed that
// length. It takes no lock: for a history inside State the caller holds stateLock.
void Push(std::deque<TimePoint>& history, TimePoint at) {
    history.push_back(at);
    while (history.size() > ClientTelemetry::BundleEventsHistoryLength) history.pop_front();
}

}  // namespace detail::telemetry

namespace {

using namespace detail::telemetry;

// A stage without a row here is still reported, but FunnelStageName gives its number as text.
// Adding a row means raising the array size as well.
constexpr std::array<std::pair<FunnelStage, const char*>, 17> FunnelStageNames{{
    {FunnelStage::EngineStartup, "EngineStartup"}, {FunnelStage::PluginsInit, "PluginsInit"},
    {FunnelStage::AFInit, "AFInit"}, {FunnelStage::LocalDataInit, "LocalDataInit"},
    {FunnelStage::SocialInit, "SocialInit"}, {FunnelStage::AnnouncerReq, "AnnouncerReq"},
    {FunnelStage::BundlerInit, "BundlerInit"}, {FunnelStage::InitPackDLStart, "InitPackDLStart"},
    {FunnelStage::InitPackDLFinish, "InitPackDLFinish"}, {FunnelStage::FirstSessionPackDLStart, "FirstSessionPackDLStart"},
    {FunnelStage::FirstSessionPackDLFinish, "FirstSessionPackDLFinish"}, {FunnelStage::AuthReq, "AuthReq"},
    {FunnelStage::SystemsInit, "SystemsInit"}, {FunnelStage::SceneLoad, "SceneLoad"},
    {FunnelStage::SceneLoaded, "SceneLoaded"}, {FunnelStage::LoaderHide, "LoaderHide"},
    {FunnelStage::PopupsFinished, "PopupsFinished"},
}};

// The scheduler callbacks, one object each so that removing one finds the registration.
const Action& ResetAction() {
    static const Action action([] {
        // Reset takes the lock itself, so it has to finish before the lock is taken here. Setting
        // closed afterwards makes HasClient answer false without logging for late callers; a Reset
        // called directly leaves closed as it was.
        ClientTelemetry::Reset();
        std::lock_guard guard(stateLock);
        state.closed = true;
    });
    return action;
}
const Delegate<bool>& PauseAction() {
    static const Delegate<bool> action([](bool paused) { ClientTelemetry::UpdateActivationNum(paused); });
    return action;
}
const Action& LateInitAction() {
    static const Action action([] { ClientTelemetry::LateInit(); });
    return action;
}
const Action& TickAction() {
    static const Action action([] { ClientTelemetry::Tick(); });
    return action;
}

// Ends the subscription held in slot, then holds what subscribe returns (nothing without a
// subscribe seam). The lock is not held while subscribing: a module subscription may call its
// handler at once.
template <class Subscribe>
void Resubscribe(korv::Subscription State::*slot, Subscribe&& subscribe) {
    korv::Subscription previous;
    {
        std::lock_guard guard(stateLock);
        previous = std::move(state.*slot);
    }
    // The old subscription ends before the new one starts, so running Init again does not leave
    // two handlers. It ends outside the lock because its clean-up may need that lock.
    previous.Reset();
    korv::Subscription token = subscribe();
    std::lock_guard guard(stateLock);
    state.*slot = std::move(token);
}

// Whole-number division drops the fraction: 5,767,168 bytes, which is 5.5 MB, gives 5.
std::int64_t WholeMegabytes(std::int64_t bytes) { return bytes / 1024 / 1024; }

}  // namespace

std::string FunnelStageName(FunnelStage stage) {
    for (const auto& [value, name] : FunnelStageNames) {
        if (value == stage) return name;
    }
    return std::to_string(static_cast<std::int32_t>(stage));
}

void ClientTelemetryPlayerDetail::WriteJson(boost::json::value& out) const {
    boost::json::object object;
    object["deviceId"] = deviceId;
    object["platform"] = platform;
    object["country"] = country;
    object["session"] = session;
    object["activationNum"] = activationNum;
    out = std::move(object);
}

std::string ClientTelemetryPlayerDetail::ToString() const {
    boost::json::value out;
    WriteJson(out);
    return boost::json::serialize(out);
}

void ClientTelemetry::Setup(Environment environment, std::shared_ptr<TelemetryClient> client) {
    // Declared outside the locked block so that the old client and subscriptions are destroyed
    // after the lock is released, when their destructors may run code that takes it.
    State previous;
    {
        std::lock_guard guard(stateLock);
        previous = std::exchange(state, State{});
        state.env = std::move(environment);
        if (!state.env.engineRealtime) {
            state.env.engineRealtime = [] { return static_cast<double>(Engine::Clock().sinceStartup()); };
        }
        if (!state.env.engineReservedMemory) {
            state.env.engineReservedMemory = [] { return Engine::Clock().allocatedMemory(); };
        }
        // Counts back from now to the engine's start: at 12:00:30 with 20 seconds on the engine
        // clock, startupTime is 12:00:10. Later readings measure from that moment with utcNow and
        // no longer use the engine clock.
        auto sinceStart = std::chrono::duration<double>(state.env.engineRealtime());
        state.startupTime = state.env.utcNow() - std::chrono::duration_cast<TimePoint::duration>(sinceStart);
        // Until the first resume, "focus" therefore measures from the same moment as "realtime".
        state.focusTime = state.startupTime;
        state.client = client;
    }
    Telemetry::SetContext(client);
}

void ClientTelemetry::Setup(Environment environment) {
    Setup(std::move(environment), WebUtil::CreateTelemetryClient(AppName));
}

// An empty function leaves the installed source in place. Setup replaces the whole State, so
// sources given before it are lost.
void ClientTelemetry::SetAdsSources(std::function<DetailedAdInfo()> detailedAdInfo, std::function<std::string()> activeAdMediator,
                                    std::function<std::vector<korv::Timestamp>()> adShowTimes) {
    std::lock_guard guard(stateLock);
    if (detailedAdInfo) state.env.detailedAdInfo = std::move(detailedAdInfo);
    if (activeAdMediator) state.env.activeAdMediator = std::move(activeAdMediator);
    if (adShowTimes) state.env.adShowTimes = std::move(adShowTimes);
}

void ClientTelemetry::Init() {
    try {
        std::shared_ptr<TelemetryClient> client;
        std::shared_ptr<ClientTelemetryPlayerDetail> detail;
        Environment env;
        {
            std::lock_guard guard(stateLock);
            detail = state.currentPlayerDetail;
            detail->country = state.env.country;
            detail->platform = state.env.platform;
            detail->deviceId = state.env.deviceId;
            // SetNonce may replace this value later; another Init sets it back to the one from the
            // device id.
            state.nonce = quarnel::admin::TextHash(state.env.deviceId);
            client = state.client;
            // The steps below work on this copy, so the environment's functions are called without
            // the lock.
            env = state.env;
        }
        // Without a client the rest still runs, so scenes, focus and memory go on being tracked.
        if (client) client->Start(Endpoint(), env.clientVersion, detail, env.sendingAllowed, env.debug);

        const std::int64_t systemMemory = UserDeviceInfo::GetDeviceInfo().systemMemorySize;
        {
            std::lock_guard guard(stateLock);
            state.totalSystemMemory = systemMemory;
        }

        FrameSchedule& schedule = FrameSchedule::Get();
        // Removing first keeps one registration when Init runs more than once.
        schedule.OnApplicationClose.Remove(ResetAction());
        schedule.OnApplicationClose.Add(ResetAction());
        schedule.OnPause.Remove(PauseAction());
        schedule.OnPause.Add(PauseAction());
        Resubscribe(&State::statusChanged, [] { return Status::Changed([] { UpdatePlayerData(); }, "ClientTelemetry.UpdatePlayerData"); });
        Resubscribe(&State::scenesChanged, [] { return Scenes::Changed([] { UpdateScene(); }, "ClientTelemetry.UpdateScene"); });
        // Capturing env by reference is enough because Resubscribe calls the lambda before it
        // returns.
        Resubscribe(&State::logCallback, [&env] {
            if (!env.subscribeLog) return korv::Subscription();
            return env.subscribeLog([](const std::string& message, const std::string& stack, LogType type) {
                OnLogCallback(message, stack, type);
            });
        });
        Resubscribe(&State::lowMemory, [&env] {
            return env.subscribeLowMemory ? env.subscribeLowMemory([] { OnLowMemory(); }) : korv::Subscription();
        });

        schedule.ScheduleNextFrame(LateInitAction());
        // Init and GetInfo may run in either order: the action runs at once or when reading ends.
        // AppExitInfoProvider::SetPlatform must not come in between, since it drops waiting
        // actions.
        AppExitInfoProvider::DoOnInitialized([] {
            for (const auto& record : AppExitInfoProvider::NewExitInfos()) SendAppExitEvent(record);
        });
        Telemetry::SendMetaEvent("clientSession", std::make_shared<Detail>());
        // Takes the first memory reading and starts the repeating schedule; if an earlier step
        // throws, neither happens.
        Tick();
    } catch (const std::exception& error) {
        // A failure ends the set-up at that step, with the earlier steps left in place, and does
        // not reach the caller.
        korv::Logger::Current().LogException(error);
    }
}

void ClientTelemetry::LateInit() {
    // Read from the environment when this runs, in the frame after Init, so it sees the
    // environment of that moment.
    const auto subscribe = ReadEnv(&Environment::subscribeTopScreenChanged);
    Resubscribe(&State::topScreenChanged, [&subscribe] {
        return subscribe ? subscribe([] { OnTopScreenChanged(); }) : korv::Subscription();
    });
}

void ClientTelemetry::Tick() {
    try {
        // The engine call runs before the lock is taken, so other threads do not wait for it.
        const std::int64_t reserved = ReadEnv(&Environment::engineReservedMemory)();
        std::lock_guard guard(stateLock);
        state.lastEngineReservedMemory = reserved;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
    // Stands after the try so that a failed reading, which leaves the last value in place, does
    // not end the repetition.
    FrameSchedule::Get().realTimeSchedule.Schedule(TickAction(), Engine::Clock().time() + TickDelay);
}

void ClientTelemetry::Reset() {
    std::shared_ptr<TelemetryClient> client;
    // Holds the subscriptions while they are moved out under the lock; they end after it is
    // released. The environment, counters and scene names stay in State.
    korv::Subscription ended[5];
    {
        std::lock_guard guard(stateLock);
        client = std::exchange(state.client, nullptr);
        ended[0] = std::move(state.statusChanged);
        ended[1] = std::move(state.scenesChanged);
        ended[2] = std::move(state.logCallback);
        ended[3] = std::move(state.lowMemory);
        ended[4] = std::move(state.topScreenChanged);
    }
    for (auto& subscription : ended) subscription.Reset();
    // Existing may give null, and then there is no registration to remove.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) {
        schedule->OnApplicationClose.Remove(ResetAction());
        schedule->OnPause.Remove(PauseAction());
    }
    // Comes after the subscriptions have ended, so their handlers are gone before the client is. A
    // second Reset finds no client and skips this.
    if (client) client->Dispose();
}

void ClientTelemetry::UpdatePlayerData() {
    // Without a current profile there is no session to read, and the last known one stays in the
    // player detail.
    if (!korv::Profile::current()) return;
    const std::int32_t session = Status::InstanceReadonly().session;
    UpdatePlayerSession(session);
}

void ClientTelemetry::UpdateScene() {
    if (!korv::Profile::current()) return;
    const auto scene = configs::GameData::Get<configs::SceneData>(Scenes::InstanceReadonly().CurrentSceneId(), false);
    if (!scene) return;
    std::lock_guard guard(stateLock);
    // A notice that leaves the scene unchanged must stop here. After moving from A to B, a second
    // notice for B would otherwise make B its own previous scene.
    if (scene->name() == state.currSceneName) return;
    state.prevSceneName = std::exchange(state.currSceneName, scene->name());
}

void ClientTelemetry::OnTopScreenChanged() {
    const auto topScreen = ReadEnv(&Environment::topScreenName);
    // The screen's name is asked for before the lock is taken, and a missing source gives an empty
    // name.
    std::string name = topScreen ? topScreen() : std::string();
    std::lock_guard guard(stateLock);
    state.topScreenName = std::move(name);
}

std::string ClientTelemetry::CurrentSceneName() { return Read(&State::currSceneName); }

std::string ClientTelemetry::PreviousSceneName() { return Read(&State::prevSceneName); }

std::string ClientTelemetry::TopScreenName() { return Read(&State::topScreenName); }

std::int64_t ClientTelemetry::LastEngineReservedMemory() { return Read(&State::lastEngineReservedMemory); }

std::string ClientTelemetry::Endpoint() {
    std::lock_guard guard(stateLock);
    // Debug is tested first, so a debug partner edition uses the development endpoint and not the
    // partner one.
    if (state.env.debug) return state.env.devEndpoint;
    return state.env.partnerEdition ? state.env.partnerEndpoint : state.env.prodEndpoint;
}

float ClientTelemetry::RealtimeSinceStartup() {
    std::lock_guard guard(stateLock);
    return static_cast<float>(SecondsBetween(state.startupTime, state.env.utcNow()));
}

std::optional<korv::Guid> ClientTelemetry::sessionId() {
    auto client = Client();
    if (!client) return std::nullopt;
    // Copied while the local reference keeps the client alive; without a client there is no id.
    return client->sessionId;
}

void ClientTelemetry::SetServerParameters(korv::Guid serverSessionId, std::optional<std::string> serverVersion) {
    if (auto client = Client()) client->SetServerParameters(serverSessionId, std::move(serverVersion));
}

void ClientTelemetry::ForceFlush() {
    try {
        if (auto client = Client()) client->ForceFlush();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

void ClientTelemetry::UpdateActivationNum(bool paused) {
    // Only a resume counts as an activation, and it restarts the time that AddTimeInfo reports as
    // "focus".
    if (paused) return;
    std::lock_guard guard(stateLock);
    ++state.activationCounter;
    state.focusTime = state.env.utcNow();
    state.currentPlayerDetail->activationNum = state.activationCounter;
}

void ClientTelemetry::UpdatePlayerSession(std::int32_t session) {
    std::lock_guard guard(stateLock);
    state.currentPlayerDetail->session = session;
}

void ClientTelemetry::SetNonce(std::int32_t nonce) {
    std::lock_guard guard(stateLock);
    state.nonce = nonce;
}

std::int32_t ClientTelemetry::Nonce() { return Read(&State::nonce); }

// Selects the users whose nonce n divides: for n = 4, nonce 12 is in and 13 is out. A negative
// nonce works too, as only a zero remainder is tested, but n must not be 0.
bool ClientTelemetry::IsUserNth(std::int32_t n) { return Nonce() % n == 0; }

std::string ClientTelemetry::Format(double value) { return fmt::format("{:.2f}", value); }
std::string ClientTelemetry::Format(bool value) { return value ? "1" : "0"; }
// Keeps two decimals, unlike WholeMegabytes: 1,572,864 bytes gives "1.50MB".
std::string ClientTelemetry::FormatMemory(std::int64_t bytes) {
    return Format(static_cast<double>(bytes) / 1024.0 / 1024.0) + "MB";
}

quarnel::StringDictionary& ClientTelemetry::AddTimeInfo(quarnel::StringDictionary& detail) {
    // Copied out in one locked step, which has to end before RealtimeSinceStartup is called below,
    // as that takes the lock again.
    TimePoint now, focus;
    std::optional<TimePoint> ad;
    {
        std::lock_guard guard(stateLock);
        now = state.env.utcNow();
        focus = state.focusTime;
        ad = state.lastAdTime;
    }
    // A key the caller has already set wins, so an event can bring its own time, and calling this
    // twice keeps the first values.
    if (!detail.ContainsKey("realtime")) detail.Add("realtime", Format(static_cast<double>(RealtimeSinceStartup())));
    if (!detail.ContainsKey("focus")) detail.Add("focus", Format(SecondsBetween(focus, now)));
    // The text "null" stands for no ad time recorded yet, which keeps it apart from an ad at
    // "0.00".
    if (!detail.ContainsKey("adtime")) detail.Add("adtime", ad ? Format(SecondsBetween(*ad, now)) : std::string("null"));
    return detail;
}

quarnel::StringDictionary& ClientTelemetry::AddAdInfo(quarnel::StringDictionary& detail) {
    const auto source = ReadEnv(&Environment::detailedAdInfo);
    // Without an ads source the three keys are still added, with the values of a default
    // DetailedAdInfo.
    const DetailedAdInfo info = source ? source() : DetailedAdInfo{};
    if (!detail.ContainsKey("network")) detail.Add("network", info.network);
    if (!detail.ContainsKey("place")) detail.Add("place", info.placement);
    if (!detail.ContainsKey("unit")) detail.Add("unit", info.unitId);
    return detail;
}

// Uses Set, so values already in the detail are replaced, unlike in AddTimeInfo and AddAdInfo. If
// a source throws, the failure is logged and the detail comes back with the keys set so far.
quarnel::StringDictionary& ClientTelemetry::AddFullInfo(quarnel::StringDictionary& detail) {
    try {
        Environment env;
        // Holds only the fields copied below; its other members have their defaults, so a new key
        // needs its field copied here first.
        State snapshot;
        {
            std::lock_guard guard(stateLock);
            env = state.env;
            snapshot.currSceneName = state.currSceneName;
            snapshot.prevSceneName = state.prevSceneName;
            snapshot.topScreenName = state.topScreenName;
            snapshot.totalSystemMemory = state.totalSystemMemory;
            snapshot.lastEngineReservedMemory = state.lastEngineReservedMemory;
            snapshot.memoryWarningCount = state.memoryWarningCount;
            snapshot.bundleLoadStarts = state.bundleLoadStarts;
            snapshot.bundleDlStarts = state.bundleDlStarts;
            snapshot.bundleDlCompletes = state.bundleDlCompletes;
        }
        detail.Set("scene", snapshot.currSceneName.empty() ? std::string("null") : snapshot.currSceneName);
        detail.Set("prevScene", snapshot.prevSceneName);
        detail.Set("topScreen", snapshot.topScreenName);
        detail.Set("memory", std::to_string(snapshot.totalSystemMemory));
        detail.Set("adMediator", env.activeAdMediator ? env.activeAdMediator() : std::string("None"));
        const auto shows = env.adShowTimes ? env.adShowTimes() : std::vector<korv::Timestamp>{};
        // Ad times are Timestamps, so their minute is counted back from Timestamp::Now; the bundle
        // histories hold TimePoints and use the environment's utcNow.
        detail.Set("adsLastMin", std::to_string(CountLast(shows, korv::Timestamp::Now() - korv::Duration::Minutes(1))));
        detail.Set("memUsedEngine", std::to_string(WholeMegabytes(snapshot.lastEngineReservedMemory)));
        // Without a native source the -1 is divided down to 0, so the event carries "0" and not a
        // negative number.
        detail.Set("memUsedNative", std::to_string(WholeMegabytes(env.nativeMemory ? env.nativeMemory() : -1)));
        detail.Set("memWarnings", std::to_string(snapshot.memoryWarningCount));
        const TimePoint minuteAgo = env.utcNow() - std::chrono::minutes(1);
        detail.Set("bLoadLastMin", std::to_string(CountLast(snapshot.bundleLoadStarts, minuteAgo)));
        detail.Set("bDlStartLastMin", std::to_string(CountLast(snapshot.bundleDlStarts, minuteAgo)));
        detail.Set("bDlFinishLastMin", std::to_string(CountLast(snapshot.bundleDlCompletes, minuteAgo)));
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
    return detail;
}

void ClientTelemetry::SendEvent(const std::string& name, std::shared_ptr<quarnel::StringDictionary> detail) {
    Telemetry::SendEvent(name, std::move(detail));
}

void ClientTelemetry::SendEventRaw(const std::string& name, std::shared_ptr<quarnel::FreeFormObject> detail) {
    Telemetry::SendEvent(name, std::move(detail));
}

bool ClientTelemetry::TrySendEventWithCooldown(const std::string& name, double cooldownSeconds, TelemetryEvent& builder) {
    // Held over both the test and the store, so two threads asking for the same name cannot both
    // pass within one cooldown.
    std::lock_guard guard(stateLock);
    // A process that never ran Setup (a test world, a tool) has no clock of its own: the engine's.
    double now = state.env.engineRealtime ? state.env.engineRealtime() : static_cast<double>(Engine::Clock().sinceStartup());
    auto found = state.EventsCooldowns.find(name);
    // With the last pass at 100 and a cooldown of 60, a call at 159 is refused and one at 160
    // passes. The cooldown is that of the present call, so callers sharing a name may use
    // different lengths.
    if (found != state.EventsCooldowns.end() && now < found->second + cooldownSeconds) {
        // A refused caller gets an empty event in place of what the builder held before.
        builder = TelemetryEvent();
        return false;
    }
    builder = Telemetry::EventBuilder(name);
    // Stored only when the call passes, so refused attempts do not lengthen the wait. The cooldown
    // runs from handing out the builder, whether or not the event is sent.
    state.EventsCooldowns[name] = now;
    return true;
}

std::int32_t ClientTelemetry::ConnectionAttemptsCount() { return Read(&State::connectionAttemptsCount); }

std::int32_t ClientTelemetry::MemoryWarningCount() { return Read(&State::memoryWarningCount); }

// Gives the length of the whole kept history, where AddFullInfo's "bDlFinishLastMin" looks at the
// last minute.
std::size_t ClientTelemetry::BundleDlCompletesCount() {
    std::lock_guard guard(stateLock);
    return state.bundleDlCompletes.size();
}

}  // namespace tamrows::client
