/*
 * Runs the regular provider through start-up, loading, unloading and cache purging, against
 * bundles written to real folders and a downloader whose answers a test can hold back. SetUp
 * writes the files and the bundle list before it makes the provider, and a test may still change
 * them until initialization starts. Tests of normal use then initialize and wait, because a direct
 * load or manifest lookup throws before that. Some calls go to the provider itself and others
 * through the static Bundler, which passes them on to it.
 */
#include "client/bundles/bundler_provider_regular.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_catalog.h"
#include "client/bundles/tests/support/regular_fixture.h"

namespace quarnel::bundler::testing {
namespace {

using ::testing::HasSubstr;

constexpr char kA[] = "https://a.example/";

// "shared" (no GUIDs) is needed by "icons" (g1) and "other" (g2); "menu" holds the catalogue
// manifest; "late" (g3) is only downloadable and stalls.
class ProviderTest : public RegularTest {
protected:
    // The "dependencies" numbers are positions in the bundle list: [0] means shared, so shared has
    // to stay the first entry. The late bundle gets a list entry but no file, which leaves the
    // downloader as the only source for g3.
    void SetUp() override {
        RegularTest::SetUp();
        for (const Packed* bundle : {&shared, &icons, &other}) WritePackage(*bundle);
        WriteFile(bundleFolder() / menu.fileName(),
                  R"({"c1":{"type":"BundlerCatalog","name":"Resources","references":[{"name":"x","guid":"g1"}]}})");
        WriteList({EntryJson(shared, {}), EntryJson(icons, {"g1"}, R"("dependencies":[0])"),
                   EntryJson(other, {"g2"}, R"("dependencies":[0])"), EntryJson(menu, {"c1"}), EntryJson(late, {"g3"})},
                  {"c1"});
        downloader->Stall(kA + late.fileName());
        MakeProvider({kA});
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Call it only after initialization, and only for bundles on disk, since the load must be
    // complete on return. A failed ASSERT leaves this helper but not the test that called it.
    void Load(const std::string& guid) {
        auto task = Bundler::Load<TextFile>(guid, true);
        ASSERT_TRUE(task.IsCompleted());
        ASSERT_EQ(ErrorOf(task), "");
    }

    Packed shared = Pack("shared", {});
    Packed icons = Pack("icons", {{"g1", "one"}});
    Packed other = Pack("other", {{"g2", "two"}});
    Packed menu{"menu", "", "MENU"};
    Packed late = Pack("late", {{"g3", "three"}});
};

TEST_F(ProviderTest, InitializesOnceAndRefusesEarlyUse) {
    // The inner catch checks the message and rethrows so that EXPECT_THROW can check the type. If
    // nothing is thrown, the message check is skipped and the outer macro reports the failure.
    EXPECT_THROW(
        {
            try {
                (void)provider->Load<TextFile>("g1", false);
            } catch (const korv::InvalidOperationException& error) {
                EXPECT_STREQ(error.what(), "Should initialize Bundler before loading assets");
                throw;
            }
        },
        korv::InvalidOperationException);
    EXPECT_THROW((void)provider->GetManifest<BundlerCatalog>("Resources"), korv::InvalidOperationException);
    EXPECT_EQ(provider->GetLoadingBytesRemaining({}), -1);

    InitializeAndWait();
    // With the hash file gone, a second run of the steps would fail, so the empty error below
    // shows that Initialize kept its earlier outcome.
    std::filesystem::remove(bundleFolder() / "hash");
    auto again = provider->Initialize();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(ErrorOf(again), "");
    int starts = 0;
    for (const auto& entry : logger->Entries()) starts += entry.text.starts_with("BundlerProviderRegular initialized");
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(notes->lines.front(), "Step LoadEmbeddedHash");
    std::vector<std::string> steps;
    // Other notes may stand between the steps, as only the order of step names is compared.
    // Dropping five characters turns "Step LoadManifest" into "LoadManifest".
    for (const auto& line : notes->lines) {
        if (line.starts_with("Step ")) steps.push_back(line.substr(5));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"LoadEmbeddedHash", "LoadManifest", "LoadPreload", "LoadConfigs",
                                               "Completed"}));
}

TEST_F(ProviderTest, ManifestsAreFoundByNameAndType) {
    InitializeAndWait();
    auto catalogue = provider->GetManifest<BundlerCatalog>("Resources");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->GetGuid("x"), "g1");
    EXPECT_TRUE(logger->Contains("Begin loading manifest Resources"));
    // A matching name with the wrong type counts as not found: the result is null with a log
    // entry, not an exception.
    EXPECT_EQ(provider->GetManifest<BundlerSingletons>("Resources"), nullptr);
    EXPECT_TRUE(logger->Contains("Unable to find manifest with name Resources of type BundlerSingletons"));
}

