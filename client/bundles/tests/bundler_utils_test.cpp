/*
 * Checks the bundle helpers for hashing streams, mapping device platforms, recognizing built-in
 * engine names and choosing a scene from a bundle. Each test runs a table of cases through one
 * helper. The plain hash and platform tests need no fixture, while the asynchronous comparison and
 * the scene test use BundlesTest for its main-thread queue, loader and log. Hash text made by the
 * first helper is what the comparison expects, so letter case matters in both.
 */
#include "client/bundles/bundler_utils.h"

#include <gmock/gmock.h>

#include <sstream>

#include "client/bundles/bundler.h"
#include "client/bundles/tests/support/bundles_fixture.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler::testing {
namespace {

using BundlerUtilsTest = BundlesTest;

// The hash covers the bytes from the current position to the end. Starting "xyzabc" at 3 therefore
// gives the hash of "abc", and starting "abc" at 3 leaves no bytes and gives the hash of an empty
// stream.
TEST(BundlerUtilsHashTest, HashesFromTheStreamPositionInUpperCase) {
    struct Case {
        std::string bytes;
        std::streamoff start;
        std::string hash;
    };
    for (const Case& c : std::vector<Case>{
             {"", 0, "D41D8CD98F00B204E9800998ECF8427E"},
             {"abc", 0, "900150983CD24FB0D6963F7D28E17F72"},
             {"xyzabc", 3, "900150983CD24FB0D6963F7D28E17F72"},
             {"abc", 3, "D41D8CD98F00B204E9800998ECF8427E"},
         }) {
        std::istringstream stream(c.bytes);
        stream.seekg(c.start);
        EXPECT_EQ(BundlerUtils::ComputeStreamHash(stream), c.hash) << c.bytes << "@" << c.start;
    }
}

TEST_F(BundlerUtilsTest, ComparesOnAWorkerAndFinishesOnTheMainThread) {
    struct Case {
        std::string hash;
        bool equal;
    };
    // The comparison is exact: the same digits in lower case do not match, and neither does an
    // empty hash.
    for (const Case& c : std::vector<Case>{{"900150983CD24FB0D6963F7D28E17F72", true},
                                           {"900150983cd24fb0d6963f7d28e17f72", false},
                                           {"", false}}) {
        // Each case gets its own stream, since hashing reads it to the end. The shared pointer
        // lets the stream outlive this statement while the worker reads it.
        auto compare = BundlerUtils::CompareStreamHashAsync(std::make_shared<std::istringstream>("abc"), c.hash);
        // The result is delivered on the main thread, so this thread has to run its queued work;
        // simply blocking on the task would hold up its own completion.
        DrainUntil([&] { return compare.IsCompleted(); });
        ASSERT_TRUE(compare.IsCompleted());
        EXPECT_EQ(compare.GetResult(), c.equal) << c.hash;
    }
}

TEST(BundlerUtilsPlatformTest, MapsPlayersAndRefusesEditors) {
    struct Case {
        DevicePlatform platform;
        BundlesPlatform bundles;
    };
    for (const Case& c : std::vector<Case>{
             {DevicePlatform::MacDesktop, BundlesPlatform::Standalone},
             {DevicePlatform::WindowsDesktop, BundlesPlatform::Standalone},
             {DevicePlatform::LinuxDesktop, BundlesPlatform::Standalone},
             {DevicePlatform::IPhone, BundlesPlatform::iOS},
             {DevicePlatform::Android, BundlesPlatform::Android},
             {DevicePlatform::Web, BundlesPlatform::Webgl},
             {DevicePlatform::UniversalWindowsX86, BundlesPlatform::Wsa},
             {DevicePlatform::UniversalWindowsX64, BundlesPlatform::Wsa},
             {DevicePlatform::UniversalWindowsArm, BundlesPlatform::Wsa},
         }) {
        EXPECT_EQ(BundlerUtils::GetBundlesPlatform(c.platform), c.bundles) << DevicePlatformName(c.platform);
    }
    for (DevicePlatform editor : {DevicePlatform::MacEditor, DevicePlatform::WindowsEditor, DevicePlatform::LinuxEditor}) {
        try {
            (void)BundlerUtils::GetBundlesPlatform(editor);
            // Reached only when no exception was thrown. An exception of another type passes the
            // catch below and fails the test by itself.
            ADD_FAILURE() << DevicePlatformName(editor);
        } catch (const korv::ArgumentOutOfRangeException& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("Bundles for platform " +
                                                           std::string(DevicePlatformName(editor)) +
                                                           " are not supported"));
        }
    }
    // Letter case and the leading folder do not matter, but the name has to end there: one extra
    // character, as in "extra2", makes it an ordinary name.
    EXPECT_TRUE(BundlerUtils::IsEngineBuiltin("resources/ENGINE_builtin_extra"));
    EXPECT_FALSE(BundlerUtils::IsEngineBuiltin("resources/engine_builtin_extra2"));
}

