#pragma once

#include "engine/math/vector.h"

namespace tamrows::client {

// One state of the world camera: the focus point in the camera's move-area local coordinates and
// the zoom size. Camera moves are routines yielding one state per frame, which the camera applies.
struct DragAndZoomState {
  engine::math::Vector2 focusPoint;
  float size = 0.0f;
};

}  // namespace tamrows::client
