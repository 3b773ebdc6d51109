/*
 * Passes the GUID of a shared reference on to the static facade and keeps no state of its own.
 */
#include "client/bundles/scene_references.h"

#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler {

korv::Task<std::shared_ptr<LoadedScene>> SceneReferences::LoadScene(const tamrows::AssetReferenceScene& reference,
                                                                    SceneLoadMode mode) {
    // This is a plain function, not a coroutine, so the exception leaves the call itself instead
    // of waiting in the returned task.
    if (!reference) throw korv::NullReferenceException("BundlerReference is not bound to anything");
    return Bundler::LoadScene(reference.guid(), mode);
}

std::int32_t SceneReferences::UnloadBundle(const tamrows::AssetReferenceScene& reference) {
    return Bundler::UnloadBundles({reference.guid()});
}

std::int32_t SceneReferences::loadingBytesRemaining(const tamrows::AssetReference<>& reference) {
    // An unbound reference answers here, without asking the facade.
    return reference ? Bundler::GetLoadingBytesRemaining({reference.guid()}) : 0;
}

korv::Task<> SceneReferences::Prefetch(const tamrows::AssetReference<>& reference) {
    return Bundler::Prefetch(reference.guid());
}

}  // namespace quarnel::bundler
