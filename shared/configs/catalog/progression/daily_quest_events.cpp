/*
 * Keeps one process-wide table from event type to typed hand-over function and uses it to route a
 * type-erased event to the exercise. Types must be registered before delivery: an unknown type
 * yields false and leaves quest and flag untouched.
 */
#include "shared/configs/catalog/progression/daily_quest_events.h"

#include <mutex>
#include <utility>
#include <vector>

namespace tamrows::configs {

namespace {

struct ThunkTable {
    std::mutex mutex;
    std::vector<std::pair<std::type_index, bool (*)(const DailyQuestExerciseData*, GeneratedQuestProgressBase&, const korv::ServerEvent&,
                                                     bool&)>>
        entries;
};

ThunkTable& Table() {
    // Built on first use, so registration during static initialisation finds it ready.
    static ThunkTable table;
    return table;
}

}  // namespace

void DailyQuestExerciseEvents::RegisterThunk(std::type_index type, Thunk thunk) {
    ThunkTable& table = Table();
    std::lock_guard lock(table.mutex);
    for (const auto& entry : table.entries) {
        // The first registration wins, leaving one entry per type.
        if (entry.first == type) return;
    }
    table.entries.emplace_back(type, thunk);
}

bool DailyQuestExerciseEvents::Deliver(GeneratedQuestProgressBase& state, const korv::ServerEvent& event, bool& changed) {
    return Deliver(state.exercise.get(), state, event, changed);
}

bool DailyQuestExerciseEvents::Deliver(const DailyQuestExerciseData* exercise, GeneratedQuestProgressBase& state,
                                       const korv::ServerEvent& event, bool& changed) {
    // Copied out so that the lock is released before the call; a handler delivering another event
    // would otherwise lock the same non-recursive mutex again.
    Thunk thunk = nullptr;
    {
        ThunkTable& table = Table();
        std::lock_guard lock(table.mutex);
        for (const auto& entry : table.entries) {
            if (entry.first == event.Type()) {
                thunk = entry.second;
                break;
            }
        }
    }
    return thunk != nullptr && thunk(exercise, state, event, changed);
}

}  // namespace tamrows::configs
