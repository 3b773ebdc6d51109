/*
 * Checks the static Bundler front: which provider it installs or replaces, what it answers without
 * one, and how it shares scene loads and reports failures. The active provider is state shared by
 * all calls, so a test begins either with Install, which makes a FakeProvider active, or with
 * none, to see the fallback or the neutral answers. The fake answers from maps that the test fills
 * and counts the calls that reach it, while scene loads go on to the fixture's loader, where the
 * test completes them by hand.
 */
#include "client/bundles/bundler.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "client/bundles/bundler_catalog.h"
#include "client/bundles/tests/support/bundles_fixture.h"
#include "client/kernel/statistics_profiling_sample.h"
#include "shared/profile/asset_reference.h"

namespace quarnel::bundler::testing {
namespace {

using ::testing::HasSubstr;

// A provider whose answers the test sets: assets by GUID, manifests by name, scene loads through
// the loader's hand-completed scene tasks.
class FakeProvider final : public BundlerProvider {
public:
    std::string ClassName() const override { return "FakeProvider"; }
    korv::Task<> Initialize() override {
        ++initializeCalls;
        return korv::Task<>::Completed();
    }
    korv::Task<Asset> LoadAsset(const std::string& guid, bool) override {
        // Pending entries win over finished assets, so a GUID present in both maps stays slow. An
        // unknown GUID gives a faulted task instead of throwing here, so the failure reaches
        // Bundler through the task.
        if (auto slow = pending.find(guid); slow != pending.end()) return slow->second.GetTask();
        auto found = assets.find(guid);
        if (found == assets.end()) {
            return korv::Task<Asset>::FromException(std::make_exception_ptr(std::runtime_error("no asset " + guid)));
        }
        return korv::Task<Asset>::FromResult(found->second);
    }
    korv::Task<std::shared_ptr<LoadedScene>> LoadScene(const std::string& guid, SceneLoadMode mode) override {
        ++sceneLoads;
        // Each call adds one entry to the loader's sceneLoads, so the third call made here is
        // completed through sceneLoads[2].
        return BundleEngine::Loader().LoadScene(guid, mode).task;
    }
    Asset FindManifest(std::string_view name, bool (*isType)(const Asset&), std::string_view) override {
        if (throwOnManifest) throw std::runtime_error("manifest failure");
        for (const Asset& manifest : manifests) {
            // The type is tested before the name, and a manifest with the right name but another
            // type is passed over. An empty Asset means that none was found.
            if (isType(manifest) && manifest.data->assetName == name) return manifest;
        }
        return {};
    }
    void Dispose() override { ++disposeCalls; }
    BundlerLoadingProgressReport GetLoadingProgress() override { return {bytesLoaded, 0, 0}; }
    // Looks only at finished assets: a GUID that is just in pending is reported as absent.
    bool ReferenceExists(const std::string& guid) override { return assets.contains(guid); }

