#pragma once

// A small "Expedition" module for the expedition rules' tests: the real module sits above the
// configuration model, so these tests run the node rules against this stand-in, which keeps the
// records and follows the node-state, unlocking, node-request and event-delivery steps the real
// module runs (without statistics and server events).

#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/home_migration_facts.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::configs::testing {

class ExpeditionStandIn : public korv::Module<ExpeditionStandIn>, public IExpeditionFacts, public IExpeditionMigrationFacts {
public:
    static constexpr std::string_view kModuleName = "Expedition";

    // Whether a test profile asked for the module class `type` should answer with its stand-in:
    // while the stand-in is registered, for its own class and for the class registered under the
    // name "Expedition" (the real module, when the test registered the whole shared logic).
    static bool StandsFor(std::type_index type) {
        if (korv::ModuleBase::GetModuleType(std::type_index(typeid(ExpeditionStandIn))) == nullptr) return false;
        if (type == std::type_index(typeid(ExpeditionStandIn))) return true;
        const korv::ModuleTypeInfo* registered = korv::ModuleBase::GetModuleType(kModuleName);
        return registered != nullptr && registered->type == type;
    }

    // Running records by expedition, and the removed expeditions.
    std::map<const ExpeditionData*, std::unique_ptr<ExpeditionProgress>> running;
    std::set<const ExpeditionData*> removed;

    ExpeditionProgress& Start(const ExpeditionData& expedition) {
        auto& record = running[&expedition];
        if (!record) record = std::make_unique<ExpeditionProgress>();
        return *record;
    }
    void Remove(const ExpeditionData& expedition) {
        running.erase(&expedition);
        removed.insert(&expedition);
    }

    // The node requests' steps: running expedition, bit not set unless active after completion,
    // a new record for an unlocked node (Activate), then the complete rule; a node completed now
    // loses its record unless preserved and gets its bit. Answers whether it completed now.
    bool CompleteNodeRequest(const ExpeditionNode& node, const CompleteNode& args = {}) {
        ExpeditionProgress& expedition = RunningRecord(node);
        const bool wasCompleted = expedition.completed[node.fileId];
        if (wasCompleted && !node.activeAfterCompletion()) Fail("already completed");
        std::shared_ptr<ExpeditionNodeProgress> record = RecordOf(expedition, node);
        bool isNew = false;
        if (!record) {
            if (!IsNodeUnlocked(&node)) Fail("not availible");
            record = std::make_shared<ExpeditionNodeProgress>();
            node.Activate(*record);
            isNew = true;
        }
        bool completed = true;
        node.Complete(*record, args, completed);
        if (!wasCompleted && completed) {
            Finish(expedition, node);
        } else if (isNew) {
            expedition.progress.Set(node.fileId, record);
        }
        return !wasCompleted && completed;
    }
    // The start request: a new record for an unlocked node, Activate run. The record returned
    // stays readable for the stand-in's life, holding what the rules last wrote, also after the
    // node completes and its expedition drops the record (tests read it then).
    ExpeditionNodeProgress& StartNode(const ExpeditionNode& node) {
        ExpeditionProgress& expedition = RunningRecord(node);
        auto record = RecordOf(expedition, node);
        if (!record) {
            if (!IsNodeUnlocked(&node)) Fail("not availible");
            record = std::make_shared<ExpeditionNodeProgress>();
            node.Activate(*record);
            expedition.progress.Set(node.fileId, record);
        }
        startedRecords.push_back(record);
        return *record;
    }
    // Module event delivery: every listening node with a record in a running expedition, through
    // the expedition's listener index; reporting nodes complete after their expedition's visit.
    template <class T>
    bool Deliver(const T& data) {
        const korv::ServerEvent event(std::type_index(typeid(T)), &data);
        bool changed = false;
        for (auto& [expedition, progress] : running) {
            finishing.clear();
            records.clear();
            for (const NodeEventListeners::Entry& entry : expedition->eventListeners().For(event.Type())) {
                std::shared_ptr<ExpeditionNodeProgress> record;
                progress->progress.TryGetValue(entry.node->fileId, record);
                records.push_back(record.get());
                if (record) changed = true;
            }
            expedition->eventListeners().Deliver(event, records, finishing);
            for (const ExpeditionNode* node : finishing) {
                if (!progress->completed[node->fileId]) Finish(*progress, *node);
            }
        }
        return changed;
    }

