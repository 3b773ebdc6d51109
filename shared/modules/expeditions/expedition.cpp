/*
 * Keeps the player's expeditions in two maps keyed by the shared config pointer: expeditions holds
 * the record of each running one, and completed holds the time a finished one closed. State
 * queries look at the running record first and fall back to completed, so a restarted expedition
 * is judged by its new record. A start creates the record, Event passes server events to the nodes
 * in progress and completes them, and DoRemoveExpedition converts leftovers and moves the
 * expedition to completed. The raw record pointers handed out belong to the map and last until the
 * entry is removed or replaced.
 */
#include "shared/modules/expeditions/expedition.h"

#include <algorithm>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/expeditions/expedition_utils.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/modules/home/scenes.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::ExpeditionData;
using configs::ExpeditionNode;
using configs::ExpeditionNodeProgress;
using configs::ExpeditionProgress;
using configs::ExpeditionState;
using configs::NodeState;

namespace {

// The shared pointer of a loaded config, which the collections key by.
template <class T>
std::shared_ptr<T> Shared(const T& item) {
    // The item must already be owned by a shared pointer, since shared_from_this throws otherwise.
    // The result shares that ownership, and the const cast is there because the maps use non-const
    // keys.
    return std::static_pointer_cast<T>(std::const_pointer_cast<korv::GameItemBase>(item.shared_from_this()));
}

bool NpeActive() {
    const configs::IScenesFacts* scenes = configs::IScenesFacts::Current();
    return scenes && scenes->IsNpeActive();
}

}  // namespace

// A const method that still answers a writable record, because the map stores pointers. Null means
// the expedition is not running, whether it finished or was never started.
ExpeditionProgress* Expedition::GetExpeditionProgress(const ExpeditionData& expedition) const {
    std::shared_ptr<ExpeditionProgress> progress;
    return expeditions.TryGetValue(Shared(expedition), progress) ? progress.get() : nullptr;
}

ExpeditionProgress* Expedition::RecordOfOwner(const ExpeditionNode& node) const {
    const ExpeditionData* owner = node.owner();
    return owner ? GetExpeditionProgress(*owner) : nullptr;
}

// An empty pointer means the node has no record, so callers test the result and the lookup's own
// answer is not needed.
std::shared_ptr<ExpeditionNodeProgress> Expedition::NodeRecord(const ExpeditionProgress& progress, korv::FileId fileId) {
    std::shared_ptr<ExpeditionNodeProgress> record;
    progress.progress.TryGetValue(fileId, record);
    return record;
}

// A running record wins over an entry in completed; both exist when a finished expedition is
// started again. Within a record, a close timer that has been set turns Active into
// DeactivatingTimer.
ExpeditionState Expedition::GetExpeditionState(const ExpeditionData& expedition) const {
    if (const ExpeditionProgress* progress = GetExpeditionProgress(expedition)) {
        return progress->GetCloseTimer().IsNull() ? ExpeditionState::Active : ExpeditionState::DeactivatingTimer;
    }
    // Expeditions whose quests an event handles read as Inactive once they have no record, even
    // with an entry in completed, so they never report Finished.
    if (expedition.questsHandledByEvent) return ExpeditionState::Inactive;
    return completed.ContainsKey(Shared(expedition)) ? ExpeditionState::Finished : ExpeditionState::Inactive;
}

// Any difference in major version counts, a lower one in the config as well. An NpeOnly expedition
// is also outdated when the scenes facts are absent, because NpeActive then answers false.
bool Expedition::IsOutdated(const ExpeditionData& expedition, const ExpeditionProgress& progress) const {
    return expedition.majorVersion != progress.majorVersion ||
           (expedition.accessibility == configs::ExpeditionAccessibility::NpeOnly && !NpeActive());
}

// The out parameter is non-null for InProgress alone. The completed bit is tested before the
// node's record, so a node having both reads as Completed.
NodeState Expedition::GetNodeState(const ExpeditionNode& node, ExpeditionNodeProgress*& progress) const {
    progress = nullptr;
    const ExpeditionProgress* record = RecordOfOwner(node);
    // Without a record the whole expedition decides: every node of a finished one is Closed, and
    // nodes of one never started, or without an owner, are None.
    if (!record) {
        const ExpeditionData* owner = node.owner();
        return owner && completed.ContainsKey(Shared(*owner)) ? NodeState::Closed : NodeState::None;
    }
    if (record->completed[node.fileId]) return NodeState::Completed;
    if (auto own = NodeRecord(*record, node.fileId)) {
        progress = own.get();
        return NodeState::InProgress;
    }
    // The node has no record at this point, so the call below is decided by its parents.
    ExpeditionNodeProgress* unused = nullptr;
    return IsNodeUnlocked(&node, unused) ? NodeState::Available : NodeState::None;
}

