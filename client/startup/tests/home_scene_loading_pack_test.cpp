/*
 * Decodes JSON packs through a loader that has the startup kinds registered, and checks that the
 * derived pack can also be used as its base type while a plain base pack is not taken for the
 * derived one.
 */
#include "client/startup/home_scene_loading_pack.h"

#include <gtest/gtest.h>

namespace tamrows::client::testing {
namespace {

TEST(HomeSceneLoadingPackTest, IsALoadingPackOfItsOwnKind) {
    auto loader = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
    RegisterStartupAssetKinds(*loader);
    const auto asset = loader->Decode(R"({"type":"HomeSceneLoadingPack","name":"home","guids":["a","b"]})");
    auto pack = asset.As<quarnel::bundler::BundlerLoadingPack>();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->guids, (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(asset.As<HomeSceneLoadingPack>(), nullptr);
    EXPECT_EQ(loader->Decode(R"({"type":"BundlerLoadingPack","guids":[]})").As<HomeSceneLoadingPack>(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
