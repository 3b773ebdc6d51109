/*
 * Builds the fog map of a scene, keeps it in step with the player's progress record and answers
 * lookups on it. Activate creates the clouds and the per-object tables, then subscribes to the
 * Scenes module. From then on a notification runs ObstaclesOnChanged, which compares content
 * hashes, lets RefreshClouds work through the queue and finally calls the listeners. The object
 * tables and the queue hold raw pointers into clientClouds, so that vector must keep its size and
 * place between activations. Fog state read from a cloud's own fields can differ from the record,
 * which Unlocked and GroupVisible ask instead.
 */
#include "client/world/clouds/scene_clouds.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "client/world/clouds/cloud_floors.h"
#include "client/world/clouds/clouds_view.h"
#include "client/world/game_scene.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Grids with more cells than this are broken content: a map of them would not fit in memory.
constexpr std::int32_t kMaxClouds = 1 << 22;

std::string SceneName(const GameScene* scene) { return scene != nullptr ? scene->Owner().name : std::string("(none)"); }

}  // namespace

void SceneClouds::Activate(GameScene& owner) {
    scene = &owner;
    const std::shared_ptr<configs::SceneData>& data = owner.attachedSceneData.Get();
    // clouds is a raw pointer into the scene data held by attachedSceneData. Without data the
    // empty grid takes its place, so the lookups below find a grid with no cells rather than a
    // null pointer.
    clouds = data ? &data->clouds() : &configs::CloudGrid::Empty();
    view = owner.Owner().FindInChildren<CloudsView>(true);

    std::int32_t length = clouds->Length();
    if (length < 0 || length > kMaxClouds || clouds->countX < 0 || clouds->countY < 0) {
        korv::Logger::Current().LogWarning("[SceneClouds] Scene " + SceneName(scene) + ": the cloud grid's counts (" +
                                           std::to_string(clouds->countX) + " × " + std::to_string(clouds->countY) +
                                           ") are out of range; the scene has no clouds");
        // Only the local length drops to 0: clouds still points at the grid with its bad counts.
        // Lookups by id stay harmless because GetGroup checks against clientClouds, which is then
        // empty.
        length = 0;
    }
    clientClouds.clear();
    refreshQueue.clear();
    // Reserving the full length first keeps emplace_back from reallocating, and from here on the
    // vector must not grow, since the object lists and the queue store addresses of its elements.
    clientClouds.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) clientClouds.emplace_back(*this);
    // Has to be sized before the first WarnGrid call below, because an index outside this table is
    // logged each time instead of once.
    warned_.assign(static_cast<std::size_t>(length), false);

    // The size of this table is what ValidObject tests against, so it is set before any object id
    // is looked at.
    visibilityGroupsById.assign(data ? data->entities.size() : 0, CloudVisibilityGroups{});
    for (std::int32_t id = 0; id < length; ++id) {
        const configs::CloudCursor cursor = (*clouds)[id];
        ClientCloud& cloud = clientClouds[static_cast<std::size_t>(id)];
        const auto cloudId = static_cast<CloudId>(id);
        const bool playableCloud = cursor.data().playable();
        for (const SceneId object : cursor.objects()) {
            if (!ValidObject(object)) {
                WarnGrid(cloudId, "lists object " + std::to_string(static_cast<std::int32_t>(object)) +
                                    " outside the scene's object table; the object is skipped");
                continue;
            }
            CloudVisibilityGroups& entry = visibilityGroupsById[static_cast<std::size_t>(object)];
            // Playable clouds displace the others, in whatever order they come. With an object in
            // clouds 3 (not playable), 5 (playable) and 7 (not playable), the list is {3}, then is
            // cleared and becomes {5}, and 7 is skipped here.
            if (entry.playable && !playableCloud) continue;
            if (!entry.playable && playableCloud) {
                if (entry.clouds) entry.clouds->clear();
                entry.playable = true;
            }
            if (!entry.clouds) entry.clouds.emplace();
            entry.clouds->push_back(&cloud);
        }
    }
    // Loading waits until all clouds exist and the object lists are complete; PostLoad in turn
    // waits until every cloud has been loaded.
    for (std::int32_t id = 0; id < length; ++id) clientClouds[static_cast<std::size_t>(id)].Load((*clouds)[id]);
    playableGroupOf_.assign(visibilityGroupsById.size(), CloudId::None);
    severalGroupEnds_.clear();
    severalGroupIds_.clear();
    for (std::size_t object = 0; object < visibilityGroupsById.size(); ++object) {
        const std::vector<ClientCloud*>* groups = GetGroups(static_cast<SceneId>(object), true);
        if (groups == nullptr || groups->empty()) continue;
        if (groups->size() == 1) {
            playableGroupOf_[object] = groups->front()->index();
            continue;
        }
        // Objects with several clouds share one flat id array. If object 4 has clouds 2 and 6 and
        // object 9 has 1, 3 and 8, severalGroupIds_ is {2, 6, 1, 3, 8} and severalGroupEnds_ is
        // {(4, 2), (9, 5)}. Walking the objects in ascending id order keeps the ends sorted for
        // the binary search in PlayableGroupIds.
        playableGroupOf_[object] = kSeveralGroups;
        for (const ClientCloud* cloud : *groups) severalGroupIds_.push_back(cloud->index());
        severalGroupEnds_.emplace_back(static_cast<SceneId>(object), static_cast<std::uint32_t>(severalGroupIds_.size()));
    }
    for (ClientCloud& cloud : clientClouds) cloud.PostLoad();
    // Reads playable and the visibility neighbours of the clouds, so it comes after loading.
    CalculateInaccessibleCloudDistance();
    // The clouds were made afresh, all closed: the next notification opens them from the record
    // even when its bits are the ones seen before the activation.
    contentHash = -1;
    // Subscribing is the last step because the callback can run at once, and it needs the finished
    // map and the reset hash.
    scenesChanged_ = modules::Scenes::Changed([this] { ObstaclesOnChanged(); }, "SceneClouds");
}

