/*
 * Runs the fallback provider on a package folder on disk. On first use the provider reads the
 * "hash" file, opens the manifest bundle named after it, and then maps each GUID to an entry,
 * whose dependencies are opened along with its bundle. Tasks are finished when the call returns,
 * so no test waits. The counts in the fixture's loader show which bundles were opened and how
 * often, which is how the tests see both reuse and refusal. Many tests alter the files before the
 * provider's first load, because a provider that has read its manifest goes on using it.
 */
#include "client/bundles/bundler_provider_fallback.h"

#include <gmock/gmock.h>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_catalog.h"
#include "client/bundles/tests/support/bundles_fixture.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler::testing {
namespace {

using ::testing::HasSubstr;
using providers::BundlerProviderFallback;

// The content of the hash file and the middle part of the manifest bundle's name,
// "Bundler.<hash>.b".
constexpr char kHash[] = "0123456789ABCDEF0123456789ABCDEF";

// Three bundles: "shared" (a dependency only), "icons" with two assets needing it, "menu" with a
// catalogue manifest.
class FallbackTest : public BundlesTest {
protected:
    void SetUp() override {
        BundlesTest::SetUp();
        // Index 7 in "broken" lies outside the four entries. The list is still accepted as a
        // whole, so the other GUIDs load, and the bad index matters when "b1" is asked for.
        WriteManifest(kHash, R"({
            "entries": [
                {"alias": "shared", "hash": "11111111111111111111111111111111"},
                {"alias": "icons", "hash": "22222222222222222222222222222222", "dependencies": [0],
                 "guids": ["a1", "a2"]},
                {"alias": "menu", "hash": "33333333333333333333333333333333", "guids": ["c1"]},
                {"alias": "broken", "hash": "44444444444444444444444444444444", "dependencies": [7],
                 "guids": ["b1"]}
            ],
            "manifestGuids": ["c1"]})");
        // A bundle without assets is enough for a dependency; what counts is that it gets opened.
        WriteBundle("shared.11111111111111111111111111111111.b", {});
        WriteBundle("icons.22222222222222222222222222222222.b",
                    {{"a1", Text("first", "one")}, {"a2", Text("second", "two")}});
        WriteBundle("menu.33333333333333333333333333333333.b",
                    {{"c1", R"({"type":"BundlerCatalog","name":"Resources","references":[{"name":"x","guid":"a1"}]})"}});
    }

    // Loads a text asset and insists that the task is already finished. A null asset gives
    // "<null>", so a failed comparison prints something instead of reading through a null pointer.
    std::string TextOf(BundlerProvider& provider, const std::string& guid) {
        auto task = provider.Load<TextFile>(guid, false);
        EXPECT_TRUE(task.IsCompleted());
        auto asset = task.GetResult();
        return asset ? asset->text : "<null>";
    }
};

TEST_F(FallbackTest, ReadsEachBundleFileOnceAndFinishesAtOnce) {
    BundlerProviderFallback provider(false);
    EXPECT_EQ(TextOf(provider, "a1"), "one");
    EXPECT_EQ(TextOf(provider, "a2"), "two");
    // The whole map is compared, so it also shows what was not opened. Loading a1 opens the
    // manifest, icons and its dependency shared; a2 adds nothing, and menu is absent because
    // nothing asked for it.
    EXPECT_EQ(loader->opened, (std::map<std::string, int>{{std::string("Bundler.") + kHash + ".b", 1},
                                                           {"icons.22222222222222222222222222222222.b", 1},
                                                           {"shared.11111111111111111111111111111111.b", 1}}));
    // An asset of another type gives a null result and not an exception.
    EXPECT_EQ(provider.Load<BundlerCatalog>("a1", true).GetResult(), nullptr);
    EXPECT_TRUE(logger->Contains(std::string("Fallback hash: ") + kHash));
    EXPECT_TRUE(logger->Contains("Bundler fallback initialized"));
}

TEST_F(FallbackTest, MissingHashFileNamesTheUrlAndIsTriedAgain) {
    // The file goes before the provider's first load, which is when it is read.
    std::filesystem::remove(bundleFolder() / "hash");
    BundlerProviderFallback provider(false);
    const std::string url = (root / "package").string() + "/b/hash";
    try {
        (void)provider.Load<TextFile>("a1", true);
        FAIL() << "no error";
    } catch (const std::ios_base::failure& error) {
        EXPECT_THAT(error.what(), HasSubstr("Bundler: Unable to initialize BundlerProviderFallback as there is no "
                                            "manifestHash file in streaming assets (loading " + url + ")"));
    }
    // The same provider is used again: a failed initialisation is not remembered, so it succeeds
    // once the file is there.
    WriteHash(kHash);
    EXPECT_EQ(TextOf(provider, "a1"), "one");
}

TEST_F(FallbackTest, FailuresAreClearAndLeaveNothingBehind) {
    BundlerProviderFallback provider(false);
    struct Case {
        std::string guid;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {"zz", "Object with GUID zz not present in manifest"},
             {"b1", "dependency index 7 is outside the asset list's 4 entries"},
         }) {
        try {
            (void)provider.Load<TextFile>(c.guid, true);
            ADD_FAILURE() << c.guid << ": no error";
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.guid;
        }
    }
    // The bad dependency index ends the load without the bundle that lists it being opened.
    EXPECT_EQ(loader->opened.count("broken.44444444444444444444444444444444.b"), 0u);
}

