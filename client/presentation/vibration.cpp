/*
 * Turns vibration requests into calls on Android's vibrator service and keeps the native objects
 * for them in one static state. Init fills that state once from the platform description, which
 * has to be set beforehand. A request first passes Enabled, then needs the stored vibrator, and
 * then takes the old or the effect-based call depending on AndroidVersion. Native calls go through
 * Guarded, so a failing one ends in a log line, and Reset returns everything to the uninitialised
 * desktop default.
 */
#include "client/presentation/vibration.h"

#include <cctype>

#include "client/kernel/native_calls.h"
#include "shared/framework/core/logger.h"
#include "client/presentation/detail/profile_flags.h"

namespace tamrows::client {

namespace {

struct State {
    Vibration::Platform platform;
    bool initialized = false;
    std::shared_ptr<INativeObject> activity;
    std::shared_ptr<INativeObject> vibrator;
    std::shared_ptr<INativeObject> context;
    std::shared_ptr<INativeClass> vibrationEffect;
};

// A function-local static is built on first use, so it does not depend on the order in which other
// statics are initialised.
State& S() {
    static State state;
    return state;
}

// A native call that fails is logged; vibration is never worth a failure of its caller.
template <class Fn>
NativeValue Guarded(Fn&& call) {
    // Only exceptions derived from std::exception are caught. The empty value returned afterwards
    // reads as "no object" or "no answer" to the callers.
    try {
        return call();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogWarning(std::string("[Vibration] ") + error.what());
        return {};
    }
}

}  // namespace

Vibration::Platform& Vibration::platform() { return S().platform; }

bool Vibration::initialized() { return S().initialized; }

void Vibration::Init() {
    State& s = S();
    if (s.initialized) return;
    // Set before the lookups, so a failed or partial one is not repeated until Reset; the members
    // not found stay null and the other methods check for that.
    s.initialized = true;
    if (!s.platform.mobile) return;
    const auto player = FindNativeClass(NativeClassNames::Player);
    if (!player) return;
    Guarded([&]() -> NativeValue {
        s.activity = NativeObjectOf(player->GetStatic("currentActivity"));
        if (!s.activity) return {};
        // If this call throws, the steps after it are skipped too, and both the context and the
        // effect class stay null.
        s.vibrator = NativeObjectOf(s.activity->Call("getSystemService", {std::string("vibrator")}));
        s.context = NativeObjectOf(s.activity->Call("getApplicationContext", {}));
        if (AndroidVersion() >= 26) s.vibrationEffect = FindNativeClass("android.os.VibrationEffect");
        return {};
    });
}

bool Vibration::Enabled() {
    // Checked first, so the profile is not consulted at all off mobile.
    if (!S().platform.mobile) return false;
    return !detail::ProfileFlagSet(ProfileFlag::VibrationDisabled);
}

std::int32_t Vibration::AndroidVersion() {
    const State& s = S();
    if (!s.platform.android) return 0;
    const std::string& text = s.platform.operatingSystem;
    const auto at = text.find("API-");
    // Two characters must follow "API-". In "API-26" at position 0, 0 + 6 equals the size and
    // passes; "API-9" is one short and gives 0, which counts as below 26.
    if (at == std::string::npos || at + 6 > text.size()) return 0;
    const char a = text[at + 4];
    const char b = text[at + 5];
    // The cast matters because isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(a)) || !std::isdigit(static_cast<unsigned char>(b))) return 0;
    // For "26" this is 2 × 10 + 6.
    return (a - '0') * 10 + (b - '0');
}

void Vibration::Vibrate(std::int64_t milliseconds) {
    if (!Enabled()) return;
    State& s = S();
    if (!s.vibrator) return;
    Guarded([&]() -> NativeValue {
        if (AndroidVersion() < 26) return s.vibrator->Call("vibrate", {milliseconds});
        // From 26 on there is no fallback to the old call: without the effect class nothing is
        // sent.
        if (!s.vibrationEffect) return {};
        const NativeValue effect = s.vibrationEffect->CallStatic("createOneShot", {milliseconds, std::int64_t{-1}});
        return s.vibrator->Call("vibrate", {effect});
    });
}

void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
    if (!Enabled()) return;
    State& s = S();
    if (!s.vibrator) return;
    Guarded([&]() -> NativeValue {
        // Native arguments carry 64-bit integers, so repeat is widened here and in the waveform
        // call.
        if (AndroidVersion() < 26) return s.vibrator->Call("vibrate", {pattern, std::int64_t{repeat}});
        if (!s.vibrationEffect) return {};
        const NativeValue effect = s.vibrationEffect->CallStatic("createWaveform", {pattern, std::int64_t{repeat}});
        return s.vibrator->Call("vibrate", {effect});
    });
}

void Vibration::VibrateNope() {
    if (!Enabled()) return;
    // Android reads a pattern as alternating pauses and pulses: no wait, 50 ms on, 50 off, 50 on,
    // 150 ms in all. A repeat of −1 plays it once.
    Vibrate(std::vector<std::int64_t>{0, 50, 50, 50}, -1);
}

void Vibration::Cancel() {
    if (!Enabled()) return;
    State& s = S();
    if (!s.vibrator) return;
    Guarded([&] { return s.vibrator->Call("cancel", {}); });
}

bool Vibration::HasVibrator() {
    State& s = S();
    // The context exists only after a successful Init. The profile flag is not asked, so a device
    // with vibration disabled can still answer true.
    if (!s.platform.mobile || !s.context) return false;
    const NativeValue answer = Guarded([&]() -> NativeValue {
        const auto contextClass = FindNativeClass("android.content.Context");
        if (!contextClass) return {};
        const NativeValue name = contextClass->GetStatic("VIBRATOR_SERVICE");
        const auto service = NativeObjectOf(s.context->Call("getSystemService", {name}));
        if (!service) return {};
        return service->Call("hasVibrator", {});
    });
    // A failed call or an answer of another type leaves no bool here and counts as no vibrator.
    const bool* has = std::get_if<bool>(&answer);
    return has != nullptr && *has;
}

void Vibration::Reset() { S() = State(); }

}  // namespace tamrows::client
