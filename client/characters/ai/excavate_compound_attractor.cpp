/*
 * Leads characters to hidden excavation work through one cache per character config. Filter
 * refreshes the cache and accepts while it is active; CharacterControl then shares a coroutine
 * that refreshes the same cache on each pass, picks a cloud, walks there and idles until something
 * changes. The coroutine writes its character and its cloud's distance into the cache, and
 * CanHelpExcavating answers from those two and the distance map. The caches belong to the
 * attractor, so the coroutine checks its registry reference before it touches one.
 */
#include "client/characters/ai/excavate_compound_attractor.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters_base/motion/character_ai_routines.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/connection.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/routine_coroutine.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "client/world/terrain/terrain_component.h"
#include "client/world/world_controller.h"
#include "engine/math/global_random.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/live/expeditions/node_interfaces.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

namespace {

using Cache = ExcavateCompoundAttractor::PerCharacterExcavateCache;

// Larger than a real distance, so the first reached cloud beats it in the search for the smallest
// value.
constexpr std::int32_t kNoDistance = std::numeric_limits<std::int32_t>::max();

// The frame counts as settled: no screen transition runs, the main screen is on top, and no
// request is pending.
bool Settled() {
    // Missing screens count as unsettled, while a missing connection counts as having nothing
    // pending.
    const ScreenController* screens = ScreenController::Instance();
    if (screens == nullptr || screens->isScreenTransitionActive() || WaitForMainScreen::ShouldWait()) return false;
    const std::shared_ptr<Connection> connection = Connection::Instance();
    return connection == nullptr || !connection->hasIncompleteRequests();
}

// Clouds of the scene that owns the registry; the cache computes on these, while the routine asks
// for those of the world's current scene.
SceneClouds* CloudsOf(const CharacterAttractorRegistry& registry) {
    GameScene* scene = registry.Owner().Get<GameScene>();
    return scene != nullptr ? &scene->clouds() : nullptr;
}

SceneClouds* CurrentClouds() {
    const WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    return scene != nullptr ? &scene->clouds() : nullptr;
}

float FrameTime() { return Engine::Clock().time(); }

// The routine holds the character and the registry (which owns the cache) by reference, so it
// ends harmlessly once either is gone; the scope is the character's own controller, whose runner
// owns the routine.
RoutineCoroutine Control(IEntityActionScope& scope, engine::core::ObjectRef<CharacterEntityBehaviour> self,
                         engine::core::ObjectRef<CharacterAttractorRegistry> owner, Cache* cache) {
    // In skip mode the routine starts at once. Otherwise three settled frames in a row are needed:
    // two settled frames followed by an unsettled one put the count back to 0.
    if (!scope.behaviourSkipMode()) {
        int settledFrames = 0;
        while (true) {
            settledFrames = Settled() ? settledFrames + 1 : 0;
            if (settledFrames >= 3) break;
            co_yield RoutineYield{};
        }
    }
    // Looked up after the wait, because the character or the scene may have gone during those
    // frames.
    CharacterEntityBehaviour* character = self.Get();
    SceneClouds* clouds = CurrentClouds();
    if (character == nullptr || owner.Get() == nullptr || clouds == nullptr) co_return;
    cache->characterBehaviour = self;
    engine::core::SceneObject* plane = scope.plane();
    // Clouds are kept by index: the map may be rebuilt (and its clouds made anew) meanwhile.
    const ClientCloud* standing = clouds->FindGroup(scope.position(), plane != nullptr ? plane->Get<TerrainComponent>() : nullptr);
    // None when the character stands on no cloud; the search below then has no starting value to
    // beat.
    CloudId current = standing != nullptr ? standing->index() : CloudId::None;
    character->idle = true;
    // Runs however the coroutine ends, also when it is destroyed while suspended. The cache is
    // touched only while the registry lives, and its character is cleared only if it is still this
    // one, since another character of the same config may have taken the place.
    const ScopeExit leave([self, owner, cache] {
        CharacterEntityBehaviour* behaviour = self.Get();
        if (behaviour != nullptr) behaviour->idle = false;
        if (owner.Get() != nullptr && cache->characterBehaviour.Get() == behaviour) cache->characterBehaviour = nullptr;
    });
    // Shared with both callbacks, so the flag outlives the coroutine's frame if a callback still
    // holds it.
    const auto recalculate = std::make_shared<bool>(true);
    const korv::Subscription cloudsChanged = clouds->AddGroupsChanged([recalculate] { *recalculate = true; });
    const korv::Subscription expeditionChanged =
        modules::Expedition::Changed([recalculate] { *recalculate = true; }, "ExcavateCompoundAttractor");

    while (true) {
        // The scene (and with it the registry, the cache and the clouds) may have gone meanwhile.
        if (owner.Get() == nullptr || self.Get() == nullptr || (clouds = CurrentClouds()) == nullptr) co_return;
        cache->UpdateCacheIfNeeded();
        // An active cache has a map, so this check also guards the dereference below.
        if (!cache->active) co_return;
        // This reference, like the cloud pointers, is used only up to the pass's first yield; a
        // later refresh may replace the map.
        const std::vector<std::int32_t>& map = *cache->distanceMap;
        const ClientCloud* goal = clouds->GetGroup(current);
        std::int32_t best = kNoDistance;
        // The current cloud sets the value to beat. If it is gone or unreached, the value stays at
        // kNoDistance and a reached, open cloud wins.
        if (goal != nullptr) {
            const auto at = static_cast<std::size_t>(goal->index());
            if (at < map.size() && map[at] != 0) best = map[at];
        }
        // Ties keep the earlier cloud, and the current one unless a strictly better one exists.
        for (std::size_t i = 0; i < map.size(); ++i) {
            // With the character at index 1 and the map 0, 4, 3, 3, the search starts from 4,
            // skips index 0 as unreached, takes index 2 if it is open, and refuses index 3 as a
            // tie.
            if (map[i] == 0 || map[i] >= best) continue;
            const ClientCloud* group = clouds->GetGroup(static_cast<CloudId>(i));
            // Tested before the value to beat is lowered, so a closed cloud cannot shut out an
            // open one farther away.
            if (group == nullptr || !group->unlocked || !group->playable) continue;
            goal = group;
            best = map[i];
        }
        // Published before the walk, so CanHelpExcavating already measures from the goal while the
        // character is on its way.
        cache->currentDistance = best;
        *recalculate = false;
        if (goal != nullptr && goal->index() != current) {
            PathDestination destination = goal->ToDestination();
            destination.lookDirection = MoveCommandLookDirection::Target;
            // Set before the walk as well: the next pass compares from the goal, even if the walk
            // stopped short of it.
            current = goal->index();
            co_yield RoutineYield{CharacterAiRoutines::PathFindMove(scope, destination, 50, configs::CharacterAnimationType::Walk, 0.5f)};
        }
        // A change during the walk has already raised the flag, so idling is skipped and the goal
        // is chosen again. Afterwards the flag is read only between rounds of one pause and one
        // animation, so a change can wait for a round to end.
        while (!*recalculate) {
            // A random value of 0.4 gives a pause of 5 + 5 * 0.4 = 7 on the frame clock.
            const float end = FrameTime() + 5 + 5 * engine::math::GlobalRandom::Value();
            while (FrameTime() < end) co_yield RoutineYield{};
            co_yield RoutineYield{CharacterAiRoutines::RawAnimation(scope, configs::CharacterAnimationType::IdleAction, std::nullopt,
                                                                    ObstacleEffectType::None, CharacterAiRoutines::kForever)};
        }
    }
}

}  // namespace

