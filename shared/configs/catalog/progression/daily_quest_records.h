#pragma once

// The generated-quest records the exercise rules write: the target of a quest, its progress and the
// daily quest's points and rewards. The DailyQuests module keeps them in its active and queued
// lists; the season pass and the marathon event derive their own records from the progress base.
// Each is serialized field by field. The profile's thread, inside requests.

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

class DailyQuestExerciseData;

// The target of a generated quest: the config item (or the component within it) and the count.
class GeneratedQuest {
public:
    // The config item the quest is about; None without a target.
    korv::ItemId itemId = korv::ItemId::None;
    // The component within that item for a component target, else 0.
    std::int32_t fileId = 0;
    // The goal count.
    std::int32_t max = 0;

    // The item's id as the target; null gives None. fileId is left as it is.
    void SetItem(const GameItem* item) noexcept;
    // The component's owner as itemId and its file id as fileId; null clears both.
    void SetItem(const GameItemComponent* component) noexcept;

    BOOST_DESCRIBE_CLASS(GeneratedQuest, (), (itemId, fileId, max), (), ())
};

// A generated quest with the exercise that counts it and the count reached.
class GeneratedQuestProgressBase : public GeneratedQuest {
public:
    // The exercise that counts and describes the quest; null for an empty slot.
    std::shared_ptr<DailyQuestExerciseData> exercise;
    // The item config the exercise chose, if any.
    std::shared_ptr<ItemData> item;
    // The count reached; may pass max.
    std::int32_t current = 0;

    // current >= max.
    bool completed() const noexcept { return current >= max; }

    BOOST_DESCRIBE_CLASS(GeneratedQuestProgressBase, (GeneratedQuest), (exercise, item, current), (), ())
};

// A daily quest: its sprint points and its own rewards.
class DailyQuestProgress : public GeneratedQuestProgressBase {
public:
    std::int32_t points = 0;
    std::vector<ItemStack> rewards;

    // Empties the slot: no exercise or item, max, current and points 0, no rewards; itemId and
    // fileId stay.
    void Clear();

    BOOST_DESCRIBE_CLASS(DailyQuestProgress, (GeneratedQuestProgressBase), (points, rewards), (), ())
};

// What the exercise and sprint rules read of the "DailyQuests" module; the module implements it.
// A profile without that module (or whose module does not provide these facts) answers as a
// fresh player: Of and Current give null. Read-only; the profile's thread.
class IDailyQuestsFacts {
public:
    virtual ~IDailyQuestsFacts() = default;
    // Sprint points collected in the current sprint (the persisted key is misspelt so).
    virtual std::int32_t sprintPoitns() const = 0;
    // Quests collected since the last generation.
    virtual std::int32_t completedCount() const = 0;

    static const IDailyQuestsFacts* Of(korv::Profile& profile);
    static const IDailyQuestsFacts* Current();
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::GeneratedQuest> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::GeneratedQuestProgressBase> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::DailyQuestProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
