#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/routine.h"
#include "client/world/world_fields.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

class CharacterEntityBehaviour;
class EntityController;
class GameScene;
class IEntityActionScope;

// What draws a world character: a place or object of the scene with a priority, that accepts some
// characters and gives a character the routine it runs while serving it. Registered in the
// scene's CharacterAttractorRegistry while it is live. Main thread.
class ICharacterAttractor {
public:
    // Takes the next identity number of the process (stable for the object's lifetime, distinct
    // between live attractors): the registry orders attractors of equal priority by it.
    ICharacterAttractor();
    ICharacterAttractor(const ICharacterAttractor&);
    ICharacterAttractor& operator=(const ICharacterAttractor&) { return *this; }
    virtual ~ICharacterAttractor() = default;

    // Whether the attractor accepts `character` now (false for none).
    virtual bool Filter(const CharacterEntityBehaviour* character) = 0;
    // The routine `character` runs while it serves the attractor, stepped once a frame by the
    // character's action runner (`scope`); may be none.
    virtual std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour& character, IEntityActionScope& scope) = 0;
    // The current priority (an AttractorPriority value or any other integer); higher wins.
    virtual std::int32_t priority() const = 0;

    // The identity number taken at construction (a copy takes a new one).
    std::uint64_t attractorId() const { return attractorId_; }

private:
    std::uint64_t attractorId_;
};

// An attractor placed in a scene: live (registered in the scene's registry) while its global
// filter holds, that is while it is enabled and active and its expedition bounds allow it
// (`activateWith` completed or targeted, `deactivateAfter` not completed). It follows the scene's
// initialisation, its own enabling and disabling and, with bounds, the changes of the Expedition
// module. Derived kinds give the routine. Main thread.
class CharacterAttractor : public engine::core::Component, public ICharacterAttractor {
public:
    // Authored. The characters accepted, by item id (empty: every character).
    std::vector<ConfigRef<configs::CharacterData>> characters;
    // The priority (the interface's `priority` answers it).
    configs::AttractorPriority attractorPriority = configs::AttractorPriority::Idle;
    // The expedition nodes that bound the time in which the attractor is live, by their text ids
    // ("00003008.1"; none: unbounded).
    ConfigRef<configs::ExpeditionNode> activateWith;
    ConfigRef<configs::ExpeditionNode> deactivateAfter;

    // Run time: whether it is registered because its global filter held at the last check.
    bool maybeActive = false;
    // The entity among the parents (may be none) and the scene among them, taken when created.
    engine::core::ObjectRef<EntityController> entity;
    engine::core::ObjectRef<GameScene> scene;

    CharacterAttractor() = default;
    CharacterAttractor(const CharacterAttractor& other)
        : Component(other), ICharacterAttractor(other), characters(other.characters),
          attractorPriority(other.attractorPriority), activateWith(other.activateWith),
          deactivateAfter(other.deactivateAfter) {}

    std::int32_t priority() const override { return static_cast<std::int32_t>(attractorPriority); }
    // The global filter, and `characters` empty or holding the character's config.
    bool Filter(const CharacterEntityBehaviour* character) override;
    // Enabled, active, and the expedition bounds allow it.
    virtual bool FilterGlobal() const;
    // Registers or unregisters the attractor when its global filter changed since the last check;
    // nothing before the scene has initialised or without a scene.
    void CheckAttractorState();

    // The attractor's world position.
    engine::math::Vector3 position() const;
    engine::math::Vector3 objectPosition() const { return position(); }
    // Enabled and on an active object.
    bool active() const { return ActiveAndEnabled(); }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // Scene files give the characters, the priority and the expedition bounds; a character or node
    // that no loaded config holds is refused naming the file, the object and the field.
    BOOST_DESCRIBE_CLASS(CharacterAttractor, (), (characters, attractorPriority, activateWith, deactivateAfter), (), ())

protected:
    // Leaves the registry of the scene among the parents, when there is one (never adds one).
    void LeaveRegistry();

private:
    korv::Subscription expeditionChanged_;
};

}  // namespace tamrows::client
