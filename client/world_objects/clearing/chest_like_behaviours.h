#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_fields.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/clearing/clearable_entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/framework/core/duration.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

class EntityViewBase;

// What the roulette screen reads of the object it spins for, and the request of one spin (the
// screen awaits it, which sends one still unsent): a chest's unsent clear, an expedition node's
// sent completion. The roulette screen of the home HUD uses it. Main thread.
class IRouletteBehaviour {
public:
    virtual ~IRouletteBehaviour() = default;
    virtual configs::ENodeRoulette::Skin skin() const = 0;
    // The score of every sector, in order.
    virtual std::vector<std::int32_t> scoreVariants() const = 0;
    // The energy one spin costs.
    virtual configs::ItemStack cost() const = 0;
    // The score left.
    virtual std::int32_t health() const = 0;
    virtual std::int32_t total() const = 0;
    virtual std::shared_ptr<configs::ExpeditionNode> node() const = 0;
    // The spin's request; none when the object refuses a spin now.
    virtual std::shared_ptr<korv::RequestBase<Inventory::RewardsResponse>> Roll() = 0;
    virtual EntityBehaviour& entity() = 0;
    virtual float zoom() const = 0;
};

// A clearable opened through the roulette screen: a tap opens the screen over the object with the
// entity locked, and refreshes the object when the screen closes. Main thread.
class RouletteChestBehaviour : public ClearableEntityBehaviour, public IEntityTapHandler, public IRouletteBehaviour {
public:
    // Authored: the config (also the entity data), the screen's skin and its zoom.
    std::shared_ptr<configs::RouletteChestData> config;
    configs::ENodeRoulette::Skin skinField = configs::ENodeRoulette::Skin::RouletteChestScreen;
    float customZoom = 0;

    RouletteChestBehaviour() = default;
    RouletteChestBehaviour(const RouletteChestBehaviour& other)
        : ClearableEntityBehaviour(other), IEntityTapHandler(other), IRouletteBehaviour(other), config(other.config),
          skinField(other.skinField), customZoom(other.customZoom) {}

    std::shared_ptr<configs::EntityData> entityData() const override { return config; }
    configs::NeedResourcesLogic needResourcesLogic() const override { return configs::NeedResourcesLogic::Open; }

    configs::ENodeRoulette::Skin skin() const override { return skinField; }
    std::vector<std::int32_t> scoreVariants() const override;
    // rollEnergy of the scene's energy type.
    configs::ItemStack cost() const override;
    // 0 once cleared; else totalScore less the score recorded on the object.
    std::int32_t health() const override;
    std::int32_t total() const override { return config ? config->totalScore : 0; }
    std::shared_ptr<configs::ExpeditionNode> node() const override { return nullptr; }
    // A new, unsent Scenes.Clear of one spin.
    std::shared_ptr<korv::RequestBase<Inventory::RewardsResponse>> Roll() override;
    EntityBehaviour& entity() override { return *this; }
    float zoom() const override { return customZoom; }

    // Asynchronous; started, not awaited.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    korv::Task<void> TapFlow();
    void OnAttach(GameScene& scene) override;

    BOOST_DESCRIBE_CLASS(RouletteChestBehaviour, (ClearableEntityBehaviour), (customZoom), (), ())
};

// A chest that starts a shop offer, or shows it when the client already runs it; taps count
// only in its active view and while the offer has not ended. Main thread.
class OfferChestEntityBehaviour : public EntityBehaviour, public IEntityTapHandler, public IShouldHandle<IEntityTapHandler> {
public:
    ConfigRef<configs::SimpleOffer> offer;
    korv::Duration duration = korv::Duration::Hours(2);
    engine::core::ObjectRef<EntityViewBase> activeView;

    OfferChestEntityBehaviour() = default;
    OfferChestEntityBehaviour(const OfferChestEntityBehaviour& other)
        : EntityBehaviour(other), IEntityTapHandler(other), IShouldHandle<IEntityTapHandler>(other), offer(other.offer),
          duration(other.duration), activeView(other.activeView) {}

    // The entity shows activeView and the offer's state is below Ended.
    bool ShouldHandle() const override;
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    BOOST_DESCRIBE_CLASS(OfferChestEntityBehaviour, (EntityBehaviour), (offer, duration, activeView), (), ())
};

}  // namespace tamrows::client
