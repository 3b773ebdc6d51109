/*
 * Carries calls, values and callbacks between the kernel's native interfaces and the host's device
 * bridge, and puts the engine's watchdog behind one class name the bridge may not have. A class
 * lookup yields a handle that converts arguments outward and answers back, and callbacks inside
 * those values are wrapped on the way in either direction. The watchdog handles share one state
 * block with the object that gave them out, so a handle kept past that object's destruction finds
 * a null host and throws. Exit records are read from the bridge afresh at each request.
 */
#include "client/engine_bridge/native_adapters.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace tamrows::client {

namespace bridge = engine::platform;

// Two locks: a watchdog callback may look classes up (hostLock) while the main thread stops the
// watchdog and waits for that callback (watchdogLock).
struct DeviceNativeCalls::State {
    std::mutex hostLock;
    engine::host::Host* host = nullptr;  // null once the calls are gone
    std::mutex watchdogLock;
    // Seconds, set once by the constructor and passed to each watchdog that "create" makes.
    double threshold = bridge::Watchdog::kThreshold;
    std::unique_ptr<bridge::Watchdog> watchdog;

    // Throws once the destructor has cleared the pointer. The lock covers the read alone, not the
    // use of the returned reference, so the host itself must outlive the call.
    engine::host::Host& Host() {
        std::lock_guard guard(hostLock);
        if (host == nullptr) throw std::runtime_error("the native calls are gone");
        return *host;
    }
};

namespace {

// Two to the 63rd: the first double past the 64-bit integers.
constexpr double kIntegerLimit = 9223372036854775808.0;

// A kernel callback seen from the bridge: the first argument names the method.
bridge::NativeCallback BridgeCallbackOf(std::shared_ptr<INativeCallback> callback) {
    // The function owns a share of the callback, so the callback lives as long as the bridge keeps
    // the function.
    return [callback = std::move(callback)](const std::vector<bridge::NativeValue>& args) -> bridge::NativeValue {
        std::string method;
        NativeArguments rest;
        for (std::size_t i = 0; i < args.size(); ++i) {
            // Only a text in first place names the method: ("done", 5.0) invokes "done" with the
            // integer 5. With anything else in front the name stays empty and that argument is
            // passed on with the rest.
            if (i == 0 && args[0].Text() != nullptr) {
                method = *args[0].Text();
                continue;
            }
            rest.push_back(KernelValueOf(args[i]));
        }
        callback->Invoke(method, rest);
        return {};
    };
}

// A bridge callback seen from the kernel.
class KernelCallback final : public INativeCallback {
public:
    explicit KernelCallback(bridge::NativeCallback fn) : fn_(std::move(fn)) {}
    void Invoke(std::string_view method, const NativeArguments& arguments) override {
        // The name goes first, where BridgeCallbackOf looks for it, so a callback that crosses
        // twice keeps its method names.
        std::vector<bridge::NativeValue> args{bridge::NativeValue(std::string(method))};
        for (const NativeValue& argument : arguments) args.push_back(BridgeValueOf(argument));
        fn_(args);
    }

private:
    bridge::NativeCallback fn_;
};

// A class of the device bridge.
class BridgeClass final : public INativeClass {
public:
    explicit BridgeClass(std::shared_ptr<bridge::NativeClass> native) : native_(std::move(native)) {}
    NativeValue CallStatic(std::string_view method, const NativeArguments& arguments) override {
        std::vector<bridge::NativeValue> args;
        args.reserve(arguments.size());
        // Throws for an object or an integer array, so a call with such an argument fails before
        // the bridge's class is asked.
        for (const NativeValue& argument : arguments) args.push_back(BridgeValueOf(argument));
        return KernelValueOf(native_->CallStatic(method, std::move(args)));
    }
    NativeValue GetStatic(std::string_view field) override { return KernelValueOf(native_->CallStatic(field)); }

private:
    std::shared_ptr<bridge::NativeClass> native_;
};

// "ANRSupervisor" on a bridge without one: the engine's watchdog.
class WatchdogClass final : public INativeClass {
public:
    explicit WatchdogClass(std::shared_ptr<DeviceNativeCalls::State> state) : state_(std::move(state)) {}

