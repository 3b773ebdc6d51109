#pragma once

// How module events reach the exercises of generated quests. An exercise kind that counts events
// of type T implements IDailyQuestProgressEvent<T>; a module that knows T (the daily quests, the
// season pass) hands the event to the quest's exercise through DailyQuestExerciseEvents::Deliver<T>,
// and one that holds the event as a korv::ServerEvent (an observer of every event, such as the
// marathon event) through the untyped Deliver, which finds the typed call by the event's type in a
// table filled at start-up. The events the exercise kinds count that no other rule declares stand
// here in their least form.

#include <span>
#include <typeindex>

#include "shared/configs/catalog/progression/daily_quest_records.h"
#include "shared/runtime/module.h"

namespace tamrows {

namespace configs {
class CharacterRelationsData;
}

// Relations: a party with a character started.
struct PartyStartedEvent {
    const configs::CharacterRelationsData* character = nullptr;
};
// The plane: a plane started loading (its slots generated), one crate loaded, a plane sent. No fields.
struct PlaneCompleteSlotEvent {};
struct PlaneCompleteOrderEvent {};
struct PlaneSendEvent {};

}  // namespace tamrows

namespace tamrows::configs {

// Marks an exercise kind that counts module events of type T. CheckEvent raises the quest's
// current as the kind's rule says and sets `changed` as the kind's rule says (some kinds whenever
// they are called, others only when they count). Configs stay read-only, so the check is const.
// Profile thread, inside the raising request.
template <class T>
class IDailyQuestProgressEvent {
public:
    virtual ~IDailyQuestProgressEvent() = default;
    virtual void CheckEvent(GeneratedQuestProgressBase& state, const T& data, bool& changed) const = 0;
};

// The hand-over of module events to the exercise of a generated quest.
class DailyQuestExerciseEvents {
public:
    // Makes events of type T deliverable as korv::ServerEvent. Start-up only (the progression
    // registration registers every type an exercise kind counts; a module declaring another type
    // an exercise counts registers it in its own registration); twice changes nothing.
    template <class T>
    static void RegisterEventType() {
        RegisterThunk(std::type_index(typeid(T)), &DeliverAs<T>);
    }

    // Hands `data` to the exercise of `state` when that exercise counts T; false (nothing called)
    // when the quest has no exercise or its exercise does not count T.
    template <class T>
    static bool Deliver(GeneratedQuestProgressBase& state, const T& data, bool& changed);

    // The same for an event known by its dispatch type; false also for a type never registered.
    static bool Deliver(GeneratedQuestProgressBase& state, const korv::ServerEvent& event, bool& changed);
    // The same with the counting exercise given apart from the quest (records that keep the
    // generating exercise in a field of their own, as the marathon's quests do); null counts nothing.
    static bool Deliver(const DailyQuestExerciseData* exercise, GeneratedQuestProgressBase& state, const korv::ServerEvent& event,
                        bool& changed);
    template <class T>
    static bool Deliver(const DailyQuestExerciseData* exercise, GeneratedQuestProgressBase& state, const T& data, bool& changed);

    // The daily quests' rule: hands `data` to every quest of the list, in order, that has an
    // exercise counting T and is not completed yet; all share `changed`.
    template <class T>
    static void DeliverToOpenQuests(std::span<DailyQuestProgress> quests, const T& data, bool& changed) {
        for (DailyQuestProgress& quest : quests) {
            if (!quest.completed()) Deliver(quest, data, changed);
        }
    }

private:
    using Thunk = bool (*)(const DailyQuestExerciseData*, GeneratedQuestProgressBase&, const korv::ServerEvent&, bool&);
    template <class T>
    static bool DeliverAs(const DailyQuestExerciseData* exercise, GeneratedQuestProgressBase& state, const korv::ServerEvent& event,
                          bool& changed) {
        const T* data = event.As<T>();
        return data != nullptr && Deliver(exercise, state, *data, changed);
    }
    static void RegisterThunk(std::type_index type, Thunk thunk);
};

}  // namespace tamrows::configs

#include "shared/configs/catalog/progression/daily_quests.h"

namespace tamrows::configs {

template <class T>
bool DailyQuestExerciseEvents::Deliver(const DailyQuestExerciseData* exercise, GeneratedQuestProgressBase& state, const T& data,
                                       bool& changed) {
    const auto* listener = dynamic_cast<const IDailyQuestProgressEvent<T>*>(exercise);
    if (listener == nullptr) return false;
    listener->CheckEvent(state, data, changed);
    return true;
}

template <class T>
bool DailyQuestExerciseEvents::Deliver(GeneratedQuestProgressBase& state, const T& data, bool& changed) {
    return Deliver(state.exercise.get(), state, data, changed);
}

}  // namespace tamrows::configs
