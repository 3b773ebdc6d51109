/*
 * Checks that version text becomes one profile number, that Init publishes its parameters as
 * derived static values, and that announce addresses are built from named settings. The conversion
 * and address tests pass their input straight in. The Init test instead reads static members of
 * BuildVersion, so what it sees is whatever the latest Init call left there.
 */
#include "shared/runtime/build_version.h"

#include <map>

#include <gtest/gtest.h>

namespace korv {
namespace {

TEST(BuildVersionTest, ProfileVersionFromVersionText) {
    // The profile number is major times 100 plus minor: 1.45 gives 145 and 2.3 gives 203. Further
    // parts and a suffix after the dash do not count. Text with one part, five parts, a leading
    // minus or a non-numeric minor gives 0.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"1.45.2-1203", 145}, {"1.45", 145}, {"2.3.4.5", 203}, {"1.45.0-rc-2", 145},
        {"145", 0}, {"-1.45", 0}, {"1.2.3.4.5", 0}, {"", 0}, {"1.x", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(BuildVersion::StringVersionToProfileVersion(text), expected) << text;
    }
    EXPECT_EQ(BuildVersion::ProfileVersionToText(145), "1.45");
    // The minor is not padded: 1203 splits into 12 and 3.
    EXPECT_EQ(BuildVersion::ProfileVersionToText(1203), "12.3");
}

TEST(BuildVersionTest, InitDerivesFlagsAndVersions) {
    BuildVersion parameters;
    EXPECT_EQ(parameters.flags, BuildVersion::Flags::DefaultNoBundles);
    EXPECT_EQ(parameters.build, 1);
    EXPECT_EQ(parameters.bundlesPlatform, BundlesPlatform::Standalone);

    parameters.flags = BuildVersion::Flags::DefaultWithBundles;
    parameters.version = "1.45.2-1203";
    parameters.build = 77;
    BuildVersion::Init(parameters, false);
    EXPECT_TRUE(BuildVersion::Cheats);
    EXPECT_TRUE(BuildVersion::SoftCheats);
    EXPECT_TRUE(BuildVersion::HasFlag(BuildVersion::Flags::DownloadBundles));
    EXPECT_FALSE(BuildVersion::HasFlag(BuildVersion::Flags::FatBuild));
    EXPECT_TRUE(BuildVersion::Client);
    EXPECT_FALSE(BuildVersion::Server);
    EXPECT_FALSE(BuildVersion::Desktop);
    EXPECT_EQ(BuildVersion::fullVersion, "1.45.2-1203/77");
    EXPECT_EQ(BuildVersion::profileVersion, 145);
    EXPECT_EQ(BuildVersion::Parameters().build, 77);

    // Only the flags change; version text and build number carry over from the first call.
    // SoftCheats is compared with Chinese, not with a constant, because without the cheat flags it
    // follows that value.
    parameters.flags = BuildVersion::Flags::DebugScripts;
    BuildVersion::Init(parameters, true);
    EXPECT_FALSE(BuildVersion::Cheats);
    EXPECT_EQ(BuildVersion::SoftCheats, BuildVersion::Chinese);
    EXPECT_TRUE(BuildVersion::Desktop);
}

TEST(BuildVersionTest, AnnounceListsComeFromDeploymentSettings) {
    const std::map<std::string, std::string> settings{
        {"TAMROWS_PROD_ANNOUNCE_HOST", "https://announce.test/"},
        {"TAMROWS_PROD_STATIC_HOST", "https://static.test"},
        {"TAMROWS_DEV_STATIC_HOST", "https://dev-static.test"},
    };
    // An absent name yields nullopt, and its address is then left out: DEV has just the static
    // entry and CHINA has none.
    const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
        const auto it = settings.find(name);
        return it == settings.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    EXPECT_EQ(BuildVersion::MakeAnnounceUrls(BuildVersion::ReadAnnounceHosts("PROD", lookup)),
              (std::vector<std::string>{"https://announce.test/Stands", "https://static.test/dynamic/stands-info.json"}));
    EXPECT_EQ(BuildVersion::MakeAnnounceUrls(BuildVersion::ReadAnnounceHosts("DEV", lookup)),
              (std::vector<std::string>{"https://dev-static.test/dynamic/stands-info.json"}));
    EXPECT_TRUE(BuildVersion::MakeAnnounceUrls(BuildVersion::ReadAnnounceHosts("CHINA", lookup)).empty());
}

}  // namespace
}  // namespace korv
