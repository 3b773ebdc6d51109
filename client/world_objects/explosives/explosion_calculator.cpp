/*
 * Works out which obstacles a blast reaches and in what order its energy is spent on them. Preview
 * and blast list share one sorted candidate list. The preview walks it once and ignores cloud
 * groups; the blast list simulates the clearing on copied progress bits and walks it again
 * whenever a pass has fully cleared something, since groups opened behind it can make further
 * candidates reachable.
 */
#include "client/world_objects/explosives/explosion_calculator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "client/visuals/math/math_utils.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/economy/shared_utils.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/bit_array.h"

namespace tamrows::client {

namespace {

// The margin of the cheap distance test, whatever the obstacle's own radius.
constexpr float kPrefilterMargin = 5.0f;

// An obstacle without data costs nothing, so it is cleared without using energy.
std::int32_t EnergyCost(const ObstacleBehaviour& obstacle) { return obstacle.data ? obstacle.data->energyCost : 0; }

// The groups touched in one pass, in insertion order, each once.
class TouchedGroups {
public:
    // One flag per cloud, looked up by group index, rejects duplicates without searching the list,
    // while the list keeps the insertion order.
    explicit TouchedGroups(std::size_t clouds) : member_(clouds, false) {}
    void Add(ClientCloud* group) {
        const auto index = static_cast<std::size_t>(group->index());
        // A negative index turns into a huge unsigned value, so this one bound rejects it too.
        if (index >= member_.size() || member_[index]) return;
        member_[index] = true;
        order_.push_back(group);
    }
    void Clear() {
        // Resets only the flags that were set, so the cost follows the groups touched and not the
        // number of clouds. The list has to be read before it is emptied.
        for (ClientCloud* group : order_) member_[static_cast<std::size_t>(group->index())] = false;
        order_.clear();
    }
    bool empty() const { return order_.empty(); }
    const std::vector<ClientCloud*>& order() const { return order_; }

private:
    std::vector<bool> member_;
    std::vector<ClientCloud*> order_;
};

bool Open(const BitArray& groups, CloudId id) { return groups[static_cast<std::int32_t>(id)]; }

// A group is reachable when it is open or one of its grid neighbours is.
bool Reachable(const BitArray& groups, const ClientCloud& group) {
    if (Open(groups, group.index())) return true;
    for (const CloudId neighbour : group.source.neighbourIter()) {
        if (Open(groups, neighbour)) return true;
    }
    return false;
}

// Tests path neighbours, the links the flood follows, whereas Reachable tests grid neighbours. An
// obstacle can therefore be reachable through a group that the flood cannot open yet.
bool AnyOpenPathNeighbour(const BitArray& groups, const ClientCloud& group) {
    for (const ClientCloud* neighbour : group.pathNeighbours()) {
        if (neighbour != nullptr && Open(groups, neighbour->index())) return true;
    }
    return false;
}

}  // namespace

std::vector<ExplosionCalculator::Candidate> ExplosionCalculator::GetExplosionCandidates(const GameScene& scene, engine::math::Vector3 position,
                                                                                        float radius) {
    std::vector<Candidate> candidates;
    // For a radius of 3 the reach is 8, so squared distances above 64 are dropped.
    const float reach = radius + kPrefilterMargin;
    const float prefilter = reach * reach;
    const SceneClouds& clouds = scene.clouds();
    for (const auto& [id, held] : scene.registry()) {
        const EntityController* controller = held.Get();
        if (controller == nullptr) continue;
        // The cheap test comes before every lookup: most of a scene lies far from the blast.
        const float d2 = MathUtils::SquareDistance(controller->position(), position);
        if (d2 > prefilter) continue;
        // Entities whose tap handler is not an obstacle fail the cast and are left out, as are
        // obstacles already cleared.
        auto* obstacle = dynamic_cast<ObstacleBehaviour*>(controller->GetHandler<IEntityTapHandler>());
        if (obstacle == nullptr || obstacle->cleared()) continue;
        std::shared_ptr<configs::ExpeditionNode> prerequisite;
        if (obstacle->HasExtraBlockers(prerequisite)) continue;
        // Measured to the obstacle's edge: with a blast radius of 3 and an obstacle radius of 1,
        // centres up to 4 apart count.
        const float edge = controller->radius + radius;
        if (d2 > edge * edge) continue;
        // The root is taken only for survivors. A squared distance of 12.25 and an obstacle radius
        // of 1 give 3.5 - 1 = 2.5. The group list is borrowed by pointer, not copied.
        candidates.push_back({obstacle, std::sqrt(d2) - controller->radius, clouds.GetGroups(id, true)});
    }
    // Equal distances fall back on the scene id: the server replays the list as sent, so one scene
    // must always give one order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.obstacle->id() < b.obstacle->id();
    });
    return candidates;
}

