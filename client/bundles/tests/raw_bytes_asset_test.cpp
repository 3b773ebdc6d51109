#include "client/bundles/raw_bytes_asset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/bundles/directory_bundle_loader.h"

namespace quarnel::bundler {
namespace {

// A packed file of the raw-bytes kind is its bytes, unread: a PNG file's signature and a NUL come
// through as they are, and the kind is listed with the JSON kinds, so the engine's bundles register it.
TEST(RawBytesAssetTest, TheRawKindGivesTheFilesBytesUnchanged) {
    const auto loader = DirectoryBundleLoader::WithBundlerTypes();
    const std::vector<std::string> kinds = loader->Kinds();
    EXPECT_TRUE(std::binary_search(kinds.begin(), kinds.end(), std::string(RawBytesAsset::Kind)));

    const std::string bytes("\x89PNG\r\n\x1a\n\0{not json", 18);
    const Asset asset = loader->Decode(bytes, RawBytesAsset::Kind);
    const auto raw = asset.As<RawBytesAsset>();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::string(raw->bytes.begin(), raw->bytes.end()), bytes);

    EXPECT_THROW((void)loader->Decode(bytes, "BundlerCatalog"), std::invalid_argument) << "other kinds still read JSON";
    loader->RegisterType(std::string(RawBytesAsset::Kind), [](const boost::json::object&) { return Asset(); });
    EXPECT_THROW((void)loader->Decode(bytes, RawBytesAsset::Kind), std::invalid_argument)
        << "a JSON decoder registered under the name replaces the raw kind";
}

}  // namespace
}  // namespace quarnel::bundler
