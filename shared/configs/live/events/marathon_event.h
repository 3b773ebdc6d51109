#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

class DailyQuestExerciseData;

// One quest a marathon slot can hold: the exercise kind that generates it and its reward.
class MarathonQuestConfig {
public:
    // The exercise kind that generates the quest.
    std::shared_ptr<DailyQuestExerciseData> generator;
    // The lowest player level at which the quest can be drawn.
    std::int32_t minLevel = 0;
    // The quest's weight in its pool's draw.
    std::int32_t weight = 0;
    // The time limit once selected.
    korv::Duration timer;
    // The possible point rewards; one is drawn at generation.
    std::optional<std::vector<std::int32_t>> reward;
    // The range of the exercise's target count.
    IntRange baseCount;

    BOOST_DESCRIBE_CLASS(MarathonQuestConfig, (), (generator, minLevel, weight, timer, reward, baseCount), (), ())
};

// A pool of marathon slots and their candidate quests.
class MarathonQuestPool {
public:
    std::int32_t questCount = 0;
    std::optional<std::vector<MarathonQuestConfig>> quests;

    BOOST_DESCRIBE_CLASS(MarathonQuestPool, (), (questCount, quests), (), ())
};

// An event of timed quests in slots grouped into pools.
class MarathonGameEventData : public GameEventData {
public:
    static constexpr const char* SelectActiveQuest = "SelectActiveQuest";
    static constexpr const char* AbandonQuest = "AbandonQuest";
    static constexpr const char* CompleteQuest = "CompleteQuest";
    static constexpr const char* SpeedupCooldown = "SpeedupCooldown";

    // The cooldown of a slot refilled after the player abandons a quest.
    korv::Duration cooldown = korv::Duration::Hours(6);
    // The cooldown of a slot refilled after a completed quest.
    korv::Duration cooldownComplete;
    // The quests of the slots at the start, by slot index (clamped to the last entry).
    std::optional<std::vector<MarathonQuestConfig>> initialQuests;
    // Pool 0 owns the first questCount slots, pool 1 the next, and so on.
    std::optional<std::vector<MarathonQuestPool>> questPools;

    // Sums the pools' slot counts, then runs the container's initialisation.
    void Init() override;
    // The sum of the pools' questCount (computed by Init).
    std::int32_t totalQuestCount() const noexcept { return totalQuestCount_; }

    BOOST_DESCRIBE_CLASS(MarathonGameEventData, (GameEventData), (cooldown, cooldownComplete, initialQuests, questPools), (),
                         ())

private:
    std::int32_t totalQuestCount_ = 0;
};

}  // namespace tamrows::configs
