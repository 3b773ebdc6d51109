/*
 * Checks how InitBundler sets up the bundle provider from the build parameters, the stand's
 * metadata, the player's country and an override file. Each test installs a build version first,
 * because InitBundler reads it, and then inspects the provider that the recording services kept.
 * With both the bundles flag and an announce address, the provider gets download addresses and the
 * hash passed in. If either is lacking, the passed hash is ignored and the name comes from the
 * override file, or is empty without one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ios>
#include <string>
#include <vector>

#include "client/bundles/bundler_provider_regular.h"
#include "client/startup/initialization.h"
#include "client/startup/tamrows_bundler_notifications.h"
#include "client/startup/tests/support/startup_world.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

using quarnel::bundler::providers::BundlerProviderRegular;
using Flags = korv::BuildVersion::Flags;

class InitBundlerTest : public StartupWorld {
protected:
    void Build(Flags flags, std::vector<std::string> announceUrl) {
        korv::BuildVersion parameters;
        parameters.flags = flags;
        parameters.announceUrl = std::move(announceUrl);
        parameters.bundlesUrl = {"https://cdn-a.invalid/", "https://cdn-b.invalid/"};
        parameters.bundlesPlatform = korv::BundlesPlatform::Android;
        korv::BuildVersion::Init(parameters);
    }
    // Gives null both when no provider was made and when it is of another class, so tests assert
    // on it before reading its fields.
    std::shared_ptr<BundlerProviderRegular> Provider() const {
        return std::dynamic_pointer_cast<BundlerProviderRegular>(services->lastProvider);
    }
    void WriteOverride(const std::string& text) {
        // Opening the stream truncates the file, so each call replaces the earlier text. The
        // temporary stream is closed at the end of the statement, before InitBundler can read the
        // file.
        std::ofstream(folders->dataFolder() + "/use_bundles_hash", std::ios::binary) << text;
    }
    TamrowsStandMetadata Metadata(std::string ruCdnOverride) {
        TamrowsStandMetadata metadata;
        metadata.ruCdnOverride = std::move(ruCdnOverride);
        return metadata;
    }
};

TEST_F(InitBundlerTest, AddressesTakeThePlatformFolderAndTheRussianOverrideFirst) {
    struct Case {
        std::optional<std::string> deviceCountry;
        std::string ruCdnOverride;
        std::vector<std::string> addresses;
    };
    const std::vector<std::string> plain = {"https://cdn-a.invalid/Android/", "https://cdn-b.invalid/Android/"};
    const Case cases[] = {
        {std::string("RU"), "https://ru.invalid/", {"https://ru.invalid/Android/", plain[0], plain[1]}},
        {std::string("RU"), "", plain},
        {std::string("DE"), "https://ru.invalid/", plain},
        {std::nullopt, "https://ru.invalid/", plain},
    };
    Build(Flags::DefaultWithBundles, {"https://announce.invalid"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceCountry.value_or("none") + " " + c.ruCdnOverride);
        services->deviceCountry = c.deviceCountry;
        Initialization::InitBundler(std::string("hash-1"), nullptr, Metadata(c.ruCdnOverride)).GetResult();
        ASSERT_NE(Provider(), nullptr);
        EXPECT_EQ(Provider()->externalPaths, c.addresses);
        EXPECT_EQ(Provider()->manifestHash(), "hash-1");
        EXPECT_EQ(Provider()->progressTimeout, 3);
        EXPECT_TRUE(Provider()->cleanCacheEmbedded);
        EXPECT_EQ(Provider()->notifications, TamrowsBundlerNotifications::Instance());
        std::vector<std::string> rated;
        for (const auto& stat : TamrowsBundlerNotifications::Instance()->downloadStat) rated.push_back(stat.path.value_or(""));
        // The notifications object is shared by all the rows, so this also shows that each set-up
        // replaces the rated addresses and does not add to them.
        EXPECT_EQ(rated, c.addresses);
    }
}

TEST_F(InitBundlerTest, TheConnectionsCountryWinsOverTheDevices) {
    Build(Flags::DefaultWithBundles, {"https://announce.invalid"});
    auto transport = std::make_shared<RecordingTransport>();
    transport->country = "RU";
    Connection::Start(transport).GetResult();
    // By the device alone the override would be left out, as in the DE row above.
    services->deviceCountry = "DE";
    Initialization::InitBundler(std::nullopt, nullptr, Metadata("https://ru.invalid/")).GetResult();
    EXPECT_EQ(Provider()->externalPaths->front(), "https://ru.invalid/Android/");
    // No hash was passed in, and that gives an empty manifest hash.
    EXPECT_EQ(Provider()->manifestHash(), "");
}

TEST_F(InitBundlerTest, WithoutDownloadsTheOverrideFileNamesTheBundles) {
    struct Case {
        Flags flags;
        std::vector<std::string> announceUrl;
        std::optional<std::string> file;
        std::string manifestHash;
    };
    // The first row lacks the bundles flag, the second the announce address and the third both.
    // The row with a file must stay last, since the file remains on disk for the rest of the test.
    const Case cases[] = {
        {Flags::DefaultNoBundles, {"https://announce.invalid"}, std::nullopt, ""},
        {Flags::DefaultWithBundles, {}, std::nullopt, ""},
        {Flags::DefaultNoBundles, {}, std::string("c0ffee"), "c0ffee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifestHash);
        Build(c.flags, c.announceUrl);
        if (c.file) WriteOverride(*c.file);
        Initialization::InitBundler(std::string("from-transport"), nullptr, Metadata("")).GetResult();
        ASSERT_NE(Provider(), nullptr);
        EXPECT_EQ(Provider()->manifestHash(), c.manifestHash);
        EXPECT_FALSE(Provider()->cleanCacheEmbedded);
        EXPECT_EQ(Provider()->progressTimeout, 3);
        EXPECT_EQ(logger->Contains("Loading overriden bundles c0ffee"), c.file.has_value());
    }
}

TEST_F(InitBundlerTest, AnOverrideThatIsNoFileNameIsRefused) {
    Build(Flags::DefaultNoBundles, {});
    for (const char* text : {"../escape", "a/b", "a\\b", ".."}) {
        SCOPED_TRACE(text);
        WriteOverride(text);
        // With the old provider dropped, the null check below speaks for this call alone.
        services->lastProvider.reset();
        // The refusal is thrown by the call itself and not stored in the task, so no GetResult is
        // needed to see it.
        EXPECT_THROW((void)Initialization::InitBundler(std::nullopt, nullptr, Metadata("")), std::ios_base::failure);
        EXPECT_EQ(services->lastProvider, nullptr);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
