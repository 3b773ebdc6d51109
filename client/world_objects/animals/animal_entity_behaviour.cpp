/*
 * Runs an animal on the home map: it wanders around a centre, while its overhead icon and tap
 * actions draw on two sources. The module record, looked up by scene id, tells how many charges
 * are used; the feed entry, taken in OnSpawn and given back in OnDespawn, tells what is produced,
 * paused or due next. UpdateOverheadUi and Tap test these in the same order, so the icon matches
 * what a tap does. Collect and Recharge are coroutines that hold a lock across their request and
 * look the animal up again afterwards, since it may be destroyed while they wait.
 */
#include "client/world_objects/animals/animal_entity_behaviour.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/motion/path_followers.h"
#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/routine_coroutine.h"
#include "client/kernel/user_global.h"
#include "client/presentation/vibration.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world/game_scene_home.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "client/world_objects/animals/animal_food_system.h"
#include "client/world_objects/animals/animal_tooltips.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/animals.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/rng.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

using engine::math::Vector3;

namespace {

// Engine time, not game time: the wander pauses follow the frames shown.
double EngineNow() { return static_cast<double>(Engine::Clock().time()); }

// Forever: a pause, a short walk inside the wander area while on the grid, and most times the
// idle clip. The animal is looked up again after every step, so a destroyed one ends the routine.
RoutineCoroutine WanderRoutine(engine::core::ObjectRef<AnimalEntityBehaviour> self, IEntityActionScope& scope) {
    while (true) {
        // A random value of 0.5 gives 5.0 * 0.5 + 5.0 = 7.5 seconds. The wait is at least 5
        // seconds, so the loop yields on each pass and the continue below cannot spin within one
        // frame.
        const double waitUntil = EngineNow() + 5.0 * Engine::RandomValue() + 5.0;
        while (EngineNow() < waitUntil) co_yield RoutineYield{};
        AnimalEntityBehaviour* animal = self.Get();
        if (animal == nullptr) co_return;
        // Off the grid the animal takes no step and plays no clip; it goes back to a whole new
        // pause.
        if (!animal->isOnGrid()) continue;
        GameScene* game = animal->scene();
        GameSceneNavigation* navigation = game != nullptr ? GameSceneNavigation::Of(*game) : nullptr;
        std::optional<std::vector<Vector3>> path;
        if (navigation != nullptr) {
            // Between 2 and 5 units: a random value of 0.5 asks for 3.5. The filter passed below
            // holds an ObjectRef and rejects points once the animal is gone.
            const float length = 3.0f * Engine::RandomValue() + 2.0f;
            path = navigation->GenerateRandomPath(
                animal->wanderPosition, nullptr,
                [self](Vector3 point) {
                    const AnimalEntityBehaviour* owner = self.Get();
                    return owner != nullptr && owner->FilterRegion(point);
                },
                length, animal->controller(), 2.0f * animal->size);
        }
        // Without navigation or a usable path the walk is skipped, but the idle clip below can
        // still play.
        if (path && !path->empty()) {
            const Vector3 from = animal->wanderPosition;
            // Copied out before the path is moved into the follower, because the movement still
            // needs the end point as its target.
            const Vector3 last = path->back();
            scope.setPredictedPosition(last);
            // Stored before the walk starts, so GetDefaultPosition already answers with the end
            // point while the animal is under way, and the next path begins there.
            animal->wanderPosition = last;
            co_yield CharacterAiRoutines::RawMovement(scope, last, PolySegmentFollower(std::move(*path), from), last,
                                                      configs::CharacterAnimationType::Walk);
            animal = self.Get();
            if (animal == nullptr) co_return;
            // Keeps the facing the walk ended with, which GetDefaultPosition hands out when the
            // entity is placed again.
            animal->wanderRotation = scope.rotation();
        }
        if (Engine::RandomValue() < 0.6f) {
            co_yield CharacterAiRoutines::RawAnimation(scope, configs::CharacterAnimationType::IdleAction, std::nullopt,
                                                       ObstacleEffectType::None, CharacterAiRoutines::kForever);
        }
    }
}

}  // namespace

