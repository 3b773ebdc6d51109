#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "client/visuals/rendering/renderer_group.h"
#include "client/world/position_clear_blocker.h"
#include "client/world_objects/explosives/map_position_editable.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class ObstacleBehaviour;

// The regular dynamite: a consumable item placed with the map position tool. The component sits
// on the dynamite object (the global content's `dynamite` template), which the tool moves while
// the obstacles the blast would reach are highlighted; PlaceRegularDynamite runs one whole use
// (purchase when none is owned, positioning, the blast list, the explosion, Scenes.DynamiteClear,
// the rewards). After a successful blast the object removes itself through the template's
// SceneNodeTimedLife, which the template authors disabled and the explosion enables. Main thread.
class DynamiteBehaviour : public engine::core::Component, public IMapPositionEditable, public IPositionClearBlocker {
public:
    static inline korv::localization::Lkey<> NothingToExplode = "Нечего взрывать";
    static korv::localization::StaticKeyClass KeyClass();

    // Authored: the renderer group tinted on an invalid spot, the explosion shown on the blast, the
    // unexploded charge, the seconds from the explosion to the request and from the answer to the
    // reward drop.
    engine::core::ObjectRef<RendererGroup> rendererGroup;
    engine::core::ObjectRef<engine::core::SceneObject> explosion;
    engine::core::ObjectRef<engine::core::SceneObject> unexploded;
    float delay = 3.0f;
    float spawnRewardDelay = 0;
    // The obstacles the last preview highlighted, in prediction order; the blast locks these.
    std::vector<engine::core::ObjectRef<ObstacleBehaviour>> markedCandidates;

    // One whole use, started and not awaited.
    static void PlaceRegularDynamite();
    // The use itself; completes when it has ended (also on every early end).
    static korv::Task<void> PlaceRegularDynamiteFlow();

    // Moves the object, tints it when the spot is not clear (0.3 around it) and refreshes the
    // preview (whatever the validity); true for a valid spot.
    bool UpdatePosition(engine::math::Vector3 position, const TerrainComponent* plane) override;
    // Removes the preview's tints and effects; the marked list is kept for the blast's locks.
    void FinishEditing(bool apply) override;
    bool HitTest(engine::math::Vector2 screenPos) override;
    // The dynamite never blocks a position test, so it never invalidates its own spot.
    bool blocksPath() const override { return false; }
    // Hides the unexploded charge and shows the explosion.
    void Explode();
    // Destroys the dynamite object.
    void Destroy();

    BOOST_DESCRIBE_CLASS(DynamiteBehaviour, (), (rendererGroup, explosion, unexploded, delay, spawnRewardDelay), (), ())
};

}  // namespace tamrows::client
