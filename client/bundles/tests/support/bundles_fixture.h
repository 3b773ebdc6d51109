#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/bundles/bundle_seams.h"
#include "client/bundles/directory_bundle_loader.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/main_thread_queue.h"
#include "shared/framework/core/memory_logger.h"

namespace quarnel::bundler::testing {

// A text asset the tests store in bundles ({"type": "Text", "text": ...}).
struct TextFile : korv::DataAsset {
    std::string text;
};

// The directory-of-files loader that counts the bundle files it opened, by file name.
class CountingLoader final : public IBundleLoader {
public:
    CountingLoader();
    std::shared_ptr<IBundle> OpenFile(const std::string& path, std::uint32_t crc) override;
    std::shared_ptr<IBundle> OpenBytes(std::vector<std::uint8_t> bytes, std::uint32_t crc) override;
    void UnloadAllBundles(bool unloadAllObjects) override;
    // A load the test completes by hand (sceneLoads), without a progress reading.
    SceneLoadOperation LoadScene(const std::string& path, SceneLoadMode mode) override;
    std::shared_ptr<LoadedScene> FindScene(std::string_view name) const override;
    void UnloadScene(std::string_view name) override;
    korv::Task<> RecompressBundleAsync(const std::string& source, const std::string& target, std::uint32_t crc) override;

    std::shared_ptr<DirectoryBundleLoader> inner;
    std::map<std::string, int> opened;
    // Bundles opened from bytes, and recompressions as "source -> target".
    int openedFromMemory = 0;
    std::vector<std::string> recompressed;
    int unloadAllCalls = 0;
    // Scenes: a test may complete loads by hand and mark scenes loaded.
    std::vector<korv::TaskCompletionSource<std::shared_ptr<LoadedScene>>> sceneLoads;
    // The path of each scene load, in order.
    std::vector<std::string> sceneLoadPaths;
    std::vector<std::string> loadedScenes;
    std::vector<std::string> unloadedScenes;
};

// A temporary package folder, a memory logger, the counting loader and a fresh facade; the
// helpers write bundles (folders of asset files) into the package's bundle folder.
class BundlesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The package's bundle folder ("<package>/b").
    std::filesystem::path bundleFolder() const;
    // Writes the hash file.
    void WriteHash(const std::string& hash);
    // Writes a bundle folder holding one file per (GUID, JSON text).
    void WriteBundle(const std::string& fileName, const std::map<std::string, std::string>& assets);
    // Writes the manifest bundle "Bundler.<hash>.b" holding the asset list's JSON, and the hash file.
    void WriteManifest(const std::string& hash, const std::string& assetListJson);
    // Runs the work posted to the main thread until `done` holds or a second passes.
    void DrainUntil(const std::function<bool()>& done);
    // {"type":"Text","name":name,"text":text}
    static std::string Text(const std::string& name, const std::string& text);

    std::filesystem::path root;
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<CountingLoader> loader = std::make_shared<CountingLoader>();
    std::shared_ptr<tamrows::client::MainThreadQueue> queue = std::make_shared<tamrows::client::MainThreadQueue>();
};

}  // namespace quarnel::bundler::testing