TEST_F(FallbackTest, AnUnreadableFileIsReportedInWholeWithoutTheLibrarysSuffix) {
    // A plain std::ios_base::failure would end each message in ": iostream error".
    const std::string folder = (root / "package").string() + "/b/";
    struct Case {
        std::string remove;
        std::string message;
    };
    // The removals add up: in the second case the icons bundle is still missing. That does not
    // show, since the hash file is needed before any bundle can be looked for.
    for (const Case& c : std::vector<Case>{
             {"icons.22222222222222222222222222222222.b",
              "Bundler: Unable to load bundle icons from streaming assets: the file " + folder +
                  "icons.22222222222222222222222222222222.b is missing or is no bundle (truncated or damaged)"},
             {"hash", "Bundler: Unable to initialize BundlerProviderFallback as there is no manifestHash file in "
                      "streaming assets (loading " + folder + "hash)"},
         }) {
        // A bundle of the directory loader can be a folder as well as a file, and remove_all takes
        // either.
        std::filesystem::remove_all(bundleFolder() / c.remove);
        // Each case needs a fresh provider, as one that has initialised would not read the hash
        // file again.
        BundlerProviderFallback provider(false);
        try {
            (void)provider.Load<TextFile>("a1", true);
            ADD_FAILURE() << c.remove << ": no error";
        } catch (const std::ios_base::failure& error) {
            // The full text is compared, since a substring match would let a suffix through.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST_F(FallbackTest, ManifestHashThatIsNoFileNameIsRefused) {
    // The hash file's text becomes part of a file name; a separator must not lead out of the folder.
    std::filesystem::create_directories(root / "package" / "Bundler.x" / ".." / ".." / "outside.b");
    struct Case {
        std::string hash;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {"x/../../outside", "bundle file name 'Bundler.x/../../outside.b' is not a plain file name"},
             {"a\\b", "is not a plain file name"},
             // The file the bundle would come from is named.
             {"", "Unable to load bundle Bundler from streaming assets: the file " + (root / "package").string() +
                      "/b/Bundler..b is missing or is no bundle"},
         }) {
        // The hash must be in place before the new provider's first load, which builds the
        // manifest's file name from it.
        WriteHash(c.hash);
        BundlerProviderFallback provider(false);
        try {
            (void)provider.Load<TextFile>("a1", true);
            ADD_FAILURE() << c.hash << ": no error";
        } catch (const std::ios_base::failure& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.hash;
        }
    }
    // Refusal has to come before the loader is asked: an error raised after opening the outer path
    // would still leave its name in this map.
    for (const auto& [name, count] : loader->opened) EXPECT_EQ(name.find("outside"), std::string::npos) << name;
}

TEST_F(FallbackTest, ManifestsLoadOnceAndUnknownNamesGiveNullSilently) {
    BundlerProviderFallback provider(false);
    auto catalogue = provider.GetManifest<BundlerCatalog>("Resources");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->GetGuid("x"), "a1");
    // Counted after the first manifest load, so the messages of the initialisation are already in
    // and any further line would come from the two lookups below.
    const std::size_t logged = logger->Entries().size();
    EXPECT_EQ(provider.GetManifest<BundlerCatalog>("Singletons"), nullptr);
    // The name exists here but belongs to a catalogue of another type, which gives null just as an
    // unknown name does.
    EXPECT_EQ(provider.GetManifest<BundlerSingletons>("Resources"), nullptr);
    EXPECT_EQ(logger->Entries().size(), logged);
    // Three lookups, the failed ones included, have opened the menu bundle once.
    EXPECT_EQ(loader->opened["menu.33333333333333333333333333333333.b"], 1);
}

TEST_F(FallbackTest, ReferenceExistsInitialisesFirst) {
    BundlerProviderFallback provider(false);
    // This is the first call on the provider, so the answer requires it to read the manifest by
    // itself.
    EXPECT_TRUE(provider.ReferenceExists("a2"));
    EXPECT_FALSE(provider.ReferenceExists("nope"));
    std::filesystem::remove(bundleFolder() / "hash");
    // A second provider is needed because the first has its manifest already. "a2" is a listed
    // GUID, so the false comes from the missing hash file, and no exception reaches the caller.
    BundlerProviderFallback missing(false);
    EXPECT_FALSE(missing.ReferenceExists("a2"));
}

TEST_F(FallbackTest, SceneLoadOfAnAssetBundleFails) {
    auto provider = std::make_shared<BundlerProviderFallback>(false);
    (void)Bundler::Initialize(provider);
    // "a1" lives in the icons bundle, which holds assets and no scene. The failure is carried by
    // the task and not raised by the call.
    auto task = provider->LoadScene("a1", SceneLoadMode::Additive);
    ASSERT_TRUE(task.IsFaulted());
    // The inner catch compares the message and the outer macro the type. The rethrow is needed, as
    // EXPECT_THROW would otherwise see no exception at all.
    EXPECT_THROW(
        {
            try {
                task.GetResult();
            } catch (const korv::InvalidOperationException& error) {
                EXPECT_STREQ(error.what(), "Bundle icons.22222222222222222222222222222222.b is not a scene bundle");
                throw;
            }
        },
        korv::InvalidOperationException);
    EXPECT_EQ(Bundler::UnloadBundles({"a1"}), 0);
}

}  // namespace
}  // namespace quarnel::bundler::testing
