#include "shared/profile/asset_reference.h"

#include "shared/framework/core/system_errors.h"

namespace tamrows {

namespace {

korv::Task<std::shared_ptr<void>> Failed(const std::string& message) {
    korv::TaskCompletionSource<std::shared_ptr<void>> source;
    source.SetException(std::make_exception_ptr(korv::InvalidOperationException(message)));
    return source.GetTask();
}

AssetLoadFunction& Loader() {
    static AssetLoadFunction loader;
    return loader;
}

}  // namespace

void AssetLoading::SetLoader(AssetLoadFunction loader) { Loader() = std::move(loader); }

korv::Task<std::shared_ptr<void>> AssetLoading::Load(const korv::Guid& assetGuid, std::type_index type,
                                                     bool synchronousIfPossible) {
    if (!Loader()) {
        return Failed("No asset loader is installed");
    }
    if (assetGuid.IsEmpty()) {
        return Failed("The asset reference is not set");
    }
    return Loader()(assetGuid, type, synchronousIfPossible);
}

}  // namespace tamrows
