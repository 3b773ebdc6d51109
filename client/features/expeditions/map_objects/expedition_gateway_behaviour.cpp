/*
 * Runs an expedition gate: it reports the passage between its warp points, picks its name and
 * visibility from whether it is cleared, and can offer its own opening. Attaching resolves the
 * config and gate node, which spawning then relies on. If the gate cannot open yet, spawning
 * leaves a wait in the callback domain, and the token for it is the state that the spawn, despawn
 * and destruction paths share. EndWait runs on each of those paths, so at most one wait is held.
 */
#include "client/features/expeditions/map_objects/expedition_gateway_behaviour.h"

#include "client/features/expeditions/map_objects/expedition_link_behaviour.h"
#include "client/gui/text/lkey_field.h"
#include "client/kernel/game_callbacks.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::client {

// Members are listed by hand so that callbackToken starts empty in the copy. A new authored field
// must be added here too, or copies silently get its default.
ExpeditionGatewayBehaviour::ExpeditionGatewayBehaviour(const ExpeditionGatewayBehaviour& other)
    : CommonClearableEntityBehaviour(other),
      IStaticPathGateway(other),
      IEntityName(other),
      config(other.config),
      warp0(other.warp0),
      warp1(other.warp1),
      blockingGateway(other.blockingGateway),
      autoOpen(other.autoOpen),
      tags(other.tags),
      gate(other.gate) {}

ExpeditionGatewayBehaviour::~ExpeditionGatewayBehaviour() { EndWait(); }

bool ExpeditionGatewayBehaviour::unspawnedStatePossible() const {
    if (blockingGateway) return false;
    return openedViewState.empty();
}

// For a gate that is not blocking, this agrees with unspawnedStatePossible: with an opened view it
// stays spawned after clearing, without one it goes.
bool ExpeditionGatewayBehaviour::shouldSpawn() const {
    if (cleared()) return !openedViewState.empty();
    return true;
}

// Returns a fresh copy of the key, so the name stays valid for its holder even if the gate is
// destroyed.
korv::localization::LStringPtr ExpeditionGatewayBehaviour::entityName() const {
    const korv::localization::Lkey<>& key = cleared() && !openedMessage.empty() ? openedMessage : message;
    return std::make_shared<korv::localization::Lkey<>>(key);
}

void ExpeditionGatewayBehaviour::GetGatewayData(engine::math::Vector3& p0, engine::math::Vector3& p1, SceneId& id,
                                                bool& clearRequired) const {
    p0 = Owner().ToWorldPoint(warp0);
    p1 = Owner().ToWorldPoint(warp1);
    const EntityController* entity = controller();
    id = entity != nullptr ? entity->id : SceneId::None;
    clearRequired = true;
}

std::shared_ptr<IRoutine> ExpeditionGatewayBehaviour::ControlCharacter(IEntityActionScope&, bool) { return nullptr; }

// Both lookups come before the base's attach, so clearableData() can already return the config
// while the base runs. Values set earlier by code are kept.
void ExpeditionGatewayBehaviour::OnAttach(GameScene& scene) {
    if (!config) {
        if (const auto data = scene.attachedSceneData.Get()) config = data->GetEntityData<configs::MapGateData>(static_cast<std::int32_t>(id()));
    }
    // A reference to a config that is not an expedition node fails the cast and leaves gateNode
    // null.
    if (!gateNode) gateNode = std::dynamic_pointer_cast<configs::ExpeditionNode>(gate.Get());
    CommonClearableEntityBehaviour::OnAttach(scene);
}

void ExpeditionGatewayBehaviour::OnSpawn() {
    // Drops a wait left from an earlier spawn before a new one can overwrite its token.
    EndWait();
    if (autoOpen && cost().empty()) {
        if (canOpen()) {
            OfferAutoOpen();
        } else if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
            // The wait may outlive the behaviour in the callback domain: it reaches the gate by
            // reference and does nothing once the gate is gone.
            const engine::core::ObjectRef<ExpeditionGatewayBehaviour> self(this);
            callbackToken = callbacks->WaitForNodeCompleted(gateNode.get(), Action([self] {
                ExpeditionGatewayBehaviour* gateway = self.Get();
                if (gateway == nullptr) return;
                // The wait has been served, so the token is emptied without unregistering. Doing
                // it before the offer means waiting() already reads false while the offer runs.
                gateway->callbackToken = CallbackToken();
                gateway->OfferAutoOpen();
            }));
        }
    }
    CommonClearableEntityBehaviour::OnSpawn();
}

void ExpeditionGatewayBehaviour::OnDespawn() {
    EndWait();
    CommonClearableEntityBehaviour::OnDespawn();
}

void ExpeditionGatewayBehaviour::OnDestroying() {
    EndWait();
    CommonClearableEntityBehaviour::OnDestroying();
}

// Often called with nothing pending, for example by the destructor after OnDestroying, so it
// relies on UnregisterCallback accepting an empty token.
void ExpeditionGatewayBehaviour::EndWait() {
    callbackToken.UnregisterCallback();
    callbackToken = CallbackToken();
}

void RegisterExpeditionGatewayTypes(engine::content::ContentTypes& types) {
    types.Component<ExpeditionGatewayBehaviour>("ExpeditionGatewayBehaviour");
    types.Component<ExpeditionLinkBehaviour>("ExpeditionLinkBehaviour");
}

}  // namespace tamrows::client
