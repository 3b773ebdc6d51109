#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/cloud_topology.h"
#include "client/world/clouds/path_destination.h"
#include "client/world/world_input.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/framework/core/event.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {
class SceneData;
class SceneProgress;
}

namespace tamrows::client {

class CloudsView;
class GameScene;
class TransparentCloudsArea;

// What a scene object's visibility depends on: its playable clouds in id order when it lies in at
// least one playable cloud, otherwise all its clouds; no list for an object in no cloud.
struct CloudVisibilityGroups {
    bool playable = false;
    std::optional<std::vector<ClientCloud*>> clouds;
};

// The client's fog cloud map of one loaded scene: one ClientCloud per cloud id of the scene
// config's grid, kept in step with the player's progress record of the scene (its unlocked bits),
// with the events that tell when more of the scene became visible and the lookups and graph
// searches the world asks of the fog. A cloud is also called a group; its id is its index in the
// grid. Words: unlocked (its bit is set in the progress), playable (the config marks it part of
// the play area), accessible (uncovered on the client), partially visible (drawn see-through).
// Clouds only ever open: each notification means more of the scene is visible. Created empty with
// its GameScene, activated by the scene's InitGrid, stopped when the scene is destroyed. Main
// thread; the searches share scratch state and must not be nested.
class SceneClouds {
public:
    // A refresh pass stops once the operation counter has passed this many (100001 refreshes); the
    // rest stay queued for the next change.
    static constexpr std::int32_t kRefreshLimit = 100000;

    SceneClouds() = default;
    SceneClouds(const SceneClouds&) = delete;
    SceneClouds& operator=(const SceneClouds&) = delete;

    // --- Life cycle ---
    // Builds the map from the scene's config (clouds, object visibility lists, distances of the
    // clouds outside the play area) and subscribes to the Scenes module, whose first notification
    // (at once with a loaded client profile) refreshes. Negative grid counts give an empty map with
    // a warning.
    void Activate(GameScene& scene);
    // Stops listening to the Scenes module.
    void Stop();

    // --- Events: after every change of the unlocked set, once the clouds are refreshed ---
    // Listeners run from the last subscribed to the first; one that throws is logged and the
    // others still run.
    korv::Subscription AddGroupsChanged(std::function<void()> listener) { return groupsChanged_.Subscribe(std::move(listener)); }
    // Runs after all groupsChanged listeners, guarded the same way.
    korv::Subscription AddGroupsChangedLate(std::function<void()> listener) {
        return groupsChangedLate_.Subscribe(std::move(listener));
    }

    // --- Lookups ---
    // The cloud whose cell is nearest to `position` taken at the height of `plane`; none outside the
    // grid or when the cloud lies on another floor than `plane`.
    ClientCloud* FindGroup(engine::math::Vector3 position, const TerrainComponent* plane) const;
    // The cloud whose cell is nearest to `position` as given, on any floor; none outside the grid.
    ClientCloud* FindGroup(engine::math::Vector3 position) const;
    // The client cloud of `id`; none for −1 and for any id outside the grid.
    ClientCloud* GetGroup(CloudId id) const;
    // The object's visibility clouds; none for a negative id, an id beyond the object table, an
    // object in no cloud, and with `onlyPlayable` an object in no playable cloud.
    const std::vector<ClientCloud*>* GetGroups(SceneId id, bool onlyPlayable) const;
    // What PlayableGroupOf gives for an object with several playable visibility clouds.
    static constexpr CloudId kSeveralGroups = static_cast<CloudId>(-3);
    // The object's cloud when GetGroups(id, true) lists exactly one (the common case), None when it
    // gives none, kSeveralGroups when it lists more (PlayableGroupIds has them). One read of a flat
    // table made at activation (the grid's object lists never change afterwards), for searches
    // over many objects.
    CloudId PlayableGroupOf(SceneId id) const {
        const auto object = static_cast<std::size_t>(static_cast<std::uint32_t>(id));
        return object < playableGroupOf_.size() ? playableGroupOf_[object] : CloudId::None;
    }
    // PlayableGroupOf's table, indexed by object id, for a walk over many objects that keeps it at
    // hand. Valid while the map lives and is not activated again.
    std::span<const CloudId> PlayableGroupTable() const { return playableGroupOf_; }
    // The ids of GetGroups(id, true)'s clouds in the same order; empty where it gives none.
    std::span<const CloudId> PlayableGroupIds(SceneId id) const;
    // The grid's column count; 0 without a grid.
    std::int32_t countX() const;
    // The height of the floor plane `plane`; 0 without a terrain view.
    float GetHeight(configs::PlaneId plane) const;
    // The first gateway link of the grid joining the two clouds in either order.
    bool TryGetGateway(const ClientCloud* p0, const ClientCloud* p1, configs::CloudLinkData& link) const;

    // --- Object state ---
    // Spawned for ids ≤ 0, ids beyond the object table and objects in no cloud; otherwise Spawned
    // when one of its clouds is accessible, NonInteractable when one is partially visible, else
    // Despawned.
    ObjectSpawnState GetEntityVisibility(SceneId id) const;
    // −2 for id 0 and objects in no playable cloud; the first of its clouds the player can reach;
    // −1 when none.
    CloudId EntityVisible(SceneId id) const;
    // True for none; whether the progress lets the player reach the cloud.
    bool GroupVisible(const ClientCloud* group) const;
    // False for id 0; the object's cleared bit.
    bool ObstacleCleared(SceneId id) const;
    // True for placed objects (negative ids); the object's cleared bit.
    bool ChestOpened(SceneId id) const;
    // The clouds of the map that clearing the object would open: its playable clouds that would be
    // cleared and reachable, and the cleared clouds behind them.
    std::vector<CloudId> GetLockedGroups(SceneId id) const;