// A scene bundle holding the given scene paths and nothing else.
class ScenesBundle final : public IBundle {
public:
    // Since loaded() is constantly true and there are no assets, these paths are the only thing
    // that differs between cases.
    explicit ScenesBundle(std::vector<std::string> paths) : paths_(std::move(paths)) {}
    std::string name() const override { return "scenes"; }
    bool loaded() const override { return true; }
    std::vector<std::string> AssetNames() const override { return {}; }
    std::vector<std::string> ScenePaths() const override { return paths_; }
    Asset LoadAsset(std::string_view) override { return {}; }
    korv::Task<Asset> LoadAssetAsync(std::string) override { return korv::Task<Asset>::FromResult(Asset()); }
    void Unload(bool) override {}

private:
    std::vector<std::string> paths_;
};

// A bundle of a screen and its skin loads the scene the GUID names (in either written form), not
// its first one; a GUID no scene file is named by loads the first, with a warning.
TEST_F(BundlerUtilsTest, LoadsTheSceneTheGuidNames) {
    const std::vector<std::string> paths = {"flash/e5b2c8d1a4f34b6e9c7d0a1b2c3d4e01.scene",
                                            "flash/e5b2c8d1a4f34b6e9c7d0a1b2c3d4e02.scene"};
    struct Case {
        std::vector<std::string> paths;
        std::string guid;
        std::string loaded;
        bool warned;
    };
    // The first GUID names the second path, so simply taking the first scene would fail. The
    // second GUID has neither dashes nor lower case, and the lack of a warning shows that it
    // matched and was not a fallback. The one ending in 09 matches neither path, so the first is
    // loaded with a warning. "Boot", a lone scene not named by a GUID, loads without one.
    for (const Case& c : std::vector<Case>{
             {paths, "e5b2c8d1-a4f3-4b6e-9c7d-0a1b2c3d4e02", paths[1], false},
             {paths, "E5B2C8D1A4F34B6E9C7D0A1B2C3D4E01", paths[0], false},
             {paths, "e5b2c8d1-a4f3-4b6e-9c7d-0a1b2c3d4e09", paths[0], true},
             {{"Boot"}, "e5b2c8d1-a4f3-4b6e-9c7d-0a1b2c3d4e09", "Boot", false},
         }) {
        // Loader and log are shared by all cases, so paths or warnings left from the previous case
        // would spoil the checks.
        loader->sceneLoadPaths.clear();
        logger->Clear();
        auto load = BundlerUtils::LoadScene(Bundler::activeProvider().get(), std::make_shared<ScenesBundle>(c.paths),
                                            SceneLoadMode::Additive, c.guid);
        // Completion is not required here; what counts is the path the loader was asked for.
        ASSERT_FALSE(load.IsFaulted()) << c.guid;
        EXPECT_EQ(loader->sceneLoadPaths, std::vector<std::string>{c.loaded}) << c.guid;
        EXPECT_EQ(logger->Contains("names no scene"), c.warned) << c.guid;
    }
}

}  // namespace
}  // namespace quarnel::bundler::testing
