#pragma once

#include "engine/assets/asset_store.h"
#include "engine/content/asset_source.h"

namespace engine::assets {

// The assets of the store's open bundles, found by GUID (the first open bundle holding one of
// that name and type), loaded and kept by the store like Bundle::Load's. A scene's components read
// their referenced assets through it when the scene is made. Main thread.
class BundleAssets final : public content::AssetSource {
public:
    explicit BundleAssets(AssetStore& store) : store_(store) {}

protected:
    std::shared_ptr<const void> Find(const content::AssetReference& reference, std::type_index type,
                                     Decoder decode) const override;

private:
    AssetStore& store_;
};

}  // namespace engine::assets
