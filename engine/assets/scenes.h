#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/built_in.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "engine/core/subscription.h"
#include "engine/loop/async_op.h"
#include "engine/loop/frame_loop.h"

namespace engine::assets {

// How a scene load treats the scenes already loaded: Single unloads every one of them (the
// default scene's objects too, never the kept scene's), Additive keeps them.
enum class SceneLoadMode { Single = 0, Additive = 1 };

// One scene the scenes module knows. Built-in scenes are named by their path's last component
// without its extension ("Scenes/Boot.scene" is "Boot"); a bundle's scene has its GUID as path
// and name. Main thread.
class SceneInfo {
public:
    // The scene's name and path (see above).
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // Its objects are made and not yet unloaded.
    bool loaded() const { return loaded_; }
    // Its load is under way or it is loaded (false once unloaded, or when its load failed).
    bool valid() const { return valid_; }
    // Its place in the build's scene list, or -1 for a bundle's scene.
    int buildIndex() const { return buildIndex_; }
    // The table scene holding its objects (meaningful while loaded).
    core::SceneHandle handle() const { return handle_; }
    // Its root objects in order; empty unless loaded.
    std::vector<core::SceneObject*> Roots() const;

private:
    friend class Scenes;
    core::ObjectTable* table_ = nullptr;
    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    core::SceneHandle handle_{};
    bool loaded_ = false;
    bool valid_ = false;
};

// A scene load or unload under way: `op` rises from 0 to 1 and is done in the main-thread phase
// after the scene's objects were made (or unmade) in the scene-activation phase.
struct SceneLoad {
    std::shared_ptr<loop::AsyncOp> op;
    std::shared_ptr<SceneInfo> scene;
};

// Loads and unloads scenes: the build's (from the built-in archive) by path or build index, and
// those of open bundles by path. A scene file is read on the store's reading thread; its objects
// are made in the loop's scene-activation phase (phase 4), loads and unloads in the order asked,
// and its components get their after-read, created and enabled hooks there. New roots go to the
// active scene. Main thread; `loop`, `store` and `builtIn` must outlive it.
class Scenes {
public:
    Scenes(loop::FrameLoop& loop, AssetStore& store, BuiltIn& builtIn, content::TemplateSource templates = {});
    ~Scenes();
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    // Starts loading the scene `path`. A path no open bundle or the build holds fails the
    // operation ("Scene <path> is not in the build or an open bundle"); so does a file that is not
    // a valid tree (ContentError's text), leaving nothing of it. A single load makes the new
    // scene active; an additive one keeps the active scene.
    SceneLoad LoadAsync(std::string_view path, SceneLoadMode mode);
    // The same for the build's scene at `buildIndex` (0: the boot scene).
    SceneLoad LoadAsync(int buildIndex, SceneLoadMode mode);
    // The same for the scene of a loaded scene bundle: its first scene path. Fails with "Bundle "
    // + its name + " is not a scene bundle" when it holds no scene, and when it is unloaded.
    SceneLoad LoadAsync(const Bundle& bundle, SceneLoadMode mode);
    // Starts unloading a loaded scene: in the next activation phase its objects get their disabled
    // and destroying hooks and it is no longer loaded or valid. Fails for a scene not loaded.
    std::shared_ptr<loop::AsyncOp> UnloadAsync(const std::shared_ptr<SceneInfo>& scene);
    // Makes the frame loop's first scene the boot scene, loaded at once when the loop starts.
    void UseBootScene();

    // The active scene, or null before any scene was made active.
    std::shared_ptr<SceneInfo> active() const { return active_; }
    // Makes a loaded scene active (its scene takes new roots); false for one not loaded.
    bool SetActive(const std::shared_ptr<SceneInfo>& scene);
    // The loaded scenes in loading order.
    std::vector<std::shared_ptr<SceneInfo>> Loaded() const;
    // The loaded scene with that path / that name, or null.
    std::shared_ptr<SceneInfo> FindByPath(std::string_view path) const;
    std::shared_ptr<SceneInfo> FindByName(std::string_view name) const;

private:
    struct Pending;
    SceneLoad Start(std::string path, int buildIndex, SceneLoadMode mode);
    void Activate();
    void Make(Pending& pending);
    void Unmake(SceneInfo& scene);

    loop::FrameLoop& loop_;
    AssetStore& store_;
    BuiltIn& builtIn_;
    content::TemplateSource templates_;
    std::vector<std::shared_ptr<SceneInfo>> loaded_;
    std::shared_ptr<SceneInfo> active_;
    // Loads and unloads in the order asked; the reading thread fills in the bytes.
    std::vector<std::shared_ptr<Pending>> pending_;
    // Awake while a load or unload is pending.
    core::Signal<>::Gate activation_;
};

}  // namespace engine::assets