// The callback captures this, so the subscription must not outlive the map.
void SceneClouds::Stop() { scenesChanged_.Reset(); }

void SceneClouds::WarnGrid(CloudId cloud, const std::string& what) {
    // The cast through an unsigned type turns a negative id into a huge index, for example −1 into
    // 4294967295, which fails the bounds test; such ids are logged without the once-per-cloud
    // limit. The mark is per cloud and not per message, so a second, different defect of the same
    // cloud stays silent.
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(cloud));
    if (index < warned_.size()) {
        if (warned_[index]) return;
        warned_[index] = true;
    }
    korv::Logger::Current().LogWarning("[SceneClouds] Scene " + SceneName(scene) + ", cloud " + CloudIdText(cloud) +
                                       ": " + what);
}

const configs::SceneData* SceneClouds::config() const {
    return scene != nullptr ? scene->attachedSceneData.Get().get() : nullptr;
}

const CloudTopology& SceneClouds::topology() const {
    if (scene != nullptr) return scene->topology();
    return CloudUtils::GetTopology(clouds != nullptr && clouds->squareTopology);
}

// The early returns leave progress and contentHash as they were, so a later notification still
// sees the change.
void SceneClouds::ObstaclesOnChanged() {
    if (scene == nullptr || scene->closing()) return;
    const std::shared_ptr<configs::SceneData>& data = scene->attachedSceneData.Get();
    if (!data || korv::Profile::current() == nullptr) return;
    std::shared_ptr<configs::SceneProgress> record;
    if (!modules::Scenes::InstanceReadonly().scenes.TryGetValue(data, record) || !record) return;
    // Stored before the hash test: the hash covers only the unlocked bits, while the object
    // queries also read the cleared bits of this record.
    progress = record;
    const std::int32_t hash = record->groups.GetContentHash();
    if (hash == contentHash) return;
    // Recorded before refreshing and notifying, so a listener that causes another notification
    // with the same bits ends at the comparison above instead of recursing.
    contentHash = hash;
    RefreshClouds();
    DispatchGroupChange();
}

