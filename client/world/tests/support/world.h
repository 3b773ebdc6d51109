#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/bundles/bundler_provider.h"
#include "client/engine_bridge/tests/support/engine_world.h"
#include "client/startup/loading_progress_sequence.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/runtime/tests/support/fake_request_sender.h"

namespace tamrows::client::testing {

// A bundle provider whose scenes are the built-in scenes "Scenes/<guid>.scene" of the world's
// package (the GUID in its text form); it knows the world's three and `guids`, and records the
// GUIDs whose bundles were unloaded. Main thread.
class BuiltInSceneProvider final : public quarnel::bundler::BundlerProvider {
public:
    // More known scene GUIDs.
    std::vector<std::string> guids;
    std::vector<std::string> unloaded;

    std::string ClassName() const override { return "BuiltInSceneProvider"; }
    korv::Task<> Initialize() override { return korv::Task<>::Completed(); }
    korv::Task<quarnel::bundler::Asset> LoadAsset(const std::string&, bool) override {
        return korv::Task<quarnel::bundler::Asset>::FromResult(quarnel::bundler::Asset());
    }
    korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>> LoadScene(const std::string& guid,
                                                                         quarnel::bundler::SceneLoadMode mode) override;
    quarnel::bundler::Asset FindManifest(std::string_view, bool (*)(const quarnel::bundler::Asset&), std::string_view) override {
        return {};
    }
    void Dispose() override {}
    std::int32_t UnloadBundles(const std::vector<std::string>& names) override;
    bool ReferenceExists(const std::string& guid) override;
};

// A headless world with the GUI context, a world controller (camera rig: a move area turned 90°
// about x, a camera holder with the main camera looking down at 30°), a scene-loading sequence,
// a request sender that records requests, and three package scenes: "Home" and "Lagoon" (a
// GameScene root over loaded configs 12293 and 12295) and "Plain" (no GameScene). Main thread.
class World {
public:
    static constexpr const char* kHomeGuid = "6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a81";
    static constexpr const char* kLagoonGuid = "6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a82";
    static constexpr const char* kPlainGuid = "6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a83";
    static constexpr const char* kMissingGuid = "6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a84";

    // `extraScenes`: more package scenes (path, tree text) besides the three.
    explicit World(std::vector<engine::assets::BundleContents::Scene> extraScenes = {});
    ~World();

    engine::host::Host& host() { return engine.host(); }
    engine::core::ObjectTable& table() { return host().Table(); }
    // Runs `frames` frames of `seconds` each.
    void Frames(int frames = 1, float seconds = 1.0f / 60);
    // Runs frames until the task has ended; its result (rethrowing its failure).
    template <class T>
    T Run(korv::Task<T> task, int maxFrames = 600) {
        engine.FramesUntil([&] { return task.IsCompleted(); }, "task", static_cast<std::uint64_t>(maxFrames));
        return task.GetResult();
    }
    // Answers every pending request with success.
    void AnswerRequests();
    // Plays the oldest pending request on the current profile's modules, as the local server's
    // session plays it: the shared rule checks and applies it; its refusal fails the request.
    void PlayNextLocally();
    // The requests of type T sent so far, in order.
    template <class T>
    std::vector<T*> Sent() const {
        std::vector<T*> found;
        for (const auto& request : sender->sent) {
            if (auto* typed = dynamic_cast<T*>(request.get())) found.push_back(typed);
        }
        return found;
    }
    bool Logged(const std::string& text) const { return engine.logger->Contains(text); }
    // The markers the scene-loading sequence was set to, in order.
    std::vector<std::string> Markers() const;
    // A scene reference by GUID text.
    static AssetReferenceScene Scene(const char* guid);
    // The GUID's text form (as scene paths and the bundle facade name it).
    static std::string GuidText(const char* guid);

    EngineWorld engine;
    std::shared_ptr<BuiltInSceneProvider> provider = std::make_shared<BuiltInSceneProvider>();
    std::shared_ptr<korv::testing::FakeRequestSender> sender;
    std::shared_ptr<configs::HomeSceneData> home;
    std::shared_ptr<configs::RegularSceneData> lagoon;
    std::unique_ptr<configs::testing::LoadedConfigs> configs;
    LoadingProgressConfig* progressConfig = nullptr;
    WorldController* controller = nullptr;
    engine::view::Camera* camera = nullptr;
};

}  // namespace tamrows::client::testing
