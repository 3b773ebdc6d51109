/*
 * Checks lookups by name on top of the bundler: a name leads through a catalogue to a GUID, and
 * the GUID through the asset list to a bundle and its asset. The catalogues are themselves assets,
 * listed as manifests and fetched through the facade. The facade's provider is shared static
 * state, so the fixture initialises it before each test. Two tests initialise it again to see that
 * assets of the earlier provider are let go and fetched anew.
 */
#include "client/bundles/bundler_catalog.h"

#include <gmock/gmock.h>

#include "client/bundles/catalog.h"
#include "client/bundles/tests/support/bundles_fixture.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler::testing {

// A singleton asset type; its full name is what the singletons catalogue lists.
struct GameFeel : ScriptableSingleton<GameFeel> {
    std::string text;
};

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A package with the three catalogues as manifests and a bundle of text assets.
class CatalogTest : public BundlesTest {
protected:
    void SetUp() override {
        BundlesTest::SetUp();
        // The kind must be known to the loader before a bundle holding it is read. The decoder
        // ignores the record and sets a fixed text, which the tests then look for.
        loader->inner->RegisterType("GameFeel", [](const boost::json::object&) {
            auto feel = std::make_shared<GameFeel>();
            feel->text = "feel";
            return Asset::Of(feel);
        });
        WriteManifest("M", R"({
            "entries": [
                {"alias": "menus", "hash": "H1", "guids": ["cat", "sin", "min"]},
                {"alias": "texts", "hash": "H2", "guids": ["t1", "t2", "t3", "t4", "feel"]}
            ],
            "manifestGuids": ["cat", "sin", "min"]})");
        // The name "top" is listed twice, first for t4 and then for t1, and "Icons2/b" shares its
        // first letters with the folder "Icons"; the lookups below rely on both.
        WriteBundle("menus.H1.b",
                    {{"cat", R"({"type":"BundlerCatalog","name":"Resources","references":[
                         {"name":"Icons/a","guid":"t1"},{"name":"Icons2/b","guid":"t2"},
                         {"name":"Icons/c","guid":"t3"},{"name":"top","guid":"t4"},{"name":"top","guid":"t1"}]})"},
                     {"sin", R"({"type":"BundlerSingletons","name":"Singletons","references":[
                         {"name":"quarnel::bundler::testing::GameFeel","guid":"feel"}]})"},
                     {"min", R"({"type":"BundlerMinigamesCatalog","name":"Minigames","references":[]})"}});
        WriteBundle("texts.H2.b", {{"t1", Text("t1", "one")},
                                   {"t2", Text("t2", "two")},
                                   {"t3", Text("t3", "three")},
                                   {"t4", Text("t4", "four")},
                                   {"feel", R"({"type":"GameFeel","name":"GameFeel"})"}});
        // Initialisation must finish within the call, because the tests use the catalogues
        // straight away without waiting.
        ASSERT_TRUE(Bundler::Initialize().IsCompleted());
    }
};

TEST_F(CatalogTest, LooksNamesUpAndNamesTheCatalogueOfAnUnknownOne) {
    auto catalogue = Catalog::catalog();
    ASSERT_NE(catalogue, nullptr);
    // Of two references with one name the later wins, hence t1 and not t4.
    EXPECT_EQ(catalogue->GetGuid("top"), "t1");
    EXPECT_TRUE(catalogue->EntryExists("Icons/a"));
    // A folder is no entry, though names begin with it.
    EXPECT_FALSE(catalogue->EntryExists("Icons"));
    EXPECT_THAT(catalogue->GetAllNames("Icons/"), UnorderedElementsAre("Icons/a", "Icons/c"));
    // Five references give four names, as "top" counts once.
    EXPECT_EQ(catalogue->GetAllNames().size(), 4u);
    try {
        (void)Catalog::Load<TextFile>("nope");
        FAIL();
    } catch (const korv::KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Object with name 'nope' does not exist in catalog Resources");
    }
    // Asking for a reference to an unknown name gives null, whereas loading by that name raises.
    EXPECT_EQ(catalogue->ToAssetReference<TextFile>("nope"), nullptr);
    EXPECT_EQ(Catalog::Load<TextFile>("Icons/c")->text, "three");
    EXPECT_EQ(Catalog::LoadAsync<TextFile>("top").GetResult()->text, "one");
    EXPECT_NE(Catalog::minigames(), nullptr);
}