Cache::PerCharacterExcavateCache(std::shared_ptr<configs::CharacterData> config, CharacterAttractorRegistry& owner)
    : character(std::move(config)), registry(&owner) {}

std::unordered_set<ClientCloud*>& Cache::TempCloudSet() {
    static std::unordered_set<ClientCloud*> set;
    return set;
}

void Cache::UpdateCacheIfNeeded() {
    // An inactive cache has no map, so it goes through the targets again on each call.
    if (distanceMap && excavateCacheVersion == registry->excavateCacheVersion() && ActiveExcavatesValid()) return;
    excavateCacheVersion = registry->excavateCacheVersion();
    std::unordered_set<ClientCloud*>& hiding = TempCloudSet();
    hiding.clear();
    activeExcavates.clear();
    const GameScene* scene = registry->Owner().Get<GameScene>();
    SceneClouds* clouds = CloudsOf(*registry);
    const std::shared_ptr<configs::SceneData> config = scene != nullptr ? scene->attachedSceneData.Get() : nullptr;
    for (const configs::IExpeditionTargetSceneObjects* target : registry->excavates()) {
        if (clouds == nullptr || target->IsCompleted()) continue;
        const std::vector<std::shared_ptr<configs::CharacterData>> drawn = target->attractsCharacters();
        // Configs are matched with GameItem::Equals, so the target may hold a different object for
        // the same character.
        const bool drawsThis = std::any_of(drawn.begin(), drawn.end(), [&](const std::shared_ptr<configs::CharacterData>& c) {
            return configs::GameItem::Equals(c.get(), character.get());
        });
        if (!drawsThis) continue;
        for (const configs::SceneIdRef& ref : target->sceneRefs()) {
            // A target may refer to objects of several scenes; the ones outside this scene have no
            // clouds here.
            if (!configs::GameItem::Equals(ref.scene.get(), config.get())) continue;
            const std::vector<ClientCloud*>* groups = clouds->GetGroups(ref.id, true);
            // An object that came into view is no longer hidden work: counting it would keep the
            // cache active, and recomputing on every call, for an object nobody needs to find.
            if (groups == nullptr || clouds->EntityVisible(ref.id) != CloudId::None) continue;
            activeExcavates.push_back(ref.id);
            hiding.insert(groups->begin(), groups->end());
        }
    }
    active = !hiding.empty();
    if (active) {
        std::vector<ClientCloud*> roots(hiding.begin(), hiding.end());
        // The set's order follows addresses; the search starts from the clouds in index order.
        std::sort(roots.begin(), roots.end(), [](const ClientCloud* a, const ClientCloud* b) { return a->index() < b->index(); });
        distanceMap = std::make_unique<std::vector<std::int32_t>>(clouds->ComputeCurrentDistanceMap(&roots));
    } else {
        // Keeps map and flag in step: a map exists only while the cache is active.
        distanceMap.reset();
    }
    // The set is static, so leaving it filled would keep pointers to clouds that may be destroyed
    // later.
    hiding.clear();
}

