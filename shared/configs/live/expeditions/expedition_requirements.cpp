/*
 * Defines two requirement types, one that blocks until a node is completed and one until it is
 * unlocked, and the factory that builds a requirement on a node. The factory chooses the type and
 * stores the node as the target, from which IsRequired and ToLString read it back through
 * TargetNode.
 */
#include "shared/configs/live/expeditions/expedition_requirements.h"

#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/shared_localization_utils.h"

namespace tamrows::configs {
namespace {

const ExpeditionNode* TargetNode(const RequirementTarget& target) { return target.As<ExpeditionNode>(); }

// One object of each type serves all requirements. Both last for the whole program, which the
// RequirementType references further down depend on.
const ExpeditionRequrement kExpedition;
const ExpeditionStartRequirement kExpeditionStart;

}  // namespace

// The value argument is ignored; the target node alone decides.
bool ExpeditionRequrement::IsRequired(std::int32_t, const RequirementTarget& target) const {
    // Without a current profile nothing is completed yet.
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    return !facts || !facts->IsNodeCompleted(TargetNode(target));
}

korv::localization::LStringPtr ExpeditionRequrement::ToLString(std::int32_t, const RequirementTarget& target) const {
    return SharedLocalizationUtils::GetNodeRequirementText(TargetNode(target));
}

bool ExpeditionStartRequirement::IsRequired(std::int32_t, const RequirementTarget& target) const {
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    // Without a current profile the node counts as locked, so the requirement blocks.
    return !facts || !facts->IsNodeUnlocked(TargetNode(target));
}

korv::localization::LStringPtr ExpeditionStartRequirement::ToLString(std::int32_t,
                                                                     const RequirementTarget& target) const {
    return SharedLocalizationUtils::GetNodeRequirementText(TargetNode(target));
}

}  // namespace tamrows::configs

namespace tamrows {

const RequirementType& RequirementType::Expedition = configs::kExpedition;
const RequirementType& RequirementType::ExpeditionStart = configs::kExpeditionStart;

Requirement Requirement::ExpeditionNode(const configs::ExpeditionNode* node, bool start) {
    // A null node means there is nothing to wait for, so callers with an optional node need no
    // check of their own.
    if (!node) return None();
    // The target shares the node's ownership with its expedition; a node outside one is held
    // without ownership for the requirement's life (the caller keeps it).
    std::shared_ptr<const configs::ExpeditionNode> held = node->SharedFromOwner();
    // This constructor pairs an empty owner with the node's address. The pointer is not null, but
    // its use count is 0 and destroying it never deletes the node.
    if (!held) held = std::shared_ptr<const configs::ExpeditionNode>(std::shared_ptr<void>(), node);
    return Get(start ? RequirementType::ExpeditionStart : RequirementType::Expedition, 0,
               RequirementTarget::Of(std::move(held)));
}

}  // namespace tamrows