// Tests in order: a finished expedition unlocks all its nodes, a node with its own record is
// unlocked, and otherwise every parent must be completed. A node without parents passes the loop
// and is unlocked, while a null parent blocks it.
bool Expedition::IsNodeUnlocked(const ExpeditionNode* node, ExpeditionNodeProgress*& progress) const {
    progress = nullptr;
    if (!node) return false;
    const ExpeditionProgress* record = RecordOfOwner(*node);
    if (!record) {
        const ExpeditionData* owner = node->owner();
        return owner && completed.ContainsKey(Shared(*owner));
    }
    if (auto own = NodeRecord(*record, node->fileId)) {
        progress = own.get();
        return true;
    }
    for (const auto& parent : node->parents) {
        if (!parent) return false;
        const ExpeditionData* parentOwner = parent->owner();
        // The parent is looked up through its own owner, so a parent in another expedition counts
        // as completed once that expedition is finished.
        if (!parentOwner || !IsNodeCompleted(*parentOwner, parent->fileId)) return false;
    }
    return true;
}

bool Expedition::IsNodeUnlocked(const ExpeditionNode* node) const {
    ExpeditionNodeProgress* progress = nullptr;
    return IsNodeUnlocked(node, progress);
}

bool Expedition::IsNodeCompleted(const ExpeditionData& expedition, korv::FileId fileId) const {
    // While a record exists its bit is final: after a restart, nodes read as not completed even
    // though completed still lists the earlier run.
    if (const ExpeditionProgress* progress = GetExpeditionProgress(expedition)) return progress->completed[fileId];
    return completed.ContainsKey(Shared(expedition));
}

bool Expedition::IsNodeCompleted(const ExpeditionNode* node) const {
    // A null node counts as completed here, whereas IsNodeUnlocked answers false for null.
    if (!node) return true;
    const ExpeditionData* owner = node->owner();
    return owner && IsNodeCompleted(*owner, node->fileId);
}

ExpeditionNodeProgress* Expedition::GetNodeProgress(const ExpeditionNode& node) const {
    const ExpeditionProgress* record = RecordOfOwner(node);
    // The temporary shared pointer ends with this statement; the raw pointer stays valid because
    // the record's map still holds the node's progress.
    return record ? NodeRecord(*record, node.fileId).get() : nullptr;
}

// Answers the event's end while it is active. In the other cases, including absent facts or
// progress, it answers the present moment, which leaves no time to wait.
korv::Timestamp Expedition::GetGameEventCloseTimer(const configs::ExpeditionGameEventData& gameEvent) const {
    const configs::IGameEventsFacts* events = configs::IGameEventsFacts::Current();
    const configs::GameEventProgress* progress = events ? events->GetProgress(gameEvent) : nullptr;
    if (progress && progress->state == configs::GameEventProgressState::Active) return progress->timeEnd();
    return korv::Timestamp::Now();
}

// Energy other than Normal is useful while some running expedition uses its type; finished
// expeditions do not count.
bool Expedition::IsEnergyTypeUseful(configs::EnergyType type) const {
    if (type == configs::EnergyType::Normal) return true;
    for (const auto& [expedition, progress] : expeditions) {
        if (expedition && expedition->energyType == type) return true;
    }
    return false;
}

bool Expedition::IsExpeditionItem(const configs::GameItem* clearable) const {
    for (const auto& [expedition, progress] : expeditions) {
        if (!expedition) continue;
        for (const auto& node : expedition->elements) {
            // dynamic_cast of a null pointer gives null, so empty elements are skipped here
            // without a check of their own.
            const auto* item = dynamic_cast<const configs::ENodeExpeditionItem*>(node.get());
            if (!item) continue;
            for (const auto& source : item->itemSources()) {
                const auto* byType = dynamic_cast<const configs::ENodeClearObstacleByType*>(source.get());
                if (byType && configs::GameItem::Equals(byType->obstacleType.get(), clearable)) return true;
            }
        }
    }
    return false;
}

std::vector<std::shared_ptr<ExpeditionNode>> Expedition::AllAccessibleNodes() const {
    std::vector<std::shared_ptr<ExpeditionNode>> result;
    for (const auto& [expedition, progress] : expeditions) {
        if (!expedition || !progress) continue;
        for (const auto& node : expedition->elements) {
            if (!node) continue;
            // The parent's bit is looked up in this expedition's record, whichever expedition the
            // parent belongs to.
            const auto& completed = progress->completed;
            // Only the parents are tested, so nodes already completed are listed too. all_of over
            // no parents is true, which makes root nodes accessible from the start.
            const bool open = std::all_of(node->parents.begin(), node->parents.end(), [&](const auto& parent) {
                return parent && completed[parent->fileId];
            });
            if (open) result.push_back(node);
        }
    }
    return result;
}

