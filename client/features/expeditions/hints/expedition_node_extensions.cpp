/*
 * Finds guidance for a node by asking its live behaviour or, failing that, by walking up through
 * its unfinished parents, depth first. The hint found at the far end is reworded on the way back,
 * so that it speaks of a prerequisite of the node first asked about. A separate lookup goes from
 * an item's source to the multi-craft node that makes the item.
 */
#include "client/features/expeditions/hints/expedition_node_extensions.h"

#include <algorithm>
#include <set>

#include "client/features/expeditions/hints/quest_tutorial_keys.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/screens/home/common/expedition_quest.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

// A missing key and an empty one both count as no text.
bool HasKey(const korv::localization::Lkey<>& text) { return !text.key().value_or(std::string()).empty(); }

korv::localization::LStringPtr PrerequisiteOf(const korv::localization::Lkey<>& text) {
    return QuestTutorialKeys::Prerequisite[std::make_shared<korv::localization::Lkey<>>(text)];
}

// The asked set is shared by the whole walk, not just the current path, so a node reached through
// two branches is asked once and gives no hint the second time.
std::shared_ptr<TutorialHint> NodeHint(const configs::ExpeditionNode& node, std::set<const configs::ExpeditionNode*>& asked) {
    if (!asked.insert(&node).second) {
        korv::Logger::Current().LogWarning("[ExpeditionNodeExtensions] The parents of node " + node.ToString() + " come back to it");
        return nullptr;
    }
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    if (system != nullptr) {
        // A live behaviour's answer is final, even when it is null: the parents are not tried
        // then.
        if (const std::shared_ptr<ExpeditionBehaviour> behaviour = system->GetNodeProcessor(&node)) return behaviour->GetTutorial();
    }
    for (const std::shared_ptr<configs::ExpeditionNode>& parent : node.parents) {
        if (parent == nullptr || parent->completed()) continue;
        // A parent with an active quest of its own gives a plain message and is not searched
        // further.
        if (system != nullptr) {
            if (const std::shared_ptr<ExpeditionQuest> quest = system->GetActiveOwnedQuest(*parent)) {
                return std::make_shared<TutorialHintSimpleMessage>(PrerequisiteOf(quest->data()->text));
            }
        }
        const std::shared_ptr<TutorialHint> hint = NodeHint(*parent, asked);
        // A parent without a hint does not end the search; the next one is tried, and the first
        // hint found wins.
        if (hint == nullptr) continue;
        // Runs at every level on the way back. If A waits for B and B for a live C, the hint first
        // gets C's text and then B's, so the player reads about B. A parent without text leaves
        // the wording as it is.
        if (HasKey(parent->text)) hint->message = PrerequisiteOf(parent->text);
        hint->buttonText = std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Show);
        if (auto* pointing = dynamic_cast<TutorialHintPointOnEntity*>(hint.get())) {
            // Only ever lowers the limit; a hint already below Secondary keeps its own.
            pointing->maxPriority = std::min(pointing->maxPriority, HintPriority::Secondary);
        }
        return hint;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<TutorialHint> ExpeditionNodeExtensions::GetTutorial(const configs::ExpeditionNode* node) {
    if (node == nullptr) return nullptr;
    std::set<const configs::ExpeditionNode*> asked;
    return NodeHint(*node, asked);
}

std::shared_ptr<TutorialHint> ExpeditionNodeExtensions::GetTutorial(const configs::IGameEventGlobalQuest* task) {
    const auto* quest = dynamic_cast<const configs::ExpeditionNodeGlobalQuest*>(task);
    if (quest == nullptr) return nullptr;
    const std::shared_ptr<configs::ExpeditionNode> node = quest->node();
    return GetTutorial(node.get());
}

std::shared_ptr<configs::ENodeMultiCraft> ExpeditionNodeExtensions::GetMultiCraftByProducedItemSource(const configs::ExpeditionData& data,
                                                                                                     const configs::ExpeditionNode& source) {
    for (const std::shared_ptr<configs::ExpeditionNode>& node : data.elements) {
        auto multiCraft = std::dynamic_pointer_cast<configs::ENodeMultiCraft>(node);
        if (multiCraft == nullptr) continue;
        for (const configs::MultiCraftRecipe& recipe : multiCraft->recipes) {
            if (recipe.product.type != configs::StackType::ExpeditionItem) continue;
            const auto item = std::dynamic_pointer_cast<configs::ENodeExpeditionItem>(recipe.product.expeditionItemNode());
            if (item == nullptr) continue;
            const auto& sources = item->itemSources();
            // Sources are compared by address, so the caller must pass the config's own node and
            // not a copy.
            if (std::any_of(sources.begin(), sources.end(), [&](const auto& s) { return s.get() == &source; })) return multiCraft;
        }
    }
    return nullptr;
}

}  // namespace tamrows::client
