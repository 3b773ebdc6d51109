/*
 * Keeps the set of live node behaviours of one expedition in step with its progress record. Nodes
 * are flagged as started by walking from seeds, recorded nodes and auto-starting nodes; a flagged
 * node goes live once it is unlocked, and stays so until it is completed, unless it remains active
 * after completion. Refresh does this work: it flags, then merges the previous behaviours with the
 * node list, then hands out the records. New behaviours come from a factory table shared by the
 * whole process, where the first matching row wins. Per-node state sits in arrays parallel to the
 * expedition's element list, so a node's index is the key throughout.
 */
#include "client/features/expeditions/runtime/active_expedition.h"

#include <typeinfo>
#include <utility>

#include "client/features/expeditions/behaviours/expedition_cheat_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/behaviours/expedition_custom_order.h"
#include "client/features/expeditions/behaviours/expedition_energy_generator.h"
#include "client/features/expeditions/behaviours/expedition_find_objects.h"
#include "client/features/expeditions/behaviours/expedition_finish.h"
#include "client/features/expeditions/behaviours/expedition_fuel_production.h"
#include "client/features/expeditions/behaviours/expedition_global_tasks_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_merchant.h"
#include "client/features/expeditions/behaviours/expedition_mountain_of_gifts_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_multi_craft.h"
#include "client/features/expeditions/behaviours/expedition_multi_growth.h"
#include "client/features/expeditions/behaviours/expedition_multi_production.h"
#include "client/features/expeditions/behaviours/expedition_need_resources.h"
#include "client/features/expeditions/behaviours/expedition_node_offer.h"
#include "client/features/expeditions/behaviours/expedition_pile_of_gifts_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_production.h"
#include "client/features/expeditions/behaviours/expedition_quest_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_rate_us_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_roulette.h"
#include "client/features/expeditions/behaviours/expedition_server_logic.h"
#include "client/features/expeditions/behaviours/expedition_simple_behaviours.h"
#include "client/features/expeditions/behaviours/expedition_timer_gift.h"
#include "client/features/expeditions/behaviours/expedition_timed_nodes.h"
#include "client/features/expeditions/behaviours/expedition_tutorial.h"
#include "client/features/expeditions/behaviours/expedition_uncover_object.h"
#include "client/features/expeditions/behaviours/expedition_upgrade_building.h"
#include "client/features/expeditions/behaviours/expedition_wait_for_condition.h"
#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/runtime/expedition_access_scene_behaviour.h"
#include "client/world/world_controller.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/global_tasks_node.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/system.h"