// Appends to both collections and awards nothing itself; DoRemoveExpedition does that. With 3
// items left and a conversion of 5, it lists 3 converted items and adds 15 to the awards.
void Expedition::GetExpeditionConversion(const ExpeditionData& expedition, std::vector<configs::ItemStack>& convertedItems,
                                         ItemStackCollection& awardedItems) {
    for (const configs::ExpeditionItemConversion& entry : expedition.itemConversion) {
        if (!entry.source) continue;
        const std::int32_t count = configs::ExpeditionUtils::GetRemainingExpeditionitemCount(entry.source.get(), -1);
        if (count <= 0) continue;
        convertedItems.push_back(configs::ItemStack::ExpeditionItem(*entry.source, count));
        awardedItems.Add(entry.conversion.Multiply(static_cast<float>(count)));
    }
}

void Expedition::SendNodeStatistics(const ExpeditionNode& node, std::string_view action) {
    StatEvent("Progress", std::string(action), false, 1)
        .SetItem(static_cast<const configs::GameItemComponent*>(&node))
        .Field("node_tags", node.GetTagsString())
        .Send();
}

void Expedition::ExternalCompleteNode(const ExpeditionNode& node) {
    ExpeditionProgress* record = RecordOfOwner(node);
    // Leaving early for a completed node keeps NodeFinish from being sent twice. Neither the
    // parents nor a record of the node are required.
    if (!record || record->completed[node.fileId]) return;
    record->RemoveCompletedNode(node);
    SendNodeStatistics(node, "NodeFinish");
}

// Forgets the running record and the completion alike, so the state becomes Inactive. No closing
// listener runs and no leftovers are converted, unlike in DoRemoveExpedition.
void Expedition::ResetExpedition(const ExpeditionData& expedition) {
    const std::shared_ptr<ExpeditionData> key = Shared(expedition);
    expeditions.Remove(key);
    completed.Remove(key);
    // Scene progress is kept by another module, which is reached only if this profile has it.
    if (!korv::ModuleBase::ModuleExists("Scenes")) return;
    for (const auto& node : expedition.elements) {
        const auto* access = dynamic_cast<const configs::ENodeSceneAccess*>(node.get());
        if (access && access->scene) Scenes::Instance().ResetSceneProgress(*access->scene);
    }
}

ExpeditionProgress& Expedition::CreateRecord(const ExpeditionData& expedition,
                                             std::shared_ptr<configs::ExpeditionGameEventData> gameEvent) {
    auto progress = std::make_shared<ExpeditionProgress>();
    progress->gameEvent = std::move(gameEvent);
    // The version is stored at the start so that IsOutdated can later compare it with the
    // config's.
    progress->majorVersion = expedition.majorVersion;
    // Set replaces any record already there, so callers that must keep progress check first. The
    // map's share keeps the returned reference valid after the local pointer ends.
    expeditions.Set(Shared(expedition), progress);
    StatEvent("ExpeditionStart").SetItem(expedition.itemId).Send();
    return *progress;
}

void Expedition::StartEventExpedition(const ExpeditionData& expedition, const configs::ExpeditionGameEventData& gameEvent) {
    // Without this check a repeated start would replace the running record and lose its progress.
    // An earlier completion does not prevent a new start.
    if (GetExpeditionProgress(expedition)) return;
    CreateRecord(expedition, Shared(gameEvent));
}

