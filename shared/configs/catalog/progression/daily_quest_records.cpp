/*
 * Sets a quest's target, empties a quest slot and looks up the facts registered under one module
 * name.
 */
#include "shared/configs/catalog/progression/daily_quest_records.h"

#include <string_view>

#include "shared/configs/catalog/core/module_facts.h"
#include "shared/configs/catalog/progression/daily_quests.h"

namespace tamrows::configs {

namespace {
constexpr std::string_view kDailyQuests = "DailyQuests";
}

void GeneratedQuest::SetItem(const GameItem* item) noexcept { itemId = ToItemId(item); }

void GeneratedQuest::SetItem(const GameItemComponent* component) noexcept {
    // A component without an owner gives None here, yet its own fileId is still stored below.
    itemId = component && component->owner ? component->owner->itemId : korv::ItemId::None;
    fileId = component ? static_cast<std::int32_t>(component->fileId) : 0;
}

// With max and current both 0, completed() is true for a cleared slot; a null exercise is what
// marks it empty.
void DailyQuestProgress::Clear() {
    exercise = nullptr;
    item = nullptr;
    max = 0;
    current = 0;
    points = 0;
    rewards.clear();
}

const IDailyQuestsFacts* IDailyQuestsFacts::Of(korv::Profile& profile) {
    return ModuleFactsOf<IDailyQuestsFacts>(profile, kDailyQuests);
}
const IDailyQuestsFacts* IDailyQuestsFacts::Current() { return CurrentModuleFacts<IDailyQuestsFacts>(kDailyQuests); }

}  // namespace tamrows::configs
