#pragma once

// A small "GameEvents" module for the event rules' tests: the real module sits above the
// configuration model, so these tests run the event rules against this stand-in, which keeps the
// records and follows the module's gate, start and stop steps (without statistics and offers).

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/profile/game_events.h"

namespace tamrows::configs::testing {

class GameEventsStandIn : public tamrows::GameEvents, public IGameEventsFacts {
public:
    std::map<const GameEventData*, std::shared_ptr<GameEventProgress>> records;
    // The records in the order they were made (the module's stored order).
    std::vector<const GameEventData*> order;
    // What TryStartParallelEvent answers, and the calls it got.
    std::shared_ptr<GameEventStartup> parallelStartup;
    std::vector<StartGameEventType> parallelStarts;
    std::int32_t tier = 0;
    std::optional<std::string> chain;
    korv::Duration shift;

    // The record of the event, created empty when missing.
    GameEventProgress& Record(const GameEventData& event) {
        auto& record = records[&event];
        if (!record) {
            order.push_back(&event);
            record = std::make_shared<GameEventProgress>();
            record->key = std::dynamic_pointer_cast<GameEventData>(GameData::Get<GameEventData>(event.itemId, false));
        }
        return *record;
    }

    // The module's common start: Active, fresh slots for every component, the start-up stored, then
    // the start-up's StartGameEvent, the event's DoStart and every component's EventStarted.
    GameEventProgress& Start(const GameEventStartup& startup, const GameEventStartParameters* parameters = nullptr) {
        const GameEventData& event = *startup.owner();
        GameEventProgress& record = Record(event);
        record.state = GameEventProgressState::Active;
        record.extra = korv::AnyObjectWrapper();
        record.comps.Clear();
        for (const auto& component : event.elements) record.comps.Set(component->fileId, std::make_shared<korv::AnyObjectWrapper>());
        record.startup = std::dynamic_pointer_cast<GameEventStartup>(startup.SharedFromOwner());
        startup.StartGameEvent(record, parameters);
        event.DoStart(record);
        for (const auto& component : event.elements) component->EventStarted(record);
        return record;
    }
    // The module's stop: every component's EventCompleted, then the event's; Completed; storages
    // emptied.
    void Stop(const GameEventData& event, GameEventCompletionResponse& response) {
        GameEventProgress& record = Record(event);
        for (const auto& component : event.elements) {
            // The tests' components finish at once; the module awaits each in turn.
            const korv::Task<> done = component->EventCompleted(record, response);
            if (!done.IsCompleted()) throw std::logic_error("The stand-in runs completions that finish at once");
        }
        event.EventCompleted(record, response);
        record.state = GameEventProgressState::Completed;
        record.extra = korv::AnyObjectWrapper();
        record.comps.Clear();
    }

    GameEventProgress* GetProgress(const GameEventData& event) const override {
        const auto found = records.find(&event);
        return found == records.end() ? nullptr : found->second.get();
    }
    std::vector<GameEventProgress*> Records() const override {
        std::vector<GameEventProgress*> result;
        for (const GameEventData* event : order) result.push_back(records.at(event).get());
        return result;
    }
    std::shared_ptr<GameEventStartup> TryStartParallelEvent(StartGameEventType type, const GameEventStartup*) override {
        parallelStarts.push_back(type);
        return parallelStartup;
    }
    std::optional<std::string> TimepressingStartupName(korv::ItemId scene) const override {
        return configs::TimepressingStartupName(*this, scene);
    }
    std::int32_t GetLeaderboardTier() const override { return tier; }
    void SetLeaderboardTier(std::int32_t value) override { tier = value; }
    std::optional<std::string> GetChainName() const override { return chain; }
    korv::Duration GetChainShift() const override { return shift; }
    bool IsActive(const GameEventData& event) const override {
        const GameEventProgress* record = GetProgress(event);
        return record && record->state == GameEventProgressState::Active;
    }
    bool HasStarted(const GameEventStartup& startup) const override {
        const GameEventProgress* record = GetProgress(*startup.owner());
        if (!record) return false;
        const std::int32_t id = startup.GetLaunchId(record);
        return id < record->relaunchId || (id == record->relaunchId && record->state != GameEventProgressState::None);
    }
    bool IsStartupPossible(const GameEventStartup& startup) const override {
        const GameEventData& event = *startup.owner();
        const GameEventProgress* record = GetProgress(event);
        if (record && record->relaunchId >= startup.GetLaunchId(record)) return false;
        if (record && record->state == GameEventProgressState::Active) return false;
        if (dynamic_cast<const TimepressingExpeditionEventData*>(&event)) {
            if (dynamic_cast<const ChainGameEventStartup*>(&startup)) {
                for (const auto& [other, otherRecord] : records) {
                    if (otherRecord->state == GameEventProgressState::Active &&
                        dynamic_cast<const ChainGameEventStartup*>(otherRecord->startup.get())) {
                        return false;
                    }
                }
            }
            const TimepressingEventChain* chainConfig = TimepressingEventChain::Instance();
            if (chainConfig && chainConfig->IsPlayerOnChain()) {
                const korv::Timestamp end = chainConfig->GetEndTime();
                if (const auto* calendar = dynamic_cast<const CalendarGameEventStartup*>(&startup)) {
                    if (calendar->startDate < end) return false;
                }
                if (const auto* periodic = dynamic_cast<const PeriodicGameEventStartup*>(&startup)) {
                    if (periodic->GetNextTimeStart() < end) return false;
                }
            }
        }
        return ABTestActionEventStartup::CorrectStartable(startup, startup.startable());
    }
};

}  // namespace tamrows::configs::testing
