/*
 * Turns quest templates into the quests of one day and answers for sprint points as a special
 * reward. A sprint picks the generator of the day, which filters its templates by player level,
 * rolls each chosen one into a progress record and splits the records between the active and
 * queued lists. Targets, rewards and shuffles are random draws, so changing the order of the calls
 * changes which quests a given generator state yields. A separate helper gathers recipe
 * collections for buildings that match a predicate.
 */
#include "shared/configs/catalog/progression/daily_quests.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/daily_quest_records.h"
#include "shared/configs/catalog/sequence_extensions.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {

std::shared_ptr<Icon> DailyQuestExerciseData::GetIcon(const GeneratedQuestProgressBase&) const { return nullptr; }
korv::localization::LStringPtr DailyQuestExerciseData::GetText(const GeneratedQuestProgressBase&) const { return nullptr; }
korv::localization::LStringPtr DailyQuestExerciseData::GetSeasonPassText(const GeneratedQuestProgressBase&) const {
    return nullptr;
}

void DailyQuestExerciseData::GenerateExercise(GeneratedQuestProgressBase& quest, IntRange baseCount) const {
    GenerateBase(quest, baseCount);
}

// For the range 10..20, t 0.25 and multiplier 1.5 this gives 12.5 * 1.5 = 18.75, so 19. A tie goes
// to the even number: 2.5 becomes 2.
std::int32_t DailyQuestExerciseData::TargetCount(IntRange baseCount, float t, float multiplier) noexcept {
    const float c = SharedUtils::Lerp(baseCount, t) * multiplier;
    // NaN or infinity has no integer value, so it ends here, before the rounding and conversion.
    if (!std::isfinite(c)) return 1;
    // Rounded half to even in single precision, then at least 1.
    const float rounded = std::nearbyint(c);
    return rounded > 1.0f ? korv::RoundToInt32(rounded) : 1;
}

void DailyQuestExerciseData::GenerateBase(GeneratedQuestProgressBase& quest, IntRange baseCount) const {
    // Drawn even when min equals max, so a fixed count advances the generator just as a range
    // does.
    const float t = RNG::Instance().NextFloat();
    const float multiplier = BinarySearch::AtCurrentLevel<Dependency<float>>(countMultiplier, Dependency<float>{0, 1.0f}).value;
    quest.max = TargetCount(baseCount, t, multiplier);
}

void DailyQuestExerciseData::GenerateBase(GeneratedQuestProgressBase& quest, const GameItem* item, IntRange baseCount) const {
    quest.SetItem(item);
    GenerateBase(quest, baseCount);
}

void DailyQuestExerciseData::GenerateBase(GeneratedQuestProgressBase& quest, const GameItemComponent* item,
                                          IntRange baseCount) const {
    quest.SetItem(item);
    GenerateBase(quest, baseCount);
}

// Generators -----------------------------------------------------------------------------------------

void DailyQuestGenerator::GenerateSingleQuest(const DailyQuestGeneration& quest, std::vector<DailyQuestProgress>& list) {
    DailyQuestProgress progress;
    // Runs before the reward draws and on a fresh record, so the exercise's override sees
    // quest.exercise still null. A template without an exercise still yields a quest, with max
    // left at 0.
    if (quest.exercise) quest.exercise->GenerateExercise(progress, quest.baseCount);
    // Two separate statements fix the draw order; as arguments of one call, the two draws could
    // run in either order.
    const ItemStack first = SharedUtils::RandomElement<ItemStack>(quest.firstRewardVariants);
    const ItemStack second = SharedUtils::RandomElement<ItemStack>(quest.secondRewardVariants);
    progress.rewards = second.exists() ? std::vector<ItemStack>{first, second} : std::vector<ItemStack>{first};
    progress.exercise = quest.exercise;
    progress.points = quest.points;
    list.push_back(std::move(progress));
}

void DailyQuestGenerator::Generate(std::vector<DailyQuestProgress>& active, std::vector<DailyQuestProgress>& queued,
                                   std::int32_t activeCount) const {
    // Both lists are emptied before anything is added, so they must be two different vectors.
    active.clear();
    queued.clear();
    const std::int32_t level = Inventory::InstanceReadonly().level;
    const auto fits = [level](const DailyQuestGeneration& quest) {
        return SharedUtils::ContainsMaybeOpenRange(quest.levelRange, level);
    };
    // Fixed quests are not capped by activeCount: five fitting ones stay active even when
    // activeCount is 4.
    for (const DailyQuestGeneration& quest : fixedQuests) {
        if (fits(quest)) GenerateSingleQuest(quest, active);
    }
    for (const DailyQuestGeneration& quest : mandatoryQuests) {
        if (fits(quest)) GenerateSingleQuest(quest, queued);
    }
    // Pointers into randomQuests avoid copying templates; they stay valid because the vector is
    // not changed during this call.
    std::vector<const DailyQuestGeneration*> candidates;
    for (const DailyQuestGeneration& quest : randomQuests) {
        if (fits(quest)) candidates.push_back(&quest);
    }
    // Signed 64-bit, since fixed and mandatory quests may exceed the total: 8 - 3 - 6 gives -1 and
    // no random quest is added. With 2 active and 1 queued, room is 5, so 7 candidates give n = 5.
    const std::int64_t room = static_cast<std::int64_t>(totalQuestCount) - static_cast<std::int64_t>(active.size()) -
                              static_cast<std::int64_t>(queued.size());
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(room, static_cast<std::int64_t>(candidates.size())));
    if (n > 0) {
        // The picks are read from the first n places, and each template is used at most once.
        Extensions::Shuffle(candidates, n);
        for (std::int32_t i = 0; i < n; ++i) GenerateSingleQuest(*candidates[static_cast<std::size_t>(i)], queued);
    }
    // Mixes mandatory with random quests, so a mandatory one may stay queued.
    Extensions::Shuffle(queued);
    // With 2 active, 6 queued and activeCount 4, two quests move and four stay queued. The loop
    // ends early when the queue runs out.
    while (static_cast<std::int64_t>(active.size()) < activeCount && !queued.empty()) {
        active.push_back(std::move(queued.back()));
        queued.pop_back();
    }
}

