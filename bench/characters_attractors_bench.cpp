#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/gui_bench_host.h"
#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/world/game_scene.h"
#include "engine/math/global_random.h"

namespace {

using tamrows::client::CharacterAttractorRegistry;
using tamrows::client::CharacterEntityBehaviour;
using tamrows::client::ICharacterAttractor;

constexpr int kAttractors = 200;
constexpr int kPicks = 10000;

// An attractor of a fixed priority that accepts every second character id: a cheap filter, so the
// pick's own bookkeeping shows.
class BenchAttractor final : public ICharacterAttractor {
public:
    explicit BenchAttractor(std::int32_t p, bool accepts) : priority_(p), accepts_(accepts) {}
    bool Filter(const CharacterEntityBehaviour* character) override { return character != nullptr && accepts_; }
    std::shared_ptr<tamrows::client::IRoutine> CharacterControl(CharacterEntityBehaviour&, tamrows::client::IEntityActionScope&) override {
        return nullptr;
    }
    std::int32_t priority() const override { return priority_; }

private:
    std::int32_t priority_;
    bool accepts_;
};

// 200 registered attractors over five priorities (every third one refusing), on a scene's registry.
struct AttractorScene {
    tamrows::bench::GuiHost host;
    CharacterAttractorRegistry* registry = nullptr;
    CharacterEntityBehaviour* character = nullptr;
    std::vector<std::unique_ptr<BenchAttractor>> attractors;

    AttractorScene() {
        engine::core::SceneObject& root = host.host->Table().Create("Scene");
        tamrows::client::GameScene& scene = root.Add<tamrows::client::GameScene>();
        registry = &CharacterAttractorRegistry::Of(scene);
        character = &host.host->Table().Create("Helper", &root).Add<CharacterEntityBehaviour>();
        for (int i = 0; i < kAttractors; ++i) {
            attractors.push_back(std::make_unique<BenchAttractor>(100 * (i % 5), i % 3 != 0));
            registry->RegisterAttractor(*attractors.back());
        }
        character->currentAttractor = registry->attractors()[1];
        engine::math::GlobalRandom::Seed(3);
    }
    ~AttractorScene() {
        for (auto& attractor : attractors) registry->UnregisterAttractor(*attractor);
    }
};

// 10,000 picks: each walks the list's best accepting priority with its weighted draws.
void BM_AttractorPicks(benchmark::State& state) {
    AttractorScene scene;
    for (auto _ : state) {
        for (int i = 0; i < kPicks; ++i) benchmark::DoNotOptimize(scene.registry->GetAttractor(scene.character));
    }
}
BENCHMARK(BM_AttractorPicks);

// The baseline: 10,000 plain filter passes over the same list, counting the accepting attractors,
// without priorities, draws or weights.
void BM_AttractorFilterPass(benchmark::State& state) {
    AttractorScene scene;
    for (auto _ : state) {
        for (int i = 0; i < kPicks; ++i) {
            int accepted = 0;
            for (ICharacterAttractor* attractor : scene.registry->attractors()) {
                if (attractor->Filter(scene.character)) ++accepted;
            }
            benchmark::DoNotOptimize(accepted);
        }
    }
}
BENCHMARK(BM_AttractorFilterPass);

}  // namespace

BENCHMARK_MAIN();

// pair: characters_attractor_pick BM_AttractorPicks BM_AttractorFilterPass 1.2