    // --- Searches (one at a time; they share scratch state) ---
    // Breadth first from `target` through path neighbours to the nearest unlocked cloud; the first
    // of a level wins; none when there is none.
    ClientCloud* FindClosestGroup(std::span<ClientCloud* const> target);
    // Per cloud id the cost of reaching it from `roots` (none: the unlocked clouds): −1 for roots,
    // 0 unreached; each step costs 1 plus the energy cost of the cloud left, plus 1000 for a cloud
    // whose obstacle has an unmet prerequisite. The caller owns the array.
    std::vector<std::int32_t> ComputeCurrentDistanceMap(const std::vector<ClientCloud*>* roots);
    // Appends to `result` the way down the map from `current` towards an accessible cloud.
    void MapToPath(const std::vector<std::int32_t>& map, ClientCloud* current, std::vector<ClientCloud*>& result) const;
    // The playable cloud at the destination point on its plane, else the destination entity's
    // playable clouds (empty when none), else none.
    std::optional<std::vector<ClientCloud*>> GetDestinationGroups(const PathDestination& destination) const;

    // --- Other ---
    // Labyrinth scenes: opens the clouds that InitLabyrinth marks, refreshes, and redraws the view
    // without fading.
    void InitLabyrinthClouds();
    // Registers an area in which hidden objects show less transparent (once).
    void RegisterTransparentArea(TransparentCloudsArea& area) {
        if (std::find(transparentCloudsAreas.begin(), transparentCloudsAreas.end(), &area) == transparentCloudsAreas.end()) {
            transparentCloudsAreas.push_back(&area);
        }
    }
    // Whether a registered area contains `position` (TransparentCloudsArea::IsInside), in
    // registration order. A template so that the area's class need only be complete where this is
    // called.
    template <class Area = TransparentCloudsArea>
    bool IsInsideTransparentArea(engine::math::Vector3 position) const {
        for (const TransparentCloudsArea* area : transparentCloudsAreas) {
            if (static_cast<const Area*>(area)->IsInside(position)) return true;
        }
        return false;
    }

    // The scene's topology (hexagonal unless the scene uses the square one).
    const CloudTopology& topology() const;
    // The scene's config; none before activation.
    const configs::SceneData* config() const;
    // Whether an object id of the grid names an entry of the scene's object table (0 included).
    bool ValidObject(SceneId id) const {
        return static_cast<std::int32_t>(id) >= 0 && static_cast<std::size_t>(id) < visibilityGroupsById.size();
    }
    // Logs a defect of the grid data at `cloud` once per cloud, naming the scene and the cloud.
    void WarnGrid(CloudId cloud, const std::string& what);

    // --- State ---
    // The scene's progress record as last read; none before the first notification.
    std::shared_ptr<configs::SceneProgress> progress;
    // Content hash of the unlocked bits seen last.
    std::int32_t contentHash = -1;
    GameScene* scene = nullptr;
    // The scene config's grid; none before activation.
    const configs::CloudGrid* clouds = nullptr;
    // The scene's cloud renderer; may be none.
    CloudsView* view = nullptr;
    // One per cloud id, in id order.
    std::vector<ClientCloud> clientClouds;
    std::vector<CloudVisibilityGroups> visibilityGroupsById;
    std::vector<TransparentCloudsArea*> transparentCloudsAreas;
    // Clouds waiting for a refresh.
    std::deque<ClientCloud*> refreshQueue;
    // The scene has room fog: the classic layer is not drawn and covered clouds show see-through.
    bool hasRoomClouds = false;

    // The Scenes module's change: re-reads the progress and, when the unlocked bits changed,
    // refreshes and notifies. Ignored while the scene closes or before its record exists.
    void ObstaclesOnChanged();
    // Marks newly unlocked clouds and refreshes through the queue (at most 100001 refreshes).
    void RefreshClouds();
    // Calls groupsChanged (last to first), then groupsChangedLate; each call guarded.
    void DispatchGroupChange();
    // Steps of every cloud outside the play area from it (breadth first over visibility
    // neighbours); once, at activation.
    void CalculateInaccessibleCloudDistance();

private:
    void Enqueue(ClientCloud& cloud);
    bool Unlocked(const ClientCloud& cloud) const;
    // The searches' scratch state.
    void InitCloudMap(std::span<ClientCloud* const> roots);
    void SwapCurrentNext();
    void FillNeighbours(const ClientCloud& source, std::int32_t value);

    korv::Event<> groupsChanged_;
    korv::Event<> groupsChangedLate_;
    korv::Subscription scenesChanged_;
    std::vector<bool> warned_;
    std::vector<std::int32_t> visited_;
    std::vector<ClientCloud*> current_;
    std::vector<ClientCloud*> next_;
    // PlayableGroupOf's table, per object id; and for the objects in several playable clouds, in
    // ascending id order, each one's id and the end of its ids in severalGroupIds_ (its ids start
    // where the previous object's end).
    std::vector<CloudId> playableGroupOf_;
    std::vector<std::pair<SceneId, std::uint32_t>> severalGroupEnds_;
    std::vector<CloudId> severalGroupIds_;
};

}  // namespace tamrows::client