    std::map<std::string, Asset> assets;
    // Loads that finish when the test completes them.
    std::map<std::string, korv::TaskCompletionSource<Asset>> pending;
    std::vector<Asset> manifests;
    bool throwOnManifest = false;
    std::uint64_t bytesLoaded = 0;
    int initializeCalls = 0;
    int disposeCalls = 0;
    int sceneLoads = 0;
};

std::shared_ptr<TextFile> MakeText(std::string text) {
    auto asset = std::make_shared<TextFile>();
    asset->text = std::move(text);
    return asset;
}

// The assets map compares keys as exact text. This is the lower-case, dashed form, under which the
// lookup still succeeds after the value has gone through korv::Guid in the shared reference test.
constexpr char kGuid[] = "6f9619ff-8b86-d011-b42d-00c04fc964ff";

class BundlerTest : public BundlesTest {
protected:
    // Counts entries whose whole text matches, which lets a test tell a message logged once from
    // one logged twice.
    std::size_t Logged(std::string_view text) const {
        std::size_t count = 0;
        for (const auto& entry : logger->Entries()) count += entry.text == text ? 1 : 0;
        return count;
    }
    // Makes a new provider on each call, so calling it twice in a test replaces the first provider
    // with the second.
    std::shared_ptr<FakeProvider> Install() {
        auto provider = std::make_shared<FakeProvider>();
        provider->assets[kGuid] = Asset::Of(MakeText("hello"));
        EXPECT_TRUE(Bundler::Initialize(provider).IsCompleted());
        return provider;
    }
};

TEST_F(BundlerTest, UseBeforeInitializationInstallsTheFallbackOnce) {
    // The entry's alias and hash form the bundle's file name: "a" and "H" give a.H.b, the file
    // written next. The fallback needs both files to answer the loads.
    WriteManifest("M", R"({"entries": [{"alias": "a", "hash": "H", "guids": ["g"]}]})");
    WriteBundle("a.H.b", {{"g", Text("g", "text")}});
    EXPECT_EQ(Bundler::Load<TextFile>("g", true).GetResult()->text, "text");
    EXPECT_EQ(Bundler::Load<TextFile>("g", false).GetResult()->text, "text");
    EXPECT_EQ(Logged("Bundler was used before proper initialization"), 1u);
    ASSERT_NE(Bundler::activeProvider(), nullptr);
    EXPECT_EQ(Bundler::activeProvider()->ClassName(), "BundlerProviderFallback");
    // Installing the fallback on first use unloads nothing, whereas an explicit Initialize that
    // installs a provider unloads everything once.
    EXPECT_EQ(loader->unloadAllCalls, 0);
}

TEST_F(BundlerTest, InitializeWithoutProviderKeepsTheActiveOneOrInstallsTheFallback) {
    WriteManifest("M", R"({})");
    EXPECT_TRUE(Bundler::Initialize().IsCompleted());
    EXPECT_EQ(Logged("Initializing Bundler using BundlerProviderFallback"), 1u);
    EXPECT_EQ(loader->unloadAllCalls, 1);
    auto installed = Bundler::activeProvider();

    EXPECT_TRUE(Bundler::Initialize().IsCompleted());
    EXPECT_EQ(Bundler::activeProvider(), installed);
    EXPECT_EQ(loader->unloadAllCalls, 1);
    EXPECT_EQ(Logged("Initializing Bundler using BundlerProviderFallback"), 1u);
}

TEST_F(BundlerTest, InstallingReplacesThePreviousProviderAndToleratesFailingHandlers) {
    int changes = 0;
    // The throwing handler is added first on purpose: the count of 2 after two installs shows that
    // its failure is logged and does not keep the next handler from running.
    Bundler::AddProviderChanged([] { throw std::runtime_error("handler failure"); });
    Bundler::AddProviderChanged([&changes] { ++changes; });
    auto first = Install();
    auto second = Install();
    EXPECT_EQ(first->disposeCalls, 1);
    EXPECT_EQ(second->initializeCalls, 1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(loader->unloadAllCalls, 2);
    EXPECT_TRUE(logger->Contains("handler failure"));
    EXPECT_EQ(Logged("Initializing Bundler using FakeProvider"), 2u);
}

TEST_F(BundlerTest, NeutralAnswersWithoutProvider) {
    // Unlike Load, none of these calls installs the fallback, as the null provider and the empty
    // log below confirm. Unknown byte counts are -1, while 0 from UnloadBundles means nothing was
    // unloaded.
    EXPECT_EQ(Bundler::GetLoadingBytesRemaining({"g"}), -1);
    EXPECT_EQ(Bundler::GetTotalBytes({"g"}), -1);
    EXPECT_EQ(Bundler::UnloadBundles({"g"}), 0);
    EXPECT_FALSE(Bundler::ReferenceExists("g"));
    EXPECT_TRUE(Bundler::Prefetch("g").IsCompleted());
    EXPECT_EQ(Bundler::GetLoadingProgressReport(), BundlerLoadingProgressReport{});
    EXPECT_EQ(Bundler::activeProvider(), nullptr);
    EXPECT_TRUE(logger->Entries().empty());
    Install();
    // FakeProvider does not override this call, so the 0 comes from the BundlerProvider base.
    EXPECT_EQ(Bundler::GetLoadingBytesRemaining({"g"}), 0);
    EXPECT_TRUE(Bundler::Prefetch("").IsCompleted());
}

TEST_F(BundlerTest, AdditiveSceneLoadsShareOneTaskUntilTheSceneIsGone) {
    auto provider = Install();
    auto first = Bundler::LoadScene("s", SceneLoadMode::Additive);
    auto second = Bundler::LoadScene("s", SceneLoadMode::Additive);
    EXPECT_EQ(provider->sceneLoads, 1);
    EXPECT_FALSE(second.IsCompleted());
    loader->sceneLoads[0].SetResult(std::make_shared<LoadedScene>(LoadedScene{"s", "p"}));
    EXPECT_TRUE(second.IsCompleted());

    // The finished load is reused while the loader lists "s" as loaded, so the count stays at 1.
    // Once the list is cleared, the same request starts load number 2.
    loader->loadedScenes = {"s"};
    (void)Bundler::LoadScene("s", SceneLoadMode::Additive);
    EXPECT_EQ(provider->sceneLoads, 1);
    loader->loadedScenes.clear();
    (void)Bundler::LoadScene("s", SceneLoadMode::Additive);
    EXPECT_EQ(provider->sceneLoads, 2);

    // A single load starts anew and replaces the entry; a failed entry is not shared either.
    (void)Bundler::LoadScene("s", SceneLoadMode::Single);
    EXPECT_EQ(provider->sceneLoads, 3);
    // Index 2 is the third load, the Single one. Its failure makes the next additive request start
    // a fourth load instead of handing out the failed task.
    loader->sceneLoads[2].SetException(std::make_exception_ptr(std::runtime_error("scene failure")));
    (void)Bundler::LoadScene("s", SceneLoadMode::Additive);
    EXPECT_EQ(provider->sceneLoads, 4);

    loader->loadedScenes = {"s"};
    Bundler::Cleanup();
    EXPECT_EQ(loader->unloadedScenes, (std::vector<std::string>{"s"}));
    // The first Cleanup also forgets the scene, so a second one asks for no further unload.
    Bundler::Cleanup();
    EXPECT_EQ(loader->unloadedScenes.size(), 1u);
}

TEST_F(BundlerTest, FailedLoadsAreReportedAndStillReachTheCaller) {
    Install();
    std::vector<std::string> reported;
    // The handler receives an exception_ptr, which has to be rethrown to read its message. The two
    // reports come from the failed Load and the failed TryLoadPreloaded; the successful load
    // between them adds none.
    Bundler::AddCriticalError([&reported](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported.push_back(e.what());
        }
    });
    auto failed = Bundler::Load<TextFile>("missing", false);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(Bundler::Load<TextFile>(kGuid, false).GetResult()->text, "hello");
    EXPECT_THROW((void)Bundler::TryLoadPreloaded<TextFile>("missing"), std::runtime_error);
    EXPECT_EQ(reported, (std::vector<std::string>{"no asset missing", "no asset missing"}));
}

TEST_F(BundlerTest, TryLoadPreloadedGivesNullWhileTheLoadRuns) {
    auto provider = Install();
    // Indexing the map creates an unfinished completion source, and from then on LoadAsset returns
    // its task for "slow". TryLoadPreloaded gives null instead of waiting, and the later Load
    // finishes when the source is given its result.
    provider->pending["slow"];
    EXPECT_EQ(Bundler::TryLoadPreloaded<TextFile>("slow"), nullptr);
    auto later = Bundler::Load<TextFile>("slow", true);
    provider->pending["slow"].SetResult(Asset::Of(MakeText("late")));
    EXPECT_EQ(later.GetResult()->text, "late");
    EXPECT_EQ(Bundler::TryLoadPreloaded<TextFile>(kGuid)->text, "hello");
}

TEST_F(BundlerTest, LoadAllKeepsGuidOrder) {
    auto provider = Install();
    provider->assets["b"] = Asset::Of(MakeText("bee"));
    // The request order differs from the map's key order, where kGuid, starting with "6", comes
    // before "b". The results must follow the request.
    auto all = Bundler::LoadAll<TextFile>({"b", kGuid}, false);
    ASSERT_TRUE(all.IsCompleted());
    ASSERT_EQ(all.GetResult().size(), 2u);
    EXPECT_EQ(all.GetResult()[0]->text, "bee");
    EXPECT_EQ(all.GetResult()[1]->text, "hello");
    auto none = Bundler::LoadAll<TextFile>({}, false);
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_TRUE(none.GetResult().empty());
    // One missing GUID faults the whole task, even though "b" was found.
    EXPECT_TRUE(Bundler::LoadAll<TextFile>({"b", "zz"}, false).IsFaulted());
}

TEST_F(BundlerTest, ManifestsByNameAndFailuresReportedThenRaised) {
    auto provider = Install();
    auto catalogue = std::make_shared<BundlerSingletons>();
    // GetSingletonManifest passes no name, so the manifest is found only when its asset name
    // equals the type's name.
    catalogue->assetName = "BundlerSingletons";
    provider->manifests.push_back(Asset::Of(catalogue));
    EXPECT_EQ(Bundler::GetSingletonManifest<BundlerSingletons>(), catalogue);
    EXPECT_EQ(Bundler::GetManifest<BundlerCatalog>("BundlerSingletons"), nullptr);
    int reported = 0;
    Bundler::AddCriticalError([&reported](std::exception_ptr) { ++reported; });
    provider->throwOnManifest = true;
    // The failure is both reported to the handler and thrown to the caller; the null for a wrong
    // type above is not a failure.
    EXPECT_THROW((void)Bundler::GetManifest<BundlerCatalog>("x"), std::runtime_error);
    EXPECT_EQ(reported, 1);
}

TEST_F(BundlerTest, SharedReferencesAndLoadSamplesGoThroughTheProvider) {
    auto provider = Install();
    const auto guid = korv::Guid::Parse(kGuid);
    auto text = tamrows::AssetReference<TextFile>(guid).Load(true);
    ASSERT_TRUE(text.IsCompleted());
    EXPECT_EQ(text.GetResult()->text, "hello");
    // The asset exists but is a TextFile, so asking for another type completes with null and does
    // not fault.
    EXPECT_EQ(tamrows::AssetReference<BundlerCatalog>(guid).Load(true).GetResult(), nullptr);
    EXPECT_TRUE(tamrows::AssetReferenceScene(guid).IsValid());
    EXPECT_FALSE(tamrows::AssetReferenceScene(korv::Guid::NewGuid()).IsValid());

    // Set before Start, because a sample holds the difference between its two ends: 350 - 100 =
    // 250.
    provider->bytesLoaded = 100;
    auto sample = tamrows::client::StatisticsProfilingSample::Start("LoadScene");
    provider->bytesLoaded = 350;
    EXPECT_EQ(sample.Complete().first.bytesLoaded, 250);
}

}  // namespace
}  // namespace quarnel::bundler::testing