    NodeState GetNodeState(const ExpeditionNode& node, ExpeditionNodeProgress*& record) const override {
        record = nullptr;
        const ExpeditionProgress* expedition = RecordOfExpedition(node);
        if (!expedition) return removed.contains(node.owner()) ? NodeState::Closed : NodeState::None;
        if (expedition->completed[node.fileId]) return NodeState::Completed;
        if (auto found = RecordOf(*expedition, node)) {
            record = found.get();
            return NodeState::InProgress;
        }
        return IsNodeUnlocked(&node) ? NodeState::Available : NodeState::None;
    }
    bool IsNodeUnlocked(const ExpeditionNode* node) const override {
        if (!node) return false;
        const ExpeditionProgress* expedition = RecordOfExpedition(*node);
        if (!expedition) return removed.contains(node->owner());
        if (RecordOf(*expedition, *node)) return true;
        for (const auto& parent : node->parents) {
            if (!IsNodeCompleted(parent.get())) return false;
        }
        return true;
    }
    bool IsNodeCompleted(const ExpeditionNode* node) const override {
        if (!node) return true;
        const ExpeditionProgress* expedition = RecordOfExpedition(*node);
        return expedition ? expedition->completed[node->fileId] : removed.contains(node->owner());
    }
    ExpeditionNodeProgress* GetNodeProgress(const ExpeditionNode& node) const override {
        const ExpeditionProgress* expedition = RecordOfExpedition(node);
        return expedition ? RecordOf(*expedition, node).get() : nullptr;
    }
    ExpeditionProgress* GetExpeditionProgress(const ExpeditionData& expedition) const override {
        const auto found = running.find(&expedition);
        return found == running.end() ? nullptr : found->second.get();
    }
    // The run end of every game event's expedition; null: the events no longer run (now).
    korv::Timestamp gameEventEnds;
    korv::Timestamp GetGameEventCloseTimer(const ExpeditionGameEventData&) const override {
        return gameEventEnds.IsNull() ? korv::Timestamp::Now() : gameEventEnds;
    }
    void ExternalCompleteNode(const ExpeditionNode& node) override {
        ExpeditionProgress* expedition = node.owner() ? GetExpeditionProgress(*node.owner()) : nullptr;
        if (expedition && !expedition->completed[node.fileId]) Finish(*expedition, node);
    }
    using IExpeditionFacts::AllAccessibleNodes;
    void DoRemoveExpedition(const ExpeditionData& expedition, korv::Timestamp) override { Remove(expedition); }
    ExpeditionState GetExpeditionState(const ExpeditionData& expedition) const override {
        if (const ExpeditionProgress* record = GetExpeditionProgress(expedition)) {
            return record->GetCloseTimer().IsNull() ? ExpeditionState::Active : ExpeditionState::DeactivatingTimer;
        }
        return removed.contains(&expedition) ? ExpeditionState::Finished : ExpeditionState::None;
    }
    // Forgets the expedition's record, running or removed.
    void ResetExpedition(const ExpeditionData& expedition) override {
        running.erase(&expedition);
        removed.erase(&expedition);
    }
    void StartEventExpedition(const ExpeditionData& expedition, const ExpeditionGameEventData& gameEvent) override {
        Start(expedition).gameEvent = GameData::Get<ExpeditionGameEventData>(gameEvent.itemId, false);
    }
    // Completion times of the expeditions completed by the home migration.
    std::map<const ExpeditionData*, korv::Timestamp> completedAt;
    ExpeditionProgress& AddExpeditionProgress(const ExpeditionData& expedition) override {
        ExpeditionProgress& record = Start(expedition);
        record.majorVersion = expedition.majorVersion;
        return record;
    }
    void SetExpeditionCompleted(const ExpeditionData& expedition, korv::Timestamp time) override {
        Remove(expedition);
        completedAt[&expedition] = time;
    }
    // The migration's deletion: the record and its recorded completion.
    void DeleteExpedition(const ExpeditionData& expedition) override {
        ResetExpedition(expedition);
        completedAt.erase(&expedition);
    }
    std::vector<std::shared_ptr<ExpeditionNode>> AllAccessibleNodes() const override {
        std::vector<std::shared_ptr<ExpeditionNode>> result;
        for (const auto& [expedition, progress] : running) {
            for (const auto& node : expedition->elements) {
                bool open = true;
                for (const auto& parent : node->parents) open = open && IsNodeCompleted(parent.get());
                if (open) result.push_back(node);
            }
        }
        return result;
    }

private:
    // Every record StartNode handed out.
    std::vector<std::shared_ptr<ExpeditionNodeProgress>> startedRecords;
    std::vector<const ExpeditionNode*> finishing;
    // The listeners' records of one delivery (null: not started).
    std::vector<ExpeditionNodeProgress*> records;

    [[noreturn]] static void Fail(const char* what) { throw korv::AssertionException(std::string("Node ") + what); }
    ExpeditionProgress* RecordOfExpedition(const ExpeditionNode& node) const {
        return node.owner() ? GetExpeditionProgress(*node.owner()) : nullptr;
    }
    ExpeditionProgress& RunningRecord(const ExpeditionNode& node) {
        ExpeditionProgress* expedition = RecordOfExpedition(node);
        if (!expedition) throw korv::AssertionException("Expedition is not active");
        return *expedition;
    }
    static std::shared_ptr<ExpeditionNodeProgress> RecordOf(const ExpeditionProgress& expedition,
                                                           const ExpeditionNode& node) {
        std::shared_ptr<ExpeditionNodeProgress> record;
        expedition.progress.TryGetValue(node.fileId, record);
        return record;
    }
    static void Finish(ExpeditionProgress& expedition, const ExpeditionNode& node) {
        if (!node.preserveStateAfterCompletion()) expedition.progress.Remove(node.fileId);
        expedition.completed.Set(node.fileId, true);
    }
};

}  // namespace tamrows::configs::testing
