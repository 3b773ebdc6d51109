#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/bit_array.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// A time-pressing expedition event: one expedition for a limited time in a scene of its own, with
// clearing awards, parallel starts and a follow-up event.
class TimepressingExpeditionEventData : public ExpeditionGameEventData {
public:
    // When a parallel event may start: the node to complete and how long after the start.
    class ParallelStartSegment {
    public:
        std::shared_ptr<ExpeditionNode> parallelStartNode;
        korv::Duration parallelStartDuration;

        BOOST_DESCRIBE_CLASS(ParallelStartSegment, (), (parallelStartNode, parallelStartDuration), (), ())
    };
    // The event-level storage of a run.
    class Data : public GameEventStorage {
    public:
        bool mayStartNextParallelEvent = false;

        BOOST_DESCRIBE_CLASS(Data, (GameEventStorage), (mayStartNextParallelEvent), (), ())
    };

    // Awarded per energyPerAward energy spent on clearing obstacles.
    std::vector<ItemStack> clearObstacleOnSceneAwards;
    // Below 1: no clearing awards.
    std::int32_t energyPerAward = 0;
    // The scene whose clearing counts; null: any scene.
    std::shared_ptr<SceneData> scene;
    // The event's look.
    AssetReferenceScene skin;
    // Parallel-start rules keyed by payment group, ascending.
    std::vector<Dependency<ParallelStartSegment>> parallelStartSegments;

    BOOST_DESCRIBE_CLASS(TimepressingExpeditionEventData, (ExpeditionGameEventData),
                         (clearObstacleOnSceneAwards, energyPerAward, scene, skin, parallelStartSegments), (), ())
};

// An event in which the player upgrades one decor object state by state.
class UpgradeDecorEventData : public GameEventData {
public:
    // The actions of the interact request.
    enum class Actions : std::int32_t { Upgrade = 0, CollectAward = 1 };

    // One decor state: its upgrade cost and the rewards it unlocks.
    class StateInfo {
    public:
        std::vector<ItemStack> upgradeCost;
        Cutscene cutscene;
        // Empty: none.
        std::vector<ItemStack> rewards;

        BOOST_DESCRIBE_CLASS(StateInfo, (), (upgradeCost, cutscene, rewards), (), ())
    };
    // The state table of one decor, state 0 first.
    class StateDecorInfo {
    public:
        std::shared_ptr<UpgradeDecorData> decor;
        std::vector<StateInfo> states;

        BOOST_DESCRIBE_CLASS(StateDecorInfo, (), (decor, states), (), ())
    };

    std::shared_ptr<UpgradeDecorData> currentDecor;
    std::vector<StateDecorInfo> decorsInfo;
    std::shared_ptr<Icon> inProcessIcon;
    std::shared_ptr<Icon> completedIcon;

    BOOST_DESCRIBE_NESTED_ENUM(Actions, Upgrade, CollectAward)
    BOOST_DESCRIBE_CLASS(UpgradeDecorEventData, (GameEventData), (currentDecor, decorsInfo, inProcessIcon, completedIcon),
                         (), ())
};

// The event-level storage of an upgrade-decor run: its decor and which states' rewards were
// collected (bit i: state i).
class UpgradeDecorProgress : public GameEventStorage {
public:
    std::shared_ptr<UpgradeDecorData> decor;
    BitArray rewardsProgress{8};

    BOOST_DESCRIBE_CLASS(UpgradeDecorProgress, (GameEventStorage), (decor, rewardsProgress), (), ())
};

}  // namespace tamrows::configs
