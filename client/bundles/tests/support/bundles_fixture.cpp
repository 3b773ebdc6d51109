/*
 * Gives each test its own temporary package folder and wires the global engine, logger and loader
 * seams to objects the test can inspect. The loader records calls and passes bundle work on to a
 * real directory loader, while scene loads and unloads are only recorded. The write helpers must
 * run before the facade opens the bundles, as they only put files on disk. Teardown resets the
 * same globals, so state does not leak into the next test.
 */
#include "client/bundles/tests/support/bundles_fixture.h"

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_utils.h"
#include "client/bundles/detail/json_reading.h"
#include "shared/framework/core/logger.h"

namespace quarnel::bundler::testing {

CountingLoader::CountingLoader() : inner(DirectoryBundleLoader::WithBundlerTypes()) {
    inner->RegisterType("Text", [](const boost::json::object& record) {
        auto asset = std::make_shared<TextFile>();
        asset->text = detail::String(record, "text");
        return Asset::Of(asset);
    });
}

// Counts before opening, so an attempt that fails is counted too. The key is the bare file name: a
// path ending in "b/s.H.b" counts under "s.H.b".
std::shared_ptr<IBundle> CountingLoader::OpenFile(const std::string& path, std::uint32_t crc) {
    ++opened[std::filesystem::path(path).filename().string()];
    return inner->OpenFile(path, crc);
}

std::shared_ptr<IBundle> CountingLoader::OpenBytes(std::vector<std::uint8_t> bytes, std::uint32_t crc) {
    ++openedFromMemory;
    return inner->OpenBytes(std::move(bytes), crc);
}

void CountingLoader::UnloadAllBundles(bool unloadAllObjects) {
    ++unloadAllCalls;
    inner->UnloadAllBundles(unloadAllObjects);
}

// The task stays pending until the test completes the matching source: entry i of sceneLoads
// belongs to entry i of sceneLoadPaths. The load mode is not recorded.
SceneLoadOperation CountingLoader::LoadScene(const std::string& path, SceneLoadMode) {
    sceneLoadPaths.push_back(path);
    sceneLoads.emplace_back();
    return {sceneLoads.back().GetTask(), nullptr};
}

// Answers from the names the test put in loadedScenes, with a new object on each call. UnloadScene
// leaves that list alone, so a scene is still found after it until the test removes the name.
std::shared_ptr<LoadedScene> CountingLoader::FindScene(std::string_view name) const {
    for (const auto& scene : loadedScenes) {
        if (scene == name) return std::make_shared<LoadedScene>(LoadedScene{scene, scene});
    }
    return nullptr;
}

void CountingLoader::UnloadScene(std::string_view name) { unloadedScenes.emplace_back(name); }

korv::Task<> CountingLoader::RecompressBundleAsync(const std::string& source, const std::string& target,
                                                   std::uint32_t crc) {
    recompressed.push_back(std::filesystem::path(source).filename().string() + " -> " +
                           std::filesystem::path(target).filename().string());
    return inner->RecompressBundleAsync(source, target, crc);
}

void BundlesTest::SetUp() {
    // Static, so it is seeded once per process and successive tests draw successive numbers for
    // their folder names.
    static std::mt19937_64 random(std::random_device{}());
    root = std::filesystem::temp_directory_path() / ("bundles_test_" + std::to_string(random()));
    std::filesystem::create_directories(bundleFolder());
    korv::Logger::SetCurrent(logger);
    tamrows::client::Engine::SetFolders(std::make_shared<tamrows::client::RootedDataFolders>(root.string()));
    tamrows::client::Engine::SetMainThreadContext(queue);
    BundleEngine::SetLoader(loader);
    Bundler::Reset();
    BundlerUtils::UnloadSceneBundles();
}

void BundlesTest::TearDown() {
    // The facade and the scene bundles are reset while the loader and the folders are still set;
    // only then are those seams taken away.
    Bundler::Reset();
    BundlerUtils::UnloadSceneBundles();
    BundleEngine::Reset();
    tamrows::client::Engine::Reset();
    korv::Logger::SetCurrent(nullptr);
    // The error code overload keeps a file that cannot be deleted from throwing out of teardown.
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

std::filesystem::path BundlesTest::bundleFolder() const { return root / "package" / "b"; }

void BundlesTest::WriteHash(const std::string& hash) { std::ofstream(bundleFolder() / "hash") << hash; }

// An empty map still creates the folder, which gives a bundle without assets.
void BundlesTest::WriteBundle(const std::string& fileName, const std::map<std::string, std::string>& assets) {
    std::filesystem::create_directories(bundleFolder() / fileName);
    for (const auto& [guid, json] : assets) std::ofstream(bundleFolder() / fileName / guid) << json;
}

void BundlesTest::WriteManifest(const std::string& hash, const std::string& assetListJson) {
    WriteHash(hash);
    std::string json = assetListJson;
    // Decides whether a comma must follow the inserted members: "{}" gets none, while
    // {"entries":[]} needs one before "entries". The text must start with "{", because the
    // insertion goes in at index 1.
    const bool empty = json.find_first_not_of(" {}") == std::string::npos;
    json.insert(1, std::string(R"("type":"BundlerAssetList","name":"BundlerAssetList")") + (empty ? "" : ","));
    WriteBundle("Bundler." + hash + ".b", {{"list", json}});
}

// Returns nothing about the outcome: after five seconds it gives up silently, so callers must
// check the condition again, as RegularTest::Wait does.
void BundlesTest::DrainUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
        queue->Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Neither argument is escaped, so a quote or backslash in it would break the JSON.
std::string BundlesTest::Text(const std::string& name, const std::string& text) {
    return R"({"type":"Text","name":")" + name + R"(","text":")" + text + R"("})";
}

}  // namespace quarnel::bundler::testing