namespace tamrows::client {

namespace {

using detail::CurrentScene;
using detail::ScenesModule;

// The cast also succeeds for classes derived from T, which is why the order of the factory rows
// matters.
template <class T>
bool Is(const configs::ExpeditionNode& node) {
    return dynamic_cast<const T*>(&node) != nullptr;
}

// The cast is unchecked, so this may run only for a node that the row's own test has accepted.
// Rows that name ExpeditionNode as TNode pass the base pointer on unchanged.
template <class TNode, class TBehaviour>
std::shared_ptr<ExpeditionBehaviour> Make(const std::shared_ptr<configs::ExpeditionNode>& node) {
    return std::make_shared<TBehaviour>(std::static_pointer_cast<TNode>(node));
}

// Rows are tried from top to bottom, so a row for a base class must stand below the rows for
// classes derived from it, or it would take their nodes. A null maker marks a known node type that
// gets the dummy behaviour without a warning.
std::vector<ActiveExpedition::FactoryRow> MakeRows() {
    using namespace configs;
    return {
        {"ENodeQuest", "ExpeditionQuest", &Is<ENodeQuest>, &Make<ENodeQuest, ExpeditionQuestBehaviour>},
        {"ENodeNeedResources", "ExpeditionNeedResources", &Is<ENodeNeedResources>,
         &Make<ENodeNeedResources, expeditions::ExpeditionNeedResources>},
        {"ENodeProduction", "ExpeditionProduction", &Is<ENodeProduction>, &Make<ENodeProduction, ExpeditionProduction>},
        {"ENodeRoulette", "ExpeditionRoulette", &Is<ENodeRoulette>, &Make<ENodeRoulette, ExpeditionRoulette>},
        {"ENodeFuelProduction", "ExpeditionFuelProduction", &Is<ENodeFuelProduction>,
         &Make<ENodeFuelProduction, ExpeditionFuelProduction>},
        {"ENodeSpecialOrder", "ExpeditionCustomOrder", &Is<ENodeSpecialOrder>, &Make<ENodeSpecialOrder, ExpeditionCustomOrder>},
        {"ENodeUncoverObject", "ExpeditionUncoverObject", &Is<ENodeUncoverObject>,
         &Make<ENodeUncoverObject, ExpeditionUncoverObject>},
        {"ENodeCheat", "ExpeditionCheatBehaviour", &Is<ENodeCheat>, &Make<ENodeCheat, ExpeditionCheatBehaviour>},
        {"ENodeTutorial", "ExpeditionTutorial", &Is<ENodeTutorial>, &ExpeditionTutorial::Create},
        {"ENodeCharacterMilestone", "ExpeditionCharacterMilestone", &Is<ENodeCharacterMilestone>,
         &Make<ExpeditionNode, ExpeditionCharacterMilestone>},
        {"ENodeFindObjects", "ExpeditionFindObjects", &Is<ENodeFindObjects>, &Make<ENodeFindObjects, ExpeditionFindObjects>},
        {"ENodeMultiProduction", "ExpeditionMultiProduction", &Is<ENodeMultiProduction>,
         &Make<ENodeMultiProduction, ExpeditionMultiProduction>},
        {"ENodeMultiGrowth", "ExpeditionMultiGrowth", &Is<ENodeMultiGrowth>, &Make<ENodeMultiGrowth, ExpeditionMultiGrowth>},
        {"ENodeMultiCraft", "ExpeditionMultiCraft", &Is<ENodeMultiCraft>, &Make<ENodeMultiCraft, ExpeditionMultiCraft>},
        {"ENodeSceneAccess", "ExpeditionAccessSceneBehaviour", &Is<ENodeSceneAccess>,
         &Make<ENodeSceneAccess, ExpeditionAccessSceneBehaviour>},
        {"ENodeMerchant", "ExpeditionMerchant", &Is<ENodeMerchant>, &Make<ExpeditionNode, ExpeditionMerchant>},
        {"ENodeTimerGift", "ExpeditionTimerGift", &Is<ENodeTimerGift>, &Make<ExpeditionNode, ExpeditionTimerGift>},
        {"ENodeEnergyGenerator", "ExpeditionEnergyGeneratorBehaviour", &Is<ENodeEnergyGenerator>,
         &Make<ExpeditionNode, ExpeditionEnergyGeneratorBehaviour>},
        {"ENodeAttachedEntity", "ExpeditionClientLogic", &Is<ENodeAttachedEntity>, &Make<ExpeditionNode, ExpeditionClientLogic>},
        {"ENodeSocialBonus", "ExpeditionSocialBonusBehaviour", &Is<ENodeSocialBonus>,
         &Make<ENodeSocialBonus, ExpeditionSocialBonusBehaviour>},
        {"ENodeCollection", "ExpeditionCollectionBehaviour", &Is<ENodeCollection>, nullptr},
        {"ENodeTaskAction", "ExpeditionTaskAction", &Is<ENodeTaskAction>, nullptr},
        {"ENodeTimer", "ExpeditionTimer", &Is<ENodeTimer>, &Make<ENodeTimer, ExpeditionTimer>},
        {"ENodeOffer", "ExpeditionNodeOffer", &Is<ENodeOffer>, &Make<ENodeOffer, ExpeditionNodeOffer>},
        {"ENodeGroupSum", "ExpeditionGroupSum", &Is<ENodeGroupSum>, &Make<ENodeGroupSum, ExpeditionGroupSum>},
        {"ENodePileOfGifts", "ExpeditionPileOfGiftsBehaviour", &Is<ENodePileOfGifts>,
         &Make<ENodePileOfGifts, ExpeditionPileOfGiftsBehaviour>},
        {"ENodeMountainOfGifts", "ExpeditionMountainOfGiftsBehaviour", &Is<ENodeMountainOfGifts>,
         &Make<ENodeMountainOfGifts, ExpeditionMountainOfGiftsBehaviour>},
        {"ENodeGlobalTasks", "ExpeditionGlobalTasksBehaviour", &Is<ENodeGlobalTasks>,
         &Make<ENodeGlobalTasks, ExpeditionGlobalTasksBehaviour>},
        {"ENodeRateUs", "ExpeditionRateUsBehaviour", &Is<ENodeRateUs>, &ExpeditionRateUsBehaviour::Create},
        {"ENodeUpgradeBuilding", "ExpeditionUpgradeBuilding", &Is<ENodeUpgradeBuilding>,
         &Make<ENodeUpgradeBuilding, ExpeditionUpgradeBuilding>},
        {"ENodeCondition", "ExpeditionWaitForCondition", &Is<ENodeCondition>, &Make<ENodeCondition, ExpeditionWaitForCondition>},
        {"ENodeAbstractTimedServerLogic", "ExpeditionTimedServerLogic", &Is<ENodeAbstractTimedServerLogic>,
         &Make<ENodeAbstractTimedServerLogic, ExpeditionTimedServerLogic>},
        {"ENodeServerSideLogic", "ExpeditionServerLogic", &Is<ENodeServerSideLogic>,
         &Make<ENodeServerSideLogic, ExpeditionServerLogic>},
        {"ENodeFinishExpedition", "ExpeditionFinish", &Is<ENodeFinishExpedition>, &Make<ENodeFinishExpedition, ExpeditionFinish>},
    };
}

}  // namespace

// The table is built on the first call and lives until the process ends. Callers get the table
// itself, so a change made through the reference affects every expedition.
std::vector<ActiveExpedition::FactoryRow>& ActiveExpedition::FactoryRows() {
    static std::vector<FactoryRow> rows = MakeRows();
    return rows;
}

// Gives the first row that accepts the node, or -1 when none does.
int ActiveExpedition::FactoryRowOf(const configs::ExpeditionNode& node) {
    const std::vector<FactoryRow>& rows = FactoryRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].matches(node)) return static_cast<int>(i);
    }
    return -1;
}