const DailyQuestGenerator* DailyQuestsSprint::GeneratorOfDay(std::int32_t day) const {
    // Also protects the clamp below, whose upper bound would be -1 for an empty list.
    if (elements.empty()) return nullptr;
    std::int32_t index = 0;
    // Zero is handled apart because it cannot be a divisor.
    if (sprintDays == 0) {
        index = day;
    } else if (sprintDays != -1) {
        index = static_cast<std::int32_t>(static_cast<std::int64_t>(day) % sprintDays);
    }
    // With sprintDays 7, day 9 gives index 2; if there are only two elements, it becomes 1. A
    // negative day leaves a negative remainder, which becomes 0.
    index = std::clamp(index, 0, static_cast<std::int32_t>(elements.size()) - 1);
    return elements[static_cast<std::size_t>(index)].get();
}

void DailyQuestsSprint::Generate(std::vector<DailyQuestProgress>& active, std::vector<DailyQuestProgress>& queued,
                                 std::int32_t day, std::int32_t activeCount) const {
    // Without a generator both lists keep their earlier contents, because the clearing happens
    // inside the generator's Generate.
    if (const DailyQuestGenerator* generator = GeneratorOfDay(day)) generator->Generate(active, queued, activeCount);
}

// The daily-quest config ---------------------------------------------------------------------------

std::shared_ptr<DailyQuestsData> DailyQuestsData::Instance() { return detail::LastLoaded<DailyQuestsData>(); }

Requirement DailyQuestsData::requirement() const {
    return Requirement::NpeRequirement(NewPlayerExperienceProgression::DailyQuests);
}

std::shared_ptr<DailyQuestsSprint> DailyQuestsData::GetSprint() const {
    if (sprintsBySegmentation.empty()) return nullptr;
    // Needed only for the call; the sprint choice depends on the group alone.
    bool isSleeping = false;
    const std::int32_t group = PaymentsData::GetPaymentsGroup(isSleeping);
    const auto last = static_cast<std::int32_t>(sprintsBySegmentation.size()) - 1;
    // With three sprints, group 5 takes the last one and a negative group the first.
    return sprintsBySegmentation[static_cast<std::size_t>(std::clamp(group, 0, last))];
}

// Leaves the third argument unwritten, so the caller's value stays as it was.
bool DailyQuestsData::Award(std::int32_t, const TransactionInfo&, std::int32_t&) { return true; }

void DailyQuestsData::Spend(std::int32_t, const TransactionInfo&, std::int32_t&) {
    throw korv::InvalidOperationException("Sprint points cannot be spent");
}

std::int32_t DailyQuestsData::resourceCount() const {
    const IDailyQuestsFacts* quests = IDailyQuestsFacts::Current();
    return quests ? quests->sprintPoitns() : 0;
}

// Lists the matching buildings' base recipes first, then the onboarding overrides. Duplicates are
// kept, so a collection shared by two matching buildings appears twice.
std::vector<std::shared_ptr<RecipeCollection>> RecipeCollectionsOf(bool (*isBuilding)(const RecipesBuildingData&)) {
    std::vector<std::shared_ptr<RecipeCollection>> collections;
    korv::SharedLogicBase* logic = korv::SharedLogicBase::Instance();
    if (logic == nullptr) return collections;
    for (const auto& building : logic->configs.All<RecipesBuildingData>()) {
        if (building && isBuilding(*building) && building->GetBaseRecipes()) collections.push_back(building->GetBaseRecipes());
    }
    for (const auto& npe : logic->configs.All<NewPlayerExperienceConfig>()) {
        if (!npe) continue;
        for (const auto& entry : npe->recipesOverrides) {
            // The predicate tests the building the override names, so an override is added whether
            // or not that building has base recipes.
            if (entry.building && entry.recipes && isBuilding(*entry.building)) collections.push_back(entry.recipes);
        }
    }
    return collections;
}

}  // namespace tamrows::configs
