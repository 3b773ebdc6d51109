/*
 * Hashes bundle streams, maps device platforms to bundle folders, and starts, records and unloads
 * scene bundles. The scene calls meet in one function-local state: a load adds its bundle and then
 * its operation, lookups read them, and unloading empties both together. That state has no lock,
 * so those calls belong on one thread. Hashing shares only an atomic counter: a detached worker
 * reads the stream and posts the outcome to the main-thread context.
 */
#include "client/bundles/bundler_utils.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ios>
#include <optional>
#include <string_view>
#include <atomic>
#include <thread>

#include "client/bundles/bundler.h"
#include "client/kernel/engine_seams.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler {

namespace {

// The strong references keep a scene's bundle alive until UnloadSceneBundles, even after its
// loader lets go of it. Operations are keyed by the GUID text exactly as passed, so the dashed and
// the plain form of one GUID get separate entries.
struct SceneState {
    std::vector<std::shared_ptr<IBundle>> bundles;
    std::map<std::string, SceneLoadOperation> operations;
};

SceneState& Scenes() {
    static SceneState state;
    return state;
}

// The bundle's scene of the GUID: the one whose file is named by it (a bundle may hold several
// scenes, such as a screen and its skins), else the first.
const std::string& SceneOfGuid(const std::vector<std::string>& paths, const std::string& guid, const std::string& bundleName) {
    // Either written form of a GUID (dashed or plain digits, either case) names the same scene.
    const std::optional<korv::Guid> wanted = korv::Guid::TryParse(guid);
    // The folder and the last extension come off before parsing, so "Scenes/menu.v2.scene" is
    // tried as "menu.v2". A GUID text that does not parse matches no path, and the first scene is
    // taken.
    for (const std::string& path : paths) {
        std::string_view stem(path);
        if (const auto slash = stem.find_last_of("/\\"); slash != std::string_view::npos) stem.remove_prefix(slash + 1);
        if (const auto dot = stem.rfind('.'); dot != std::string_view::npos) stem = stem.substr(0, dot);
        if (wanted.has_value() && korv::Guid::TryParse(stem) == wanted) return path;
    }
    if (paths.size() > 1) {
        korv::Logger::Current().LogWarning("Bundle " + bundleName + " names no scene " + guid + ": its first scene is loaded");
    }
    // The list must not be empty, which LoadScene checks first, and the result refers into it, so
    // it is valid only while the list lives.
    return paths.front();
}

struct DigestDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

constexpr std::string_view kBuiltinExtra = "Resources/engine_builtin_extra";

}  // namespace

std::string_view DevicePlatformName(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::MacDesktop: return "MacDesktop";
        case DevicePlatform::WindowsDesktop: return "WindowsDesktop";
        case DevicePlatform::LinuxDesktop: return "LinuxDesktop";
        case DevicePlatform::IPhone: return "IPhone";
        case DevicePlatform::Android: return "Android";
        case DevicePlatform::Web: return "Web";
        case DevicePlatform::UniversalWindowsX86: return "UniversalWindowsX86";
        case DevicePlatform::UniversalWindowsX64: return "UniversalWindowsX64";
        case DevicePlatform::UniversalWindowsArm: return "UniversalWindowsArm";
        case DevicePlatform::MacEditor: return "MacEditor";
        case DevicePlatform::WindowsEditor: return "WindowsEditor";
        case DevicePlatform::LinuxEditor: return "LinuxEditor";
    }
    return "Unknown";
}

std::string BundlerUtils::ComputeStreamHash(std::istream& stream) {
    std::unique_ptr<EVP_MD_CTX, DigestDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("Bundler: the MD5 hasher could not be created");
    }
    std::array<char, 64 * 1024> buffer;
    // The last read usually comes up short and sets the end and fail bits, yet its bytes still
    // count: 100000 bytes arrive as 65536 and then 34464. An empty stream adds nothing and still
    // gives a 32-digit hash.
    while (stream) {
        stream.read(buffer.data(), buffer.size());
        const std::streamsize read = stream.gcount();
        if (read > 0) EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(read));
    }
    // Only the bad bit means a read error here, as the fail bit is also set by reaching the end.
    if (stream.bad()) throw IOException("Bundler: reading the stream to hash failed");
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(kDigits[digest[i] >> 4]);
        text.push_back(kDigits[digest[i] & 0xF]);
    }
    return text;
}

namespace {
// A count, not a flag, since several comparisons may overlap and the first to end must not hide
// the others.
std::atomic<int> hashesRunning{0};
}  // namespace

bool BundlerUtils::Hashing() { return hashesRunning.load() != 0; }

