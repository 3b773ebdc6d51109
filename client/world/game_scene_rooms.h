#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/room_cloud_grid.h"
#include "client/world/scene_material.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace tamrows::client {

class ClientCloud;
class GameScene;

// A fog overlay over one part of a scene: tied to the cloud group at its position, it covers its
// grid with a generated fog mesh while that group is not accessible and fades out at one unit of
// opacity a second once it is. Its grid lies in the ground plane turned 45° about the vertical.
// Main thread.
class GameSceneRoom : public engine::core::Component {
public:
    static constexpr float CornerRounding = 2.0f;
    static constexpr float CornerRoundingPow4 = 16.0f;
    // The room grid's rotation into the ground plane: Euler (90°, 45°, 0°).
    static engine::math::Quaternion Rotation();

    // Authored. The fog material (none: the global content's DefaultFogMaterial).
    SceneMaterial fogMaterial;
    engine::math::Color color{1, 1, 1, 1};
    // The distance over which the fog's alpha rises.
    float smoothDist = 2;
    // Strength of the noise that breaks up the fog's edge, and the scale of its coordinates.
    float smoothNoise = 0;
    float noiseScale = 0.1f;
    RoomCloudGrid clouds;
    // The room's outline in the ground plane, relative to its position (authoring).
    std::vector<engine::math::Vector2> corners;
    bool simpleRectangleRoom = true;

    // Run time.
    bool rebuildRequired = false;
    ClientCloud* attachedCloud = nullptr;
    float opacity = 1;
    float size = 0;

    // Ties the room to the cloud group at its position (opacity 0 when that group is already
    // accessible, else 1), validates its grid and takes the grid's extent as its size.
    void Attach(GameScene& scene);
    // One frame: opacity moves towards its target by `elapsed`; a room still showing fog and in
    // the world camera's rectangle is drawn (its mesh built first when missing or asked for).
    void RenderRoomClouds(float elapsed);
    // Builds the fog mesh from the grid: one vertex a cell, triangles only next to a fogged cell.
    void GenerateRoomCloudMesh();
    // The room's position, Rotation and unit scale.
    engine::math::Matrix4x4 GetLocalToWorldMatrix() const;
    // Whether the world point, taken relative to the room's position and flattened (x, z − √3·y),
    // lies inside `corners` (even-odd; fewer than three corners contain nothing).
    bool ContainsPoint(engine::math::Vector3 worldPoint) const;
    // The fog mesh ("Room_Cloud_" + the object's name), or null before the first draw.
    const engine::render::Mesh* roomClouds() const { return roomClouds_.get(); }
    // The "_Properties" vector drawn below full opacity: (opacity, 1 − (1 − opacity) / size, 0, 0);
    // a room of size 0 gets 1 as its second component.
    engine::math::Vector4 Properties() const;

    void OnDestroying() override { roomClouds_.reset(); }

    BOOST_DESCRIBE_CLASS(GameSceneRoom, (), (fogMaterial, color, smoothDist, smoothNoise, noiseScale, clouds, corners, simpleRectangleRoom),
                         (), ())

private:
    bool InCameraRect() const;

    std::unique_ptr<engine::render::Mesh> roomClouds_;
    // Each room's own block: a draw reads its block when the frame is rendered.
    engine::render::PropertyBlock block_;
};

// The rooms of a scene. Attached by the scene's InitGrid always; drawn only for players in the
// room-clouds A/B test (otherwise the component disables itself and draws nothing, while its rooms
// still follow their cloud groups). Main thread.
class GameSceneRooms : public engine::core::Component {
public:
    // Authored; when empty, the GameSceneRoom components below the object.
    std::vector<engine::core::ObjectRef<GameSceneRoom>> rooms;

    // Whether the current player is in a room-clouds test with a group of 1 or more.
    static bool RoomCloudsTestActive();
    // Outside the test disables the component; fills `rooms` from the children when empty.
    void Init();
    // Init, then each room's Attach.
    void Attach(GameScene& scene);
    void OnFrame() override;

    BOOST_DESCRIBE_CLASS(GameSceneRooms, (), (rooms), (), ())
};

}  // namespace tamrows::client
