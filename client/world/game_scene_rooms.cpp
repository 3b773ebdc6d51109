/*
 * Covers closed parts of a scene with fog meshes built from painted cell grids, and fades them as
 * their cloud groups open. GameSceneRooms attaches its rooms to their groups when the scene sets
 * itself up, then passes the frame time to each listed room. A room moves its opacity towards what
 * its group asks for, and only then decides whether to draw, building its mesh at the first draw
 * that needs it. Attach has to come first, since it supplies the group, the starting opacity and
 * the size used for culling and fading.
 */
#include "client/world/game_scene_rooms.h"

#include <algorithm>
#include <cmath>

#include "client/kernel/engine_seams.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/geometry/polygon_utils.h"
#include "client/visuals/math/world_utils.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "engine/math/color.h"
#include "engine/math/noise.h"
#include "engine/render/pipeline.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;
using engine::math::Vector4;

engine::math::Quaternion GameSceneRoom::Rotation() {
    static const engine::math::Quaternion rotation = engine::math::Quaternion::FromEuler(90, 45, 0);
    return rotation;
}

// Opacity starts at its target, so a room whose group is already open shows no fade on load. A
// room with no group at its position counts as closed and stays fully fogged.
void GameSceneRoom::Attach(GameScene& scene) {
    attachedCloud = scene.clouds().FindGroup(Owner().Position());
    opacity = attachedCloud != nullptr && attachedCloud->accessible ? 0.0f : 1.0f;
    // A grid whose data does not match its bounds is made to match before any mesh is built.
    clouds.Validate();
    size = clouds.GetWorldSize();
}

// With size 4 and opacity 0.5 the second component is 1 - 0.5 / 4 = 0.875; at full opacity it is 1
// for a room of whatever size.
Vector4 GameSceneRoom::Properties() const {
    // A room without extent has no fade band to scale by.
    const float edge = size != 0 ? 1 - (1 - opacity) / size : 1.0f;
    return {opacity, edge, 0, 0};
}

engine::math::Matrix4x4 GameSceneRoom::GetLocalToWorldMatrix() const {
    return engine::math::Matrix4x4::Compose(Owner().Position(), Rotation(), {1, 1, 1});
}

// The room's size widens the rectangle on each side, so a room whose centre is outside the view
// but whose fog may reach into it is still drawn. With focus 10, offset 8 and size 4, x must lie
// strictly between -2 and 22. Without a world there is nothing to cull against and the room counts
// as visible.
bool GameSceneRoom::InCameraRect() const {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr) return true;
    const WorldCameraController& camera = world->cameraController;
    const Vector2 focus = camera.worldFocus();
    const Vector2 offset = camera.CameraRectOffset(camera.size());
    const Vector3 p = Owner().Position();
    const float x = p.x;
    const float y = p.z + p.y * std::sqrt(3.0f);
    return x > focus.x - (size + offset.x) && x < focus.x + (size + offset.x) && y > focus.y - (size + offset.y) &&
           y < focus.y + (size + offset.y);
}

void GameSceneRoom::RenderRoomClouds(float elapsed) {
    // The group is asked again each frame, so one that closes in mid-fade turns the fade round.
    const float target = attachedCloud != nullptr && attachedCloud->accessible ? 0.0f : 1.0f;
    if (opacity != target) {
        const float step = std::max(elapsed, 0.0f);
        // Clamping lands exactly on the target, which the inequality test above relies on: from
        // 0.03 with a step of 0.05 the result is 0, not -0.02.
        opacity = opacity < target ? std::min(opacity + step, target) : std::max(opacity - step, target);
    }
    // The fade has already advanced by here, so rooms out of view keep fading and are not stale
    // when the camera reaches them.
    if (opacity <= 0) return;
    if (!InCameraRect()) return;
    if (!roomClouds_ || rebuildRequired) GenerateRoomCloudMesh();
    const engine::render::Material* material = fogMaterial.Get();
    if (material == nullptr) {
        const GlobalContent* content = GlobalContent::Loaded();
        material = content != nullptr ? content->DefaultFogMaterial.get() : nullptr;
    }
    if (material == nullptr) return;
    // A fully opaque room is drawn without a block; the override is passed only while fading.
    const engine::render::PropertyBlock* block = nullptr;
    if (opacity < 1) {
        block_.Clear();
        block_.SetVector(RenderSorting::Get().ShaderPropertyProperties, Properties());
        block = &block_;
    }
    engine::render::Draw::Mesh(*roomClouds_, GetLocalToWorldMatrix(), *material, std::max(RenderSorting::Get().RenderDefault, 0),
                               nullptr, 0, block);
}

