#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "client/world_objects/decor/decor_entity_behaviour.h"
#include "client/world_objects/decor/fence_direction.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// A fence piece: a placed decoration that looks at the fence pieces occupying the neighbouring
// cells one footprint away (+x, +y, -x, -y, FenceDirection's mask) and shows the shape of that
// mask, a copy of the mask's template under its own object. It refreshes when enabled, on spawn and
// on despawn (then with its neighbours, so they link to it or drop it) and whenever its cell
// changes. Main thread.
class FenceEntityBehaviour : public DecorEntityBehaviour {
public:
    // Authored: the shape template of every mask (16 entries, by mask); the shape object shown
    // now (the template carries the shape of its authored `activeDir`) and its mask.
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> segments;
    engine::core::ObjectRef<engine::core::SceneObject> activeSegment;
    FenceDirection activeDir = FenceDirection::None;

    FenceEntityBehaviour() = default;
    FenceEntityBehaviour(const FenceEntityBehaviour& other);

    // The mask over the home grid's fence occupants of the four neighbour cells (nothing without a
    // scene or a home grid); with `withNeighbours` each neighbour found refreshes too, without its
    // own neighbours. A changed mask whose template differs from the old one's replaces the shape
    // object; the same template keeps it.
    void RefreshState(bool withNeighbours);
    // Nothing for the same cell; else the base move, then a refresh of this piece.
    void setGridPosition(engine::math::Vector2Int value) override;

    void OnEnabled() override;
    void OnSpawn() override;
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(FenceEntityBehaviour, (DecorEntityBehaviour), (segments, activeSegment, activeDir), (), ())

private:
    // The template of a mask, or null.
    const engine::core::SceneObject* TemplateOf(FenceDirection direction) const;
};

}  // namespace tamrows::client