korv::Task<bool> BundlerUtils::CompareStreamHashAsync(std::shared_ptr<std::istream> stream, std::string hash) {
    korv::TaskCompletionSource<bool> source;
    auto context = tamrows::client::Engine::MainThreadContext();
    // Raised before the worker starts, so Hashing() cannot miss a comparison whose thread has not
    // run yet.
    ++hashesRunning;
    std::thread([stream = std::move(stream), hash = std::move(hash), source, context] {
        std::exception_ptr error;
        bool equal = false;
        try {
            equal = ComputeStreamHash(*stream) == hash;
        } catch (...) {
            // An exception leaving a thread function ends the process, so it is carried to the
            // task instead.
            error = std::current_exception();
        }
        context->Post([source, equal, error] {
            if (error) {
                source.SetException(error);
            } else {
                source.SetResult(equal);
            }
        });
        // Lowered after the post, so a comparison no longer counted has its answer queued, though
        // its task may not have finished yet.
        --hashesRunning;
    }).detach();
    return source.GetTask();
}

bool BundlerUtils::IsEngineBuiltin(std::string_view path) {
    // With both ends given, std::equal also rejects different lengths, so a longer path that
    // merely starts with this one does not match.
    return std::equal(path.begin(), path.end(), kBuiltinExtra.begin(), kBuiltinExtra.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

BundlesPlatform BundlerUtils::GetBundlesPlatform(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::MacDesktop:
        case DevicePlatform::WindowsDesktop:
        case DevicePlatform::LinuxDesktop: return BundlesPlatform::Standalone;
        case DevicePlatform::IPhone: return BundlesPlatform::iOS;
        case DevicePlatform::Android: return BundlesPlatform::Android;
        case DevicePlatform::Web: return BundlesPlatform::Webgl;
        case DevicePlatform::UniversalWindowsX86:
        case DevicePlatform::UniversalWindowsX64:
        case DevicePlatform::UniversalWindowsArm: return BundlesPlatform::Wsa;
        default:
            throw korv::ArgumentOutOfRangeException("platform", "Bundles for platform " +
                                                                    std::string(DevicePlatformName(platform)) +
                                                                    " are not supported");
    }
}

korv::Task<std::shared_ptr<LoadedScene>> BundlerUtils::LoadScene(const BundlerProvider* provider,
                                                                 std::shared_ptr<IBundle> bundle, SceneLoadMode mode,
                                                                 const std::string& guid) {
    using Result = korv::Task<std::shared_ptr<LoadedScene>>;
    try {
        // The provider is compared by address and not read, so it may already be gone. A null
        // bundle is tolerated only in this branch; past it the bundle is dereferenced.
        if (provider != Bundler::activeProvider().get()) {
            if (bundle) bundle->Unload(true);
            throw korv::InvalidOperationException("Bundler: the provider was replaced while bundle " +
                                                  (bundle ? bundle->name() : std::string()) + " loaded");
        }
        const std::vector<std::string> paths = bundle->ScenePaths();
        if (paths.empty()) throw korv::InvalidOperationException("Bundle " + bundle->name() + " is not a scene bundle");
        // Registered before the load starts, so UnloadSceneBundles also reaches a bundle whose
        // scene load fails.
        RegisterSceneBundle(bundle);
        SceneLoadOperation load = BundleEngine::Loader().LoadScene(SceneOfGuid(paths, guid, bundle->name()), mode);
        // A later load of the same GUID text replaces this entry; finished loads stay until
        // UnloadSceneBundles.
        Scenes().operations[guid] = load;
        return load.task;
    } catch (...) {
        return Result::FromException(std::current_exception());
    }
}

void BundlerUtils::RegisterSceneBundle(const std::shared_ptr<IBundle>& bundle) {
    auto& bundles = Scenes().bundles;
    if (std::find(bundles.begin(), bundles.end(), bundle) == bundles.end()) bundles.push_back(bundle);
}

const std::vector<std::shared_ptr<IBundle>>& BundlerUtils::AllSceneBundles() { return Scenes().bundles; }

std::optional<SceneLoadOperation> BundlerUtils::SceneLoadingOperation(const std::string& guid) {
    auto found = Scenes().operations.find(guid);
    if (found == Scenes().operations.end()) return std::nullopt;
    return found->second;
}

void BundlerUtils::UnloadSceneBundles() {
    SceneState& state = Scenes();
    // Taken out of the shared state first, so code run by Unload that registers a bundle or reads
    // the list cannot disturb the loop.
    auto bundles = std::move(state.bundles);
    state.bundles.clear();
    state.operations.clear();
    for (const auto& bundle : bundles) {
        if (bundle && bundle->loaded()) bundle->Unload(true);
    }
}

}  // namespace quarnel::bundler