// Looks the row up by behaviour name, not node name, and replaces the maker of the first match; an
// unknown name changes nothing and gives false. Behaviours that are already live stay as they are,
// since the maker is used only when a node goes live.
bool ActiveExpedition::SetFactoryMaker(const std::string& behaviour, decltype(FactoryRow::make) make) {
    for (FactoryRow& row : FactoryRows()) {
        if (row.behaviour != behaviour) continue;
        row.make = std::move(make);
        return true;
    }
    return false;
}

// The node must not be null. A matched row without a maker and an unmatched node both end in the
// dummy behaviour, but only the unmatched one is logged.
std::shared_ptr<ExpeditionBehaviour> ActiveExpedition::FactoryBehaviour(const std::shared_ptr<configs::ExpeditionNode>& node) {
    const int row = FactoryRowOf(*node);
    if (row >= 0) {
        const FactoryRow& found = FactoryRows()[static_cast<std::size_t>(row)];
        if (found.make) return found.make(node);
        return std::make_shared<DummyExpeditionBehaviour>(node);
    }
    // Taking typeid of a reference to a polymorphic object gives its dynamic type, so the warning
    // names the concrete node class.
    const configs::ExpeditionNode& held = *node;
    korv::Logger::Current().LogWarning("Client behaviour for expedition node " + tamrows::detail::SystemClassName(typeid(held)) +
                                       " is not implemented");
    return std::make_shared<DummyExpeditionBehaviour>(node);
}

// Reads once the facts that Refresh needs on every pass, so that the casts are not repeated there.
// Nodes already flagged as started are only noted as seeds, because walking on from them needs a
// progress record, which arrives with the first Refresh.
ActiveExpedition::ActiveExpedition(std::shared_ptr<configs::ExpeditionData> data,
                                   const std::set<const configs::ExpeditionNode*>& nodesFlaggedStarted)
    : data_(std::move(data)) {
    const std::size_t count = data_->elements.size();
    flaggedStarted_.assign(count, false);
    walked_.assign(count, false);
    facts_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<configs::ExpeditionNode>& node = data_->elements[i];
        // A null element still takes up its slot, which keeps the arrays aligned with the element
        // list.
        if (node == nullptr) continue;
        // A producer counts only if it names an item; consumers are taken without such a check.
        if (const auto* producer = dynamic_cast<const configs::IExpeditionItemProducer*>(node.get());
            producer != nullptr && !producer->expeditionItem().empty()) {
            facts_[i].producer = producer;
        }
        facts_[i].consumer = dynamic_cast<const configs::IExpeditionItemConsumer*>(node.get());
        facts_[i].activeAfterCompletion = node->activeAfterCompletion();
        facts_[i].fileId = node->fileId;
        facts_[i].present = true;
        if (nodesFlaggedStarted.contains(node.get())) {
            flaggedStarted_[i] = true;
            pendingSeeds_.push_back(node.get());
        }
        if (auto scene = std::dynamic_pointer_cast<configs::ENodeSceneAccess>(node)) allScenes_.push_back(std::move(scene));
    }
}

