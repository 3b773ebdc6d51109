#include "client/world/entity/entity_clouds.h"

#include <unordered_map>

namespace tamrows::client {

namespace {

// A scene without a cloud map: everything uncovered.
class NoClouds final : public IEntityClouds {
public:
    std::int32_t GetEntityVisibility(SceneId) const override { return 2; }
    CloudId EntityVisible(SceneId) const override { return CloudId::None; }
    korv::Subscription OnGroupsChanged(std::function<void()>) override { return {}; }
    void RegisterTransparentArea(TransparentCloudsArea&) override {}
    bool IsInsideTransparentArea(engine::math::Vector3) const override { return false; }
};

std::unordered_map<const GameScene*, IEntityClouds*>& Installed() {
    static std::unordered_map<const GameScene*, IEntityClouds*> installed;
    return installed;
}

}  // namespace

IEntityClouds& EntityClouds::Of(const GameScene& scene) {
    static NoClouds none;
    auto& installed = Installed();
    if (installed.empty()) return none;
    const auto found = installed.find(&scene);
    return found != installed.end() ? *found->second : none;
}

void EntityClouds::Install(const GameScene& scene, IEntityClouds* clouds) {
    if (clouds == nullptr) {
        Installed().erase(&scene);
    } else {
        Installed()[&scene] = clouds;
    }
}

}  // namespace tamrows::client