bool Cache::ActiveExcavatesValid() const {
    const SceneClouds* clouds = CloudsOf(*registry);
    // Without clouds the answer is no, which forces a recomputation; that skips every target and
    // leaves the cache inactive.
    if (clouds == nullptr) return false;
    return std::all_of(activeExcavates.begin(), activeExcavates.end(),
                       [&](SceneId id) { return clouds->EntityVisible(id) == CloudId::None; });
}

bool Cache::CanHelpExcavating(CloudId position, std::int32_t extraRadius) const {
    if (!distanceMap || character == nullptr) return false;
    const auto at = static_cast<std::size_t>(position);
    if (static_cast<std::int32_t>(position) < 0 || at >= distanceMap->size()) return false;
    // Summed in 64 bits because currentDistance can be the largest 32-bit value. With a
    // currentDistance of 3 and an extraRadius of 2 the limit is 5: a cloud at 4 counts as near,
    // one at 5 does not.
    const std::int64_t limit = static_cast<std::int64_t>(extraRadius) + currentDistance;
    return (*distanceMap)[at] < limit && character->canHelpExcavating && characterBehaviour.Get() != nullptr;
}

std::shared_ptr<IRoutine> Cache::CharacterControl(CharacterEntityBehaviour& behaviour, IEntityActionScope& scope) {
    return RoutineCoroutine::Share(Control(scope, engine::core::ObjectRef<CharacterEntityBehaviour>(&behaviour),
                                           engine::core::ObjectRef<CharacterAttractorRegistry>(registry), this));
}

ExcavateCompoundAttractor::ExcavateCompoundAttractor(CharacterAttractorRegistry& owner) : registry(&owner) {}

Cache& ExcavateCompoundAttractor::GetCachedExcavationMap(const std::shared_ptr<configs::CharacterData>& character) {
    for (const std::unique_ptr<Cache>& cache : excavateCaches) {
        if (configs::GameItem::Equals(cache->character.get(), character.get())) return *cache;
    }
    // Held by pointer so that a cache keeps its address when the list grows; running routines hold
    // that address.
    excavateCaches.push_back(std::make_unique<Cache>(character, *registry));
    return *excavateCaches.back();
}

bool ExcavateCompoundAttractor::Filter(const CharacterEntityBehaviour* character) {
    if (character == nullptr || character->character == nullptr) return false;
    Cache& cache = GetCachedExcavationMap(character->character);
    cache.UpdateCacheIfNeeded();
    return cache.active;
}

std::shared_ptr<IRoutine> ExcavateCompoundAttractor::CharacterControl(CharacterEntityBehaviour& character, IEntityActionScope& scope) {
    if (character.character == nullptr) return nullptr;
    return GetCachedExcavationMap(character.character).CharacterControl(character, scope);
}

// Neither makes nor refreshes a cache: the answer rests on what Filter or the running routine
// computed last.
bool ExcavateCompoundAttractor::CanHelpExcavating(const std::shared_ptr<configs::CharacterData>& character, CloudId position,
                                                  std::int32_t extraRadius) const {
    for (const std::unique_ptr<Cache>& cache : excavateCaches) {
        if (configs::GameItem::Equals(cache->character.get(), character.get())) return cache->CanHelpExcavating(position, extraRadius);
    }
    return false;
}

}  // namespace tamrows::client
