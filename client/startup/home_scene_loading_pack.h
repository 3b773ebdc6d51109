#pragma once

#include <memory>
#include <string_view>

#include "client/bundles/bundler_catalog.h"
#include "client/bundles/directory_bundle_loader.h"

namespace tamrows::client {

// A loading pack that belongs to a home scene; it adds nothing to the pack.
class HomeSceneLoadingPack final : public quarnel::bundler::BundlerLoadingPack {
public:
    // Reads {"guids": [...]} as BundlerLoadingPack does.
    static std::shared_ptr<HomeSceneLoadingPack> FromJson(std::string_view text);
};

// Registers the asset kinds of this library with a directory-of-files loader:
// "HomeSceneLoadingPack" and the in-game action kinds (RegisterIngameActionKinds).
void RegisterStartupAssetKinds(quarnel::bundler::DirectoryBundleLoader& loader);

}  // namespace tamrows::client
