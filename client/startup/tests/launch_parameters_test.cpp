#include "client/startup/launch_parameters.h"

#include <gtest/gtest.h>

#include "client/startup/loading_screen_parameters.h"
#include "client/startup/tests/support/startup_fixture.h"

namespace tamrows::client::testing {
namespace {

class ParametersTest : public StartupTest {
protected:
    void Resource(const std::string& name, const std::string& text) {
        folders->resources[name] = std::vector<std::uint8_t>(text.begin(), text.end());
    }
    void TearDown() override {
        LoadingScreenParameters::Reset();
        StartupTest::TearDown();
    }
};

TEST_F(ParametersTest, LaunchParametersAreReadAtEveryCall) {
    EXPECT_EQ(LaunchParameters::Get(), nullptr);
    Resource("LaunchParameters", R"({"parameters":{"bundlesPlatform":1,"bundlesUrl":["https://cdn.example/"],
        "flags":13,"stand":"dev","version":"1.45.0"},"playerId":"p1","tokenType":5,"deepLink":"tamrows://x"})");
    auto parameters = LaunchParameters::Get();
    ASSERT_NE(parameters, nullptr);
    const korv::BuildVersion build = parameters->parameters.ToBuildVersion();
    EXPECT_EQ(build.bundlesPlatform, korv::BundlesPlatform::Android);
    EXPECT_EQ(build.bundlesUrl, std::vector<std::string>{"https://cdn.example/"});
    EXPECT_EQ(build.flags, korv::BuildVersion::Flags::DefaultWithBundles);
    EXPECT_EQ(build.stand, "dev");
    EXPECT_EQ(build.version, "1.45.0");
    EXPECT_EQ(parameters->playerId, "p1");
    EXPECT_EQ(parameters->tokenType, tamrows::AuthPlatform::Account);
    EXPECT_EQ(parameters->deepLink, "tamrows://x");
    EXPECT_FALSE(parameters->allowHiddenVersions);
    Resource("LaunchParameters", R"({"playerId":"p2"})");
    EXPECT_EQ(LaunchParameters::Get()->playerId, "p2");
}

TEST_F(ParametersTest, TheLoadingPictureIsTheExtraScreenInForceElseTheDefault) {
    Resource("LoadingScreens/LoadingScreenParameters", R"({"defaultName":"home","extraLoadingScreens":[
        {"name":"winter","from":1000,"to":2000},{"name":"late","from":1500,"to":3000}]})");
    const LoadingScreenParameters& parameters = LoadingScreenParameters::Instance();
    struct Case {
        std::int32_t now;
        std::string name;
    };
    for (const Case& c : {Case{999, "home"}, Case{1000, "winter"}, Case{1999, "winter"}, Case{2000, "late"},
                          Case{3000, "home"}}) {
        EXPECT_EQ(parameters.GetActiveLoadingScreenName(korv::Timestamp(c.now)), "LoadingScreens/" + c.name) << c.now;
    }
    Resource("LoadingScreens/home", "picture");
    EXPECT_EQ(parameters.GetActiveLoadingScreenName(korv::Timestamp(1)), "LoadingScreens/home");
    EXPECT_EQ(&LoadingScreenParameters::Instance(), &parameters);
}

}  // namespace
}  // namespace tamrows::client::testing
