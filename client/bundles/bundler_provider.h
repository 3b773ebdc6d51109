#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/bundles/bundle_seams.h"
#include "client/bundles/bundler_asset_list.h"
#include "client/bundles/detail/type_names.h"
#include "shared/framework/core/task.h"
#include "shared/profile/asset_reference.h"

namespace quarnel::bundler {

// Bytes and tasks of the loads in progress.
struct BundlerLoadingProgressReport {
    std::uint64_t bytesLoaded = 0;
    std::uint64_t bytesRemaining = 0;
    std::int32_t tasksRemaining = 0;
    friend bool operator==(const BundlerLoadingProgressReport&, const BundlerLoadingProgressReport&) = default;
};

// The steps of a provider's initialisation.
enum class BundlerInitializationProgress : std::int32_t {
    LoadEmbeddedHash = 0,
    LoadManifest = 1,
    LoadPreload = 2,
    LoadConfigs = 3,
    Completed = 4,
};

// Why a bundle could not be obtained.
enum class BundleDownloadFailedError : std::int32_t { NetworkError = 0, ValidationFailed = 1, NoBundleSource = 2 };

// Knows where bundle files come from; the facade holds one. Main thread. A provider answers for
// any asset type: the untyped operations are virtual and the typed ones convert their result
// (null when the stored asset is of another type).
class BundlerProvider {
public:
    virtual ~BundlerProvider() = default;

    // The class name the facade logs when installing it.
    virtual std::string ClassName() const = 0;

    virtual korv::Task<> Initialize() = 0;
    // The asset stored under the GUID.
    virtual korv::Task<Asset> LoadAsset(const std::string& guid, bool synchronousIfPossible) = 0;
    virtual korv::Task<std::shared_ptr<LoadedScene>> LoadScene(const std::string& guid, SceneLoadMode mode) = 0;
    // The first loaded manifest with that name for which `isType` holds; an empty Asset when none.
    // `typeName` is the requested type's name without namespace, for messages.
    virtual Asset FindManifest(std::string_view name, bool (*isType)(const Asset&), std::string_view typeName) = 0;
    virtual void Dispose() = 0;
    // Base: a finished task.
    virtual korv::Task<> Prefetch(const std::string& guid);
    // Base: all zeros.
    virtual BundlerLoadingProgressReport GetLoadingProgress();
    // Base: 0.
    virtual std::int32_t GetLoadingBytesRemaining(const std::vector<std::string>& guids);
    virtual std::int32_t UnloadBundles(const std::vector<std::string>& guids);
    virtual std::int32_t GetTotalBytes(const std::vector<std::string>& guids);
    virtual bool ReferenceExists(const std::string& guid) = 0;

    // The asset as T (null for another type); the task fails with the load's error.
    template <class T>
    korv::Task<std::shared_ptr<T>> Load(const std::string& guid, bool synchronousIfPossible) {
        return tamrows::detail::Then<std::shared_ptr<T>>(LoadAsset(guid, synchronousIfPossible), [](const Asset& asset) {
            return korv::Task<std::shared_ptr<T>>::FromResult(asset.As<T>());
        });
    }
    // A loaded manifest of type T with that name, or null.
    template <class T>
    std::shared_ptr<T> GetManifest(std::string_view name) {
        return FindManifest(name, [](const Asset& asset) { return asset.As<T>() != nullptr; },
                            detail::ShortName(FullTypeName<T>()))
            .template As<T>();
    }
};

// Receives a provider's bundle loading events; every callback does nothing in the base, except
// BundlerNetworkError (below). Main thread.
class BundlerNotifications {
public:
    virtual ~BundlerNotifications() = default;
    virtual void BundleLoadStarted(const std::string& hash, const std::string& fileName);
    virtual void BundleDownloadStarted(const std::string& hash, const std::string& fileName);
    virtual void BundleDownloadFailed(const std::string& hash, const std::string& fileName,
                                      BundleDownloadFailedError error, const std::string& errorMessage);
    virtual void BundleDownloadSucceeded(const std::string& hash, const std::string& fileName, std::int32_t size,
                                         const std::string& path);
    virtual void BundleInitializationProgress(BundlerInitializationProgress progress);
    // After every address failed in one pass: a finished task for the first failure (one more
    // pass); later, raises std::ios_base::failure "Downloading bundle file " + file name +
    // " failed: " + message.
    virtual korv::Task<> BundlerNetworkError(const providers::BundlerAssetList::Entry& entry, const std::string& message,
                                             std::int32_t repeatCount);
    virtual void BundlerSingleEndpointDownloadError(const std::string& hash, const std::string& fileName,
                                                    const std::string& path);
};

}  // namespace quarnel::bundler