TEST_F(CatalogTest, FoldersMatchWithOrWithoutTheirSlash) {
    auto catalogue = Catalog::catalog();
    // Without its slash the folder must still not match by bare prefix, or "Icons2/b" would add
    // "two" to the result.
    for (const char* folder : {"Icons", "Icons/"}) {
        auto all = catalogue->LoadAllInFolder<TextFile>(folder, true);
        ASSERT_TRUE(all.IsCompleted()) << folder;
        std::vector<std::string> texts;
        for (const auto& text : all.GetResult()) texts.push_back(text->text);
        EXPECT_THAT(texts, ElementsAre("one", "three")) << folder;
    }
    EXPECT_TRUE(catalogue->LoadAllInFolder<TextFile>("None", true).GetResult().empty());
}

TEST_F(CatalogTest, SingletonsUseFullTypeNames) {
    auto singletons = Catalog::singletons();
    ASSERT_NE(singletons, nullptr);
    EXPECT_TRUE(singletons->EntryExists<GameFeel>());
    EXPECT_EQ(singletons->Load<GameFeel>().GetResult()->text, "feel");
    // The type alone does not find this catalogue; its name "Singletons" does.
    EXPECT_EQ(Bundler::GetSingletonManifest<BundlerSingletons>(), nullptr);
    EXPECT_EQ(Bundler::GetManifest<BundlerSingletons>("Singletons"), singletons);
}

TEST_F(CatalogTest, ScriptableSingletonLoadsOnceAndIsReplaceable) {
    auto feel = GameFeel::Instance();
    ASSERT_NE(feel, nullptr);
    EXPECT_EQ(feel->text, "feel");
    EXPECT_EQ(GameFeel::Instance(), feel);
    auto other = std::make_shared<GameFeel>();
    GameFeel::ReplaceInstance(other);
    EXPECT_EQ(GameFeel::Instance(), other);
    // Null takes the replacement away. The next Instance gives the loaded asset again, as the
    // comparison with the weak pointer shows.
    GameFeel::ReplaceInstance(nullptr);
    other.reset();
    // Kept while its bundle is loaded, even when no caller holds it.
    std::weak_ptr<GameFeel> held = feel;
    // With the last strong pointer of the test gone, the weak one tells whether something else
    // still holds the asset.
    feel.reset();
    EXPECT_EQ(GameFeel::Instance(), held.lock());
    // Initialising again with a provider releases what the earlier one held; a strong pointer kept
    // by the singleton itself would make the next check fail.
    ASSERT_TRUE(Bundler::Initialize(Bundler::GetDefaultProvider()).IsCompleted());
    EXPECT_TRUE(held.expired());
    EXPECT_NE(GameFeel::Instance(), nullptr);
}

TEST_F(CatalogTest, CataloguesAreFetchedAgainAfterTheProviderReleasedThem) {
    auto first = Catalog::catalog();
    std::weak_ptr<BundlerCatalog> held = first;
    // The test's own pointer has to go first, or the catalogue could not expire below.
    first.reset();
    EXPECT_EQ(Catalog::catalog(), held.lock());
    ASSERT_TRUE(Bundler::Initialize(Bundler::GetDefaultProvider()).IsCompleted());
    EXPECT_TRUE(held.expired());
    EXPECT_NE(Catalog::catalog(), nullptr);
}

TEST_F(CatalogTest, LoadingPacksMeasureTheirGuids) {
    BundlerLoadingPack empty;
    EXPECT_TRUE(empty.Prefetch().IsCompleted());
    // The pack names two GUIDs, yet both sizes read 0 here, since its prefetch finishes at once
    // with nothing left to download.
    auto pack = BundlerLoadingPack::FromJson(R"({"guids": ["t1", "t2"]})");
    EXPECT_TRUE(pack->Prefetch().IsCompleted());
    EXPECT_EQ(pack->loadingBytesRemaining(), 0);
    EXPECT_EQ(pack->totalBytes(), 0);
    EXPECT_EQ(pack->Unload(), 0);
}

}  // namespace
}  // namespace quarnel::bundler::testing
