#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/timer.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/world_fields.h"
#include "engine/core/object_ref.h"
#include "engine/render/display.h"
#include "engine/render/sprite.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// The order board of the home map (the Orderboard module): one plate per order slot, shown once
// the order's cooldown has passed, with the normal or special sprite by the order's type and its
// done form while the player holds everything it asks for; the exclamation view while some shown
// order can be filled. A timer brings plates back when their cooldowns end; a tap opens the
// order-board screen. Main thread.
class OrderboardEntityBehaviour final : public EntityBehaviour, public IEntityTapHandler, public IEntityOverheadUi {
public:
    // Authored: the plates in slot order (sprite displays) and the four sprites (by GUID).
    std::vector<engine::core::ObjectRef<engine::render::SpriteDisplay>> orderPlates;
    std::shared_ptr<engine::render::Sprite> orderNormal;
    std::shared_ptr<engine::render::Sprite> orderNormalDone;
    std::shared_ptr<engine::render::Sprite> orderSpecial;
    std::shared_ptr<engine::render::Sprite> orderSpecialDone;

    OrderboardEntityBehaviour() = default;
    OrderboardEntityBehaviour(const OrderboardEntityBehaviour& other)
        : EntityBehaviour(other),
          orderPlates(other.orderPlates),
          orderNormal(other.orderNormal),
          orderNormalDone(other.orderNormalDone),
          orderSpecial(other.orderSpecial),
          orderSpecialDone(other.orderSpecialDone) {}

    // The plates for the orders (a plate without an order, or whose order still cools down, is
    // hidden), and the timer armed at the earliest cooldown still running.
    void UpdateOrders();
    // An animated state update, then UpdateOrders.
    void OnOrderboardChanged();
    Timer* updateTimer() const { return updateTimer_.get(); }

    void UpdateOverheadUi(WorldUIHolder& ui) override;
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    void OnCreated() override;
    void OnSpawn() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(OrderboardEntityBehaviour, (EntityBehaviour),
                         (orderPlates, orderNormal, orderNormalDone, orderSpecial, orderSpecialDone), (), ())

private:
    std::unique_ptr<Timer> updateTimer_;
    korv::Subscription orderboardSubscription_;
    korv::Subscription inventorySubscription_;
};

}  // namespace tamrows::client