void GameSceneRoom::GenerateRoomCloudMesh() {
    rebuildRequired = false;
    if (!roomClouds_) roomClouds_ = std::make_unique<engine::render::Mesh>("Room_Cloud_" + Owner().name);
    // The loop below reads data by a running index without a bounds check, so the data must match
    // the strides first.
    clouds.Validate();
    const std::int32_t xStride = clouds.xStride();
    const std::int32_t yStride = clouds.yStride();
    const auto count = static_cast<std::size_t>(clouds.size());
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<engine::math::Color32> colors;
    std::vector<float> alphas;
    std::vector<std::uint32_t> triangles;
    vertices.reserve(count);
    uvs.reserve(count);
    colors.reserve(count);
    alphas.reserve(count);
    std::uint32_t i = 0;
    // Cells are stored column by column, i = column * yStride + row: with a yStride of 3, column 2
    // and row 1 is cell 7.
    for (std::int32_t column = 0; column < xStride; ++column) {
        const std::int32_t x = clouds.min.x + column;
        for (std::int32_t row = 0; row < yStride; ++row, ++i) {
            const std::int32_t y = clouds.min.y + row;
            const std::uint8_t cell = clouds.data[i];
            float alpha = RoomCloudGrid::Distance(cell);
            // Hand-painted cells keep their exact edge.
            if ((cell & RoomCloudGrid::ManualMask) == 0) {
                // Noise scales the distance instead of adding to it, so a cell at distance 0 stays
                // clear. A noise value of 0.75 at strength 1 turns distance 2 into 2.5; at
                // strength 0 the factor is 1.
                alpha *= (engine::math::Perlin2D(noiseScale * static_cast<float>(x), noiseScale * static_cast<float>(y)) - 0.5f) *
                             smoothNoise +
                         1;
            }
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            vertices.push_back({fx, fy, 0});
            // These coordinates turn the texture by 45° against the grid and stretch it by √2 per
            // cell.
            uvs.push_back({fx + fy, fy - fx});
            // A distance of 1 with smoothDist 2 gives 0.5. A smoothDist of zero or less makes a
            // hard edge and avoids the division.
            const float shown = smoothDist > 0 ? alpha / smoothDist : (alpha > 0 ? 1.0f : 0.0f);
            engine::math::Color c = color;
            c.a = shown;
            colors.push_back(engine::math::Color32::From(c));
            alphas.push_back(shown);
            if (column > 0 && row > 0) {
                const std::uint32_t s = static_cast<std::uint32_t>(yStride);
                // The quad joins this cell to the previous row and column, whose alphas are
                // already filled in. With a yStride of 3, cell 4 gives triangles (0, 1, 3) and (1,
                // 4, 3). A quad with four clear corners is left out.
                if (alphas[i] > 0 || alphas[i - 1] > 0 || alphas[i - s] > 0 || alphas[i - s - 1] > 0) {
                    triangles.insert(triangles.end(), {i - s - 1, i - s, i - 1, i - s, i, i - 1});
                }
            }
        }
    }
    engine::render::Mesh& mesh = *roomClouds_;
    // The old triangles go first, because they could point past the end of a shorter new vertex
    // list.
    mesh.SetIndices(0, {});
    mesh.SetPositions(std::move(vertices));
    mesh.SetUv(0, uvs);
    mesh.SetColors(std::move(colors));
    mesh.SetIndices(0, std::move(triangles));
}

bool GameSceneRooms::RoomCloudsTestActive() {
    const configs::ABTestRoomClouds* test = nullptr;
    return configs::ABTestsData::GetAbTestByType<configs::ABTestRoomClouds>(test, nullptr);
}

// Outside the test this returns before filling the list, so an empty list stays empty.
void GameSceneRooms::Init() {
    if (!RoomCloudsTestActive()) {
        SetEnabled(false);
        return;
    }
    if (rooms.empty()) {
        for (GameSceneRoom* room : FindAllInChildren<GameSceneRoom>(true)) rooms.emplace_back(room);
    }
}

void GameSceneRooms::Attach(GameScene& scene) {
    Init();
    // Outside the test the rooms listed still follow their groups; only drawing is off.
    std::vector<GameSceneRoom*> attached;
    for (const auto& room : rooms) {
        if (GameSceneRoom* r = room.Get()) attached.push_back(r);
    }
    // Reached with an empty list when Init stopped early; the rooms found are attached without
    // being listed.
    if (rooms.empty()) attached = FindAllInChildren<GameSceneRoom>(true);
    for (GameSceneRoom* room : attached) room->Attach(scene);
}

void GameSceneRooms::OnFrame() {
    const float elapsed = Engine::Clock().frameDuration();
    for (const auto& room : rooms) {
        if (GameSceneRoom* r = room.Get()) r->RenderRoomClouds(elapsed);
    }
}

// Only the position is subtracted, not Rotation, so the corners run along the ground plane's axes
// and not along the grid's cells.
bool GameSceneRoom::ContainsPoint(engine::math::Vector3 worldPoint) const {
    return PolygonUtils::Contains(corners, WorldUtils::WorldToFlatPos(worldPoint - Owner().Position()));
}

}  // namespace tamrows::client
