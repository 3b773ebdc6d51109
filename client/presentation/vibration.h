#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamrows::client {

class INativeObject;
class INativeClass;

// The device's haptics through the platform's native calls (Engine::NativeCalls): the Android
// vibrator service, with one-shot and waveform effects from Android 8 (API level 26) on. Nothing
// reaches the device on a platform that is not mobile, or while the profile flag
// VibrationDisabled is set. Main thread.
class Vibration {
public:
    // What the platform is: mobile, Android, and its operating-system description (on Android it
    // holds "API-" and the API level). Installed before Init (ClientServices::InitVibration); by
    // default a desktop.
    struct Platform {
        bool mobile = false;
        bool android = false;
        std::string operatingSystem;
    };
    static Platform& platform();

    // Once: on a mobile platform, the current activity of the player class, its "vibrator" system
    // service and its application context, and from API level 26 the class
    // "android.os.VibrationEffect"; elsewhere it only marks itself initialised.
    static void Init();
    static bool initialized();
    // A mobile platform and VibrationDisabled not set in the current profile.
    static bool Enabled();
    // On Android the two characters after "API-" in the operating-system description as an
    // integer (0 when they are no number); otherwise 0.
    static std::int32_t AndroidVersion();

    // Below API level 26 the vibrator's "vibrate"(milliseconds); from 26 "vibrate" with
    // "createOneShot"(milliseconds, −1 for the default amplitude). Only when enabled.
    static void Vibrate(std::int64_t milliseconds);
    // Below 26 "vibrate"(pattern, repeat); from 26 "vibrate" with "createWaveform"(pattern,
    // repeat). Only when enabled.
    static void Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat);
    // Vibrate([0, 50, 50, 50], −1): two short pulses.
    static void VibrateNope();
    // No vibration on Android (nor elsewhere).
    static void VibratePop() {}
    static void VibratePeek() {}
    static void Vibrate() {}
    // The vibrator's "cancel", when enabled.
    static void Cancel();
    // On a mobile platform the answer of "hasVibrator" of the service named by
    // "android.content.Context"'s "VIBRATOR_SERVICE"; otherwise false.
    static bool HasVibrator();

    // Forgets the initialisation and the platform (tests, re-initialisation of static state).
    static void Reset();
};

}  // namespace tamrows::client
