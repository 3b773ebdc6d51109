/*
 * Implements two scene-related expedition nodes. The uncover node gathers target bits from
 * successive requests in the record's p, and both completion and progress count the low bits of
 * that value. The access node keeps nothing of its own: it derives access from its node state and
 * owning expedition, and a visit is handed to the expedition facts, because a direct completion
 * request throws. Its expedition queries fall back to None or the null time when facts, owner or
 * record are missing.
 */
#include "shared/configs/live/expeditions/scene_nodes.h"

#include <algorithm>

#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/node_bit_set.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::configs {

// ENodeUncoverObject ----------------------------------------------------------------------------

void ENodeUncoverObject::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    // Leaves both p and completed as the caller passed them, so a single action records no bits.
    if (!needUncoverEverything) return;
    // The union keeps earlier targets and makes repeated bits harmless: with three targets, p = 5
    // and a request of 6 give 7, so three low bits are set and the node completes.
    progress.p = static_cast<std::int32_t>(static_cast<std::uint32_t>(progress.p) | static_cast<std::uint32_t>(args.p));
    // More targets than the bit set holds can never all be uncovered.
    const auto count = static_cast<std::int32_t>(targets.size());
    completed = NodeBitSet::CountLow(progress.p, count) == count;
}

std::optional<std::string> ENodeUncoverObject::validate() const {
    if (targets.empty()) return "Object list empty";
    if (std::any_of(targets.begin(), targets.end(), [](const SceneIdRef& target) { return target.empty(); })) {
        return "Есть пустые ссылки";
    }
    // The modulo in GetProgress would turn 32 targets into a count of 0, so 31 is the largest size
    // accepted.
    if (targets.size() >= NodeBitSet::Capacity) return "Превышен лимит в 31 объект";
    return std::nullopt;
}

std::int32_t ENodeUncoverObject::GetProgress(const ExpeditionNodeProgress* progress) const {
    if (!progress) return 0;
    const auto count = static_cast<std::int32_t>(targets.size() % NodeBitSet::Capacity);
    return NodeBitSet::CountLow(progress->p, count);
}

// ENodeSceneAccess ------------------------------------------------------------------------------

namespace {

// Available, InProgress or Completed: the node has been reached and its expedition not removed.
bool IsOpen(NodeState state) {
    return state == NodeState::Available || state == NodeState::InProgress || state == NodeState::Completed;
}

}  // namespace

void ENodeSceneAccess::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)progress;
    (void)args;
    // Cleared before the throw, so a caller that catches the exception does not see a completed
    // node.
    completed = false;
    throw korv::NotSupportedException("ENodeSceneAccess cannot be completed");
}

std::optional<std::string> ENodeSceneAccess::validate() const {
    if (!scene) return "Не указана сцена";
    const ExpeditionData* expedition = owner();
    // The comparison is skipped for a node without an owner; the scene was checked above and can
    // be dereferenced.
    if (expedition && scene->energyType != expedition->energyType) return "Несовпадение типов энергии!";
    return std::nullopt;
}

std::string ENodeSceneAccess::fallbackEditorText() const {
    return "Доступ к локации " + (scene ? scene->name() : std::string());
}

bool ENodeSceneAccess::CanAccessScene() const {
    const ExpeditionData* expedition = owner();
    return IsOpen(state()) && expedition && expedition->active();
}

// Unlike CanAccessScene, this ignores whether the expedition is active, so a scene can be kept
// when it can no longer be entered.
bool ENodeSceneAccess::ShouldKeepScene() const { return IsOpen(state()); }

void ENodeSceneAccess::OnSceneVisit() const {
    if (IExpeditionFacts* facts = IExpeditionFacts::Current(false)) facts->ExternalCompleteNode(*this);
}

ExpeditionState ENodeSceneAccess::GetState() const {
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    const ExpeditionData* expedition = owner();
    return facts && expedition ? facts->GetExpeditionState(*expedition) : ExpeditionState::None;
}

korv::Timestamp ENodeSceneAccess::GetCloseTimer() const {
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    const ExpeditionData* expedition = owner();
    const ExpeditionProgress* record = facts && expedition ? facts->GetExpeditionProgress(*expedition) : nullptr;
    return record ? record->GetCloseTimer() : korv::Timestamp();
}

}  // namespace tamrows::configs
