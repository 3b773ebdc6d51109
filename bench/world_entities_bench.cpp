#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/world/entity/entity_clouds.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "engine/core/object_table.h"

namespace {

using tamrows::SceneId;
using tamrows::client::EntityClouds;
using tamrows::client::EntityController;
using tamrows::client::GameScene;

constexpr int kEntities = 1000;

// A cloud map of 1,000 objects: the even ids uncovered, the odd ones under closed clouds.
class BenchClouds final : public tamrows::client::IEntityClouds {
public:
    std::vector<std::int32_t> visibility = std::vector<std::int32_t>(kEntities + 1, 0);
    // The listeners in a plain list (an emptied slot is a removed one): the bench times what the
    // entities pay for a change, not how a cloud map keeps its listeners.
    std::vector<std::function<void()>> listeners;

    void Raise() const {
        for (const auto& listener : listeners) {
            if (listener) listener();
        }
    }

    std::int32_t GetEntityVisibility(SceneId id) const override { return visibility[static_cast<std::size_t>(id)]; }
    tamrows::CloudId EntityVisible(SceneId) const override { return tamrows::CloudId::None; }
    korv::Subscription OnGroupsChanged(std::function<void()> listener) override {
        listeners.push_back(std::move(listener));
        return korv::Subscription([this, slot = listeners.size() - 1] { listeners[slot] = nullptr; });
    }
    void RegisterTransparentArea(tamrows::client::TransparentCloudsArea&) override {}
    bool IsInsideTransparentArea(engine::math::Vector3) const override { return false; }
};

// A scene of 1,000 attached entities, half of them uncovered (which drop their cloud subscription).
struct Scene {
    // Before the table: the entities drop their subscriptions when the table goes.
    BenchClouds clouds;
    engine::core::ObjectTable table;
    GameScene* scene = nullptr;

    Scene() {
        engine::core::SceneObject& root = table.Create("Scene");
        scene = &root.Add<GameScene>();
        EntityClouds::Install(*scene, &clouds);
        for (int i = 1; i <= kEntities; ++i) {
            clouds.visibility[static_cast<std::size_t>(i)] = i % 2 == 0 ? 2 : 0;
            engine::core::SceneObject& object = table.Create("Entity " + std::to_string(i), &root);
            EntityController& entity = object.Add<EntityController>();
            entity.id = static_cast<SceneId>(i);
            scene->AttachEntity(&entity);
        }
    }
    ~Scene() { EntityClouds::Install(*scene, nullptr); }
};

// One cloud change: every entity still under clouds checks its visibility and stays as it is.
void BM_CloudChangeOverEntities(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.clouds.Raise();
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_CloudChangeOverEntities);

// The same cloud map asked once for each of the 1,000 entities.
void BM_PlainVisibilityCalls(benchmark::State& state) {
    Scene scene;
    const tamrows::client::IEntityClouds& clouds = EntityClouds::Of(*scene.scene);
    for (auto _ : state) {
        std::int32_t sum = 0;
        for (int i = 1; i <= kEntities; ++i) sum += clouds.GetEntityVisibility(static_cast<SceneId>(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_PlainVisibilityCalls);

}  // namespace

// pair: world_cloud_change BM_CloudChangeOverEntities BM_PlainVisibilityCalls 3
