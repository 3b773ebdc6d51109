/*
 * Graph searches over the fog clouds, run level by level through path neighbours. InitCloudMap
 * puts the roots into next_, each round swaps next_ into current_, and FillNeighbours collects the
 * following level while writing visited_, where 0 means unreached and −1 a root. MapToPath then
 * follows a map made by ComputeCurrentDistanceMap downhill. The three scratch vectors are members,
 * so one search must finish before another starts.
 */
#include <algorithm>

#include "client/world/clouds/scene_clouds.h"
#include "client/world/entity/entity_controller.h"

namespace tamrows::client {

namespace {

constexpr std::int32_t kBlockedStep = 1000;

std::int32_t StepCost(const ClientCloud& cloud) { return cloud.cost + (cloud.HasBlockingObstacle() ? kBlockedStep : 0); }

}  // namespace

void SceneClouds::InitCloudMap(std::span<ClientCloud* const> roots) {
    current_.clear();
    next_.clear();
    visited_.assign(clientClouds.size(), 0);
    for (ClientCloud* root : roots) {
        // Roots go into next_ because the search loops begin with a swap. They must be clouds of
        // this map, as their index addresses visited_ directly.
        next_.push_back(root);
        visited_[static_cast<std::size_t>(root->index())] = -1;
    }
}

void SceneClouds::SwapCurrentNext() {
    current_.swap(next_);
    next_.clear();
}

void SceneClouds::FillNeighbours(const ClientCloud& source, std::int32_t value) {
    for (ClientCloud* neighbour : source.pathNeighbours()) {
        std::int32_t& entry = visited_[static_cast<std::size_t>(neighbour->index())];
        // Roots hold −1 and are never overwritten by a positive value. With the constant 1 of
        // FindClosestGroup a cloud enters once; with real costs a cheaper route lowers the entry
        // and queues the cloud again, so its neighbours are corrected too.
        if (entry == 0 || entry > value) {
            next_.push_back(neighbour);
            entry = value;
        }
    }
}

ClientCloud* SceneClouds::FindClosestGroup(std::span<ClientCloud* const> target) {
    InitCloudMap(target);
    while (!next_.empty()) {
        SwapCurrentNext();
        for (ClientCloud* cloud : current_) {
            if (Unlocked(*cloud)) return cloud;
            FillNeighbours(*cloud, 1);
        }
    }
    return nullptr;
}

std::vector<std::int32_t> SceneClouds::ComputeCurrentDistanceMap(const std::vector<ClientCloud*>* roots) {
    if (roots != nullptr) {
        InitCloudMap(*roots);
    } else {
        std::vector<ClientCloud*> unlocked;
        for (ClientCloud& cloud : clientClouds) {
            if (Unlocked(cloud)) unlocked.push_back(&cloud);
        }
        InitCloudMap(unlocked);
    }
    while (!next_.empty()) {
        SwapCurrentNext();
        for (ClientCloud* cloud : current_) {
            // Lifts a root's −1 to 1, so the values behind it stay positive and cannot be mistaken
            // for unreached or root.
            const std::int32_t reached = std::max(visited_[static_cast<std::size_t>(cloud->index())], 1);
            FillNeighbours(*cloud, reached + StepCost(*cloud) + 1);
        }
    }
    // During the walk an entry leaves out the cloud's own cost; it is added once here. For a row
    // of root (cost 0), A (cost 2) and B (cost 3), the walk gives −1, 2, 5 and the result is −1,
    // 4, 8.
    for (std::size_t i = 0; i < visited_.size(); ++i) {
        if (visited_[i] > 0) visited_[i] += StepCost(clientClouds[i]);
    }
    return std::exchange(visited_, {});
}

void SceneClouds::MapToPath(const std::vector<std::int32_t>& map, ClientCloud* current, std::vector<ClientCloud*>& result) const {
    const auto valueOf = [&map](const ClientCloud& cloud) {
        const auto index = static_cast<std::size_t>(cloud.index());
        return index < map.size() ? map[index] : 0;
    };
    while (current != nullptr) {
        result.push_back(current);
        if (current->accessible || current->pathNeighbours().empty()) return;
        const std::int32_t own = valueOf(*current);
        ClientCloud* best = nullptr;
        std::int32_t bestValue = 0;
        for (ClientCloud* neighbour : current->pathNeighbours()) {
            if (!neighbour->playable) continue;
            const std::int32_t value = valueOf(*neighbour);
            // Each step must go to a strictly smaller positive value, so the walk cannot circle.
            // Roots hold −1 and are skipped: on the map −1, 4, 8 the path from B is B, A. From an
            // unreached start (0), any positive neighbour will do.
            if (value <= 0 || (own != 0 && value >= own)) continue;
            if (best == nullptr || value < bestValue) {
                best = neighbour;
                bestValue = value;
            }
        }
        current = best;
    }
}

std::optional<std::vector<ClientCloud*>> SceneClouds::GetDestinationGroups(const PathDestination& destination) const {
    if (ClientCloud* cloud = FindGroup(destination.point, destination.plane); cloud != nullptr && cloud->playable) {
        return std::vector<ClientCloud*>{cloud};
    }
    // No entity gives no value at all, while an entity without playable clouds gives an empty
    // list, so callers can tell the two apart.
    if (destination.entity == nullptr) return std::nullopt;
    const std::vector<ClientCloud*>* groups = GetGroups(destination.entity->id, true);
    return groups != nullptr ? *groups : std::vector<ClientCloud*>{};
}

}  // namespace tamrows::client