// The index alone proves nothing, since a node of another expedition may also have index 3, so the
// element at that place must be this very object. A negative index wraps to a huge value in the
// cast, but the sign test rejects it before it is used.
bool ActiveExpedition::Owns(const configs::ExpeditionNode& node) const {
    const auto index = static_cast<std::size_t>(node.index);
    return node.index >= 0 && index < data_->elements.size() && data_->elements[index].get() == &node;
}

bool ActiveExpedition::flagged(const configs::ExpeditionNode& node) const {
    // Ownership is tested first because it also guarantees that the index is within range.
    return Owns(node) && flaggedStarted_[static_cast<std::size_t>(node.index)];
}

// Flags the node and the nodes it starts, going deeper only through those whose requirements are
// completed. Suppose A starts B, and B starts C: with A completed, B is flagged and walked, so C
// is flagged too; with A still open, B is flagged but C is not. B is then walked when it goes
// live. Being flagged therefore does not imply being walked.
void ActiveExpedition::FlagStartFrom(const configs::ExpeditionNode& node) {
    if (!Owns(node)) return;
    const auto index = static_cast<std::size_t>(node.index);
    flaggedStarted_[index] = true;
    walked_[index] = true;
    for (const std::shared_ptr<configs::ExpeditionNode>& next : node.GetNodesFlaggedForStarting()) {
        // Auto-starting nodes are left to Refresh, which starts them from their own requirements.
        // Skipping nodes that are already flagged also ends the recursion if the links form a
        // loop.
        if (next == nullptr || next->autoStart || !Owns(*next) || flaggedStarted_[static_cast<std::size_t>(next->index)]) continue;
        flaggedStarted_[static_cast<std::size_t>(next->index)] = true;
        if (progress_ != nullptr && AllRequirementsCompleted(*next, progress_->completed)) FlagStartFrom(*next);
    }
}

// A node without parents passes. A null parent is logged and skipped rather than blocking, so a
// null parent beside a completed one still gives true.
bool ActiveExpedition::AllRequirementsCompleted(const configs::ExpeditionNode& node, const FileIdBitArray& completed) {
    for (const std::shared_ptr<configs::ExpeditionNode>& parent : node.parents) {
        if (parent == nullptr) {
            korv::Logger::Current().LogError("Node have a null parent (" + node.name() + ")");
            continue;
        }
        if (!completed[parent->fileId]) return false;
    }
    return true;
}

bool ActiveExpedition::Unlocked(const configs::ExpeditionNode& node, bool hasRecord) const {
    // The module's rule read from the record at hand: a node with a record is unlocked, and so is
    // one whose parents, all of this expedition, are completed; anything else asks the module.
    if (hasRecord) return true;
    // Parents are read in order, so the first one that is null or foreign hands the whole decision
    // to the module, while an open parent met earlier settles it as locked. This part needs a
    // progress record; Refresh calls it only when there is one.
    for (const std::shared_ptr<configs::ExpeditionNode>& parent : node.parents) {
        if (parent == nullptr || !Owns(*parent)) return node.unlocked();
        if (!progress_->completed[parent->fileId]) return false;
    }
    return true;
}

