/*
 * Packs a small content folder into a package and loads its assets back through the bundle
 * providers and the engine's content store. The fixture writes the source files, runs the packer
 * and registers the decoders; each of its tests then makes a provider, initialises it and loads by
 * GUID. The fallback provider is expected to finish at once, while the regular one needs frames to
 * be run until its tasks complete. A scripted web server covers downloading, and one test calls
 * the locale decoder directly, without a package.
 */
#include "client/engine_bridge/bundle_adapters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <typeindex>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider_fallback.h"
#include "client/bundles/bundler_provider_regular.h"
#include "client/bundles/raw_bytes_asset.h"
#include "client/engine_bridge/locale_assets.h"
#include "client/engine_bridge/tests/support/engine_world.h"
#include "engine/content/content_error.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/render/sprite.h"
#include "shared/localization/chinese_locale.h"
#include "shared/localization/russian_locale.h"
#include "tools/contentpack/content_pack.h"

namespace tamrows::client::testing {
namespace {

namespace fs = std::filesystem;
using quarnel::bundler::Asset;

// The GUID of the note, which is also the stem of its file name in the bundle folder. The
// constants hold the digits without hyphens.
constexpr const char* kNote = "5f60718293a4b5c6d7e8f90a1b2c3d4e";
// A picture (the sample character's 128 x 128 head) packed beside it.
constexpr const char* kPicture = "3d4e5f60718293a4b5c6d7e8f90a1b2c";
// A raw-bytes file (the sample's daily-bonus notification icon, a PNG file) packed beside it.
constexpr const char* kRawIcon = "4e5f60718293a4b5c6d7e8f90a1b2c3d";
// Relative to the source tree. The file is copied into the bundle and read again later as the
// expected bytes.
constexpr const char* kSampleIcon = "content/bundles/push_icons/9d4c2b1a0f3e4d5c8b7a6f5e4d3c2b01.bytes";

// The locales packed beside the note: GUID and asset file text.
struct PackedLocale {
    const char* guid;
    const char* text;
};
// The locale test picks these by index, so their order matters. They differ in the optional
// fields: only the second has a blacklist, and only the third has a whitelist and the "asian"
// flag, and no texts.
constexpr PackedLocale kLocales[] = {
    {"0a1b2c3d4e5f60718293a4b5c6d7e8f9",
     R"({"type":"Locale","name":"English","isoCode":"en","locale":[{"key":"Misc.Ok","value":"OK"}]})"},
    {"1b2c3d4e5f60718293a4b5c6d7e8f90a",
     R"({"type":"RussianLocale","name":"Russian","isoCode":"ru","locale":[{"key":"Misc.Ok","value":"Da"}],)"
     R"("blacklist":["bad"]})"},
    {"2c3d4e5f60718293a4b5c6d7e8f90a1b",
     R"({"type":"ChineseLocale","name":"Chinese","isoCode":"zh","asian":true,"whitelist":["ok"]})"},
};

// Binary mode keeps every byte as it is, which the hash, picture and download comparisons rely on.
// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An engine world whose package is packed from one bundle "notes" holding a note asset and a picture, with the
// bundler's kinds and "Note" registered with the host's content types.
class BundleAdaptersTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path content = world.world.Root() / "content";
        fs::create_directories(content / "bundles" / "notes");
        // The temporary stream closes at the end of the statement, so the record is complete on
        // disk before the packer reads it.
        std::ofstream(content / "bundles" / "notes" / (std::string(kNote) + ".json"))
            << R"({"type":"Note","name":"greeting","text":"hello"})";
        fs::copy_file(engine::testing::SourceTree() / "content/bundles/characters/c5d1e2f3a4b54c6d8e9f0a1b2c3d4e61.png",
                      content / "bundles" / "notes" / (std::string(kPicture) + ".png"));
        fs::copy_file(engine::testing::SourceTree() / kSampleIcon, content / "bundles" / "notes" / (std::string(kRawIcon) + ".bytes"));
        for (const PackedLocale& locale : kLocales) {
            std::ofstream(content / "bundles" / "notes" / (std::string(locale.guid) + ".json")) << locale.text;
        }
        const auto packed = tools::PackContent(content, world.world.PackageFolder(), false);
        ASSERT_TRUE(packed.problems.empty());
        // Finds the bundle's file among those written: rfind at position 0 tests for a prefix, and
        // substr(2) drops "b/". For example "b/notes.x" leaves "notes.x", the form used by the
        // asset list and the download address.
        for (const std::string& file : packed.written) {
            if (file.rfind("b/notes.", 0) == 0) noteFile = file.substr(2);
        }
        ASSERT_FALSE(noteFile.empty());
        auto decoders = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
        // The decoder keeps only the record's "text", as a std::string asset, which is why the
        // tests ask for the note as a string.
        decoders->RegisterType("Note", [](const boost::json::object& record) {
            return Asset::Of(std::make_shared<std::string>(record.at("text").as_string()));
        });
        RegisterLocaleAssetKinds(*decoders);
        // Comes after the note and locale registrations, because it hands the kinds that the
        // decoders know on to the engine's content types.
        RegisterBundleAssetKinds(world.host().Types(), decoders);
    }