// Callers test refreshQueued first; flag and queue entry are set together, which keeps a cloud
// from being queued twice.
void SceneClouds::Enqueue(ClientCloud& cloud) {
    cloud.refreshQueued = true;
    refreshQueue.push_back(&cloud);
}

bool SceneClouds::Unlocked(const ClientCloud& cloud) const { return progress && progress->groups[cloud.index()]; }

void SceneClouds::RefreshClouds() {
    // Without a record no cloud is newly marked, but the queue below is still worked off, which
    // InitLabyrinthClouds relies on for the clouds it has queued.
    if (progress) {
        for (ClientCloud& cloud : clientClouds) {
            // cloud.unlocked is the client's copy of the bit and is not taken back here, so each
            // cloud passes this test once per activation.
            if (cloud.unlocked || !Unlocked(cloud)) continue;
            cloud.unlocked = true;
            if (!cloud.refreshQueued) Enqueue(cloud);
            // Path neighbours can open along with this cloud, so they are queued directly rather
            // than waiting for its Refresh to report a change.
            for (ClientCloud* neighbour : cloud.pathNeighbours()) {
                if (!neighbour->accessible && !neighbour->refreshQueued) Enqueue(*neighbour);
            }
        }
    }
    std::int32_t operations = 0;
    while (!refreshQueue.empty()) {
        ++operations;
        // The test comes before the pop, so the cloud at the front stays queued with its flag
        // still set and is picked up by the next call.
        if (operations - 1 > kRefreshLimit) break;
        ClientCloud* cloud = refreshQueue.front();
        refreshQueue.pop_front();
        // A change spreads outwards: Refresh returns true when the cloud's state changed, and its
        // visibility neighbours then have to be computed again. The wave ends when refreshes stop
        // reporting changes.
        if (cloud->Refresh()) {
            for (ClientCloud* neighbour : cloud->visNeighbours()) {
                if (!neighbour->refreshQueued) Enqueue(*neighbour);
            }
        }
        // Cleared only after the neighbours were queued. From now on a neighbour that changes
        // later can put this cloud back into the queue.
        cloud->refreshQueued = false;
    }
    korv::Logger::Current().Log("Cloud refresh finished in " + std::to_string(operations) + " operations");
}

void SceneClouds::DispatchGroupChange() {
    const auto call = [](const char* event, const std::function<void()>& listener) {
        try {
            listener();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string("[SceneClouds] A ") + event + " listener failed");
            korv::Logger::Current().LogException(error);
        }
    };
    const korv::Event<>::Snapshot listeners = groupsChanged_.Listeners();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) call("groupsChanged", (*it)->callback);
    // The late listeners are fetched after the first group has finished, and run in the order of
    // the list, not reversed.
    for (const auto& listener : groupsChangedLate_.Listeners()) call("groupsChangedLate", listener->callback);
}

// Breadth-first walk from the rim of the play area outwards. Clouds outside it that touch a
// playable cloud get 0, their unvisited neighbours 1, and so on. If no cloud lies on such a rim,
// no distance is written.
void SceneClouds::CalculateInaccessibleCloudDistance() {
    // Starts a new round of visited marks; the marks are shared scratch state, so no other walk
    // may be in progress.
    ClientCloud::NextOperation();
    std::vector<ClientCloud*> level;
    for (ClientCloud& cloud : clientClouds) {
        if (cloud.playable) continue;
        const auto neighbours = cloud.visNeighbours();
        if (std::any_of(neighbours.begin(), neighbours.end(), [](const ClientCloud* n) { return n->playable; })) {
            cloud.distanceToNearestPassable = 0;
            cloud.SetVisited(nullptr);
            level.push_back(&cloud);
        }
    }
    std::vector<ClientCloud*> nextLevel;
    for (std::int32_t k = 1; !level.empty(); ++k) {
        nextLevel.clear();
        for (ClientCloud* cloud : level) {
            for (ClientCloud* neighbour : cloud->visNeighbours()) {
                // Playable clouds are not filtered out and get a number too. In a row with 0 to 2
                // playable and 3 to 5 not, cloud 3 gets 0, clouds 2 and 4 get 1, 1 and 5 get 2,
                // and 0 gets 3. This cannot shorten a distance outside, as each outside cloud
                // bordering the play area already has 0.
                if (neighbour->visited()) continue;
                // Marked when found, not when expanded, so a cloud with two neighbours in the
                // current level enters the next one once.
                neighbour->SetVisited(cloud);
                neighbour->distanceToNearestPassable = k;
                nextLevel.push_back(neighbour);
            }
        }
        level.swap(nextLevel);
    }
}