// Rebuilds the live set for the given record; a null record stops everything. Both index lists are
// ascending because behaviours are added in node order, so one cursor over the old list is enough.
// With old indices 1 and 4, and node 4 now completed while node 5 unlocks, 1 is kept, 4 is stopped
// and 5 is created.
void ActiveExpedition::Refresh(std::shared_ptr<configs::ExpeditionProgress> progress, IExpeditionSystemInternals* system) {
    // Swapping moves the previous set aside and reuses the buffers of both lists.
    old_.swap(active_);
    oldIndex_.swap(activeIndex_);
    active_.clear();
    activeIndex_.clear();
    progress_ = std::move(progress);
    std::size_t merge = 0;
    if (progress_ != nullptr) {
        const std::vector<std::shared_ptr<configs::ExpeditionNode>>& nodes = data_->elements;
        const FileIdBitArray& completed = progress_->completed;
        records_.resize(nodes.size());
        material_.resize(nodes.size());
        // Seeds are walked once, now that the completed nodes are known, and then dropped.
        for (const configs::ExpeditionNode* seed : pendingSeeds_) FlagStartFrom(*seed);
        pendingSeeds_.clear();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!facts_[i].present) {
                records_[i] = nullptr;
                continue;
            }
            // Only nodes marked here can be live: those still open, and completed ones that stay
            // active.
            material_[i] = !completed[facts_[i].fileId] || facts_[i].activeAfterCompletion;
            // A walked node that is completed and does not stay active needs no record: it can
            // neither be flagged anew nor be live.
            if (walked_[i] && !material_[i]) {
                records_[i] = nullptr;
                continue;
            }
            progress_->progress.TryGetValue(facts_[i].fileId, records_[i]);
            // A walked node has already passed its flag on, so only its record was needed.
            if (walked_[i]) continue;
            const configs::ExpeditionNode& node = *nodes[i];
            // A record shows that the node has started, whatever its requirements say; without
            // one, only an auto-starting node with completed requirements begins a walk.
            if (records_[i] != nullptr || (node.autoStart && AllRequirementsCompleted(node, completed))) FlagStartFrom(node);
        }
        // The scene is looked up at most once per call, and only if some behaviour is created.
        GameScene* scene = nullptr;
        bool sceneRead = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const NodeFacts& facts = facts_[i];
            if (!facts.present) continue;
            // Producers and consumers are reported on every refresh for completed nodes as well,
            // before any check of whether the node is live.
            if (system != nullptr) {
                if (facts.producer != nullptr) system->AddExpeditionItemProducer(*facts.producer);
                if (facts.consumer != nullptr) system->AddExpeditionItemConsumer(*facts.consumer);
            }
            // True when the cursor stands on a behaviour that belongs to this node. Each such
            // entry must be consumed in this round, or the cursor would stay behind and later
            // nodes would lose their behaviours.
            const bool belongs = merge < old_.size() && oldIndex_[merge] == i;
            if (material_[i]) {
                const std::shared_ptr<configs::ExpeditionNode>& node = nodes[i];
                std::shared_ptr<ExpeditionBehaviour> taken;
                if (belongs) taken = std::move(old_[merge++]);
                if (flaggedStarted_[i] && Unlocked(*node, records_[i] != nullptr)) {
                    // A kept behaviour goes on as the same object and is not told of the scene
                    // again. A new one first passes its flag on, which matters for a node that was
                    // flagged while its requirements were still open.
                    if (taken == nullptr) {
                        FlagStartFrom(*node);
                        taken = FactoryBehaviour(node);
                        if (!sceneRead) {
                            scene = CurrentScene();
                            sceneRead = true;
                        }
                        if (scene != nullptr) taken->SceneChanged(*scene);
                    }
                    // Adding in node order keeps the index list ascending, as the next merge
                    // requires.
                    active_.push_back(std::move(taken));
                    activeIndex_.push_back(i);
                } else if (taken != nullptr) {
                    // Flags never clear, so this happens only after the record was reset under a
                    // kept object: the behaviour stops rather than leaving its attachments behind.
                    taken->Stop();
                }
            } else if (belongs) {
                // The node is completed and does not stay active, so its behaviour ends here.
                old_[merge++]->Stop();
            }
        }
    }
    // With a record, the walk has already consumed the old entries, since their nodes are present
    // in the list. This loop has work when the record is null: the cursor is still at 0 and all of
    // the old behaviours are stopped.
    for (; merge < old_.size(); ++merge) {
        if (old_[merge] != nullptr) old_[merge]->Stop();
    }
    old_.clear();
    oldIndex_.clear();
    // Records go out only after the new set is complete, so a behaviour that looks up another
    // node's processor during its update finds the new set and not a half-built one.
    for (std::size_t k = 0; k < active_.size(); ++k) {
        // The scratch record is handed over (the next walk reads it again).
        active_[k]->UpdateProgress(progress_ != nullptr ? std::move(records_[activeIndex_[k]]) : nullptr);
    }
}

// Compares node addresses among the live behaviours only, so a node that is locked, or completed
// and stopped, gives null just as a null argument does.
std::shared_ptr<ExpeditionBehaviour> ActiveExpedition::GetNodeProcessor(const configs::ExpeditionNode* node) const {
    if (node == nullptr) return nullptr;
    for (const std::shared_ptr<ExpeditionBehaviour>& behaviour : active_) {
        if (behaviour->node().get() == node) return behaviour;
    }
    return nullptr;
}

// Without a progress record the result is a default timestamp.
korv::Timestamp ActiveExpedition::GetCloseTimer() const { return progress_ != nullptr ? progress_->GetCloseTimer() : korv::Timestamp(); }

void ActiveExpedition::ExpeditionClosed() {
    // The loop runs over a copy, so a behaviour that causes the live set to change while closing
    // neither upsets the iteration nor destroys an object still waiting for its call.
    const std::vector<std::shared_ptr<ExpeditionBehaviour>> live = active_;
    for (const std::shared_ptr<ExpeditionBehaviour>& behaviour : live) behaviour->ExpeditionClosed();
}

}  // namespace tamrows::client