// Returns a bare pointer out of a shared one that is released on return, so it is good only while
// the module keeps the record. Callers use it at once and do not store it.
modules::AnimalEntity* AnimalEntityBehaviour::host() const {
    if (korv::Profile::current() == nullptr) return nullptr;
    std::shared_ptr<modules::AnimalEntity> record;
    return modules::Animals::InstanceReadonly().recipes.TryGetValue(id(), record) ? record.get() : nullptr;
}

std::shared_ptr<configs::AnimalData> AnimalEntityBehaviour::animalData() const {
    return std::dynamic_pointer_cast<configs::AnimalData>(data);
}

// The record's count is of charges used, not left: with recipeCharges of 5, a count of 4 gives
// false and 5 gives true. A true result also means animalData() is not null, which
// UpdateOverheadUi relies on.
bool AnimalEntityBehaviour::NeedsRecharging() const {
    const modules::AnimalEntity* record = host();
    const std::shared_ptr<configs::AnimalData> config = animalData();
    return record != nullptr && config && record->count >= config->recipeCharges;
}

// Without a scene the animal's present position is the answer; without an active home scene the
// empty cloud grid supplies the cell.
Vector3 AnimalEntityBehaviour::DefaultSpawnPosition() const {
    const GameScene* game = scene();
    if (game == nullptr) return position();
    const std::shared_ptr<configs::HomeSceneData> home = configs::HomeSceneData::GetActiveHomeScene(true);
    const configs::CloudCursor cell = home ? home->clouds().avatarDefaultSpawn() : configs::CloudGrid::Empty().avatarDefaultSpawn();
    return game->topology().WorldPosition(cell);
}

// The two fields are set even when there is no controller, so the wander area is defined before
// the entity can be moved.
void AnimalEntityBehaviour::SetCenter(Vector3 pos) {
    if (EntityController* entity = controller()) entity->SetPosition(pos, this);
    wanderPosition = center = pos;
}

void AnimalEntityBehaviour::OnAttach(GameScene& attached) {
    PlayerEntityBehaviour::OnAttach(attached);
    // A provisional place: SpawnAtClosestFreePos replaces it once the scene has initialised, and
    // an animal without a map record stays here.
    SetCenter(DefaultSpawnPosition());
    // Drawn outside any request: the thread's own generator, so no profile state changes.
    wanderRotation = static_cast<float>(RNG::AsyncRandom().Next(0, 360));
    // The callback may run after the animal is destroyed, so it holds a reference it can test and
    // not a bare this.
    const engine::core::ObjectRef<AnimalEntityBehaviour> self(this);
    attached.AddOnInitialized([self] {
        if (AnimalEntityBehaviour* animal = self.Get()) animal->SpawnAtClosestFreePos();
    });
    if (GameSceneNavigation* navigation = GameSceneNavigation::Of(attached)) {
        if (EntityController* entity = controller()) navigation->AddCharacter(*entity);
    }
}

void AnimalEntityBehaviour::SpawnAtClosestFreePos() {
    const configs::PlayerMapObject* record = playerMapData();
    auto* home = dynamic_cast<GameSceneHome*>(scene());
    EntityController* entity = controller();
    if (record == nullptr || home == nullptr || entity == nullptr) return;
    // Clamped first, so a record whose cell lies outside the grid still yields a cell on it.
    // Without navigation that cell's world position is used as it is.
    const engine::math::Vector2Int cell = home->grid.ClampGrid({record->x, record->y});
    Vector3 p = GameSceneCellGrid::GridToWorld({static_cast<float>(cell.x), static_cast<float>(cell.y)});
    GameSceneNavigation* navigation = GameSceneNavigation::Of(*home);
    if (navigation != nullptr) {
        // The nearest point comes first and the nudge starts from it, with the animal's own radius
        // as the spacing.
        p = navigation->FindClosestPoint(p, 5.0f);
        p = navigation->NudgePosition(entity, p, size);
    }
    // Entity, centre and wander target take the same point that the agent is warped to below, so
    // all four agree when wandering starts.
    SetCenter(p);
    engine::nav::NavigationAgent& agent = entity->agent();
    agent.radius = size;
    agent.avoidanceQuality = engine::nav::AvoidanceQuality::Medium;
    (void)agent.Warp(p);
}