    // The note's text from a finished load task.
    static std::string Text(const korv::Task<Asset>& load) {
        // GetResult throws when the load failed, so "(none)" stands only for a result that is not
        // a string asset.
        const auto text = load.GetResult().As<std::string>();
        return text ? *text : "(none)";
    }

    EngineWorld world;
    std::string noteFile;
};

TEST_F(BundleAdaptersTest, TheFallbackProviderLoadsFromAPackedPackageBundleAtOnce) {
    auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
    ASSERT_TRUE(provider->Initialize().IsCompleted());
    // A synchronous load must be complete on return: no frame is run between this call and the
    // check.
    const auto load = provider->LoadAsset(kNote, true);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(Text(load), "hello");
}

TEST_F(BundleAdaptersTest, PackedLocalesLoadThroughTheContentStoreAsTheirOwnClass) {
    auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
    ASSERT_TRUE(provider->Initialize().IsCompleted());
    using korv::localization::Locale;
    struct Case {
        std::size_t index;
        std::type_index type;
        const char* name;
        const char* isoCode;
        // Unset when the record has no text for "Misc.Ok".
        std::optional<std::string> ok;
        bool asian;
        std::size_t blacklisted;
        std::size_t whitelisted;
    };
    const Case cases[] = {
        {0, typeid(Locale), "English", "en", "OK", false, 0, 0},
        {1, typeid(korv::localization::RussianLocale), "Russian", "ru", "Da", false, 1, 0},
        {2, typeid(korv::localization::ChineseLocale), "Chinese", "zh", std::nullopt, true, 0, 1},
    };
    for (const Case& c : cases) {
        const auto load = provider->LoadAsset(kLocales[c.index].guid, true);
        ASSERT_TRUE(load.IsCompleted()) << c.name;
        // Asked for as the base class, because the decoders give each kind as a Locale asset.
        // Asking for the derived class is not how clients find it.
        const auto locale = load.GetResult().As<Locale>();
        ASSERT_NE(locale, nullptr) << c.name;
        // typeid of the dereferenced pointer gives the dynamic class, so a Russian record decoded
        // as a plain Locale would fail here.
        EXPECT_EQ(std::type_index(typeid(*locale)), c.type) << c.name;
        EXPECT_EQ(locale->name, c.name);
        EXPECT_EQ(locale->key.key(), "Misc.Locale." + std::string(c.name));
        EXPECT_EQ(locale->isoCode, c.isoCode) << c.name;
        // The Chinese record has no "locale" array, so the lookup must answer nothing, which
        // differs from an empty text.
        EXPECT_EQ(locale->SlowLocalize("Misc.Ok"), c.ok) << c.name;
        EXPECT_EQ(locale->asian, c.asian) << c.name;
        EXPECT_EQ(locale->blacklist.size(), c.blacklisted) << c.name;
        EXPECT_EQ(locale->whitelist.size(), c.whitelisted) << c.name;
    }
}