ClientCloud* SceneClouds::FindGroup(engine::math::Vector3 position, const TerrainComponent* plane) const {
    if (clouds == nullptr) return nullptr;
    position.y = CloudFloors::PlaneHeight(plane);
    ClientCloud* cloud = GetGroup(clouds->CloudPosToCloudId(CloudUtils::ToGrid(topology().GetClosestCloudPos(position))));
    // A cell has one cloud, so when that cloud belongs to another floor there is nothing to return
    // for this plane.
    if (cloud == nullptr || cloud->plane != plane) return nullptr;
    return cloud;
}

ClientCloud* SceneClouds::FindGroup(engine::math::Vector3 position) const {
    if (clouds == nullptr) return nullptr;
    return GetGroup(clouds->CloudPosToCloudId(CloudUtils::ToGrid(topology().GetClosestCloudPos(position))));
}

ClientCloud* SceneClouds::GetGroup(CloudId id) const {
    // One unsigned comparison rejects both ids past the end and the negative special values None,
    // Special and kSeveralGroups.
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(id));
    if (index >= clientClouds.size()) return nullptr;
    return const_cast<ClientCloud*>(&clientClouds[index]);
}

const std::vector<ClientCloud*>* SceneClouds::GetGroups(SceneId id, bool onlyPlayable) const {
    if (!ValidObject(id)) return nullptr;
    const CloudVisibilityGroups& entry = visibilityGroupsById[static_cast<std::size_t>(id)];
    if (!entry.clouds || (onlyPlayable && !entry.playable)) return nullptr;
    // Points into visibilityGroupsById, so the result must not be kept across another Activate.
    return &*entry.clouds;
}

std::span<const CloudId> SceneClouds::PlayableGroupIds(SceneId id) const {
    const CloudId single = PlayableGroupOf(id);
    if (single == CloudId::None) return {};
    // A single id needs no list of its own: the span covers the object's entry in
    // playableGroupOf_.
    if (single != kSeveralGroups) return {&playableGroupOf_[static_cast<std::size_t>(id)], 1};
    // The search cannot miss, since kSeveralGroups is written together with an entry here. With
    // the ends {(4, 2), (9, 5)}, object 9 finds (9, 5), starts at the previous end 2 and yields
    // positions 2 to 4.
    const auto found = std::lower_bound(severalGroupEnds_.begin(), severalGroupEnds_.end(), id,
                                        [](const std::pair<SceneId, std::uint32_t>& entry, SceneId key) { return entry.first < key; });
    const std::uint32_t begin = found == severalGroupEnds_.begin() ? 0 : std::prev(found)->second;
    return {severalGroupIds_.data() + begin, severalGroupIds_.data() + found->second};
}

std::int32_t SceneClouds::countX() const { return clouds != nullptr ? clouds->countX : 0; }

float SceneClouds::GetHeight(configs::PlaneId plane) const {
    return scene != nullptr ? CloudFloors::FloorHeight(*scene, plane) : 0.0f;
}

