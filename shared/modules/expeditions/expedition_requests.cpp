// The requests of the Expedition module: the expedition life cycle (start, complete, close, close
// when outdated) and the node requests with their shared steps.

#include <string>

#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::ExpeditionAccessibility;
using configs::ExpeditionData;
using configs::ExpeditionNode;
using configs::ExpeditionNodeProgress;
using configs::ExpeditionProgress;

namespace {

// Turns the null config of a request into an exception before anything is changed. The returned
// reference is valid as long as the request keeps its pointer.
const ExpeditionData& RequireExpedition(const std::shared_ptr<ExpeditionData>& expedition) {
    if (!expedition) throw korv::NullReferenceException("The request names no expedition");
    return *expedition;
}

void SendExpeditionStatistics(const char* action, const ExpeditionData& expedition) {
    StatEvent(action).SetItem(expedition.itemId).Send();
}

std::string NodeText(const ExpeditionNode& node) { return "Node '" + std::to_string(static_cast<std::int32_t>(node.fileId)) + "'"; }

}  // namespace

// The checks run from the expedition's own kind to the player's record: special event, NPE, gate
// node, NPE-only, completed, running. The first that fails decides the message, so their order is
// part of the behaviour.
void Expedition::StartExpedition::Process(Expedition& module) {
    const ExpeditionData& config = RequireExpedition(expedition);
    const std::string name = "Expedition " + config.name();
    if (config.accessibility == ExpeditionAccessibility::SpecialEvent) Fail(name + " should be started by special event");

    std::shared_ptr<ExpeditionNode> gate = config.activatesAfter;
    const configs::IScenesFacts* scenes = configs::IScenesFacts::Current();
    const std::shared_ptr<configs::NewPlayerExperienceConfig> npe = scenes ? scenes->GetCurrentNpe() : nullptr;
    if (npe && !npe->IsValidExpedition(config, gate)) Fail(name + " cannot be started in NPE");
    if (gate) SharedUtils::ThrowIfNotCompleted(gate.get());
    if (!npe && config.accessibility == ExpeditionAccessibility::NpeOnly) Fail(name + " can only be started in NPE");
    if (!module.completed.GetOrDefault(expedition).IsNull()) Fail(name + " already completed");
    // Starting a running expedition succeeds without effect: no second record and no second
    // ExpeditionStart event.
    if (module.GetExpeditionProgress(config)) return;
    module.CreateRecord(config, nullptr);
}

void Expedition::CompleteExpedition::Process(Expedition& module, CompleteExpeditionResponse& response) {
    const ExpeditionData& config = RequireExpedition(expedition);
    ExpeditionProgress* progress = module.GetExpeditionProgress(config);
    if (!progress) Fail("Expedition is not active");
    if (config.beginShutDownAfter) SharedUtils::ThrowIfNotCompleted(config.beginShutDownAfter.get());
    // A timer already in force is kept, so repeating the request cannot move the close time.
    if (!progress->GetCloseTimer().IsNull()) return;
    const char* action = "ExpeditionTimerStarted";
    if (config.shutDownTimer == korv::Duration::Zero) {
        module.DoRemoveExpedition(config, korv::Timestamp::Now(), &response);
        action = "ExpeditionClose";
    } else {
        // Only the time is stored here; the record stays for CloseExpedition to remove once that
        // time has passed. With a timer of one hour, a request at 12:00 stores 13:00.
        progress->closeTimer = korv::Timestamp::Now() + config.shutDownTimer;
    }
    SendExpeditionStatistics(action, config);
}

void Expedition::CloseExpedition::Process(Expedition& module, CompleteExpeditionResponse& response) {
    const ExpeditionData& config = RequireExpedition(expedition);
    const ExpeditionProgress* progress = module.GetExpeditionProgress(config);
    if (!progress) return;
    // Copied before the removal, which deletes the record, and passed on as the completion time,
    // so a late request does not shift it.
    const korv::Timestamp closeTime = progress->GetCloseTimer();
    if (closeTime.IsNull() || !closeTime.Passed()) return;
    module.DoRemoveExpedition(config, closeTime, &response);
    SendExpeditionStatistics("ExpeditionClose", config);
}

