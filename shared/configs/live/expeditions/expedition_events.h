#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/config_type.h"
#include "shared/framework/serialization/serialization_traits.h"
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/bit_array.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/icon.h"
#include "shared/profile/scene_id.h"

namespace tamrows {
struct SceneClearEvent;
struct SceneObstacleStageClearEvent;
}  // namespace tamrows

namespace tamrows::configs {

class UpgradeDecorProgress;
struct PlayerMapObject;

// A time-pressing expedition event: one expedition for a limited time in a scene of its own, with
// clearing awards, parallel starts and a follow-up event.
class TimepressingExpeditionEventData : public ExpeditionGameEventData,
                                        public IGameEventEventListener<SceneObstacleStageClearEvent> {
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

    // The segment with the largest key not above the player's payment group; an empty segment (no
    // node, zero duration) below every key.
    ParallelStartSegment GetParallelStartSegment() const;
    // The run is Active and its start plus the segment's duration has not passed.
    bool ParallelEventPossible(const GameEventProgress& progress) const;
    // False while an ABTestDisableParallel applies; else the segment has a node, a parallel event
    // is possible and that node is completed.
    bool CanStartParallelEvent(const GameEventProgress& progress) const;
    // The expedition is past Inactive, the run was started by a parallel start-up and the
    // expedition's finish node (none: counted as done) is completed.
    bool MayStartNextParallelEvent() const;
    // Awards clearObstacleOnSceneAwards n times, n = energy / energyPerAward made whole at random
    // on the request's generator, for an obstacle stage cleared in the event's scene (any scene
    // when none is set). Nothing below 1 energy per award.
    static void RewardPerObstacleClearing(const SceneObstacleStageClearEvent& data, std::int32_t energyPerAward,
                                          std::span<const ItemStack> clearObstacleOnSceneAwards);
    using GameEventData::CheckEvent;
    void CheckEvent(GameEventProgress& progress, const SceneObstacleStageClearEvent& data, bool& changed) const override;
    // Records in the event storage that a follow-up may start when MayStartNextParallelEvent holds.
    void ExpeditionClosing(const ExpeditionData& expeditionData) const override;
    // Starts the follow-up parallel event when one may start, converts the special energy left
    // into Normal energy (spending only what is above its maximum), then the base end.
    void EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const override;

    BOOST_DESCRIBE_CLASS(TimepressingExpeditionEventData, (ExpeditionGameEventData),
                         (clearObstacleOnSceneAwards, energyPerAward, scene, skin, parallelStartSegments), (), ())
};

// An event in which the player upgrades one decor object state by state. Clearing obstacles during
// the event pays its item-reward components.
class UpgradeDecorEventData : public GameEventData, public IGameEventEventListener<SceneClearEvent> {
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

    // The run's decor becomes currentDecor.
    void DoStart(GameEventProgress& progress) const override;
    // request.action names an Actions value (its exact name or decimal number): Upgrade raises the
    // decor's state, CollectAward collects the rewards of state request.p; any other number does
    // nothing. Other text fails with "Unexpected action " + the text.
    void Interact(GameEventProgress& progress, const struct Interact& request) const override;
    // The base end, then CheckAllDecors; with the decor on the map every reached state's rewards
    // are collected and this request's awards listed in uncollectedAwards, and the map object's
    // extra state is cleared.
    void EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const override;
    // False unless the player is in a home scene; then the base answer.
    bool EventExistsForCurrentPlayer(const GameEventStartup& startup) const override;
    // A cleared obstacle pays every item-reward component for its energy cost.
    using GameEventData::CheckEvent;
    void CheckEvent(GameEventProgress& progress, const SceneClearEvent& data, bool& changed) const override;
    // Whether the client may show the event's entity: `data` is Decor and the decor has no state yet.
    virtual bool CanSpawnEventEntity(const PlayerNonPersistentEntityData& data) const;

    // The event storage, created when missing; null without a record.
    UpgradeDecorProgress* GetStorage() const;
    bool TryGetStorage(UpgradeDecorProgress*& storage) const;
    // The storage's decor, else currentDecor.
    std::shared_ptr<UpgradeDecorData> Decor() const;
    // The state table of Decor; null when decorsInfo has none.
    const std::vector<StateInfo>* States() const;
    // The upgrade cost of the state after the current one, clamped; empty without states.
    std::vector<ItemStack> GetNextStateCost() const;
    // The cutscene of the current state, clamped; unset without states.
    Cutscene GetCurrentStateCutscene() const;
    // The rewards of the state; null outside the table.
    const std::vector<ItemStack>* GetStateRewards(std::int32_t state) const;
    // True for a state without rewards or without storage; else its collected bit.
    bool IsCollectedReward(std::int32_t state) const;
    // Whether rewards of states below untilReward remain to be collected.
    bool HasRewards(std::int32_t untilReward) const;
    // States exist and every reward was collected.
    bool HasAllRewardsReceived() const;
    // HasRewards(current state + 1).
    bool CanCollectRewards() const;
    // Collects one reached state's rewards; false when it is above the current state, collected or
    // reward-less.
    bool CollectSpecificAward(std::int32_t rewardState) const;
    // The first object of the player's map whose config is Decor, with its id.
    bool TryGetSceneDecor(PlayerMapObject& object, SceneId& sceneId) const;
    // The first loaded upgrade-decor event whose Decor is `decor`; null.
    static std::shared_ptr<UpgradeDecorEventData> GetEventForDecor(const UpgradeDecorData& decor);
    // Clears the extra state of every placed upgraded decor that no event upgrades any more.
    static void CheckAllDecors();

    BOOST_DESCRIBE_NESTED_ENUM(Actions, Upgrade, CollectAward)
    BOOST_DESCRIBE_CLASS(UpgradeDecorEventData, (GameEventData), (currentDecor, decorsInfo, inProcessIcon, completedIcon),
                         (), ())

private:
    void Upgrade() const;
    void CollectRewardsAction(const struct Interact& request) const;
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

// Stored field by field in the record's event-level slot.
template <>
struct korv::SerializationTraits<tamrows::configs::UpgradeDecorProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Stored field by field in the record's event-level slot.
template <>
struct korv::SerializationTraits<tamrows::configs::TimepressingExpeditionEventData::Data> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::Dependency<tamrows::configs::TimepressingExpeditionEventData::ParallelStartSegment>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TimepressingExpeditionEventData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TimepressingExpeditionEventData::ParallelStartSegment)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpgradeDecorEventData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpgradeDecorEventData::Actions)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpgradeDecorEventData::StateDecorInfo)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpgradeDecorEventData::StateInfo)
