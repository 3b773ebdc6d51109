/*
 * Keeps the state of one fog cloud and decides when it is uncovered, how high it floats and
 * whether it is drawn. Load reads the config and links the cloud to its neighbours, PostLoad then
 * compares those neighbours to choose meshes, and Refresh later spreads opening, distance and
 * height from cloud to cloud. Each Refresh reads the neighbours' current values and reports a
 * change, so the effect travels outward one ring at a time. Clouds also write to each other:
 * bigger-cloud centres keep a count in their neighbours, and splitting a centre lowers it and can
 * make neighbours visible.
 */
#include "client/world/clouds/client_cloud.h"

#include <algorithm>
#include <string>

#include "client/world/clouds/cloud_floors.h"
#include "client/world/clouds/clouds_view.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "client/world/world_services.h"
#include "client/visuals/math/world_utils.h"
#include "engine/math/global_random.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::client {

using configs::BasicCloudFlags;
using configs::HasFlags;

namespace {

BasicCloudFlags Union(BasicCloudFlags a, BasicCloudFlags b) {
    return static_cast<BasicCloudFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// Appends `cloud` to a neighbour array of at most kMaxNeighbours; false when it is full.
bool Append(std::array<ClientCloud*, ClientCloud::kMaxNeighbours>& list, std::size_t& count, ClientCloud* cloud) {
    if (count == list.size()) return false;
    list[count++] = cloud;
    return true;
}

}  // namespace

// Until Load runs, the cloud points at no config cloud of an empty grid.
ClientCloud::ClientCloud(SceneClouds& owner) : clouds(&owner), source(CloudId::None, configs::CloudGrid::Empty()) {}

// Stores plain pointers to other clouds, so every cloud of the map must already exist and must not
// move in memory afterwards. The neighbours' contents are not read here, since they may not be
// loaded yet; PostLoad does that.
void ClientCloud::Load(configs::CloudCursor cursor) {
    source = cursor;
    cloudPos = CloudUtils::ToEngine(cursor.cloudPos());
    const configs::BasicCloudData& data = cursor.data();
    const GameScene* scene = clouds->scene;
    // The floor of the config plane (none: the ground).
    plane = scene != nullptr ? CloudFloors::FloorOf(*scene, data.plane) : nullptr;
    const CloudTopology& topology = clouds->topology();
    topology_ = &topology;
    worldPosition = topology.WorldPosition(cursor);
    propagatePartialVisibility = HasFlags(data.flags, BasicCloudFlags::PropagatePartialVisibiliy);

    cost = 0;
    const configs::SceneData* config = clouds->config();
    for (const SceneId id : cursor.obstacles()) {
        if (!clouds->ValidObject(id)) continue;
        if (config == nullptr) continue;
        if (auto obstacle = config->GetEntityData<configs::ObstacleData>(static_cast<std::int32_t>(id))) {
            // Added as unsigned because signed overflow is undefined in C++; an oversized sum
            // wraps around instead.
            cost = static_cast<std::int32_t>(static_cast<std::uint32_t>(cost) + static_cast<std::uint32_t>(obstacle->energyCost));
        }
    }
    squareTopology = scene != nullptr ? scene->squareCloudTopology : cursor.grid().squareTopology;

    pathCount_ = 0;
    for (const CloudId id : cursor.neighbourIter()) {
        ClientCloud* neighbour = clouds->GetGroup(id);
        if (neighbour == nullptr) {
            clouds->WarnGrid(index(), "links to cloud " + CloudIdText(id) + " outside the grid; the link is skipped");
        } else if (!Append(pathNeighbours_, pathCount_, neighbour)) {
            clouds->WarnGrid(index(), "has more than 10 neighbours; the first 10 are kept");
            break;
        }
    }
    cloudOnPlane = HasFlags(data.flags, BasicCloudFlags::OnPlane);
    // Path links double as visibility neighbours only when the flag test passes and the cloud has
    // no gateway. Otherwise the neighbours are looked up cell by cell from the topology's offsets.
    // Cells without a cloud are dropped there without a warning, unlike broken path links.
    if (!HasFlags(data.flags, Union(topology.neighbours, BasicCloudFlags::Playable)) || HasFlags(data.flags, BasicCloudFlags::HasGateway)) {
        visCount_ = 0;
        for (const engine::math::Vector2Int offset : topology.NeighbourOffsets(cloudPos)) {
            const CloudId id = cursor.grid().CloudPosToCloudId(CloudUtils::ToGrid(cloudPos + offset));
            if (ClientCloud* neighbour = clouds->GetGroup(id)) Append(visNeighbours_, visCount_, neighbour);
        }
    } else {
        visNeighbours_ = pathNeighbours_;
        visCount_ = pathCount_;
    }
    playable = data.playable();
    containsObject = false;
    if (data.containsObject()) {
        // A non-playable cloud keeps the mark only if GetGroups returns a non-empty list for one
        // of its objects. Refresh uses the mark to pick the opening rule, and marked clouds are
        // left out of the distance rule.
        containsObject = playable || std::any_of(data.objects.begin(), data.objects.end(), [this](SceneId id) {
            const std::vector<ClientCloud*>* groups = clouds->GetGroups(id, true);
            return groups != nullptr && !groups->empty();
        });
    }
    UpdateWorldPosition();
}

void ClientCloud::PostLoad() {
    neighbourMinHeight = minHeight();
    // The random number is drawn only for clouds that pass the first two tests, so reordering the
    // condition would change the sequence for every later draw.
    if (cloudOnPlane && !squareTopology) biggerCloudCenter = engine::math::GlobalRandom::Value() < 0.2f;
    for (const ClientCloud* neighbour : visNeighbours()) {
        // A neighbour on another plane rules out a bigger cloud here. The loop has to finish
        // before the mesh is chosen and the neighbours are counted below.
        if (neighbour->source.data().plane == source.data().plane) continue;
        biggerCloudCenter = false;
        if (neighbour->minHeight() > minHeight()) {
            neighbourMinHeight = std::min(neighbourMinHeight, neighbour->minHeight());
            planeCritical = true;
        }
    }
    const CloudsView* view = clouds->view;
    if (biggerCloudCenter) {
        mesh = view != nullptr ? view->biggerCloudMesh() : nullptr;
        // The count is added to and never reset, so PostLoad may run once per cloud; a second run
        // would leave neighbours hidden after the centre splits.
        for (ClientCloud* neighbour : visNeighbours()) ++neighbour->adjacentBiggerClouds;
    } else {
        mesh = view != nullptr ? view->cloudMesh() : nullptr;
    }
}

bool ClientCloud::Refresh() {
    const std::int32_t old = distanceToNearestOpened;
    bool changed = false;

    // Opening.
    if (!accessible) {
        bool open = false;
        if (unlocked) {
            open = true;
        } else if (playable) {
            // Opening follows path links, not visibility links: a playable cloud that is merely
            // adjacent to unlocked ground stays covered.
            open = std::any_of(pathNeighbours().begin(), pathNeighbours().end(), [](const ClientCloud* n) { return n->unlocked; });
        } else if (containsObject) {
            for (const SceneId id : source.objects()) {
                if (clouds->ValidObject(id) && clouds->GetEntityVisibility(id) == ObjectSpawnState::Spawned) {
                    open = true;
                    break;
                }
            }
        }
        if (open) {
            distanceToNearestOpened = 0;
            accessible = true;
            changed = true;
        }
    }

    // Fog around the play area opens up to twice its distance from the play area plus two.
    if (!playable && !containsObject && distanceToNearestOpened > distanceToNearestPassable) {
        std::int32_t best = old;
        for (const ClientCloud* n : visNeighbours()) {
            const std::int32_t candidate = n->distanceToNearestOpened + 1;
            // With neighbours at distances 3 and 5, the candidates are 4 and 6 and best becomes 4.
            // If the passable distance is 1, the limit is 2 * 1 + 2 = 4 and the cloud opens; at 5
            // it would stay covered.
            if (candidate < best) best = n->unlocked ? 1 : candidate;
        }
        const bool wasAccessible = accessible;
        distanceToNearestOpened = best;
        // A cloud once uncovered stays uncovered; only an uncovering or a shorter distance is a
        // change (an unchanged accessible cloud reporting a change would requeue its neighbours
        // for ever).
        accessible = accessible || best <= 2 * distanceToNearestPassable + 2;
        changed = changed || (accessible && !wasAccessible) || best < old;
        if (!accessible && alwaysOpened) {
            accessible = true;
            changed = true;
        }
    }

    const float target = planeCritical ? std::max(neighbourMinHeight, minHeight()) : minHeight();
    bool split = false;
    if (partiallyVisible) {
        // The height of a partially visible cloud is no longer changed here, so without an opening
        // or a shorter distance there is nothing left to do.
        if (!changed) return false;
    } else if (accessible) {
        cloudHeight = target;
        partiallyVisible = true;
        split = true;
    } else {
        if (clouds->hasRoomClouds) partiallyVisible = true;
        const float rise = squareTopology ? 0.5f : 0.7f;
        bool reached = false;
        for (const ClientCloud* n : visNeighbours()) {
            if ((n->accessible && n->playable) || (propagatePartialVisibility && n->propagatePartialVisibility && n->partiallyVisible)) {
                cloudHeight = target;
                partiallyVisible = true;
                reached = true;
                break;
            }
            // Fog climbs by one rise per cloud away from opened ground: next to a cloud at height
            // 1, a hexagonal one settles at 1.7 and the one behind it at 2.4. Only a strictly
            // lower height counts as a change, which lets the repeated refreshes come to an end.
            const float candidate = std::max(target, n->cloudHeight + rise);
            if (candidate < cloudHeight) {
                cloudHeight = candidate;
                changed = true;
            }
        }
        if (!reached && !changed) return false;
        split = reached || clouds->hasRoomClouds;
    }
    if (split) {
        // Splitting comes before the drawing step because it can lower this cloud's own
        // adjacentBiggerClouds, which decides below whether it is shown.
        for (ClientCloud* n : visNeighbours()) {
            if (n->biggerCloudCenter) n->SplitBiggerCloud();
        }
    }

    // Drawing.
    if (accessible) {
        if (cloudVisible) {
            cloudVisible = false;
            // Runs before UpdateWorldPosition, so the fading copy starts where the cloud was last
            // placed, not at its new height.
            Fade();
        }
    } else {
        // A regular cloud beside a bigger centre is hidden because the bigger mesh stands in for
        // it; centres and plane-critical clouds are shown regardless.
        const bool shown = biggerCloudCenter || planeCritical || adjacentBiggerClouds == 0;
        if (shown != cloudVisible) {
            cloudVisible = shown;
            if (!shown) Fade();
        }
    }

    // Only playable clouds can block navigation, and uncovering one lifts the block.
    SetNavigationBlocked(playable && !accessible);
    UpdateWorldPosition();
    return true;
}

void ClientCloud::SplitBiggerCloud() {
    biggerCloudCenter = false;
    // Must come before the mesh is swapped, since Fade hands over the current mesh and the bigger
    // shape is the one that should fade.
    Fade();
    mesh = clouds->view != nullptr ? clouds->view->cloudMesh() : nullptr;
    cloudVisible = false;
    for (ClientCloud* n : visNeighbours()) {
        // A neighbour of two centres drops from 2 to 1 at the first split and stays hidden; the
        // second split brings it to 0 and shows it, unless it is already uncovered.
        if (n->adjacentBiggerClouds > 0) --n->adjacentBiggerClouds;
        if (n->adjacentBiggerClouds == 0 && !n->accessible) n->cloudVisible = true;
    }
}

void ClientCloud::UpdateWorldPosition() {
    const engine::math::Vector2 view = topology_->CloudToViewPos(cloudPos);
    // cloudHeight starts at infinity, so the cap gives a cloud that has no height yet a finite
    // position.
    cloudPosition = WorldUtils::ViewToWorld(view, std::min(cloudHeight, 20.0f));
    scale = 1 + 0.004f * (cloudHeight - minHeight());
}

// Without a scene config, or for obstacles without an extras entry, nothing blocks.
bool ClientCloud::HasBlockingObstacle() const {
    const configs::SceneData* config = clouds->config();
    if (config == nullptr) return false;
    for (const SceneId id : source.obstacles()) {
        const auto* extra = configs::SceneObjectDataExt::Get(config->obstacleExtras, static_cast<std::int32_t>(id));
        if (extra != nullptr && !SharedUtils::IsCompleted(extra->prerequisite.get())) return true;
    }
    return false;
}

bool ClientCloud::IsPotentiallyPassable() const {
    return accessible && playable &&
           std::any_of(pathNeighbours().begin(), pathNeighbours().end(), [](const ClientCloud* n) { return n->unlocked; });
}

bool ClientCloud::InitLabyrinth(const CloudTopology& topology) {
    if (playable) return alwaysOpened;
    // Starts 40 above the cell and follows the camera's view direction, so it tests the ground
    // seen behind the cloud, not the ground straight below it.
    const engine::math::Ray ray(WorldUtils::ViewToWorld(topology.CloudToViewPos(cloudPos), 40), WorldUtils::CameraForward);
    const TerrainComponent* floor = nullptr;
    const bool hit = clouds->scene != nullptr && CloudFloors::Raycast(*clouds->scene, ray, floor);
    // A hit that names no floor counts like a miss, and so does a cloud map without a scene, where
    // no ray is cast.
    alwaysOpened = !hit || floor == nullptr;
    return alwaysOpened;
}

// Uses the fixed worldPosition from Load, so the current fog height does not shift the walking
// target.
PathDestination ClientCloud::ToDestination() const {
    return PathDestination(worldPosition, 0.5f, plane);
}

void ClientCloud::Fade() {
    if (clouds->view != nullptr) clouds->view->AddFadingCloud(cloudPosition, mesh);
}

void ClientCloud::SetNavigationBlocked(bool blocked) {
    // The service hears about changes only. The flag starts false, so a cloud that never blocks
    // never calls it.
    if (navigationBlocked == blocked) return;
    navigationBlocked = blocked;
    WorldServices::Current().setCloudBlock(*this, blocked);
}

}  // namespace tamrows::client
