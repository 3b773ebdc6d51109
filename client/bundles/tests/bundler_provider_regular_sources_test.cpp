#include <gmock/gmock.h>

#include <filesystem>

#include "client/bundles/bundler.h"
#include "client/bundles/tests/support/regular_fixture.h"

namespace quarnel::bundler::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Addresses end in a slash because a bundle's file name is appended directly to them.
constexpr char kA[] = "https://a.example/Android/";
constexpr char kB[] = "https://b.example/Android/";

// One bundle "icons" holding "g1", listed with the given extra entry fields.
class SourcesTest : public RegularTest {
protected:
    // The extra text is placed into the entry's JSON, for example "crc":77, and so selects how the
    // provider verifies the bundle.
    void List(const std::string& extra = "") { WriteList({EntryJson(icons, {"g1"}, extra)}); }
    korv::Task<std::shared_ptr<TextFile>> LoadIcon() { return Bundler::Load<TextFile>("g1", false); }
    std::string TextOf(const korv::Task<std::shared_ptr<TextFile>>& task) {
        EXPECT_TRUE(Wait(task));
        EXPECT_EQ(ErrorOf(task), "");
        return task.IsCompleted() && !task.IsFaulted() && task.GetResult() ? task.GetResult()->text : "<none>";
    }

    // Packed in memory when the fixture is built. Each test decides whether its text goes to the
    // package, the cache or the downloader.
    Packed icons = Pack("icons", {{"g1", "one"}});
};

TEST_F(SourcesTest, PackageComesFirstAndCleansTheCachedCopyWhenAsked) {
    for (const bool clean : {true, false}) {
        SCOPED_TRACE(clean);
        List();
        WritePackage(icons);
        WriteCache(icons.fileName(), "stale copy");
        // The flag is set before the provider is initialised and any bundle is loaded.
        MakeProvider({kA})->cleanCacheEmbedded = clean;
        InitializeAndWait();
        EXPECT_EQ(TextOf(LoadIcon()), "one");
        // The stale copy survives exactly when cleaning is off, and in both runs the text came
        // from the package.
        EXPECT_EQ(std::filesystem::exists(cacheFolder() / icons.fileName()), !clean);
        EXPECT_TRUE(downloader->requests.empty());
        EXPECT_TRUE(logger->Contains("Loading bundle from file " + (bundleFolder() / icons.fileName()).string()));
    }
}

TEST_F(SourcesTest, CachedFilesAreHashedOnlyWithoutACrc) {
    struct Case {
        std::string extra;
        bool downloaded;
    };
    // Without a crc the cached file's digest is compared with the listed hash, so it is dropped
    // and downloaded again. With a crc listed the digest is not computed and the cached text is
    // served.
    for (const Case& c : {Case{"", true}, Case{R"("crc":77)", false}}) {
        SCOPED_TRACE(c.extra);
        // The logger and the downloader outlive a case, so lines and requests of the first would
        // be counted in the second.
        logger->Clear();
        downloader->requests.clear();
        List(c.extra);
        // Right contents, wrong digest: only an MD5 check can tell.
        WriteCache(icons.fileName(), Pack("icons", {{"g1", "cached"}}).text);
        // An answer is ready in both cases, so the absence of a request in the second is the
        // provider's choice and not a lack of a source.
        downloader->Answer(kA + icons.fileName(), icons.text);
        MakeProvider({kA});
        InitializeAndWait();
        EXPECT_EQ(TextOf(LoadIcon()), c.downloaded ? "one" : "cached");
        EXPECT_EQ(logger->Contains("Cached bundle file " + icons.fileName() + " is invalid, deleting"), c.downloaded);
        EXPECT_EQ(downloader->requests.size(), c.downloaded ? 1u : 0u);
        Bundler::Reset();
    }
}

TEST_F(SourcesTest, WithoutAnyAddressAMissingBundleHasNoSource) {
    List();
    MakeProvider({});
    InitializeAndWait();
    auto load = LoadIcon();
    ASSERT_TRUE(Wait(load));
    const std::string message = "There is no local bundle file " + icons.fileName() + " and no network source";
    EXPECT_EQ(ErrorOf(load), message);
    // The last note carries a reason word, NoBundleSource, followed by the same message that the
    // load's caller gets.
    EXPECT_EQ(notes->lines.back(), "Failed " + icons.fileName() + " NoBundleSource: " + message);
}

