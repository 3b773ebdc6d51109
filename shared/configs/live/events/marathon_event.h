#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/progression/daily_quest_records.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

class MarathonProgress;
class MarathonQuestProgress;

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

// An event of timed quests in slots grouped into pools. The player selects one slot's quest at a
// time; it counts the player's actions (every module event reaches it) until its deadline, and
// completing it pays its points into the event's first scoring system. Emptied slots are refilled
// from their pool, after a cooldown that can be paid off. The rules run inside the GameEvents
// module's requests on the profile's thread, against the record's event-level MarathonProgress.
class MarathonGameEventData : public GameEventData, public IGameEventAllEventObserver, public ISpeedupable {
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

    // The current player's storage of the run (created empty when missing); null without a record.
    MarathonProgress* marathonProgress() const;

    // No side icon on the HUD.
    bool hudIcon() const override { return false; }
    // A fresh storage: the marathon tutorial (bit 0) shows again, and every slot gets the quest of
    // its initialQuests entry (clamped), without cooldown.
    void DoStart(GameEventProgress& progress) const override;
    // "SelectActiveQuest", "AbandonQuest" (a slot, or -1 for the selected quest), "CompleteQuest"
    // and "SpeedupCooldown" (a slot, paid with the request's cash); any other action does nothing.
    void Interact(GameEventProgress& progress, const struct Interact& request) const override;
    // Counts the event on the selected quest while its deadline has not passed and its exercise
    // counts events of that type. (The offer purchases the base observes stay observed.)
    using GameEventData::CheckEvent;
    void CheckEvent(GameEventProgress& progress, const korv::ServerEvent& event, bool& changed) const override;

    // One speed-up item per cooldown.
    std::int32_t fixedSpeedupCost() const override { return 1; }
    // The event's own source tag.
    std::optional<std::string> sourceType() const override { return GameItem::sourceType(); }
    std::int32_t sourceId() const override { return GameItem::sourceId(); }
    std::int32_t sourceExtra() const override { return GameItem::sourceExtra(); }

    // The pool owning the slot and its index; ArgumentOutOfRangeException for a slot outside the
    // pools.
    const MarathonQuestPool& GetPoolFromIndex(std::int32_t slot, std::int32_t& poolId) const;
    // Some slot (not the selected quest) holds a quest of the generator.
    static bool QuestExists(const MarathonProgress& progress, const DailyQuestExerciseData* generator);
    // The pool's quests, in order, open at the player's level whose generator no slot holds yet;
    // `sumWeight` is the sum of their weights.
    std::vector<const MarathonQuestConfig*> GeneratePossibleQuests(const MarathonQuestPool& pool, const MarathonProgress& progress,
                                                                   std::int32_t& sumWeight) const;
    // A quest of the config: the generator's exercise over baseCount, the time limit, one reward
    // drawn from the request generator, and with a positive cooldown a slot timer of now + cooldown.
    static std::shared_ptr<MarathonQuestProgress> GenerateQuest(const MarathonQuestConfig& config, korv::Duration cooldown);
    // Refills the slot from the pool (a weighted draw on the request generator among the possible
    // quests; the pool's first quest when none is possible). With a positive cooldown a quest the
    // slot holds must be past its own cooldown ("Quest is on cooldown").
    void GenerateOneQuest(MarathonProgress& progress, std::int32_t slot, korv::Duration cooldown, const MarathonQuestPool& pool) const;
    // Refills every empty slot, in index order, from its pool.
    void RestartNullQuests(MarathonProgress& progress, korv::Duration cooldown) const;

    BOOST_DESCRIBE_CLASS(MarathonGameEventData, (GameEventData), (cooldown, cooldownComplete, initialQuests, questPools), (),
                         ())

private:
    void Select(MarathonProgress& storage, std::int32_t slot) const;
    void Abandon(MarathonProgress& storage, std::int32_t slot) const;
    void Complete(MarathonProgress& storage) const;
    void PayCooldown(MarathonProgress& storage, std::int32_t slot, std::int32_t cash) const;
    // The slot's entry; ArgumentOutOfRangeException outside the slots.
    static std::shared_ptr<MarathonQuestProgress>& SlotAt(MarathonProgress& storage, std::int32_t slot);

    std::int32_t totalQuestCount_ = 0;
};

// A marathon quest: the generated exercise and its progress, the generator that made it, its slot
// cooldown or deadline, its time limit, its points and the pool it was selected from.
class MarathonQuestProgress : public GeneratedQuestProgressBase {
public:
    // The exercise kind that generated the quest (and counts it).
    std::shared_ptr<DailyQuestExerciseData> quest;
    // In a slot: the end of the slot's cooldown (null: none); once selected: the deadline.
    korv::Timestamp timer;
    // The time limit once selected.
    korv::Duration duration;
    // The points paid on completion.
    std::int32_t scoreAward = 0;
    // The index of the pool of the slot the quest was selected from.
    std::int32_t poolId = 0;

    // Fails with "Quest is on cooldown" while timer has not passed.
    void CheckCooldown() const;

    BOOST_DESCRIBE_CLASS(MarathonQuestProgress, (GeneratedQuestProgressBase), (quest, timer, duration, scoreAward, poolId), (), ())
};

// The event-level storage of a marathon run: one entry per slot (null: empty) and the selected
// quest (null: none).
class MarathonProgress : public GameEventStorage {
public:
    std::vector<std::shared_ptr<MarathonQuestProgress>> quests;
    std::shared_ptr<MarathonQuestProgress> selected;

    BOOST_DESCRIBE_CLASS(MarathonProgress, (GameEventStorage), (quests, selected), (), ())
};

}  // namespace tamrows::configs

// Stored field by field: the quests in the slots and the selected one, and the storage in the
// record's event-level slot.
template <>
struct korv::SerializationTraits<tamrows::configs::MarathonQuestProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::MarathonProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MarathonGameEventData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MarathonQuestConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MarathonQuestPool)
