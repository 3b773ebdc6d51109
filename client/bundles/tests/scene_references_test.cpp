/*
 * Checks how asset and scene references behave through SceneReferences in three states: unbound,
 * bound to a GUID that no provider knows, and bound to a GUID listed in a manifest. The first two
 * tests run without initialising the facade. The last one writes the manifest and the bundle
 * folder before it calls Initialize.
 */
#include "client/bundles/scene_references.h"

#include <gtest/gtest.h>

#include "client/bundles/bundler_catalog.h"
#include "client/bundles/tests/support/bundles_fixture.h"
#include "shared/framework/core/system_errors.h"
#include "shared/profile/asset_reference.h"

namespace quarnel::bundler::testing {
namespace {

using SceneReferencesTest = BundlesTest;

TEST_F(SceneReferencesTest, UnboundReferencesAreNullAndLoadNothing) {
    tamrows::AssetReference<TextFile> unbound;
    EXPECT_FALSE(unbound.IsValid());
    auto load = unbound.Load();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.GetResult(), nullptr);
    EXPECT_EQ(SceneReferences::loadingBytesRemaining(unbound), 0);
    EXPECT_TRUE(unbound == nullptr);
    EXPECT_EQ(unbound.GetHashCode(), 0u);
    EXPECT_TRUE(SceneReferences::Prefetch(unbound).IsCompleted());

    tamrows::AssetReferenceScene scene;
    EXPECT_FALSE(scene.IsValid());
    // LoadScene answers an unbound reference by throwing from the call itself, not through a
    // faulted task; FAIL ends the test if the call returns.
    try {
        (void)SceneReferences::LoadScene(scene, SceneLoadMode::Additive);
        FAIL();
    } catch (const korv::NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "BundlerReference is not bound to anything");
    }
    // Holds only if none of the calls above started the facade as a side effect.
    EXPECT_EQ(Bundler::activeProvider(), nullptr);
}

TEST_F(SceneReferencesTest, ReferencesOfAnyKindCompareByGuid) {
    const auto guid = korv::Guid::Parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    tamrows::AssetReference<TextFile> text(guid);
    tamrows::AssetReferenceScene scene(guid);
    tamrows::AssetReference<TextFile> other(korv::Guid::Parse("00000000-0000-0000-0000-000000000001"));
    EXPECT_TRUE(text == scene);
    EXPECT_EQ(text.GetHashCode(), scene.GetHashCode());
    EXPECT_NE(text.GetHashCode(), 0u);
    EXPECT_FALSE(text == other);
    EXPECT_FALSE(text == nullptr);
    // The reference gives the GUID in lower case although it was parsed from upper case.
    EXPECT_EQ(text.guid(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    // Bound, but no provider knows it.
    EXPECT_FALSE(scene.IsValid());
    // A bound but unknown reference gives -1, which tells it from an unbound one, whose answer is
    // 0.
    EXPECT_EQ(SceneReferences::loadingBytesRemaining(text), -1);
}

TEST_F(SceneReferencesTest, BoundSceneReferenceLoadsThroughTheFacade) {
    const std::string guid = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    WriteManifest("M", R"({"entries": [{"alias": "s", "hash": "H", "guids": [")" + guid + R"("]}]})");
    WriteBundle("s.H.b", {});
    (void)Bundler::Initialize();
    tamrows::AssetReferenceScene scene(korv::Guid::Parse(guid));
    EXPECT_TRUE(scene.IsValid());
    // The bundle folder written above holds no asset files. The failure arrives in the returned
    // task, not as an exception from the call.
    auto load = SceneReferences::LoadScene(scene, SceneLoadMode::Single);
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_EQ(SceneReferences::UnloadBundle(scene), 0);
}

}  // namespace
}  // namespace quarnel::bundler::testing
