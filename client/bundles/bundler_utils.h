#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/bundles/bundle_seams.h"
#include "shared/framework/core/task.h"

namespace quarnel::bundler {

class BundlerProvider;

// The folder of a platform's bundles on the download servers.
enum class BundlesPlatform : std::int32_t { None = 0, Android = 1, iOS = 2, Wsa = 3, Standalone = 4, Webgl = 5 };

// The platform the client runs on, as the engine reports it.
enum class DevicePlatform : std::int32_t {
    MacDesktop,
    WindowsDesktop,
    LinuxDesktop,
    IPhone,
    Android,
    Web,
    UniversalWindowsX86,
    UniversalWindowsX64,
    UniversalWindowsArm,
    MacEditor,
    WindowsEditor,
    LinuxEditor,
};

// The platform's name as the engine writes it.
std::string_view DevicePlatformName(DevicePlatform platform);

// Hashing of bundle files, the platform's bundle folder and the scene bundles the facade unloads.
class BundlerUtils {
public:
    // The MD5 of the stream from its position to its end, as 32 upper-case hexadecimal digits.
    // Raises std::ios_base::failure when the stream fails while reading. Any thread.
    static std::string ComputeStreamHash(std::istream& stream);
    // Hashes the stream on a worker thread and finishes on the main thread (through the kernel's
    // main-thread context) with whether the digits equal `hash` exactly (case matters); a read
    // error fails the task.
    static korv::Task<bool> CompareStreamHashAsync(std::shared_ptr<std::istream> stream, std::string hash);
    // Whether a hash CompareStreamHashAsync started is still being computed (its answer not yet
    // posted). Any thread.
    static bool Hashing();
    // Whether the path is, ignoring case, the engine's built-in extra resources path.
    static bool IsEngineBuiltin(std::string_view path);
    // The bundle folder of a player platform; raises korv::ArgumentOutOfRangeException "Bundles
    // for platform " + name + " are not supported" for any other (editors included).
    static BundlesPlatform GetBundlesPlatform(DevicePlatform platform);

    // Loads the GUID's scene of a loaded scene bundle, the one whose file name is the GUID (in any
    // written form; the first scene when none is, with a warning when there are several), below
    // the provider that loaded it: fails
    // when that provider was replaced meanwhile (the bundle is unloaded) or with
    // korv::InvalidOperationException "Bundle " + name + " is not a scene bundle".
    static korv::Task<std::shared_ptr<LoadedScene>> LoadScene(const BundlerProvider* provider,
                                                              std::shared_ptr<IBundle> bundle, SceneLoadMode mode,
                                                              const std::string& guid);
    // Remembers a scene bundle, once.
    static void RegisterSceneBundle(const std::shared_ptr<IBundle>& bundle);
    // The remembered scene bundles.
    static const std::vector<std::shared_ptr<IBundle>>& AllSceneBundles();
    // The scene load started for a GUID, or none.
    static std::optional<SceneLoadOperation> SceneLoadingOperation(const std::string& guid);
    // Unloads the remembered scene bundles that are still loaded and forgets them and the scene
    // loads (the facade, when installing a provider).
    static void UnloadSceneBundles();
};

}  // namespace quarnel::bundler
