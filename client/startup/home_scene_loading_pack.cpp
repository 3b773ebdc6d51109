/*
 * Reads home scene packs by taking over the guid list of a parsed plain loading pack, and
 * registers that reader together with the in-game action kinds.
 */
#include "client/startup/home_scene_loading_pack.h"

#include "client/startup/ingame_action_assets.h"

namespace tamrows::client {

std::shared_ptr<HomeSceneLoadingPack> HomeSceneLoadingPack::FromJson(std::string_view text) {
    auto pack = std::make_shared<HomeSceneLoadingPack>();
    pack->guids = quarnel::bundler::BundlerLoadingPack::FromJson(text)->guids;
    return pack;
}

void RegisterStartupAssetKinds(quarnel::bundler::DirectoryBundleLoader& loader) {
    loader.RegisterType("HomeSceneLoadingPack", [](const boost::json::object& record) {
        // FromJson takes text while the loader supplies a parsed object, so the record is
        // serialized and parsed again.
        return quarnel::bundler::Asset::Of(HomeSceneLoadingPack::FromJson(boost::json::serialize(record)));
    });
    RegisterIngameActionKinds(loader);
}

}  // namespace tamrows::client
