#pragma once

#include <cstdint>

#include "client/bundles/bundler.h"
#include "shared/profile/asset_reference.h"

namespace quarnel::bundler {

// Loading and unloading what a shared scene reference names, through the facade. Main thread.
class SceneReferences {
public:
    // The facade's scene load of the reference's GUID; an unbound reference raises
    // korv::NullReferenceException "BundlerReference is not bound to anything" at the call.
    static korv::Task<std::shared_ptr<LoadedScene>> LoadScene(const tamrows::AssetReferenceScene& reference,
                                                              SceneLoadMode mode);
    // The facade's UnloadBundles of the one GUID.
    static std::int32_t UnloadBundle(const tamrows::AssetReferenceScene& reference);
    // 0 when unbound, else the facade's GetLoadingBytesRemaining of the one GUID.
    static std::int32_t loadingBytesRemaining(const tamrows::AssetReference<>& reference);
    // The facade's Prefetch of the GUID (finished at once when unbound).
    static korv::Task<> Prefetch(const tamrows::AssetReference<>& reference);
};

}  // namespace quarnel::bundler