std::vector<ObstacleBehaviour*> ExplosionCalculator::GetExplosionPrediction(const GameScene& scene, engine::math::Vector3 position, float radius,
                                                                            std::int32_t energy) {
    std::vector<ObstacleBehaviour*> predicted;
    const configs::SceneProgress* progress = scene.progress();
    for (const Candidate& candidate : GetExplosionCandidates(scene, position, radius)) {
        ObstacleBehaviour& obstacle = *candidate.obstacle;
        // Starts at 0 for each candidate, so without progress the full cost is charged.
        std::int32_t spent = 0;
        if (!obstacle.spawned() || (progress != nullptr && progress->IsCleared(obstacle.id(), spent))) continue;
        predicted.push_back(&obstacle);
        // With a cost of 10 and 4 already spent, 6 is charged. The clamp keeps an overpaid
        // obstacle from giving energy back.
        energy -= std::max(0, EnergyCost(obstacle) - spent);
        // Tested after the push, so the obstacle that runs the energy out is still shown: energy 5
        // against costs 3, 4 and 2 goes to 2, then -2, and the third is left out.
        if (energy <= 0) break;
    }
    return predicted;
}

std::vector<ObjectWithGroup> ExplosionCalculator::CalculateExplosion(const GameScene& scene, engine::math::Vector3 position, float radius,
                                                                     std::int32_t energy) {
    std::vector<ObjectWithGroup> blast;
    const configs::SceneProgress* progress = scene.progress();
    if (energy < 1 || progress == nullptr) return blast;
    std::vector<Candidate> candidates = GetExplosionCandidates(scene, position, radius);
    // Copied once per call, never per pass.
    BitArray groups = progress->groups.GetCopy();
    BitArray cleared = progress->cleared.GetCopy();
    TouchedGroups touched(scene.clouds().clientClouds.size());

    // Expanding a group of the flood: a closed group whose obstacles are all gone opens and the
    // walk goes on to its path neighbours; any other group stops the walk there.
    const std::function<std::vector<ClientCloud*>(ClientCloud* const&)> expand = [&](ClientCloud* const& group) {
        std::vector<ClientCloud*> next;
        if (Open(groups, group->index())) return next;
        // A group with no obstacles passes this loop and opens straight away.
        for (const SceneId obstacle : group->source.obstacles()) {
            if (!cleared[static_cast<std::int32_t>(obstacle)]) return next;
        }
        // The opening entry is appended before any neighbour is visited, so it precedes the
        // entries that depend on it. Setting the bit makes a later visit return at once, which
        // prevents a second entry for the group.
        blast.push_back({SceneId::None, group->index()});
        groups.Set(static_cast<std::int32_t>(group->index()), true);
        for (ClientCloud* neighbour : group->pathNeighbours()) {
            if (neighbour != nullptr) next.push_back(neighbour);
        }
        return next;
    };

    // Each round spends energy, then opens groups. Another round needs a touched group, which
    // means at least one candidate was erased, so the loop ends.
    for (;;) {
        if (candidates.empty()) return blast;
        touched.Clear();
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const Candidate& candidate = candidates[i];
            // An obstacle outside every playable group has no way in.
            if (candidate.groups != nullptr) {
                for (ClientCloud* group : *candidate.groups) {
                    // The group bits do not change during this scan, so a group opened by the
                    // flood counts only from the next round. The first reachable group is the one
                    // recorded.
                    if (group == nullptr || !Reachable(groups, *group)) continue;
                    const ObstacleBehaviour& obstacle = *candidate.obstacle;
                    const SceneId id = obstacle.id();
                    blast.push_back({id, group->index()});
                    std::int32_t spent = 0;
                    progress->odata.TryGetValue(id, spent);
                    // Only the remaining cost is charged: energy 10, cost 8 and 3 already spent
                    // leave 5.
                    energy += spent - EnergyCost(obstacle);
                    // The obstacle that exhausts the energy is cleared only partly: it stays closed
                    // and a candidate.
                    if (energy >= 0) {
                        cleared.Set(static_cast<std::int32_t>(id), true);
                        // All of its groups are touched, not just the one it was reached through,
                        // because this obstacle may have been the last one in any of them.
                        for (ClientCloud* own : *candidate.groups) {
                            if (own != nullptr) touched.Add(own);
                        }
                        // Erasing shifts the next candidate into this slot, so the index steps
                        // back. At 0 it wraps and the loop increment returns it to 0. The
                        // candidate reference is dead from here, and the break below leaves before
                        // it is used again.
                        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
                        --i;
                    }
                    break;
                }
            }
            if (energy < 1) break;
        }
        korv::Logger::Current().LogDebug("Explosion calculation step, energy left = " + std::to_string(energy));
        // Nothing was fully cleared, so no group can open and another round would find the same
        // candidates reachable.
        if (touched.empty()) return blast;
        for (ClientCloud* start : touched.order()) {
            // The flood starts only next to an open path neighbour; an emptied group cut off from
            // open ground stays closed for now.
            if (Open(groups, start->index()) || !AnyOpenPathNeighbour(groups, *start)) continue;
            (void)SharedUtils::DepthFirstIterate<ClientCloud*>(start, expand);
        }
        // Tested after the flood, so groups emptied by the last of the energy still get their
        // opening entries.
        if (energy <= 0) return blast;
    }
}

}  // namespace tamrows::client
