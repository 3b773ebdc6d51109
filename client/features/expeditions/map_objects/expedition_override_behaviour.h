#pragma once

#include <algorithm>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/characters/ai/character_attractor.h"
#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/ai/character_script_utils.h"
#include "client/characters/avatar/player_avatar_animation_trigger.h"
#include "client/gui/components/data_view.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world_objects/decor/decor_object_services.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class ICraftScreenTarget;

namespace map_objects_detail {
// The attractor settings a node kind gives its map object: a production-kind node's (production,
// need-resources, roulette, fuel production) or a find-objects node's; every other kind gives the
// shared empty settings.
const configs::EntityAttractorSettings& AttractorSettingsOf(const configs::ExpeditionNode* node);
// Starts the Collect of the entity's home craft behaviour when it has one (fire and forget).
void CollectHomeCraft(EntityController* entity);
// The global configs' overhead icon of a need-resources logic (its index clamped into the list);
// none without global configs or icons.
std::shared_ptr<Icon> LogicTooltipIcon(configs::NeedResourcesLogic logic);
}  // namespace map_objects_detail

// Opens the need-resources view for `skin` over `entity` and yields whether the player confirmed:
// the tooltip (camera centred on the entity) yields `data.purchased` once it closed; the build
// screen and the default screen (every other skin value too) their result once they closed; the
// craft screen for `target` false once it closed (it sends its own requests). A failure of the
// opened view reaches the caller. Main thread.
korv::Task<bool> ShowNeedResourcesView(std::shared_ptr<NeedResourcesData> data, configs::NeedResourcesSkin skin,
                                       ICraftScreenTarget* target, EntityController* entity);

// The base of the expedition map objects: a behaviour that a node behaviour (`T`, derived from
// ExpeditionBehaviour) attaches to one world entity of its node (ExpeditionBehaviour::AddBehaviour
// through CreateEntityBehaviour, which calls Attach below). While the node is not completed the
// object is `active` and so overrides the entity's handlers (tap, view, overhead UI, spawn) that
// the kind implements; once the node is completed the entity's own behaviours take over again.
// The object never builds a request: it asks `expedition`, which refuses while the node is stopped
// or its previous request is unanswered. It is also a character attractor for the characters the
// node's settings name (production-kind and find-objects nodes only), in the state `objectState`
// the kind reports: registered on spawn while active, unregistered on despawn and when destroyed
// (a stopped node destroys its objects, and the registry must not keep a dead one). Main thread.
template <class T>
class ExpeditionOverrideBehaviour : public EntityBehaviour, public IDataView<std::shared_ptr<T>>, public ICharacterAttractor {
public:
    // The node behaviour this object belongs to (held, so a stopped node stays readable until the
    // object is destroyed with it); set by SetData.
    std::shared_ptr<T> expedition;
    // The characters drawn to the object and what they play there; empty unless the node kind
    // gives settings (SetData).
    configs::EntityAttractorSettings attractorSettings = configs::EntityAttractorSettings::Empty;
    // The object's avatar animation trigger, taken on spawn (none without one).
    engine::core::ObjectRef<PlayerAvatarAnimationTrigger> animationTrigger;

    ExpeditionOverrideBehaviour() = default;
    // A copy is unbound (objects are bound at run time only).
    ExpeditionOverrideBehaviour(const ExpeditionOverrideBehaviour& other) : EntityBehaviour(other), ICharacterAttractor(other) {}

    // Adds a map object of kind TBehaviour to `controller`, bound to `node` (the binding step of a
    // node behaviour's CreateEntityBehaviour); the object added. The object shares `node` with its
    // owner (ExpeditionBehaviour::SharedAs).
    template <class TBehaviour>
    static TBehaviour& Attach(EntityController& controller, T& node) {
        return controller.AddBehaviour<TBehaviour>(node.template SharedAs<T>());
    }

    // Binds the node behaviour and copies the attractor settings its node kind gives.
    void SetData(std::shared_ptr<T> data) override {
        expedition = std::move(data);
        const std::shared_ptr<configs::ExpeditionNode> config = expedition != nullptr ? expedition->node() : nullptr;
        attractorSettings = map_objects_detail::AttractorSettingsOf(config.get());
    }
    using IDataView<std::shared_ptr<T>>::SetData;

    // The bound node behaviour (or none), under a name no interface takes: a kind whose screen
    // interface has its own `expedition` (ICraftScreenTarget, IMultiProductionBuilding) hides the
    // field and reads this.
    T* nodeBehaviour() const { return expedition.get(); }

    // True while the node behaviour is bound and not completed.
    bool active() const override { return expedition != nullptr && !expedition->IsCompleted(); }

    // The phase the object shows to the characters; None attracts nobody.
    virtual configs::AttractorObjectState objectState() const = 0;

    // The base; then, while active and drawing characters, joins the scene's attractor registry;
    // collects a finished home craft of the entity; takes the animation trigger.
    void OnSpawn() override {
        EntityBehaviour::OnSpawn();
        if (active() && !attractorSettings.foundAttractCharacters.empty()) {
            if (GameScene* current = scene()) CharacterAttractorRegistry::Of(*current).RegisterAttractor(*this);
        }
        map_objects_detail::CollectHomeCraft(controller());
        animationTrigger = Owner().template Get<PlayerAvatarAnimationTrigger>();
    }
    // The base; then, when the object draws characters, leaves the registry (active or not).
    void OnDespawn() override {
        EntityBehaviour::OnDespawn();
        LeaveRegistry();
    }
    void OnDestroying() override {
        LeaveRegistry();
        EntityBehaviour::OnDestroying();
    }

    // A character whose config the settings draw, while the object's state is not None.
    bool Filter(const CharacterEntityBehaviour* character) override {
        if (character == nullptr || objectState() == configs::AttractorObjectState::None) return false;
        const auto& drawn = attractorSettings.foundAttractCharacters;
        return character->character != nullptr && std::find(drawn.begin(), drawn.end(), character->character) != drawn.end();
    }
    // The state's script from the settings, else a walk to the object playing the state's animation.
    std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour& character, IEntityActionScope& scope) override {
        (void)scope;
        return StateScript::CharacterScriptUtils::GetCharacterRoutine(objectState(), character, attractorSettings, controller());
    }
    // Interact (200) for an Idle object, Occupy (300) in every other state, None included.
    std::int32_t priority() const override {
        return objectState() == configs::AttractorObjectState::Idle ? static_cast<std::int32_t>(configs::AttractorPriority::Interact)
                                                                    : static_cast<std::int32_t>(configs::AttractorPriority::Occupy);
    }

    // The need-resources view for `skin` over this object (ShowNeedResourcesView); whether the
    // player confirmed. `target` is used by the craft skin only.
    korv::Task<bool> ShowNeedResources(std::shared_ptr<NeedResourcesData> data, configs::NeedResourcesSkin skin,
                                       ICraftScreenTarget* target) {
        return ShowNeedResourcesView(std::move(data), skin, target, controller());
    }

    BOOST_DESCRIBE_CLASS(ExpeditionOverrideBehaviour, (EntityBehaviour), (), (), ())

protected:
    // Leaves the scene's attractor registry when the object draws characters (nothing when it is
    // not registered).
    void LeaveRegistry() {
        if (attractorSettings.foundAttractCharacters.empty()) return;
        GameScene* current = scene();
        if (current == nullptr) return;
        if (CharacterAttractorRegistry* registry = CharacterAttractorRegistry::Find(*current)) registry->UnregisterAttractor(*this);
    }
};

}  // namespace tamrows::client