void Expedition::CloseOutdatedExpedition::Process(Expedition& module, Inventory::RewardsResponse&) {
    const ExpeditionData& config = RequireExpedition(expedition);
    const ExpeditionProgress* progress = module.GetExpeditionProgress(config);
    if (!progress) return;
    if (!module.IsOutdated(config, *progress)) Fail("Expedition is not outdated");
    // Read before the removal deletes the record; the statistics below report this version, not
    // the config's.
    const std::int32_t storedVersion = progress->majorVersion;
    // The null response means that no item conversion is paid; the compensation below takes its
    // place. It is awarded after the removal, which strips this expedition's items from the awards
    // collected so far.
    module.DoRemoveExpedition(config, korv::Timestamp::Now(), nullptr);
    TransactionInfo(&TransactionSource::InGameCompensation, config.itemId, korv::FileId::None)
        .Award(config.majorVersionChangeCompensation);
    StatEvent("ExpeditionCloseOutdated").SetItem(config.itemId).Amount(static_cast<float>(storedVersion)).Send();
}

void Expedition::ExpeditionNodeRequest::Process(Expedition& module, Inventory::RewardsResponse& response) {
    if (!node) throw korv::NullReferenceException("The request names no node");
    const ExpeditionData* owner = node->owner();
    ExpeditionProgress* progress = owner ? module.GetExpeditionProgress(*owner) : nullptr;
    if (!progress) Fail("Expedition is not active");
    const korv::Timestamp closeTime = progress->GetCloseTimer();
    if (!closeTime.IsNull() && closeTime.Passed()) Fail("Expedition is closed");

    const bool wasCompleted = progress->completed[node->fileId];
    if (wasCompleted && !node->activeAfterCompletion()) Fail(NodeText(*node) + " already completed");
    std::shared_ptr<ExpeditionNodeProgress> record = NodeRecord(*progress, node->fileId);
    // The rules run on the instance the expedition holds, whatever instance the request carried.
    const std::shared_ptr<ExpeditionNode> config = (*owner)[node->fileId];
    if (!config) throw korv::NullReferenceException("The node is not in its expedition");
    const bool hadRecord = record != nullptr;
    // The new record stays local until the action has returned, so an action that throws leaves
    // nothing stored. It is activated first, so a complete request can work on a node that was
    // never started.
    if (!record) {
        if (!module.IsNodeUnlocked(config.get())) Fail(NodeText(*node) + " not availible");
        record = std::make_shared<ExpeditionNodeProgress>();
        config->Activate(*record);
    }

    bool completed = wasCompleted;
    DoNodeAction(*config, *record, completed, response);

    // The bookkeeping runs only on the change from open to completed. A node that was completed
    // earlier and stays active skips it, and its new record, if one was made, is stored by the
    // other branch.
    if (!wasCompleted && completed) {
        // A record made by this request is dropped with the completion, even for a node that
        // keeps its state.
        progress->RemoveCompletedNode(*config);
    } else if (!hadRecord) {
        progress->progress.Set(config->fileId, record);
    }
    // Completion outranks the rest: a request that makes the record and finishes the node reports
    // NodeFinish alone.
    SendNodeStatistics(*config, completed ? "NodeFinish" : hadRecord ? "NodeProgress" : "NodeStart");
}

// Nothing is left to do here, because Process has already made and activated the record when there
// was none.
void Expedition::StartNode::DoNodeAction(const ExpeditionNode&, ExpeditionNodeProgress&, bool&, Inventory::RewardsResponse&) {}

// The completion flag is not touched, so an interaction by itself does not complete a node.
void Expedition::InteractWithNode::DoNodeAction(const ExpeditionNode& node, ExpeditionNodeProgress& progress, bool&,
                                                Inventory::RewardsResponse&) {
    node.Interact(progress, p);
}

void Expedition::CompleteNode::DoNodeAction(const ExpeditionNode& node, ExpeditionNodeProgress& progress, bool& completed,
                                            Inventory::RewardsResponse&) {
    configs::CompleteNode args;
    args.p = p;
    args.cash = cash;
    if (sceneObject.scene) args.sceneObject = sceneObject;
    args.extra = extra;
    // Completion is the assumption; a rule with steps left clears the flag, and Process then keeps
    // the record.
    completed = true;
    node.Complete(progress, args, completed);
}

}  // namespace tamrows::modules
