#pragma once

#include "engine/math/vector.h"

namespace tamrows::client {

class TerrainComponent;

// An object the map position tool moves (the tool belongs to the home HUD's map tools, which call
// these in this order: UpdatePosition first at the screen centre and on every move, FinishEditing
// once when the tool closes). Main thread.
class IMapPositionEditable {
public:
    virtual ~IMapPositionEditable() = default;
    // Moves the object to `position` on `plane` (null: the ground); true when the spot is valid,
    // which is when the tool may confirm.
    virtual bool UpdatePosition(engine::math::Vector3 position, const TerrainComponent* plane) = 0;
    // The tool closes: `apply` true on confirm, false on cancel.
    virtual void FinishEditing(bool apply) = 0;
    // Whether the screen point hits the object (drags start only on it).
    virtual bool HitTest(engine::math::Vector2 screenPos) = 0;
};

}  // namespace tamrows::client
