#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_roulette.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/clearing/chest_like_behaviours.h"

namespace tamrows::client {

// The map object of a roulette node: its overhead shows the node's icon, a tap opens the roulette
// screen over it, and it is that screen's roulette: the node's skin, sectors, spin cost and total,
// the score left (the record's p, 0 without a record) and the spin, which is the node's completion
// sent through the node behaviour (none while the behaviour refuses: a request in flight, the
// node completed or stopped). It stays Idle and active until the node completes. Main thread.
class ExpeditionRouletteBehaviour final : public ExpeditionOverrideBehaviour<ExpeditionRoulette>,
                                          public IEntityTapHandler,
                                          public IEntityOverheadUi,
                                          public IRouletteBehaviour {
public:
    using Base = ExpeditionOverrideBehaviour<ExpeditionRoulette>;

    ExpeditionRouletteBehaviour() = default;
    ExpeditionRouletteBehaviour(const ExpeditionRouletteBehaviour& other) : Base(other) {}

    configs::AttractorObjectState objectState() const override { return configs::AttractorObjectState::Idle; }

    // The object-click sound without centring the camera, then the roulette screen (not awaited).
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The node's icon, no text, the default black skin.
    void UpdateOverheadUi(WorldUIHolder& ui) override;

    configs::ENodeRoulette::Skin skin() const override;
    std::vector<std::int32_t> scoreVariants() const override;
    configs::ItemStack cost() const override;
    std::int32_t health() const override;
    std::int32_t total() const override;
    std::shared_ptr<configs::ExpeditionNode> node() const override;
    std::shared_ptr<korv::RequestBase<Inventory::RewardsResponse>> Roll() override;
    EntityBehaviour& entity() override { return *this; }
    float zoom() const override { return 0; }

    BOOST_DESCRIBE_CLASS(ExpeditionRouletteBehaviour, (Base), (), (), ())

private:
    const configs::ENodeRoulette* config() const;
};

}  // namespace tamrows::client
