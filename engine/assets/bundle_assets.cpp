/*
 * Resolves an asset reference by asking the store's open bundles in turn until one gives an
 * object.
 */
#include "engine/assets/bundle_assets.h"

#include "engine/assets/bundle.h"

namespace engine::assets {

std::shared_ptr<const void> BundleAssets::Find(const content::AssetReference& reference, std::type_index type,
                                               Decoder decode) const {
    for (const auto& bundle : store_.OpenBundles()) {
        if (!bundle->loaded()) continue;
        // A slot without an object does not end the search.
        if (auto slot = bundle->LoadSlot(reference.guid, type, decode); slot && slot->object) return slot->object;
    }
    return nullptr;
}

}  // namespace engine::assets