    NativeValue CallStatic(std::string_view method, const NativeArguments& arguments) override {
        // Comes first so that a handle outliving the calls throws for every method name. Host()
        // releases hostLock on return, so the two locks are not held together here.
        engine::host::Host& host = state_->Host();
        std::lock_guard guard(state_->watchdogLock);
        if (method == "create") {
            // A missing first argument, one of another kind and a null callback are all refused in
            // the same way.
            const auto* callback = arguments.empty() ? nullptr : std::get_if<std::shared_ptr<INativeCallback>>(&arguments[0]);
            if (callback == nullptr || *callback == nullptr) throw std::invalid_argument("ANRSupervisor.create needs a callback");
            // The flag is optional: when absent, or not a bool, it counts as false.
            const bool flag = arguments.size() > 1 && std::holds_alternative<bool>(arguments[1]) && std::get<bool>(arguments[1]);
            // A repeated "create" replaces the watchdog. The assignment below destroys the old one
            // only after the new one is made, so stopping it first keeps the two from running side
            // by side.
            if (state_->watchdog) state_->watchdog->Stop();
            state_->watchdog = bridge::Watchdog::Create(
                host.Loop(),
                [target = *callback](bool gmsBlocked, const std::string& text) {
                    target->Invoke("onAnrDetected", {gmsBlocked, text});
                },
                flag, state_->threshold);
        } else if (method == "start") {
            if (!state_->watchdog) throw std::logic_error("ANRSupervisor.start before create");
            state_->watchdog->Start();
        } else if (method == "stop") {
            // Stopping before any "create" is harmless, whereas "start" throws then.
            if (state_->watchdog) state_->watchdog->Stop();
        }
        return {};
    }
    NativeValue GetStatic(std::string_view /*field*/) override { return {}; }

private:
    std::shared_ptr<DeviceNativeCalls::State> state_;
};

}  // namespace

NativeValue KernelValueOf(const bridge::NativeValue& value) {
    if (const std::string* text = value.Text()) return *text;
    if (const bool* flag = value.Flag()) return *flag;
    if (const double* number = value.Number()) {
        // A whole number within the 64-bit range becomes an integer: 3.0 gives 3, while 3.5 stays
        // a double. The upper bound is exclusive because two to the 63rd does not fit, though its
        // negative does. The range is tested before the cast, since converting a double outside it
        // is undefined.
        if (std::isfinite(*number) && std::trunc(*number) == *number && *number >= -kIntegerLimit && *number < kIntegerLimit)
            return static_cast<std::int64_t>(*number);
        return *number;
    }
    if (const bridge::NativeCallback* callback = value.Callback()) return std::make_shared<KernelCallback>(*callback);
    return std::monostate{};
}

bridge::NativeValue BridgeValueOf(const NativeValue& value) {
    return std::visit(
        [](const auto& v) -> bridge::NativeValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return {};
            else if constexpr (std::is_same_v<T, std::shared_ptr<INativeObject>>)
                throw std::invalid_argument("a native object cannot cross the device bridge");
            else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>)
                throw std::invalid_argument("an integer array cannot cross the device bridge");
            else if constexpr (std::is_same_v<T, std::shared_ptr<INativeCallback>>) {
                // A null callback crosses as an empty value, not as a function that would fail
                // when called.
                if (v == nullptr) return {};
                return BridgeCallbackOf(v);
            } else return bridge::NativeValue(v);
        },
        value);
}

DeviceNativeCalls::DeviceNativeCalls(engine::host::Host& host, double watchdogThresholdSeconds)
    : state_(std::make_shared<State>()) {
    state_->host = &host;
    state_->threshold = watchdogThresholdSeconds;
}

DeviceNativeCalls::~DeviceNativeCalls() {
    {
        // The lock is released before the watchdog is stopped: Stop may wait for a callback that
        // is inside FindClass and needs this same lock.
        std::lock_guard guard(state_->hostLock);
        state_->host = nullptr;
    }
    std::lock_guard guard(state_->watchdogLock);
    if (state_->watchdog) state_->watchdog->Stop();
    state_->watchdog.reset();
}

std::shared_ptr<INativeClass> DeviceNativeCalls::FindClass(std::string_view name) {
    std::lock_guard guard(state_->hostLock);
    if (state_->host == nullptr) throw std::runtime_error("the native calls are gone");
    // The bridge is asked first, so its own class of any name wins. A name known to neither side
    // gives null, not an exception.
    if (auto native = state_->host->Bridge().Class(name)) return std::make_shared<BridgeClass>(std::move(native));
    if (name == NativeClassNames::AnrSupervisor) return std::make_shared<WatchdogClass>(state_);
    return nullptr;
}

// The lock covers reading the pointer only. A later "create" or the destructor frees the watchdog,
// so the result must not be kept across either.
const bridge::Watchdog* DeviceNativeCalls::Watchdog() const {
    std::lock_guard guard(state_->watchdogLock);
    return state_->watchdog.get();
}

bool DeviceExitRecordSource::IsAndroid() const {
    return host_.Bridge().Platform() == bridge::DeviceInfo::PlatformKind::Android;
}

std::int32_t DeviceExitRecordSource::ApiLevel() const { return host_.Bridge().ApiLevel(); }

std::vector<PlatformExitRecord> DeviceExitRecordSource::HistoricalProcessExitReasons() const {
    std::vector<PlatformExitRecord> records;
    // The fields are matched by position, so this order must follow that of PlatformExitRecord.
    for (const bridge::ExitRecord& record : host_.Bridge().ExitRecords())
        records.push_back({record.reason, record.status, record.pss, record.rss, record.timestampMs});
    return records;
}

std::int64_t DeviceExitRecordSource::CurrentTimeMillis() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace tamrows::client
