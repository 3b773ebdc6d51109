#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <boost/describe/enum_to_string.hpp>

#include "client/widgets/speedup_provider.h"
#include "client/world_objects/animals/animal_food_type.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "engine/math/vector.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class AnimalData;
}
namespace tamrows::modules {
class AnimalEntity;
}

namespace tamrows::client {

// The look an animal's overhead update chooses; its name is the view state.
enum class AnimalAnimationState : std::int32_t { Normal = 0, Sad = 1, Ready = 2 };
BOOST_DESCRIBE_ENUM(AnimalAnimationState, Normal, Sad, Ready)

// An animal of the home map: it wanders near its centre, eats its food from the player's stock
// through the shared food record (AnimalFoodSystem) and produces over time; a tap collects what is
// ready, offers the speed-up, the food or, once the charges are used, the recharge. Its record is
// the Animals module's entry under the entity's scene id. It is a walker the home objects send
// off a footprint after an edit. Main thread.
class AnimalEntityBehaviour : public PlayerEntityBehaviour,
                              public IEntityTapHandler,
                              public ISpeedupProvider,
                              public IEntityActions,
                              public IMobileEntity,
                              public IHomeMapWalker {
public:
    // Logged when a recharge finds no price for the number of active animals of the kind.
    static constexpr const char* kNoRechargePrice = "[AnimalEntityBehaviour] No recharge price for active animals: ";
    // The wander area: points closer than this squared distance to the centre.
    static constexpr float kWanderAreaSquared = 12.0f;

    // Run time: this animal's food record and its entry there (none while despawned).
    std::shared_ptr<AnimalFoodType> feed;
    std::shared_ptr<AnimalFoodType::AnimalFeedInfo> feedInfo;
    // The current wander target (also where the entity stands when it spawns), the wander area's
    // centre and the facing used when placed.
    engine::math::Vector3 wanderPosition{};
    engine::math::Vector3 center{};
    float wanderRotation = 0;
    AnimalAnimationState state = AnimalAnimationState::Normal;
    // Authored: the animal's radius for navigation.
    float size = 0.8f;

    AnimalEntityBehaviour() = default;
    AnimalEntityBehaviour(const AnimalEntityBehaviour& other) : PlayerEntityBehaviour(other), size(other.size) {}

    // --- Record ---
    // The Animals module's record of this entity, or null.
    modules::AnimalEntity* host() const;
    // The config when it is an animal, else null.
    std::shared_ptr<configs::AnimalData> animalData() const;
    // Uncollected products as the food simulation counts them (0 without an entry).
    std::int32_t readyCount() const { return feedInfo ? feedInfo->produced : 0; }
    // Every charge is used (false without a record or config).
    bool NeedsRecharging() const;
    // No food record, no entry or the entry is paused.
    bool IsOutOfFood() const { return !feed || !feedInfo || feedInfo->paused; }

    // --- Placement and moves ---
    // Moves the entity to `pos` and makes it the wander area's centre and target.
    void SetCenter(engine::math::Vector3 pos) override;
    engine::math::Vector3 GetCenter() const override { return center; }
    // Once the scene has initialised: an owned animal in a home scene stands at the walkable
    // point nearest its record's (clamped) cell, out of the other characters' way, with its agent
    // of radius `size` placed there.
    void SpawnAtClosestFreePos();
    // The expedition tools' placement: centre at the point, facing the camera, animated update.
    void ForceSpawn(engine::math::Vector3 worldPos);
    // Walks straight from where it stands to `position`, which becomes the wander target.
    void MoveTo(engine::math::Vector3 position) override;
    engine::math::Vector3 walkerPosition() const override;
    // Inside the wander area: squared distance to the centre below 12 (strictly).
    bool FilterRegion(engine::math::Vector3 point) const;
    // The wander routine: waits 5 to 10 engine seconds, walks a short random path inside the area
    // while on the grid, then plays the idle action six times in ten; forever.
    std::shared_ptr<IRoutine> NextAction(IEntityActionScope& scope) override;

    // --- View and input ---
    // Out of charges: the no-charges icon, Sad; products ready: the ready icon with their count,
    // Ready; producing: nothing; otherwise the no-food icon.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    std::optional<std::string> GetBaseViewState() const override;
    // Recharge tooltip when out of charges; collects every ready product; the speed-up tooltip
    // while producing; else the food tooltip.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }
    // Animals.Collect of `count` products (with `cash` for a speed-up) under the entity lock (the
    // screen lock with cash), then the reward icons and a recalculation. A failure releases the
    // lock and propagates; the count stays 0 until the next recalculation.
    korv::Task<void> Collect(std::int32_t count, std::int32_t cash);
    // Pays the reset price for the number of active animals of the kind (help offered when short)
    // and sends Animals.RechargeAnimal under the entity lock, then the icons, the happy clip and a
    // recalculation. No price for that number: logged, nothing sent. A failure releases the lock
    // and propagates.
    korv::Task<void> Recharge();
    // The recharge price now: resetCost of the entry for the active count, none without one.
    std::optional<configs::ItemStack> RechargePrice() const;

    // --- Speed-up ---
    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override;
    korv::Timestamp endTime() const override { return feedInfo ? feedInfo->nextFinishTime : korv::Timestamp::Null; }
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::Animal; }
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override;
    const configs::ISpeedupable& speedupData() const override;
    // The entity's config.
    const ISourceTag* source() const override;

    // --- Life cycle ---
    void OnAttach(GameScene& scene) override;
    void OnSpawn() override;
    void OnDespawn() override;
    // Only an instant view update: the animal's place is its own, not its record's cell.
    void OnProfileMapChanged() override;
    void GetDefaultPosition(engine::math::Vector3& position, float& rotation, engine::core::SceneObject*& plane) override;
    // The centre moves to the edited cell (owned) or to the avatar's default spawn; then the base.
    void ApplyEditing(engine::math::Vector2Int position, std::int32_t rotation) override;

    BOOST_DESCRIBE_CLASS(AnimalEntityBehaviour, (PlayerEntityBehaviour), (size), (), ())

private:
    // The world position of the avatar's default spawn cell of the active home scene.
    engine::math::Vector3 DefaultSpawnPosition() const;

    korv::Subscription animalsChanged_;
};

}  // namespace tamrows::client
