#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/entity/entity_view_fields.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client {

class EntityController;

// One authored look of an entity: a child object (or, with `extraView`, an object template shown
// in its place). Main thread.
class EntityViewBase : public engine::core::Component {
public:
    // An object template shown in place of the view object (a GUID text in a scene file).
    AssetReference<engine::core::SceneObject> extraView;
    // Animated changes to this view wait until the player is free.
    bool waitForPlayerToActivate = false;
    // The key of the text floated when the object is tapped and no behaviour handles taps.
    std::string tapText;

    // Whether the view qualifies as the default choice; a plain view never does.
    virtual bool CheckDefaultActive(EntityController& controller);

    BOOST_DESCRIBE_CLASS(EntityViewBase, (), (extraView, waitForPlayerToActivate, tapText), (), ())
};

// A view active between two expedition nodes: once `activateWith` (when set) is completed or
// targeted, until `deactivateAfter` (when set) is completed. Scene files name the nodes by their
// text ids.
class EntityViewCondition : public EntityViewBase {
public:
    ExpeditionNodeRef activateWith;
    ExpeditionNodeRef deactivateAfter;
    engine::core::ObjectRef<EntityController> controller;

    // False when `deactivateAfter` is set and completed; else true when `activateWith` is unset or
    // completed or targeted for the controller.
    static bool CheckConditionPair(const configs::ExpeditionNode* activateWith, const configs::ExpeditionNode* deactivateAfter,
                                   EntityController* controller);
    // The same, telling whether the answer may still change.
    static bool CheckConditionPair(const configs::ExpeditionNode* activateWith, const configs::ExpeditionNode* deactivateAfter,
                                   EntityController* controller, bool& stateCanChange);
    // Remembers the controller, re-chooses its view on expedition changes, and checks the pair.
    bool CheckDefaultActive(EntityController& controller) override;

    BOOST_DESCRIBE_CLASS(EntityViewCondition, (EntityViewBase), (activateWith, deactivateAfter), (), ())
};

// Keeps the object despawned outside the window of its two expedition nodes.
class EntityVisibleCondition : public EntityBehaviour, public IEntitySpawnHandler, public IShouldHandle<IEntitySpawnHandler> {
public:
    // By their text ids in a scene file.
    ExpeditionNodeRef activateWith;
    ExpeditionNodeRef deactivateAfter;

    bool shouldSpawn() const override { return false; }
    bool unspawnedStatePossible() const override { return true; }
    bool ShouldHandle() const override;
    void OnAttach(GameScene& scene) override;

    BOOST_DESCRIBE_CLASS(EntityVisibleCondition, (EntityBehaviour), (activateWith, deactivateAfter), (), ())
};

// Never lets the object spawn while it is the spawn handler.
class HideObjectBehaviour : public EntityBehaviour, public IEntitySpawnHandler {
public:
    bool shouldSpawn() const override { return false; }
    bool unspawnedStatePossible() const override { return true; }
    BOOST_DESCRIBE_CLASS(HideObjectBehaviour, (EntityBehaviour), (), (), ())
};

// Switches objects outside its hierarchy together with its own object: active = not `invert`
// while enabled, `invert` otherwise.
class ActivateExternalObjects : public engine::core::Component {
public:
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> objects;
    bool invert = false;

    void OnCreated() override { SetAll(invert); }
    void OnEnabled() override { SetAll(!invert); }
    void OnDisabled() override { SetAll(invert); }

    BOOST_DESCRIBE_CLASS(ActivateExternalObjects, (), (objects, invert), (), ())

private:
    void SetAll(bool active);
};

// An area of the map where clouds are drawn transparent: a polygon of flat map points (local to
// the area's object with `localArea`). Registers with its scene's cloud map when created.
class TransparentCloudsArea : public engine::core::Component {
public:
    std::vector<engine::math::Vector2> border;
    bool localArea = false;

    // Even-odd test of the position's flat map point (x, z - √3·y); fewer than three points
    // contain nothing.
    bool IsInside(engine::math::Vector3 worldPos) const;
    // Turns a border of world flat points into the area's local flat points (each point p the
    // flat point of the local image of the world point (p.x, 0, p.y)) and sets `localArea`;
    // nothing when it is already set. An authoring step that also serves content converted from
    // world points.
    void Migrate();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(TransparentCloudsArea, (), (border, localArea), (), ())
};

}  // namespace tamrows::client