void AnimalEntityBehaviour::ForceSpawn(Vector3 worldPos) {
    SetCenter(worldPos);
    wanderRotation = 180;
    if (EntityController* entity = controller()) entity->UpdateState(UpdateViewMode::Animate);
}

// Only the wander target changes. The centre stays, so later random paths are still filtered
// around the old area, even if this target lies outside it.
void AnimalEntityBehaviour::MoveTo(Vector3 target) {
    wanderPosition = target;
    EntityController* entity = controller();
    if (entity == nullptr) return;
    const Vector3 from = entity->position();
    entity->StartActionRaw(CharacterAiRoutines::RawMovement(*entity, target, StraightFollower(from, target), target,
                                                            configs::CharacterAnimationType::Walk),
                           false);
}

Vector3 AnimalEntityBehaviour::walkerPosition() const { return position(); }

// The limit is a squared distance, about 3.46 units: a point 3 away passes (9 < 12), one 4 away
// does not (16).
bool AnimalEntityBehaviour::FilterRegion(Vector3 point) const {
    return engine::math::SquaredLength(point - center) < kWanderAreaSquared;
}

// The coroutine keeps the scope by reference, so the scope must outlive the routine. The animal
// itself is held as an ObjectRef and may go earlier.
std::shared_ptr<IRoutine> AnimalEntityBehaviour::NextAction(IEntityActionScope& scope) {
    return RoutineCoroutine::Share(WanderRoutine(engine::core::ObjectRef<AnimalEntityBehaviour>(this), scope));
}

void AnimalEntityBehaviour::OnSpawn() {
    const std::shared_ptr<configs::AnimalData> config = animalData();
    // The food record is looked up once and kept over despawns; the entry in it is taken anew at
    // each spawn.
    if (!feed && config && config->food) {
        if (AnimalFoodSystem* system = AnimalFoodSystem::Instance()) feed = system->GetFeed(config->food);
    }
    if (feed && !feedInfo) feedInfo = feed->Add(*this);
    PlayerEntityBehaviour::OnSpawn();
    // The callback holds a bare this, so the subscription lives in a member and OnDespawn replaces
    // it with an empty one before anything else.
    animalsChanged_ = modules::Animals::Changed([this] { TryUpdateEntityView(); }, "AnimalEntityBehaviour");
}

void AnimalEntityBehaviour::OnDespawn() {
    animalsChanged_ = korv::Subscription();
    if (feedInfo) {
        // Remove needs the entry, so it comes before the reset; the null entry then lets the next
        // OnSpawn add a new one.
        if (feed) feed->Remove(feedInfo);
        feedInfo.reset();
    }
    PlayerEntityBehaviour::OnDespawn();
}

void AnimalEntityBehaviour::OnProfileMapChanged() { TryUpdateEntityView(); }

void AnimalEntityBehaviour::GetDefaultPosition(Vector3& position, float& rotation, engine::core::SceneObject*& plane) {
    position = wanderPosition;
    rotation = wanderRotation;
    plane = nullptr;
}

void AnimalEntityBehaviour::ApplyEditing(engine::math::Vector2Int gridPosition, std::int32_t rotation) {
    // The centre is set before the base applies the edit. The rotation goes to the base alone;
    // wanderRotation keeps its value.
    if (playerMapData() != nullptr) {
        SetCenter(GameSceneCellGrid::GridToWorld({static_cast<float>(gridPosition.x), static_cast<float>(gridPosition.y)}));
    } else {
        SetCenter(DefaultSpawnPosition());
    }
    PlayerEntityBehaviour::ApplyEditing(gridPosition, rotation);
}

void AnimalEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    // Reset first, so the producing and no-food cases, which set no state, end as Normal.
    state = AnimalAnimationState::Normal;
    const std::shared_ptr<configs::AnimalData> config = animalData();
    // Tested before the products, so an animal with no charges left shows Sad even while some are
    // uncollected; Tap likewise offers the recharge first. The config needs no null test here, as
    // NeedsRecharging is false without one.
    if (NeedsRecharging()) {
        ui.SetIcons(config->noChargesIcon, nullptr, false, IconTooltipSkin::DefaultBlack);
        state = AnimalAnimationState::Sad;
        return;
    }
    if (feedInfo && feedInfo->produced > 0) {
        ui.SetIcons(config ? config->readyIcon : nullptr, korv::localization::LString::FromText(std::to_string(feedInfo->produced)),
                    false, IconTooltipSkin::DefaultBlack);
        state = AnimalAnimationState::Ready;
        return;
    }
    if (feedInfo && !feedInfo->paused) return;
    ui.SetIcons(config ? config->noFoodIcon : nullptr, nullptr, false, IconTooltipSkin::DefaultBlack);
}

std::optional<std::string> AnimalEntityBehaviour::GetBaseViewState() const {
    // The name follows the last UpdateOverheadUi: after an update with products waiting it is
    // "Ready". "Normal" is the fallback for a value without a described name.
    return std::string(boost::describe::enum_to_string(state, "Normal"));
}

void AnimalEntityBehaviour::Tap(engine::ui::PointerData*) {
    EntityBehaviour::Tap(false);
    if (NeedsRecharging()) {
        ShowRechargeAnimalTooltip(*this);
        return;
    }
    if (feedInfo && feedInfo->produced > 0) {
        // The count is passed by value, so Collect can zero the entry and still request the full
        // amount. The task is not awaited here.
        AwaitableExtensions::Eat(Collect(feedInfo->produced, 0));
        Vibration::VibratePop();
        return;
    }
    if (feedInfo && feed && !feedInfo->paused) {
        (void)SpeedupTooltip::Show(*this, false);
        return;
    }
    ShowAnimalFeedTooltip(*this);
}

korv::Task<void> AnimalEntityBehaviour::Collect(std::int32_t count, std::int32_t cash) {
    EntityController* entity = controller();
    if (entity == nullptr) co_return;
    const engine::core::ObjectRef<AnimalEntityBehaviour> self(this);
    home_detail::FlowLocks locks;
    // A plain collect locks this entity alone; one that spends cash locks the screen. The lock is
    // a local of the coroutine, so leaving by any path releases it.
    if (cash < 1) {
        locks.entity = entity->Lock(false);
    } else {
        locks.screen = ScreenController::LockScreen();
    }
    // Zeroed before the request goes out, so a second tap does not find the same products to
    // collect.
    if (feedInfo) feedInfo->produced = 0;
    auto request = std::make_shared<modules::Animals::Collect>();
    request->animal = id();
    request->count = count;
    request->cash = cash;
    const bool collected = co_await home_detail::CollectRewards(*this, request);
    if (!collected) co_return;
    AnimalEntityBehaviour* animal = self.Get();
    if (animal == nullptr) co_return;
    // The entry is tested again because a despawn during the wait drops it. It is zeroed a second
    // time in case the count rose meanwhile, then recalculated.
    if (animal->feedInfo) {
        animal->feedInfo->produced = 0;
        if (animal->feed) animal->feed->Recalculate();
    }
    animal->TryUpdateEntityView();
}

std::optional<configs::ItemStack> AnimalEntityBehaviour::RechargePrice() const {
    const std::shared_ptr<configs::AnimalData> config = animalData();
    if (!config || korv::Profile::current() == nullptr) return std::nullopt;
    const std::int32_t active = modules::Animals::InstanceReadonly().CountActiveOfType(*config);
    // The active count is used directly as the index: with three entries, counts 0 to 2 have a
    // price and 3 has none.
    if (active < 0 || static_cast<std::size_t>(active) >= config->perInstanceData.size()) return std::nullopt;
    return config->perInstanceData[static_cast<std::size_t>(active)].resetCost;
}

