/*
 * Connects asset references to a loader and an existence check that are installed at run time.
 * Both hooks are process-wide and start out empty, so loading fails and scene references are
 * invalid until they are set.
 */
#include "shared/profile/asset_reference.h"

#include "shared/framework/core/system_errors.h"

namespace tamrows {

namespace {

// Wraps the error in a finished task instead of throwing, so callers meet it in the same place as
// the loader's own failures.
korv::Task<std::shared_ptr<void>> Failed(const std::string& message) {
    korv::TaskCompletionSource<std::shared_ptr<void>> source;
    source.SetException(std::make_exception_ptr(korv::InvalidOperationException(message)));
    return source.GetTask();
}

AssetLoadFunction& Loader() {
    static AssetLoadFunction loader;
    return loader;
}

std::function<bool(const korv::Guid&)>& ReferenceCheck() {
    static std::function<bool(const korv::Guid&)> check;
    return check;
}

}  // namespace

std::size_t AssetReference<void>::GetHashCode() const {
    return assetGuid.IsEmpty() ? 0 : std::hash<std::string>()(assetGuid.ToString());
}

std::string AssetReference<void>::guid() const { return assetGuid.IsEmpty() ? std::string() : assetGuid.ToString(); }

// The base check comes first, so the installed check is not asked about an unbound reference.
bool AssetReferenceScene::IsValid() const { return AssetReference<void>::IsValid() && AssetLoading::ReferenceExists(assetGuid); }

void AssetLoading::SetReferenceCheck(std::function<bool(const korv::Guid&)> check) { ReferenceCheck() = std::move(check); }

bool AssetLoading::ReferenceExists(const korv::Guid& assetGuid) {
    return ReferenceCheck() ? ReferenceCheck()(assetGuid) : false;
}

void AssetLoading::SetLoader(AssetLoadFunction loader) { Loader() = std::move(loader); }

korv::Task<std::shared_ptr<void>> AssetLoading::Load(const korv::Guid& assetGuid, std::type_index type,
                                                     bool synchronousIfPossible) {
    // Tested before the GUID: with neither a loader nor a GUID, the error names the loader.
    if (!Loader()) {
        return Failed("No asset loader is installed");
    }
    if (assetGuid.IsEmpty()) {
        return Failed("The asset reference is not set");
    }
    return Loader()(assetGuid, type, synchronousIfPossible);
}

}  // namespace tamrows