// Closes in a fixed order: listeners, conversion, clean-up of collected rewards, then the move to
// completed. The record stays in place until the last step, so listeners still see a running
// expedition. Without a record the listeners are skipped, but the expedition is marked completed
// all the same.
void Expedition::DoRemoveExpedition(const ExpeditionData& expedition, korv::Timestamp completionTime,
                                    CompleteExpeditionResponse* response) {
    if (expedition.questsHandledByEvent) expedition.questsHandledByEvent->ExpeditionClosing(expedition);

    std::vector<configs::ItemStack> converted;
    ItemStackCollection awards;
    if (ExpeditionProgress* progress = GetExpeditionProgress(expedition)) {
        for (const auto& node : expedition.elements) {
            if (!node) continue;
            if (const auto* listener = dynamic_cast<const configs::IExpeditionCloseListener*>(node.get())) {
                // The first argument is null for a node that has no record, and response may be
                // null too, so listeners have to accept both.
                listener->ExpeditionClosing(NodeRecord(*progress, node->fileId).get(), progress->completed[node->fileId],
                                            completionTime, response);
            }
            // A separate test and not an else, because one node may implement both interfaces.
            if (const auto* listener = dynamic_cast<const configs::IExpeditionConversionListener*>(node.get())) {
                listener->ExpeditionItemsConvert(converted, awards);
            }
        }
    }

    // Without a response nothing is converted or awarded, and what the conversion listeners
    // gathered above is dropped.
    if (response) {
        GetExpeditionConversion(expedition, converted, awards);
        // Left empty when nothing was converted, so the response tells that apart from a list.
        response->convertedItems = std::nullopt;
        if (!converted.empty()) {
            response->convertedItems = converted;
            const std::vector<configs::ItemStack> merged = awards.ToVector();
            StatEvent("ResourceConversion")
                .FieldForAdmin("from", converted)
                .FieldForAdmin("to", merged)
                .SetItem(expedition.itemId)
                .Send();
            // Items may convert into nothing; the statistic is still sent then, but no transaction
            // is made.
            if (!merged.empty()) {
                TransactionInfo(&TransactionSource::ExpeditionConversion, expedition.itemId, korv::FileId::None).Award(merged);
            }
        }
    }

    // Leftover expedition items have no use outside their expedition: they never show as rewards.
    // The collected list is not persisted, so the inventory is not taken for writing.
    Inventory& inventory = Inventory::InstanceReadonly();
    if (inventory.collectedAwards) {
        std::erase_if(*inventory.collectedAwards, [&](const configs::ItemStack& stack) {
            return stack.type == configs::StackType::ExpeditionItem && stack.ItemId() == expedition.itemId;
        });
    }

    const std::shared_ptr<ExpeditionData> key = Shared(expedition);
    // Entered in completed before the record goes, so the expedition is at no point missing from
    // both maps. The local key keeps the config alive while the map lets go of its own share.
    completed.Set(key, completionTime);
    expeditions.Remove(key);
}

void Expedition::Event(const korv::ServerEvent& event, bool& changed) {
    // A completion applied below dispatches a new event that comes back here before this call
    // ends, so the walk keeps its state in locals.
    for (const auto& [expedition, progress] : expeditions) {
        if (!expedition || !progress) continue;
        // Expeditions with no listener for this event type are skipped before their records are
        // walked.
        const auto listeners = expedition->eventListeners().For(event.Type());
        if (listeners.empty()) continue;
        std::vector<const ExpeditionNode*> completedNodes;
        // Just nodes with a record receive events; an available node that has none is passed over.
        for (const auto& [fileId, record] : progress->progress) {
            if (!record) continue;
            const auto listened = fileId;
            const auto entry = std::find_if(listeners.begin(), listeners.end(),
                                            [&](const configs::NodeEventListeners::Entry& e) { return e.node->fileId == listened; });
            if (entry == listeners.end()) continue;
            // Set as soon as a listening node gets the event, even if it completes nothing, and
            // never set back to false, so a caller's earlier true survives.
            changed = true;
            bool nodeCompleted = false;
            entry->Deliver(event, *record, nodeCompleted);
            // Completions are collected and applied after this loop, because applying one
            // dispatches another event, and its changes must not land in the middle of the walk
            // over these records.
            if (nodeCompleted) completedNodes.push_back(entry->node);
        }
        for (const ExpeditionNode* node : completedNodes) {
            progress->RemoveCompletedNode(*node);
            SendNodeStatistics(*node, "NodeFinish");
        }
    }
}

// Unlike CreateRecord, this ties the record to no game event and sends no statistic. It also
// replaces a record that is already there.
ExpeditionProgress& Expedition::AddExpeditionProgress(const ExpeditionData& expedition) {
    auto progress = std::make_shared<ExpeditionProgress>();
    progress->majorVersion = expedition.majorVersion;
    expeditions.Set(Shared(expedition), progress);
    return *progress;
}

// Changes the two maps and nothing else: no listener is told, and leftover items are neither
// converted nor removed from the collected rewards.
void Expedition::SetExpeditionCompleted(const ExpeditionData& expedition, korv::Timestamp time) {
    const std::shared_ptr<ExpeditionData> key = Shared(expedition);
    expeditions.Remove(key);
    completed.Set(key, time);
}

// Clears the same two entries as ResetExpedition but leaves the progress of the expedition's
// scenes as it is.
void Expedition::DeleteExpedition(const ExpeditionData& expedition) {
    const std::shared_ptr<ExpeditionData> key = Shared(expedition);
    completed.Remove(key);
    expeditions.Remove(key);
}

}  // namespace tamrows::modules