korv::Task<void> AnimalEntityBehaviour::Recharge() {
    EntityController* entity = controller();
    const std::shared_ptr<configs::AnimalData> config = animalData();
    if (entity == nullptr || !config) co_return;
    const engine::core::ObjectRef<AnimalEntityBehaviour> self(this);
    home_detail::FlowLocks locks;
    locks.entity = entity->Lock(false);
    const std::optional<configs::ItemStack> price = RechargePrice();
    if (!price) {
        // The server prices by the same entry and would refuse: nothing is sent.
        const std::int32_t active = korv::Profile::current() != nullptr ? modules::Animals::InstanceReadonly().CountActiveOfType(*config) : 0;
        korv::Logger::Current().LogError(std::string(kNoRechargePrice) + std::to_string(active) + " of " +
                                         std::to_string(config->perInstanceData.size()) + " priced, animal " +
                                         std::to_string(static_cast<std::int32_t>(id())));
        co_return;
    }
    // The config pointer stays valid over this wait because the coroutine holds its own shared
    // pointer to it.
    const bool enough = co_await UserGlobal::EnsureEnough(*price, static_cast<const configs::GameItem*>(config.get()), true);
    if (!enough) co_return;
    // The wait may outlast the animal, so this comes before id() and the request touch its
    // members.
    if (self.Get() == nullptr) co_return;
    auto request = std::make_shared<modules::Animals::RechargeAnimal>();
    request->id = id();
    const bool collected = co_await home_detail::CollectRewards(*this, request);
    if (!collected) co_return;
    AnimalEntityBehaviour* animal = self.Get();
    if (animal == nullptr) co_return;
    // The controller is fetched again, as the pointer taken at the start may be out of date after
    // two waits.
    if (EntityController* owner = animal->controller()) {
        owner->StartActionRaw(CharacterAiRoutines::RawAnimation(*owner, configs::CharacterAnimationType::Happy, std::nullopt,
                                                                ObstacleEffectType::None, CharacterAiRoutines::kForever),
                              false);
    }
    if (animal->feed) animal->feed->Recalculate();
}

korv::Duration AnimalEntityBehaviour::duration() const {
    const std::shared_ptr<configs::AnimalData> config = animalData();
    return config ? config->recipeDuration : korv::Duration::Zero;
}

// A speed-up collects one product: Speedup(3) becomes Collect(1, 3), which takes the screen lock.
void AnimalEntityBehaviour::Speedup(std::int32_t cash) { AwaitableExtensions::Eat(Collect(1, cash)); }

korv::localization::LStringPtr AnimalEntityBehaviour::speedupHeader() const {
    const std::shared_ptr<configs::AnimalData> config = animalData();
    if (!config) return nullptr;
    // The title names the main stack of the recipe's rewards, so it shows the product and not the
    // animal.
    const configs::ItemStack main = ItemStackExtensions::GetMainStack(config->recipeRewards);
    return GlobalKeys::Production[std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(main))];
}

korv::localization::LStringPtr AnimalEntityBehaviour::speedupSubtext() const {
    const std::shared_ptr<configs::AnimalData> config = animalData();
    const modules::AnimalEntity* record = host();
    // With 2 of 5 charges left, Relative receives 2 and 5; a missing record counts as 0 left, a
    // missing config as 0 in total.
    const float left = record != nullptr ? static_cast<float>(record->chargesLeft()) : 0.0f;
    const float charges = config ? static_cast<float>(config->recipeCharges) : 0.0f;
    return GlobalKeys::Remaining[GlobalKeys::Relative(left, charges)];
}

const ISourceTag* AnimalEntityBehaviour::source() const { return static_cast<const configs::GameItem*>(data.get()); }

// The reference points into the entity's config, or to the shared empty object when the config is
// null or no animal, so it must not be kept beyond the config's life.
const configs::ISpeedupable& AnimalEntityBehaviour::speedupData() const {
    const configs::AnimalData* config = dynamic_cast<const configs::AnimalData*>(data.get());
    return config != nullptr ? static_cast<const configs::ISpeedupable&>(*config) : configs::ISpeedupable::Empty();
}

}  // namespace tamrows::client
