#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_mountain_of_gifts_behaviour.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The step's price; empty without one.
const std::vector<configs::ItemStack>& PriceOf(const configs::ENodeMountainOfGifts::Step& step);

// The map object of a mountain of gifts on its pile: it shows the pile's state for the walk's
// position (climbing: the view of the last step bought; collecting: the current step's), the stage
// marker or the "completed" mark while climbing and the node's collect icon while collecting, and
// keeps the pile unspawned once every gift is collected. A tap opens the mountain's screen while
// climbing and collects the next gift while collecting. The first spawn for a profile offers the
// mountain's tutorial to the popup queue. It keeps no state and never builds a request: the node
// behaviour sends it. Main thread.
class MountainOfGiftsExpeditionEntityBehaviour : public ExpeditionOverrideBehaviour<ExpeditionMountainOfGiftsBehaviour>,
                                                 public IEntityTapHandler,
                                                 public IEntityViewHandler,
                                                 public IEntitySpawnHandler,
                                                 public IEntityOverheadUi {
public:
    using Base = ExpeditionOverrideBehaviour<ExpeditionMountainOfGiftsBehaviour>;

    MountainOfGiftsExpeditionEntityBehaviour() = default;
    MountainOfGiftsExpeditionEntityBehaviour(const MountainOfGiftsExpeditionEntityBehaviour& other) : Base(other) {}

    // None: the mountain draws no characters.
    configs::AttractorObjectState objectState() const override { return configs::AttractorObjectState::None; }

    // The walk's position: (step, collecting) of the node for its record; (-1, true) unbound.
    std::pair<std::int32_t, bool> GetCurrentStep() const;

    // Collecting: the next gift (not awaited); climbing: the mountain's screen; then the base tap.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // Buys or collects the current step through the node behaviour (CollectReward).
    korv::Task<void> Upgrade();

    // Climbing from step 1: the previous step's view; at step 0 and collecting: the current
    // step's; none once everything is collected.
    std::optional<std::string> GetOverriddenViewState() const override;
    // False only once everything is collected.
    bool shouldSpawn() const override;
    bool unspawnedStatePossible() const override { return true; }
    // Collecting: the node's collect icon; climbing: the "completed" mark when the player holds
    // the step's whole price, else the stage marker with the step's number; nothing after.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // The base; then, while the node runs, the mountain's tutorial offered once per profile.
    void OnSpawn() override;

    BOOST_DESCRIBE_CLASS(MountainOfGiftsExpeditionEntityBehaviour, (Base), (), (), ())

private:
    const configs::ENodeMountainOfGifts* config() const;
};

}  // namespace tamrows::client