TEST(LocaleAssetsTest, RefusesBrokenRecordsAndUnknownKinds) {
    // The text breaks off after the colon, so it is not valid JSON at all. The next check has
    // valid JSON and fails on the kind alone.
    EXPECT_THROW(DecodeLocale("{\"name\":", "Locale"), engine::content::ContentError);
    EXPECT_THROW(DecodeLocale("{}", "FrenchLocale"), std::invalid_argument);
    // "asian" is a text where a flag belongs: the field keeps its default of false, and the name
    // beside it is still read.
    const auto partial = DecodeLocale(R"({"name":"English","asian":"yes"})", "Locale");
    EXPECT_EQ(partial->name, "English");
    EXPECT_FALSE(partial->asian);
}

TEST_F(BundleAdaptersTest, TheRegularProviderReadsTheManifestBundleAndItsAssetList) {
    auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderRegular>("", std::nullopt, false);
    auto init = provider->Initialize();
    world.FramesUntil([&] { return init.IsCompleted(); }, "the initialisation");
    // Throws if the initialisation failed, so the test reports that cause and not a missing asset
    // list further on.
    init.GetResult();
    ASSERT_NE(provider->assetList(), nullptr);
    // The list counts bundles, not assets: the six files that SetUp puts in the folder share one
    // bundle.
    ASSERT_EQ(provider->assetList()->entries.size(), 1u);
    EXPECT_EQ(provider->assetList()->entries[0]->GetFileName(), noteFile);
    // The provider's manifest hash must be the exact content of the packed "hash" file.
    EXPECT_EQ(provider->manifestHash(), ReadFile(world.world.PackageFolder() / "b" / "hash"));
    EXPECT_TRUE(provider->ReferenceExists(kNote));
    auto load = provider->LoadAsset(kNote, false);
    world.FramesUntil([&] { return load.IsCompleted(); }, "the note's load");
    EXPECT_EQ(Text(load), "hello");
    // A shared reference names the asset by the hyphenated form; the bundle by the listed digits.
    const std::string hyphenated = korv::Guid::Parse(kNote).ToString();
    // Both ways of loading must accept the hyphenated form, though the bundle lists the asset by
    // its bare digits.
    for (const bool synchronous : {true, false}) {
        auto again = provider->LoadAsset(hyphenated, synchronous);
        world.FramesUntil([&] { return again.IsCompleted(); }, "the hyphenated load");
        EXPECT_EQ(Text(again), "hello") << synchronous;
    }
}

// A picture is the engine's own kind, not a bundler asset: it loads by its GUID as its sprite, at
// once and later.
TEST_F(BundleAdaptersTest, APackedPictureLoadsByItsGuidAsItsSprite) {
    auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderRegular>("", std::nullopt, false);
    auto init = provider->Initialize();
    world.FramesUntil([&] { return init.IsCompleted(); }, "the initialisation");
    init.GetResult();
    for (const bool synchronous : {true, false}) {
        auto load = provider->LoadAsset(kPicture, synchronous);
        world.FramesUntil([&] { return load.IsCompleted(); }, "the picture's load");
        const auto sprite = load.GetResult().As<engine::render::Sprite>();
        ASSERT_NE(sprite, nullptr) << synchronous;
        // The rectangle spans the sample's full 128 x 128 texels, so the picture came through
        // packing uncropped and unscaled.
        EXPECT_EQ(sprite->texelRect.width, 128) << synchronous;
        EXPECT_EQ(sprite->texelRect.height, 128) << synchronous;
    }
}

