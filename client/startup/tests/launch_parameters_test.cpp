#include "client/startup/launch_parameters.h"

#include <gtest/gtest.h>

#include "client/startup/loading_screen_parameters.h"
#include "client/startup/tests/support/startup_fixture.h"
#include "engine/content/content_error.h"
#include "engine/core/log.h"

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

// A field of the wrong kind, or a sign-in platform number that names none, is logged and keeps its
// default while the fields beside it are read.
TEST_F(ParametersTest, AWrongLaunchFieldIsLoggedAndKeepsItsDefault) {
    struct Case {
        const char* json;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"playerId":7,"deepLink":"tmw://x"})", "playerId: expected a text"},
        {R"({"customAuth":"yes","deepLink":"tmw://x"})", "customAuth: expected true or false"},
        {R"({"tokenType":"Steam","deepLink":"tmw://x"})", "tokenType: expected a name of the enumeration"},
        {R"({"tokenType":99,"deepLink":"tmw://x"})", "tokenType: 99 names no value"},
        {R"({"tokenType":-1,"deepLink":"tmw://x"})", "tokenType: -1 names no value"},
        {R"({"allowHiddenVersions":1,"deepLink":"tmw://x"})", "allowHiddenVersions: expected true or false"},
        {R"({"deepLink":{"open":"cart"},"playerId":"p"})", "deepLink: expected a text"},
    };
    const LaunchParameters defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> warnings;
        const engine::core::Subscription listening = engine::core::Log::Listen(
            [&warnings](engine::core::LogType, const std::string& text, const std::string&) { warnings.push_back(text); });
        const LaunchParameters read = LaunchParameters::FromJson(c.json);
        EXPECT_EQ(read.tokenType, defaults.tokenType);
        EXPECT_EQ(read.customAuth, defaults.customAuth);
        EXPECT_EQ(read.allowHiddenVersions, defaults.allowHiddenVersions);
        EXPECT_TRUE(read.playerId == defaults.playerId || read.playerId == "p");
        EXPECT_TRUE(read.deepLink == defaults.deepLink || read.deepLink == "tmw://x");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
    }
    EXPECT_THROW((void)LaunchParameters::FromJson("not json"), engine::content::ContentError);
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