// A damaged local file that the sources went past is named in the verdict, so the failure points
// at it rather than reading as though the bundle had never been shipped.
TEST_F(SourcesTest, WithoutAnyAddressTheVerdictNamesTheDamagedLocalFiles) {
    const std::string package = (bundleFolder() / icons.fileName()).string();
    const std::string cached = (cacheFolder() / icons.fileName()).string();
    struct Case {
        std::string name;
        std::string extra;
        bool damagedPackage;
        bool damagedCache;
        bool cleanCache;
        std::string causes;
    };
    const std::string packageCrc = "the package file " + package + " does not open or does not match its CRC 77";
    const std::string cacheCrc = "the cached file " + cached + " does not open or does not match its CRC 77";
    // Causes are listed in the order the sources were tried, package before cache, joined by a
    // semicolon. "both" turns cleaning off, since the cached copy has to survive until it is
    // tried. In "cache" cleaning is on but has no effect, as there is no package file to trigger
    // it. Without a crc the cause speaks of the hash instead.
    const Case cases[] = {
        {"package", R"("crc":77)", true, false, true, " (" + packageCrc + ")"},
        {"cache", R"("crc":77)", false, true, true, " (" + cacheCrc + ")"},
        {"both", R"("crc":77)", true, true, false, " (" + packageCrc + "; " + cacheCrc + ")"},
        // A package file present makes the provider drop the cached copy before it opens the package.
        {"both, the cache cleaned", R"("crc":77)", true, true, true, " (" + packageCrc + ")"},
        {"cache without a crc", "", false, true, true,
         " (the cached file " + cached + " does not match its hash " + icons.hash + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The provider leaves a damaged package file in place, so one from the case before would
        // add its cause to this one.
        std::filesystem::remove(package);
        List(c.extra);
        if (c.damagedPackage) {
            // A copy is damaged, so the original keeps the good text while the file name and hash
            // stay equal.
            Packed damaged = icons;
            damaged.text = "damaged package";
            WritePackage(damaged);
        }
        if (c.damagedCache) WriteCache(icons.fileName(), "damaged cache");
        MakeProvider({})->cleanCacheEmbedded = c.cleanCache;
        InitializeAndWait();
        auto load = LoadIcon();
        ASSERT_TRUE(Wait(load));
        const std::string message =
            "There is no local bundle file " + icons.fileName() + " and no network source" + c.causes;
        EXPECT_EQ(ErrorOf(load), message);
        EXPECT_EQ(notes->lines.back(), "Failed " + icons.fileName() + " NoBundleSource: " + message);
        // The damaged cached copy is gone; the package is never touched.
        EXPECT_FALSE(std::filesystem::exists(cached));
        EXPECT_EQ(std::filesystem::exists(package), c.damagedPackage);
        Bundler::Reset();
    }
}

TEST_F(SourcesTest, AddressesAreTriedInOrderInTwoPasses) {
    struct Case {
        bool bAnswers;
        std::vector<std::string> lines;
        std::string error;
    };
    const std::string name = icons.fileName();
    // A pass tries A and then B. If B answers, the first pass ends with the size and the address
    // that served it. If both fail, each pass ends with a NetworkError numbered 0 or 1, and after
    // the second the load fails. The final error is that of the last address tried, "503 B down",
    // and not A's "timed out".
    const std::vector<Case> cases = {
        {true,
         {"DownloadStarted " + name, "EndpointError " + name + " " + kA, "Succeeded " + name + " " +
                                                                               std::to_string(icons.text.size()) + " " + kB},
         ""},
        {false,
         {"DownloadStarted " + name, "EndpointError " + name + " " + kA, "EndpointError " + name + " " + kB,
          "NetworkError " + name + " 0: 503 B down", "EndpointError " + name + " " + kA, "EndpointError " + name + " " + kB,
          "NetworkError " + name + " 1: 503 B down", "Failed " + name + " NetworkError: 503 B down"},
         "Downloading bundle file " + name + " failed: 503 B down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bAnswers);
        // The first case leaves its download in the cache, which would serve the second without a
        // request.
        std::filesystem::remove(cacheFolder() / name);
        List();
        downloader->Fail(kA + name, "timed out");
        if (c.bAnswers) {
            downloader->Answer(kB + name, icons.text);
        } else {
            downloader->Fail(kB + name, "503 B down");
        }
        MakeProvider({kA, kB});
        InitializeAndWait();
        notes->lines.clear();
        auto load = LoadIcon();
        ASSERT_TRUE(Wait(load));
        EXPECT_EQ(ErrorOf(load), c.error);
        std::vector<std::string> lines = notes->lines;
        // Works on a copy of the notes and drops the LoadStarted lines, so the comparison covers
        // the download steps alone.
        std::erase_if(lines, [](const std::string& line) { return line.starts_with("LoadStarted"); });
        EXPECT_EQ(lines, c.lines);
        Bundler::Reset();
    }
}

TEST_F(SourcesTest, ADownloadWithTheWrongDigestFailsValidation) {
    List();
    // The answer is a well-formed bundle with other contents, so it is the digest that gives it
    // away.
    downloader->Answer(kA + icons.fileName(), Pack("icons", {{"g1", "tampered"}}).text);
    MakeProvider({kA});
    InitializeAndWait();
    auto load = LoadIcon();
    ASSERT_TRUE(Wait(load));
    const std::string message = "Downloaded bundle file " + icons.fileName() + " is invalid";
    EXPECT_EQ(ErrorOf(load), message);
    EXPECT_EQ(notes->lines.back(), "Failed " + icons.fileName() + " ValidationFailed: " + message);
    // The same load is not tried again while the provider lives.
    EXPECT_EQ(ErrorOf(LoadIcon()), message);
    EXPECT_EQ(downloader->requests.size(), 1u);
}

TEST_F(SourcesTest, RecompressionWritesTheCacheFromTheTemporaryDownload) {
    struct Case {
        std::string extra;
        std::vector<std::string> recompressed;
        int fromMemory;
    };
    const std::string name = icons.fileName();
    // With a crc the temporary file is recompressed once into the cache under the same name. With
    // loadFromMemory nothing is recompressed and the bundle is opened from bytes once.
    for (const Case& c : {Case{R"("crc":5)", {name + " -> " + name}, 0}, Case{R"("loadFromMemory":true)", {}, 1}}) {
        SCOPED_TRACE(c.extra);
        // The loader's records and the cached file carry over from the first case; a cached file
        // left behind would spare the second its download.
        loader->recompressed.clear();
        loader->openedFromMemory = 0;
        std::filesystem::remove(cacheFolder() / name);
        List(c.extra);
        downloader->Answer(kA + name, icons.text);
        MakeProvider({kA}, true);
        InitializeAndWait();
        EXPECT_EQ(TextOf(LoadIcon()), "one");
        // The download goes to the temporary folder. In both cases the file must end up in the
        // cache and be gone from there.
        EXPECT_EQ(downloader->requests.back()->target, (root / "temp" / name).string());
        EXPECT_EQ(loader->recompressed, c.recompressed);
        EXPECT_EQ(loader->openedFromMemory, c.fromMemory);
        EXPECT_TRUE(std::filesystem::exists(cacheFolder() / name));
        EXPECT_FALSE(std::filesystem::exists(root / "temp" / name));
        Bundler::Reset();
    }
}

TEST_F(SourcesTest, ConcurrentLoadsOfOneBundleShareOneDownload) {
    const Packed pair = Pack("pair", {{"p1", "first"}, {"p2", "second"}});
    WriteList({EntryJson(pair, {"p1", "p2"})});
    // The stalled request stays open, so the second load arrives while the first is still
    // downloading.
    downloader->Stall(kA + pair.fileName());
    MakeProvider({kA});
    InitializeAndWait();
    auto first = Bundler::Load<TextFile>("p1", true);
    auto second = Bundler::Load<TextFile>("p2", false);
    ASSERT_EQ(downloader->requests.size(), 1u);
    EXPECT_EQ(downloader->requests.front()->timeout, 600);
    // One answer has to finish both loads, each with its own asset.
    downloader->requests.front()->Answer(pair.text);
    EXPECT_EQ(TextOf(first), "first");
    EXPECT_EQ(TextOf(second), "second");
    EXPECT_EQ(downloader->requests.size(), 1u);
    // The bytes are counted once per bundle and not once per load.
    EXPECT_EQ(provider->GetLoadingProgress().bytesLoaded, pair.text.size());
}

// Sixteen bundles, each downloaded from address A only.
class LimitTest : public RegularTest {
protected:
    // Sixteen bundles are one more than the fifteen downloads that may run together. All requests
    // are stalled, so each test decides when one ends and which are in flight.
    void SetUp() override {
        RegularTest::SetUp();
        std::vector<std::string> entries;
        for (int i = 0; i < 16; ++i) {
            bundles.push_back(Pack("b" + std::to_string(i), {{"g" + std::to_string(i), "x"}}));
            entries.push_back(EntryJson(bundles.back(), {"g" + std::to_string(i)}));
            downloader->Stall(kA + bundles.back().fileName());
        }
        WriteList(entries);
        MakeProvider({kA});
        InitializeAndWait();
    }
    // Bundle number i holds the one GUID "g" plus i, so the index picks the download.
    korv::Task<> Fetch(int i) { return Bundler::Prefetch("g" + std::to_string(i)); }

    std::vector<Packed> bundles;
};

TEST_F(LimitTest, TheSixteenthDownloadWaitsForASlot) {
    std::vector<korv::Task<>> loads;
    for (int i = 0; i < 16; ++i) loads.push_back(Fetch(i));
    // Sixteen requests exist, but the last is created without being sent; it waits for a slot.
    EXPECT_EQ(downloader->Running().size(), 15u);
    EXPECT_FALSE(downloader->requests.back()->sent);
    EXPECT_EQ(provider->GetLoadingProgress().tasksRemaining, 16);
    // Nothing has been received yet, so the remaining bytes are the sizes of all sixteen, the
    // waiting one included.
    EXPECT_EQ(provider->GetLoadingProgress().bytesRemaining,
              [&] {
                  std::uint64_t sum = 0;
                  for (const auto& bundle : bundles) sum += bundle.text.size();
                  return sum;
              }());

    // A request that ended frees no slot until its load has left the download.
    downloader->requests[0]->Answer(bundles[0].text);
    EXPECT_FALSE(downloader->requests.back()->sent);
    ASSERT_TRUE(Wait(loads[0]));
    EXPECT_EQ(ErrorOf(loads[0]), "");
    // The first load has now given up its slot: fourteen old downloads and the sixteenth make
    // fifteen again.
    EXPECT_TRUE(downloader->requests.back()->sent);
    EXPECT_EQ(downloader->Running().size(), 15u);
}

TEST_F(LimitTest, FailingPassesAtFullLoadLowerTheLimitDownToTwo) {
    std::vector<korv::Task<>> loads;
    // Exactly as many loads as the limit allows, so the first failure happens at full load and
    // lowers the limit from 15 to 14.
    for (int i = 0; i < 15; ++i) loads.push_back(Fetch(i));
    downloader->requests[0]->Fail("reset");
    EXPECT_TRUE(logger->Contains("Decrease request limit on fail b0 (active: 15; limit: 15)"));
    EXPECT_EQ(provider->connectionLimit, 14);

    // Starting from 3, three failures that each took one off would reach 0; the limit must stop at
    // 2.
    provider->connectionLimit = 3;
    // The second pass's request of b0 is active again, with fourteen others.
    for (int pass = 0; pass < 3; ++pass) {
        // Fetched anew in each round, since a failure changes which requests are running.
        auto running = downloader->Running();
        ASSERT_FALSE(running.empty());
        running.front()->Fail("reset");
    }
    EXPECT_EQ(provider->connectionLimit, 2);
}

TEST_F(LimitTest, AStalledRequestIsAbortedAndTheNextAddressTried) {
    provider->progressTimeout = 3;
    // The second address is added after initialisation but before the load, so the provider has
    // somewhere to go after the abort.
    provider->externalPaths = std::vector<std::string>{kA, kB};
    downloader->Answer(kB + bundles[0].fileName(), bundles[0].text);
    auto load = Fetch(0);
    // Kept now, because after the abort the newest request is the one to B.
    auto request = downloader->requests.back();
    Advance(2.0f);
    request->Receive(100);  // the last data, at 2 s
    // The clock stands at 4.9 s, 2.9 s after the last data and so under the timeout of 3. The next
    // step brings it to 8 s, with 6 s of silence, and the request is aborted.
    Advance(2.9f);
    EXPECT_FALSE(request->aborted);
    Advance(3.1f);
    EXPECT_TRUE(request->aborted);
    EXPECT_TRUE(logger->Contains("Aborting request " + bundles[0].fileName() + " because it looks like it is stale"));
    ASSERT_TRUE(Wait(load));
    EXPECT_EQ(ErrorOf(load), "");
    EXPECT_EQ(downloader->requests.back()->url, kB + bundles[0].fileName());
    // With no download left, the watchdog must have ended by itself once this further time has
    // passed.
    Advance(3.1f);
    EXPECT_FALSE(provider->watchdogRunning());
}

TEST_F(LimitTest, DisposalEndsRunningAndWaitingDownloads) {
    std::vector<korv::Task<>> loads;
    for (int i = 0; i < 16; ++i) loads.push_back(Fetch(i));
    provider->Dispose();
    // No waiting here: Dispose itself must finish all sixteen tasks, the fifteen running and the
    // one still queued, with the same error.
    for (const auto& load : loads) {
        ASSERT_TRUE(load.IsCompleted());
        EXPECT_EQ(ErrorOf(load), "BundlerProviderRegular is disposed, active loading stopped");
    }
    // The count is unchanged, so the ended downloads were not tried again.
    EXPECT_EQ(downloader->requests.size(), 16u);
    EXPECT_EQ(provider->GetLoadingProgress().tasksRemaining, 0);
    Advance(6.0f);
    EXPECT_FALSE(provider->watchdogRunning());
}

}  // namespace
}  // namespace quarnel::bundler::testing
