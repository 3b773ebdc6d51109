/*
 * Gives each scene one cloud map to ask: the replacement installed for it, else an adapter over
 * the scene's own clouds, built on first use and kept. Both live in process-wide maps keyed by the
 * scene's address, so Forget has to run when a scene goes; otherwise a later scene at the same
 * address would be given the old entries.
 */
#include "client/world/entity/entity_clouds.h"

#include <memory>
#include <unordered_map>

#include "client/world/entity/entity_views.h"
#include "client/world/game_scene.h"

namespace tamrows::client {

namespace {

// A scene's own cloud map, as the entities see it.
class SceneCloudsView final : public IEntityClouds {
public:
    explicit SceneCloudsView(const GameScene& scene) : scene_(scene) {}
    std::int32_t GetEntityVisibility(SceneId id) const override {
        return static_cast<std::int32_t>(scene_.clouds().GetEntityVisibility(id));
    }
    CloudId EntityVisible(SceneId id) const override { return scene_.clouds().EntityVisible(id); }
    korv::Subscription OnGroupsChanged(std::function<void()> listener) override {
        return scene_.clouds().AddGroupsChanged(std::move(listener));
    }
    void RegisterTransparentArea(TransparentCloudsArea& area) override { scene_.clouds().RegisterTransparentArea(area); }
    bool IsInsideTransparentArea(engine::math::Vector3 worldPos) const override {
        return scene_.clouds().IsInsideTransparentArea(worldPos);
    }

private:
    const GameScene& scene_;
};

struct Registry {
    std::unordered_map<const GameScene*, IEntityClouds*> installed;
    // Unlike the plain pointers in `installed`, these adapters are owned here, and a reference
    // returned by Of stays good until Forget erases the entry.
    std::unordered_map<const GameScene*, std::unique_ptr<SceneCloudsView>> views;
};

Registry& Maps() {
    static Registry registry;
    return registry;
}

}  // namespace

IEntityClouds& EntityClouds::Of(const GameScene& scene) {
    Registry& maps = Maps();
    // An installed map wins even when an adapter was already built; the adapter stays in `views`
    // and is returned again after Install with null.
    if (!maps.installed.empty()) {
        if (const auto found = maps.installed.find(&scene); found != maps.installed.end()) return *found->second;
    }
    std::unique_ptr<SceneCloudsView>& view = maps.views[&scene];
    if (!view) view = std::make_unique<SceneCloudsView>(scene);
    return *view;
}

void EntityClouds::Install(const GameScene& scene, IEntityClouds* clouds) {
    if (clouds == nullptr) {
        Maps().installed.erase(&scene);
    } else {
        Maps().installed[&scene] = clouds;
    }
}

void EntityClouds::Forget(const GameScene& scene) {
    Maps().installed.erase(&scene);
    Maps().views.erase(&scene);
}

}  // namespace tamrows::client
