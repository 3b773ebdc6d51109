#pragma once

#include <string>
#include <string_view>

#include "engine/platform/folders.h"
#include "engine/platform/platform_options.h"

namespace engine::platform {

// The facts about the device the client reports at login and in telemetry.
struct DeviceInfo {
    // The kind of platform this build runs on.
    enum class PlatformKind { LinuxDesktop, Android };
    // The device's type: 0 unknown, 1 handheld, 2 console, 3 desktop.
    static constexpr int kDesktop = 3;
    // Internet reachability: 0 not reachable, 1 by the carrier's data network, 2 by a local network.
    enum Reachability { NotReachable = 0, CarrierData = 1, LocalNetwork = 2 };

    PlatformKind platform = PlatformKind::LinuxDesktop;
    std::string deviceName;
    int deviceType = kDesktop;
    std::string deviceModel;
    std::string operatingSystem;
    std::string operatingSystemVersion;
    std::string processorType;
    int processorCount = 0;
    int processorFrequency = 0;  // MHz
    int systemMemorySize = 0;    // MB
    std::string graphicsDeviceName;  // empty without a graphics device
    int graphicsMemorySize = 0;      // MB
    // 32 lower-case hex digits, made at random once and kept in the persistent folder.
    std::string deviceUniqueIdentifier;
    int networkReachability = NotReachable;
    // The two-letter region of the user's locale ("RU"), or "" when the locale names none.
    std::string region;

    // Headless facts: every field from `options` (no graphics device), so records are
    // reproducible; the id from `folders`. Throws FolderError.
    static DeviceInfo Headless(const PlatformOptions& options, Folders& folders);
    // This desktop's facts, read from the system; the id from `folders`. Throws FolderError.
    static DeviceInfo Desktop(Folders& folders);
    // The region of a POSIX locale name, "language_REGION[.codeset][@modifier]": "RU" for
    // "ru_RU.UTF-8"; "" for "C", "POSIX", a name without a region or one that is not two letters.
    static std::string RegionOf(std::string_view locale);
    // The region of the locale in effect: LC_ALL, else LC_MESSAGES, else LANG (the first set).
    static std::string EnvironmentRegion();
    // The id kept in `folders`' persistent folder in "device_id", made when missing or not 32 hex
    // digits. Throws FolderError when it cannot be kept.
    static std::string UniqueIdentifier(Folders& folders);
};

}  // namespace engine::platform