// A ".bytes" file is packed as the raw-bytes kind and loads as its bytes unchanged: here the
// sample's PNG icon, signature and all, as the push icon cache writes it out.
TEST_F(BundleAdaptersTest, APackedRawBytesFileLoadsAsItsBytesUnchanged) {
    auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
    ASSERT_TRUE(provider->Initialize().IsCompleted());
    const auto load = provider->LoadAsset(kRawIcon, true);
    ASSERT_TRUE(load.IsCompleted());
    const auto raw = load.GetResult().As<quarnel::bundler::RawBytesAsset>();
    ASSERT_NE(raw, nullptr);
    // Read from the source tree, not from the copy that was packed, so a change made anywhere on
    // the way would show.
    const std::string expected = ReadFile(engine::testing::SourceTree() / kSampleIcon);
    EXPECT_EQ(std::string(raw->bytes.begin(), raw->bytes.end()), expected);
    // The eight signature bytes include a CR LF pair and a lone LF, which a text-mode read or
    // write could alter. The length is passed explicitly.
    EXPECT_EQ(expected.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// A shared reference loads a packed asset through the facade, whose GUID it gives hyphenated.
TEST_F(BundleAdaptersTest, ASharedReferenceLoadsItsPackedAssetThroughTheFacade) {
    auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
    ASSERT_TRUE(quarnel::bundler::Bundler::Initialize(provider).IsCompleted());
    const AssetReference<std::string> note(korv::Guid::Parse(kNote));
    const auto load = note.Load(true);
    ASSERT_TRUE(load.IsCompleted());
    // The typed reference gives a pointer to the string itself, where a provider gives an Asset
    // that must be asked for its type.
    ASSERT_NE(load.GetResult(), nullptr);
    EXPECT_EQ(*load.GetResult(), "hello");
    // The facade keeps its provider in static state, so it is cleared before this test's world
    // goes and another test begins.
    quarnel::bundler::Bundler::Reset();
}

TEST_F(BundleAdaptersTest, ADownloadedBundleIsCheckedByItsHashCachedAndLoaded) {
    const fs::path packaged = world.world.PackageFolder() / "b" / noteFile;
    const std::string bytes = ReadFile(packaged);
    // Without the packaged copy, the download is the only place the bundle can come from.
    fs::remove(packaged);
    struct Case {
        const char* name;
        std::string body;
        bool loads;
    };
    std::string damaged = bytes;
    // Flips a single bit in the middle and leaves the length alone, so only a check of the content
    // can tell the two bodies apart.
    damaged[damaged.size() / 2] ^= 0x20;
    for (const Case& c : {Case{"intact", bytes, true}, Case{"one byte changed", damaged, false}}) {
        const std::string url = "https://cdn.test/" + std::string(c.name) + "/";
        // Both cases answer with status 200, so the damaged one can be refused only for its bytes.
        world.world.Web().Script(url + noteFile, {.status = 200, .body = c.body});
        auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderRegular>(
            "", std::vector<std::string>{url}, true);
        auto init = provider->Initialize();
        world.FramesUntil([&] { return init.IsCompleted(); }, "the initialisation");
        init.GetResult();
        auto load = provider->LoadAsset(kNote, false);
        world.FramesUntil([&] { return load.IsCompleted(); }, "the download");
        const fs::path cached = fs::path(provider->cacheFolder()) / noteFile;
        if (c.loads) {
            EXPECT_EQ(Text(load), "hello") << c.name;
            EXPECT_TRUE(fs::exists(cached)) << c.name;
        } else {
            // The refusal surfaces when the result is read. Nothing may be left in the cache,
            // where a later load could pick up the damaged file.
            EXPECT_THROW(load.GetResult(), std::ios_base::failure) << c.name;
            EXPECT_FALSE(fs::exists(cached)) << c.name;
        }
        const auto& requests = world.world.Web().Requests();
        ASSERT_FALSE(requests.empty());
        // The last request must be for the bundle under this case's own address, which shows that
        // the load went to the web.
        EXPECT_EQ(requests.back().url, url + noteFile);
        provider->Dispose();
        // The download's watchdog sees the disposal at its next look and ends; a coroutine still
        // waiting when the frame schedule goes would never be freed.
        world.Frame(static_cast<float>(provider->progressTimeout) + 1);
        // The loader is shared by both cases. A bundle still open from the intact case, or its
        // cached file, would let the damaged case load without downloading.
        quarnel::bundler::BundleEngine::Loader().UnloadAllBundles(true);
        fs::remove(cached);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