TEST_F(ProviderTest, UnloadingKeepsWhatOtherBundlesNeedAndWhatIsStillLoading) {
    InitializeAndWait();
    Load("g1");
    Load("g2");
    // The stalled download keeps g3 loading through all the cases below. It is the only bundle
    // with bytes outstanding, so the empty list, which asks about everything, gives the size of
    // late minus the 10 bytes received.
    auto waiting = Bundler::Prefetch("g3");
    EXPECT_EQ(provider->GetLoadingBytesRemaining({"g1"}), 0);
    EXPECT_EQ(provider->GetLoadingBytesRemaining({"g3"}), static_cast<std::int32_t>(late.text.size()));
    downloader->requests.back()->Receive(10);
    EXPECT_EQ(provider->GetLoadingBytesRemaining({}), static_cast<std::int32_t>(late.text.size()) - 10);

    struct Case {
        std::vector<std::string> guids;
        std::vector<std::int64_t> memory;
        std::int32_t result;
        std::string log;
    };
    // The cases run in order on the same provider. Unloading g1 and g3 drops only icons: shared is
    // still needed by other, and late is still loading. The two memory readings differ by 4096
    // bytes, hence 4096 and "4 kb". Unloading g2 then drops other and also shared, which nothing
    // needs any more. Equal readings give -1 there, which keeps "unloaded, but no gain measured"
    // apart from the 0 for "nothing unloaded".
    const std::vector<Case> cases = {
        {{}, {}, 0, ""},
        {{"g1", "g3"}, {10 << 20, (10 << 20) - 4096}, 4096, "Bundles unloaded: icons; 4 kb freed"},
        {{"g3"}, {}, 0, ""},
        {{"g2"}, {5000, 5000}, -1, "Bundles unloaded: shared, other; 0 kb freed"},
    };
    for (const Case& c : cases) {
        logger->Clear();
        clock->readings = c.memory;
        EXPECT_EQ(provider->UnloadBundles(c.guids), c.result);
        EXPECT_EQ(logger->Contains("Bundles unloaded"), !c.log.empty());
        if (!c.log.empty()) {
            EXPECT_TRUE(logger->Contains(c.log));
        }
    }
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_EQ(provider->GetLoadingBytesRemaining({}), static_cast<std::int32_t>(late.text.size()) - 10);
    // Unloaded bundles are read again on the next request.
    Load("g1");
    EXPECT_EQ(loader->opened[icons.fileName()], 2);
}

TEST_F(ProviderTest, PurgeKeepsListedFilesFoldersAndLinks) {
    const std::filesystem::path outside = root / "outside.txt";
    WriteFile(outside, "keep me");
    WriteFile(cacheFolder() / icons.fileName(), icons.text);
    WriteFile(cacheFolder() / (std::string("Bundler.") + kManifestHash + ".b"), "old manifest");
    WriteFile(cacheFolder() / "stale.OLD.b", "x");
    WriteFile(cacheFolder() / "folder" / "inner", "x");
    std::filesystem::create_symlink(outside, cacheFolder() / "link");
    // The icons bundle also lies in the bundle folder, and with this flag off its cached copy is
    // expected to stay. The flag has to be set before initialization, which does the purge; only
    // stale.OLD.b goes.
    provider->cleanCacheEmbedded = false;
    InitializeAndWait();
    std::vector<std::string> left;
    for (const auto& item : std::filesystem::directory_iterator(cacheFolder())) left.push_back(item.path().filename());
    // Directory iteration has no fixed order. Sorting compares bytes, so the capital B of
    // "Bundler" comes before the lower-case names.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{std::string("Bundler.") + kManifestHash + ".b", "folder",
                                              icons.fileName(), "link"}));
    EXPECT_TRUE(std::filesystem::exists(outside));
}

TEST_F(ProviderTest, AFailedInitializationIsEveryLaterLoadsError) {
    struct Case {
        std::string hashFile;
        std::string error;
    };
    for (const Case& c : {Case{"", "Unable to load bundler manifest hash"},
                          Case{"../escape", "is not a plain file name"}}) {
        SCOPED_TRACE(c.hashFile);
        // Each case starts with no hash file; removing one that is already gone is not an error.
        // Each case also needs a new provider, because a provider keeps the outcome of its first
        // initialization.
        std::filesystem::remove(bundleFolder() / "hash");
        if (!c.hashFile.empty()) WriteHash(c.hashFile);
        MakeProvider({kA});
        auto init = Bundler::Initialize(provider);
        ASSERT_TRUE(Wait(init));
        EXPECT_THAT(ErrorOf(init), HasSubstr(c.error));
        auto load = Bundler::Load<TextFile>("g1", false);
        auto prefetch = Bundler::Prefetch("g1");
        ASSERT_TRUE(load.IsCompleted() && prefetch.IsCompleted());
        EXPECT_EQ(ErrorOf(load), ErrorOf(init));
        EXPECT_EQ(ErrorOf(prefetch), ErrorOf(init));
        EXPECT_FALSE(Bundler::ReferenceExists("g1"));
        EXPECT_EQ(Bundler::GetLoadingBytesRemaining({}), -1);
    }
}

TEST_F(ProviderTest, WithoutDataFoldersNothingIsTouched) {
    tamrows::client::Engine::SetFolders(nullptr);
    MakeProvider({kA});
    auto init = provider->Initialize();
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_THAT(ErrorOf(init), HasSubstr("install them with Engine::SetFolders"));
    // No notes at all means that not even the first step, LoadEmbeddedHash, was begun.
    EXPECT_EQ(notes->lines, std::vector<std::string>());
}

TEST_F(ProviderTest, LoadsWaitForARunningInitialization) {
    // With its file removed and "preload" set, icons must be downloaded during initialization, so
    // the stalled request holds initialization open.
    std::filesystem::remove(bundleFolder() / icons.fileName());
    WriteList({EntryJson(shared, {}), EntryJson(icons, {"g1"}, R"("dependencies":[0],"preload":true)")});
    downloader->Stall(kA + icons.fileName());
    auto init = Bundler::Initialize(provider);
    auto load = Bundler::Load<TextFile>("g1", true);
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_THROW((void)provider->GetManifest<BundlerCatalog>("Resources"), korv::InvalidOperationException);
    // The waiting load of g1 adds no second request for icons; answering the one preload request
    // lets both initialization and the load finish.
    ASSERT_EQ(downloader->Running().size(), 1u);
    downloader->Running().front()->Answer(icons.text);
    ASSERT_TRUE(Wait(load));
    EXPECT_EQ(ErrorOf(init), "");
    EXPECT_EQ(load.GetResult()->text, "one");
}

}  // namespace
}  // namespace quarnel::bundler::testing