bool SceneClouds::TryGetGateway(const ClientCloud* p0, const ClientCloud* p1, configs::CloudLinkData& link) const {
    if (clouds != nullptr && p0 != nullptr && p1 != nullptr) {
        const CloudId a = p0->index();
        const CloudId b = p1->index();
        for (const configs::CloudLinkData& candidate : clouds->links) {
            if ((candidate.p0 == a && candidate.p1 == b) || (candidate.p0 == b && candidate.p1 == a)) {
                // The link is copied as stored, so its p0 may be the caller's p1; code that needs
                // a direction must compare the ids.
                link = candidate;
                return true;
            }
        }
    }
    // The output is overwritten on failure as well, with cloud 0 at both ends. That is a real id,
    // so callers have to go by the return value.
    link = configs::CloudLinkData{CloudId{0}, CloudId{0}};
    return false;
}

ObjectSpawnState SceneClouds::GetEntityVisibility(SceneId id) const {
    if (static_cast<std::int32_t>(id) <= 0) return ObjectSpawnState::Spawned;
    const std::vector<ClientCloud*>* groups = GetGroups(id, false);
    if (groups == nullptr) return ObjectSpawnState::Spawned;
    bool partial = false;
    for (const ClientCloud* cloud : *groups) {
        if (cloud->accessible) return ObjectSpawnState::Spawned;
        // Only remembered, because a later cloud in the list may be accessible and that outranks
        // partial visibility.
        partial = partial || cloud->partiallyVisible;
    }
    return partial ? ObjectSpawnState::NonInteractable : ObjectSpawnState::Despawned;
}

CloudId SceneClouds::EntityVisible(SceneId id) const {
    if (id == SceneId::None) return CloudId::Special;
    const std::vector<ClientCloud*>* groups = GetGroups(id, true);
    if (groups == nullptr) return CloudId::Special;
    for (const ClientCloud* cloud : *groups) {
        // Judged by the progress record, not by the client's accessible flag as in
        // GetEntityVisibility, so the two can disagree about the same object.
        if (GroupVisible(cloud)) return cloud->index();
    }
    return CloudId::None;
}

bool SceneClouds::GroupVisible(const ClientCloud* group) const {
    if (group == nullptr) return true;
    return progress && progress->CanAccessGroup(group->index());
}

bool SceneClouds::ObstacleCleared(SceneId id) const {
    if (id == SceneId::None) return false;
    return progress && progress->cleared[id];
}

bool SceneClouds::ChestOpened(SceneId id) const {
    // The edge differs from ObstacleCleared: here id 0 is looked up like any positive id, while
    // negative ids count as opened.
    if (static_cast<std::int32_t>(id) < 0) return true;
    return progress && progress->cleared[id];
}

std::vector<CloudId> SceneClouds::GetLockedGroups(SceneId id) const {
    std::vector<CloudId> result;
    const std::vector<ClientCloud*>* groups = GetGroups(id, true);
    if (groups == nullptr || !progress) return result;
    for (const ClientCloud* cloud : *groups) {
        // The object's id is passed along so that the cloud is judged as if this object were
        // already cleared.
        if (!cloud->source.IsCleared(*progress, static_cast<std::int32_t>(id)) || !GroupVisible(cloud)) continue;
        // An earlier cloud's walk may have collected this one; result is shared by the walks, so
        // starting again from it would add nothing new.
        if (std::find(result.begin(), result.end(), cloud->index()) != result.end()) continue;
        progress->GetUnlockedGroupsFrom(cloud->index(), result, id);
    }
    // The walk follows the config's connections, which broken grid data may point outside the
    // grid: only clouds of the map can open.
    std::erase_if(result, [this](CloudId group) { return GetGroup(group) == nullptr; });
    return result;
}

void SceneClouds::InitLabyrinthClouds() {
    for (ClientCloud& cloud : clientClouds) {
        // InitLabyrinth stands first in the condition so that it runs for each cloud, including
        // those already queued.
        if (cloud.InitLabyrinth(topology()) && !cloud.refreshQueued) Enqueue(cloud);
    }
    RefreshClouds();
    if (view != nullptr) {
        view->Recalculate();
        // The refresh hands clouds that were drawn to the view for fading; dropping them makes the
        // opening immediate.
        view->ClearFadingClouds();
    }
}

}  // namespace tamrows::client
