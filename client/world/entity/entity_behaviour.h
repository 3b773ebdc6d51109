#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/presentation/audio_clip.h"
#include "client/world/config_ref.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {
class EntityData;
class ExpeditionNode;
}

namespace tamrows::client {

class EntityController;
class EntityPart;
class GameScene;
class RendererGroup;
class WorldUIRoot;

// The base of all feature logic on a world object. It ties the behaviour to its
// controller (found on its own object, else its parents), receives the controller's hooks
// (attach, spawn, despawn, view change, destroy) and offers the helpers features share: tap
// feedback, floating messages and icons, the world UI container, run-time parts and an instant
// refresh. A behaviour with a scene counts as attached. Main thread.
class EntityBehaviour : public engine::core::Component {
public:
    EntityBehaviour() = default;
    EntityBehaviour(const EntityBehaviour& other) : Component(other) {}

    // The cached controller, else the one on the own object or the nearest parent (inactive ones
    // included); none logs "Behaviour does not have controller".
    EntityController* controller() const;
    engine::math::Vector3 centerInWorldSpace() const;
    GameScene* scene() const;
    SceneId id() const;
    virtual std::shared_ptr<configs::EntityData> entityData() const { return nullptr; }
    // Higher values stand later in the controller's list and win handler lookups.
    virtual std::int32_t behaviourPriority() const { return 0; }
    virtual std::string autoFolder() const { return "Scene/Misc"; }
    // An inactive behaviour is never a handler.
    virtual bool active() const { return true; }
    virtual void OnAttach(GameScene& scene);
    virtual std::int32_t tapPriority() const { return 0; }
    // The click sound, camera centring and closing of the world tooltips.
    virtual void Tap(engine::ui::PointerData* pointer);
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}
    virtual void OnViewChange() {}
    // A problem of the authored data, or none.
    virtual std::optional<std::string> Validate() const { return std::nullopt; }

    void Tap(bool centrify);
    // Plays `sound` (when bound) as a UI sound, centres the camera when asked, closes the tooltips.
    void Tap(const AssetReference<AudioClip>& sound, bool centrify);
    // The global content's object click sound (unbound without one).
    static AssetReference<AudioClip> ObjectClickSound();
    engine::math::Vector3 position() const { return Owner().Position(); }
    RendererGroup* rendererGroup() const;
    bool spawned() const;
    // The world UI container, created when needed and brought to the front.
    WorldUIRoot* GetTooltipContainer() const;
    // The first T below the world UI container (created when needed, not brought to the front);
    // defined with the world UI (world_ui.h).
    template <class T>
    T* GetUi() const;
    // UpdateState(Instant) on the controller while both exist.
    void TryUpdateEntityView();
    // A new part shown under the behaviour's own object, with no asset.
    std::unique_ptr<EntityPart> CreatePart(engine::math::Vector3 offset);
    // A floating text over the object (nothing for an empty message).
    void ShowMessage(const korv::localization::LString& message, bool typing);
    void ShowIcon(const std::shared_ptr<engine::render::Sprite>& icon);
    operator EntityController*() const;

    void OnCreated() override;
    void OnDestroying() override;

private:
    friend class EntityController;
    engine::core::ObjectRef<engine::core::Component> scene_;
    mutable engine::core::ObjectRef<engine::core::Component> controller_;
    WorldUIRoot* Container(bool bringToFront) const;

public:
    BOOST_DESCRIBE_CLASS(EntityBehaviour, (), (), (), ())
};

// The node requests of EntityBehaviourWithAttachedNode, through the expedition services: the
// node's start or completion request, sent and awaited, then the controller's state update.
// Nothing without a request; a failed request fails the task and refreshes nothing.
korv::Task<void> StartAttachedNode(EntityBehaviour& behaviour, std::shared_ptr<configs::ExpeditionNode> node);
korv::Task<void> CompleteAttachedNode(EntityBehaviour& behaviour, std::shared_ptr<configs::ExpeditionNode> node);

// The expedition node a scene file names by its text id ("<expedition key>.<file id>") when
// `isType` accepts it; else null, logged (no node of that id in the loaded configs, or one of
// another type).
std::shared_ptr<configs::ExpeditionNode> FindAttachedNode(const std::string& nodeId,
                                                          bool (*isType)(const configs::ExpeditionNode&));

// A behaviour bound to an expedition node of type T (set by the node's scene build, or named by
// `nodeId` in a scene file).
template <class T>
class EntityBehaviourWithAttachedNode : public EntityBehaviour {
public:
    std::shared_ptr<T> node;
    // The node's text id as a scene file gives it; looked up on attach when no node is set, since
    // scenes may be read before the configs load. A node of another type stays unbound.
    std::string nodeId;

    void OnAttach(GameScene& scene) override {
        if (!node && !nodeId.empty()) {
            node = std::static_pointer_cast<T>(FindAttachedNode(
                nodeId, [](const configs::ExpeditionNode& found) { return dynamic_cast<const T*>(&found) != nullptr; }));
        }
        EntityBehaviour::OnAttach(scene);
    }
    // Started and not awaited by callers.
    korv::Task<void> StartNode() { return StartAttachedNode(*this, node); }
    korv::Task<void> Complete() { return CompleteAttachedNode(*this, node); }
    // Writes the behaviour's authored settings into the node config (authoring).
    virtual void ExportNodeSettings(T& node) = 0;

    BOOST_DESCRIBE_CLASS(EntityBehaviourWithAttachedNode, (EntityBehaviour), (nodeId), (), ())
};

// A component anywhere in a scene that changes many entities at once.
template <class T>
class MassEntityModifier : public engine::core::Component {
public:
    virtual bool IsAffected(const EntityBehaviour& entity) const = 0;
    virtual T GetEntityModifier(const EntityBehaviour& entity) const = 0;
};

// The action of MassPrerequisiteModifier.
void RunPrerequisiteAction(EntityBehaviour& behaviour, const configs::Cutscene& cutscene, const std::string& blockedText);

// A scene-wide modifier with a prerequisite node: a blocked entity shows `blockedText` or plays
// `cutscene` when used.
template <class T>
class MassPrerequisiteModifier : public MassEntityModifier<T> {
public:
    ConfigRef<configs::ExpeditionNode> prerequisite;
    // The key of the text shown for a blocked entity.
    std::string blockedText;
    configs::Cutscene cutscene;
    // Closes the tooltips; plays the cutscene for the behaviour's controller when set, else shows
    // the blocked text.
    void Action(EntityBehaviour& behaviour) { RunPrerequisiteAction(behaviour, cutscene, blockedText); }
};

// A value naming an AI state: two texts, equal when both are (ordinal).
struct AiState {
    std::optional<std::string> ns;
    std::optional<std::string> name;

    friend bool operator==(const AiState& a, const AiState& b) { return a.ns == b.ns && a.name == b.name; }
    // (hash of ns, 0 when none) × 397 xor (hash of name, 0 when none).
    std::size_t GetHashCode() const;
};

// An empty marker object to focus the camera on; an authoring aid, so its object is never saved.
class EmptyFocusBehaviour final : public engine::core::Component {
public:
    void OnAfterRead() override { Owner().notSaved = true; }
    BOOST_DESCRIBE_CLASS(EmptyFocusBehaviour, (), (), (), ())
};

}  // namespace tamrows::client
