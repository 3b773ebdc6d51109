#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/kernel/callback_token.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/entity/static_path_handlers.h"
#include "client/world/world_fields.h"
#include "client/world_objects/clearing/common_clearable_entity_behaviour.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// A gate between two regions of an expedition location: a one-tap clearable that opens once its
// gate node is completed (by itself when `autoOpen` and it costs nothing), a passage of the
// scene's static paths between its two warp points, and, once opened, either gone or shown in its
// opened view and named by its opened message. Main thread.
class ExpeditionGatewayBehaviour : public CommonClearableEntityBehaviour, public IStaticPathGateway, public IEntityName {
public:
    // The gate's clearable config (its cost); unset, the scene config's entry for the object's id.
    std::shared_ptr<configs::MapGateData> config;
    // The passage's ends in the object's local space.
    engine::math::Vector3 warp0{};
    engine::math::Vector3 warp1{};
    // The gate never hides in the unspawned state.
    bool blockingGateway = false;
    // The gate opens by itself once its node is completed and it costs nothing.
    bool autoOpen = false;
    configs::ExpeditionNodeTags tags{};
    // Authored: the gate node by its text id ("<expedition key>.<file id>"); taken as `gateNode`
    // on attach unless code set one.
    ConfigComponentRef gate;

    ExpeditionGatewayBehaviour() = default;
    // A copy shares the authored data, not the pending wait.
    ExpeditionGatewayBehaviour(const ExpeditionGatewayBehaviour& other);
    ~ExpeditionGatewayBehaviour() override;

    std::shared_ptr<configs::CommonClearableObjectData> clearableData() const override { return config; }

    // A blocking gateway never; otherwise while no opened view is kept.
    bool unspawnedStatePossible() const override;
    // Shown while closed; once cleared only with an opened view.
    bool shouldSpawn() const override;
    // Behind every other tap handler of the entity.
    std::int32_t tapPriority() const override { return -1; }
    // The opened message once cleared (when it has one), else the message.
    korv::localization::LStringPtr entityName() const override;

    // The warp points in world space, the entity's id; the passage needs the gate cleared.
    void GetGatewayData(engine::math::Vector3& p0, engine::math::Vector3& p1, SceneId& id, bool& clearRequired) const override;
    // The gate does not steer characters through it.
    std::shared_ptr<IRoutine> ControlCharacter(IEntityActionScope& scope, bool forward) override;

    // Takes the config and the gate node from the scene when code set none.
    void OnAttach(GameScene& scene) override;
    // An automatic gate that costs nothing is offered to the pop-up queue now when its node is
    // completed, else once it completes (a wait kept until then or the despawn); then the base.
    void OnSpawn() override;
    // Ends the wait, then the base.
    void OnDespawn() override;
    void OnDestroying() override;

    // Whether the wait for the gate node is pending.
    bool waiting() const { return !callbackToken.empty(); }

    BOOST_DESCRIBE_CLASS(ExpeditionGatewayBehaviour, (CommonClearableEntityBehaviour),
                         (warp0, warp1, blockingGateway, autoOpen, tags, gate, message, openedMessage), (), ())

private:
    void EndWait();

    // The pending wait for the gate node's completion (empty when none).
    CallbackToken callbackToken;
};

// Registers the gateway and the link as scene components.
void RegisterExpeditionGatewayTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
