/*
 * Supplies default answers about the world camera through replaceable functions. Defaults that
 * need the camera look it up on each call, so one that appears later is picked up. Reset assigns
 * over the single shared instance, so references to it stay valid while installed functions are
 * lost.
 */
#include "client/visuals/rendering/world_view.h"

#include <cmath>

#include "client/scene/scene_utils.h"
#include "engine/view/camera.h"

namespace tamrows::client {

WorldView::WorldView() {
    cameraMoving = [] { return false; };
    mainCamera = [] { return SceneUtils::WorldCamera(); };
    projectionSize = [] {
        const engine::view::Camera* camera = SceneUtils::WorldCamera();
        return camera != nullptr ? camera->orthographicSize : 5.0f;
    };
    fastVisibilityTest = [](engine::math::Vector3 position, float margin) {
        const engine::view::Camera* camera = SceneUtils::WorldCamera();
        if (camera == nullptr || camera->PixelHeight() <= 0 || camera->PixelWidth() <= 0) return true;
        const engine::math::Vector3 p = camera->WorldToViewport(position);
        // The margin in viewport units: world units over the view's height and width.
        const float height = 2 * camera->orthographicSize;
        // With orthographicSize 5 at 1920 by 1080 the view is 10 high and about 17.8 wide, so a
        // margin of 1 becomes 0.1 vertically and about 0.056 horizontally.
        const float width = height * static_cast<float>(camera->PixelWidth()) / static_cast<float>(camera->PixelHeight());
        const float mx = height > 0 ? margin / width : 0, my = height > 0 ? margin / height : 0;
        return p.x >= -mx && p.x <= 1 + mx && p.y >= -my && p.y <= 1 + my;
    };
}

WorldView& WorldView::Current() {
    static WorldView view;
    return view;
}

void WorldView::Reset() { Current() = WorldView(); }

}  // namespace tamrows::client
