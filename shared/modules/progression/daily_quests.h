#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/daily_quest_records.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

namespace detail {

// The facts accessors that share a name with the daily quests' persisted fields (`sprintPoitns`,
// `completedCount`): the module's fields hide these names in its own scope, so the accessors are
// implemented here and forwarded to the module.
class DailyQuestsFactsNames : public configs::IDailyQuestsFacts {
public:
    std::int32_t sprintPoitns() const final { return SprintPoints(); }
    std::int32_t completedCount() const final { return CompletedQuests(); }

protected:
    virtual std::int32_t SprintPoints() const = 0;
    virtual std::int32_t CompletedQuests() const = 0;
};

}  // namespace detail

// The player's daily quests: the quests shown (by slot), the hidden replacements, and the sprint of
// several days whose points climb a ladder of step rewards. Quests are generated once per sprint
// day; every server event reaches the active, uncompleted quests whose exercise counts it. The
// exercise and sprint rules read it through configs::IDailyQuestsFacts. A profile module: changed
// inside its requests and on server events, on the profile's thread.
class DailyQuests : public korv::Module<DailyQuests>, public detail::DailyQuestsFactsNames, public korv::IAllEventsObserver {
public:
    // The quests shown to the player, by slot index.
    std::vector<configs::DailyQuestProgress> active;
    // Hidden replacement quests, taken from the end.
    std::vector<configs::DailyQuestProgress> queued;
    // Quests collected since the last generation.
    std::int32_t completedCount = 0;
    // The current sprint; a stored reference whose config is gone reads as none.
    std::shared_ptr<configs::DailyQuestsSprint> sprint;
    // When the next generation is due.
    korv::Timestamp timer;
    // The start of the current sprint (the stored key is spelt so).
    korv::Timestamp sprintStarTime;
    // Sprint points collected in the current sprint (the stored key is spelt so).
    std::int32_t sprintPoitns = 0;
    // The last sprint step already rewarded; -1 once a sprint started and nothing was rewarded.
    std::int32_t sprintRewardedIndx = 0;

    // The end of the current sprint: sprintStarTime plus the sprint's days; the null time without
    // a sprint.
    korv::Timestamp sprintTimer() const;
    // The score of the sprint's last step; 0 without a sprint or steps.
    std::int32_t LastStepScore() const;
    // The points reached the last step's score (always so without a sprint or steps).
    bool IsLadderComplete() const;
    // The stacks the quest gives: while it has points, the display stack of sprint points (or the
    // configuration's pointsExchange once the ladder is complete), then its own rewards.
    std::vector<configs::ItemStack> GetRewards(const configs::DailyQuestProgress& quest) const;

    // The start of the sprint that holds `now` on the fixed calendar from `startTime` with sprints
    // of `sprintDays` days: now minus the remainder of (now - startTime) by that length, where the
    // remainder of a zero length is the dividend itself (so a zero-day sprint starts at startTime).
    static korv::Timestamp SprintStartAt(korv::Timestamp now, korv::Timestamp startTime, std::int32_t sprintDays);

    // Without a sprint, the one of the player's payments group; without active quests the timer
    // is reset, so quests are generated at once.
    void Validate() override;
    // Hands the event to every active, uncompleted quest whose exercise counts its type.
    void Event(const korv::ServerEvent& event, bool& changed) override;

    // Requests -----------------------------------------------------------------------------------
    // Generates the day's quests once the timer passed; starts a new sprint once it ended.
    class GenerateQuests : public Request<Inventory::RewardsResponse> {
    public:
        void Process(DailyQuests& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(GenerateQuests, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Collects the quest of a slot, or every completed quest for a negative questId.
    class CollectExerciseRewards : public Request<Inventory::RewardsResponse> {
    public:
        std::int32_t questId = 0;
        void Process(DailyQuests& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectExerciseRewards, (Request<Inventory::RewardsResponse>), (questId), (), ())
    };
    // Awards every sprint step reached and not yet rewarded.
    class CollectSprintReward : public Request<Inventory::RewardsResponse> {
    public:
        void Process(DailyQuests& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectSprintReward, (Request<Inventory::RewardsResponse>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(DailyQuests, (),
                         (active, queued, completedCount, sprint, timer, sprintStarTime, sprintPoitns, sprintRewardedIndx), (), ())

protected:
    std::int32_t SprintPoints() const override { return sprintPoitns; }
    std::int32_t CompletedQuests() const override { return completedCount; }

private:
    // Collects the quest of slot `slot` (which exists).
    void CollectSlot(std::size_t slot);
};

}  // namespace tamrows::modules

template <>
struct korv::SerializationTraits<tamrows::modules::DailyQuests> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto allowDeletion = korv::Members("sprint");
};
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::DailyQuests::GenerateQuests)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::DailyQuests::CollectExerciseRewards)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::DailyQuests::CollectSprintReward)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::DailyQuests)
KORV_EXTERN_SERIALIZER(tamrows::modules::DailyQuests::CollectExerciseRewards)
KORV_EXTERN_SERIALIZER(tamrows::modules::DailyQuests::CollectSprintReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::DailyQuests::GenerateQuests)
