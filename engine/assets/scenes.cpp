/*
 * Loads and unloads scenes through one queue of pending requests. A load reads its bytes through
 * the store's Background, and the scene activation phase of the frame loop then makes the objects,
 * in the order asked. Pending is the hand-over between the two; loaded_, active_ and the table's
 * root scene change together in Make, Unmake and SetActive. The boot scene skips the queue and is
 * read and made in one go.
 */
#include "engine/assets/scenes.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/assets/bundle_assets.h"
#include "engine/core/log.h"

namespace engine::assets {

// One queued load or unload. The mutex covers bytes, error and ready, which the background read
// sets together; once Ready is true the reader no longer touches them, so Make uses them without
// the lock.
struct Scenes::Pending {
    SceneLoad load;
    SceneLoadMode mode = SceneLoadMode::Additive;
    bool unload = false;
    std::mutex mutex;
    bool ready = false;
    std::string bytes;
    std::string error;
    // The bundle the scene comes from; a load whose bundle is unloaded meanwhile fails.
    std::shared_ptr<Bundle> source;

    void Finish(std::string read, std::string failure) {
        std::lock_guard lock(mutex);
        bytes = std::move(read);
        error = std::move(failure);
        ready = true;
    }
    bool Ready() {
        std::lock_guard lock(mutex);
        return ready;
    }
};

namespace {

// "Scenes/Boot.scene" is named "Boot".
std::string BuiltInName(std::string_view path) {
    // Without a '/', rfind gives npos and npos + 1 is 0, so the whole path is kept; a leading dot
    // does not count as an extension.
    std::string_view name = path.substr(path.rfind('/') + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

}  // namespace

std::vector<core::SceneObject*> SceneInfo::Roots() const {
    if (!loaded_ || table_ == nullptr) return {};
    return table_->Roots(handle_);
}

Scenes::Scenes(loop::FrameLoop& loop, AssetStore& store, BuiltIn& builtIn, content::TemplateSource templates)
    : loop_(loop), store_(store), builtIn_(builtIn), templates_(std::move(templates)) {
    activation_ = loop_.AttachAsleep(loop::Phase::SceneActivation, [this] { Activate(); });
}

Scenes::~Scenes() = default;

SceneLoad Scenes::LoadAsync(std::string_view path, SceneLoadMode mode) {
    const auto& build = builtIn_.BuildScenes();
    const auto at = std::find(build.begin(), build.end(), path);
    return Start(std::string(path), at == build.end() ? -1 : static_cast<int>(at - build.begin()), mode);
}

SceneLoad Scenes::LoadAsync(int buildIndex, SceneLoadMode mode) {
    const auto& build = builtIn_.BuildScenes();
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= build.size()) {
        // An index out of range becomes a path such as "#7", so it fails through the queue like an
        // unknown path.
        return Start("#" + std::to_string(buildIndex), buildIndex, mode);
    }
    return Start(build[static_cast<std::size_t>(buildIndex)], buildIndex, mode);
}

SceneLoad Scenes::LoadAsync(const Bundle& bundle, SceneLoadMode mode) {
    const auto paths = bundle.ScenePaths();
    if (paths.empty() || !bundle.loaded()) {
        SceneLoad load{loop::AsyncOp::Create(loop_.queue), std::make_shared<SceneInfo>()};
        load.op->Complete("Bundle " + bundle.name() + " is not a scene bundle");
        return load;
    }
    return LoadAsync(paths.front(), mode);
}

SceneLoad Scenes::Start(std::string path, int buildIndex, SceneLoadMode mode) {
    auto pending = std::make_shared<Pending>();
    pending->mode = mode;
    pending->load.op = loop::AsyncOp::Create(loop_.queue);
    auto scene = std::make_shared<SceneInfo>();
    scene->table_ = &loop_.Table();
    scene->path_ = path;
    scene->valid_ = true;
    pending->load.scene = scene;
    // Queued before the read starts, so scenes are made in the order asked and not in the order
    // their reads finish.
    pending_.push_back(pending);
    activation_.Wake();

    std::function<std::string()> read;
    if (buildIndex >= 0 && builtIn_.HasScene(path)) {
        scene->name_ = BuiltInName(path);
        scene->buildIndex_ = buildIndex;
        read = [archive = builtIn_.Archive(), path] { return archive->ReadScene(path); };
    } else {
        scene->name_ = path;
        for (const auto& bundle : store_.OpenBundles()) {
            if (!bundle->HasScene(path)) continue;
            read = [bundle, path] { return bundle->ReadScene(path); };
            // Make asks this bundle again whether it is still loaded, since an unload can fall
            // between the read and the activation.
            pending->source = bundle;
            break;
        }
    }
    if (!read) {
        pending->Finish({}, "Scene " + path + " is not in the build or an open bundle");
        return pending->load;
    }
    // A std::exception also ends in Finish: an entry that never became ready would hold back the
    // whole queue behind it.
    store_.Background([pending, read = std::move(read)] {
        try {
            std::string bytes = read();
            pending->load.op->SetProgress(0.5f);
            pending->Finish(std::move(bytes), {});
        } catch (const std::exception& e) {
            pending->Finish({}, e.what());
        }
    });
    return pending->load;
}

std::shared_ptr<loop::AsyncOp> Scenes::UnloadAsync(const std::shared_ptr<SceneInfo>& scene) {
    auto pending = std::make_shared<Pending>();
    pending->unload = true;
    pending->load = {loop::AsyncOp::Create(loop_.queue), scene};
    // A scene whose load is still queued counts as not loaded, so its unload fails at once and the
    // load goes on.
    if (!scene || !scene->loaded_) {
        pending->load.op->Complete("Scene " + (scene ? scene->path_ : std::string("(none)")) + " is not loaded");
        return pending->load.op;
    }
    pending->Finish({}, {});
    pending_.push_back(pending);
    activation_.Wake();
    return pending->load.op;
}

void Scenes::UseBootScene() {
    loop_.SetFirstScene([this] {
        const auto& build = builtIn_.BuildScenes();
        if (build.empty()) {
            core::Log::Error("[Assets] the build lists no boot scene");
            return;
        }
        // A local request that never enters pending_: the read runs right here, so the scene is
        // made, or has failed, when this callback returns.
        Pending boot;
        boot.mode = SceneLoadMode::Single;
        boot.load = {loop::AsyncOp::Create(loop_.queue), std::make_shared<SceneInfo>()};
        SceneInfo& scene = *boot.load.scene;
        scene.table_ = &loop_.Table();
        scene.path_ = build.front();
        scene.name_ = BuiltInName(scene.path_);
        scene.buildIndex_ = 0;
        scene.valid_ = true;
        try {
            boot.Finish(builtIn_.Archive()->ReadScene(scene.path_), {});
        } catch (const std::exception& e) {
            boot.Finish({}, e.what());
        }
        Make(boot);
        if (!boot.load.op->error().empty()) core::Log::Error("[Assets] boot scene: " + boot.load.op->error());
    });
}

void Scenes::Activate() {
    // In the order asked: a load whose file is still being read holds back the ones after it.
    while (!pending_.empty() && pending_.front()->Ready()) {
        const std::shared_ptr<Pending> next = pending_.front();
        // Taken out before it runs, so a request made during Make or Unmake can change pending_
        // without disturbing this one.
        pending_.erase(pending_.begin());
        if (next->unload) {
            // An earlier request may have unloaded the scene already, as a Single load or a second
            // unload does; the operation still succeeds.
            if (next->load.scene->loaded_) Unmake(*next->load.scene);
            next->load.op->Complete();
        } else {
            Make(*next);
        }
    }
    if (pending_.empty()) activation_.Sleep();
}

void Scenes::Make(Pending& pending) {
    SceneInfo& scene = *pending.load.scene;
    loop::AsyncOp& op = *pending.load.op;
    if (pending.error.empty() && pending.source && !pending.source->loaded()) {
        pending.error = pending.source->name() + ": unloaded during the load of " + scene.path_;
    }
    if (!pending.error.empty()) {
        scene.valid_ = false;
        op.Complete(pending.error);
        return;
    }
    core::ObjectTable& table = loop_.Table();
    if (pending.mode == SceneLoadMode::Single) {
        // Unmake erases from loaded_, so the loop runs over a copy, which also keeps each
        // SceneInfo alive. A load with an error has returned above and leaves the open scenes
        // alone.
        for (const auto& other : std::vector(loaded_)) Unmake(*other);
        table.DestroyScene(core::ObjectTable::DefaultScene());
    }
    // Taken after the unmaking, which may itself have moved the root scene.
    const core::SceneHandle before = table.RootScene();
    scene.handle_ = table.CreateScene();
    // ReadTree gets the table but no scene handle, so the new scene is made the root while the
    // tree is read.
    table.SetRootScene(scene.handle_);
    try {
        const BundleAssets assets(store_);
        content::ReadTree(store_.Types(), pending.bytes, scene.path_, table, nullptr, templates_, &assets);
    } catch (const std::exception& e) {
        table.SetRootScene(before);
        scene.valid_ = false;
        op.Complete(e.what());
        return;
    }
    scene.loaded_ = true;
    loaded_.push_back(pending.load.scene);
    if (pending.mode == SceneLoadMode::Single) {
        active_ = pending.load.scene;
    } else {
        table.SetRootScene(before);
    }
    op.SetProgress(0.9f);
    op.Complete();
}

// Leaves loaded_ first so that it cannot be picked as the next active scene: with A active and B
// loaded, unmaking A makes B active. The root moves before the old scene is destroyed. The caller
// must hold a shared pointer, as loaded_ and active_ may drop theirs while the scene is still in
// use here.
void Scenes::Unmake(SceneInfo& scene) {
    scene.loaded_ = false;
    scene.valid_ = false;
    std::erase_if(loaded_, [&](const auto& s) { return s.get() == &scene; });
    core::ObjectTable& table = loop_.Table();
    if (active_.get() == &scene) {
        active_ = loaded_.empty() ? nullptr : loaded_.front();
        table.SetRootScene(active_ ? active_->handle_ : core::ObjectTable::DefaultScene());
    }
    table.DestroyScene(scene.handle_);
}

bool Scenes::SetActive(const std::shared_ptr<SceneInfo>& scene) {
    if (!scene || !scene->loaded_) return false;
    active_ = scene;
    loop_.Table().SetRootScene(scene->handle_);
    return true;
}

std::vector<std::shared_ptr<SceneInfo>> Scenes::Loaded() const { return loaded_; }

std::shared_ptr<SceneInfo> Scenes::FindByPath(std::string_view path) const {
    for (const auto& scene : loaded_) {
        if (scene->path_ == path) return scene;
    }
    return nullptr;
}

// Built-in scenes in different folders can share a name; the one loaded first wins.
std::shared_ptr<SceneInfo> Scenes::FindByName(std::string_view name) const {
    for (const auto& scene : loaded_) {
        if (scene->name_ == name) return scene;
    }
    return nullptr;
}

}  // namespace engine::assets
