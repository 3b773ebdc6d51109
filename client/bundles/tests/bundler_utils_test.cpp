#include "client/bundles/bundler_utils.h"

#include <gmock/gmock.h>

#include <sstream>

#include "client/bundles/tests/support/bundles_fixture.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler::testing {
namespace {

using BundlerUtilsTest = BundlesTest;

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
    for (const Case& c : std::vector<Case>{{"900150983CD24FB0D6963F7D28E17F72", true},
                                           {"900150983cd24fb0d6963f7d28e17f72", false},
                                           {"", false}}) {
        auto compare = BundlerUtils::CompareStreamHashAsync(std::make_shared<std::istringstream>("abc"), c.hash);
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
            ADD_FAILURE() << DevicePlatformName(editor);
        } catch (const korv::ArgumentOutOfRangeException& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("Bundles for platform " +
                                                           std::string(DevicePlatformName(editor)) +
                                                           " are not supported"));
        }
    }
    EXPECT_TRUE(BundlerUtils::IsEngineBuiltin("resources/ENGINE_builtin_extra"));
    EXPECT_FALSE(BundlerUtils::IsEngineBuiltin("resources/engine_builtin_extra2"));
}

}  // namespace
}  // namespace quarnel::bundler::testing
