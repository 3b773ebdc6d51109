/*
 * Builds the text naming the task a player must complete, by walking from a node through its
 * prerequisites. At each step a scene-access node in the current node's expedition decides the
 * text first, then an unmet level, then the inner node.
 */
#include "shared/configs/live/expeditions/shared_localization_utils.h"

#include <set>

#include "shared/configs/live/expeditions/condition_nodes.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/runtime/profile.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {
namespace {

// The first scene-access node of the node's expedition, or null.
const ENodeSceneAccess* FirstSceneAccess(const ExpeditionNode& node) {
    const ExpeditionData* expedition = node.owner();
    if (!expedition) return nullptr;
    for (const auto& element : expedition->elements) {
        // A null element casts to null and is passed over; the order of elements decides which
        // access node wins.
        if (const auto* access = dynamic_cast<const ENodeSceneAccess*>(element.get())) return access;
    }
    return nullptr;
}

std::string TextOf(const korv::localization::Lkey<>& key) { return key.Text().value_or(std::string()); }

}  // namespace

korv::localization::LStringPtr SharedLocalizationUtils::GetNodeRequirementText(const ExpeditionNode* node) {
    if (!node) return nullptr;
    std::set<const ExpeditionNode*> visited;
    const ExpeditionNode* current = node;
    // With A requiring B and B requiring A, the third insert fails and the walk ends on A, whose
    // text is used below.
    while (visited.insert(current).second) {
        if (const ENodeSceneAccess* access = FirstSceneAccess(*current)) {
            const std::string scene = access->scene ? TextOf(access->scene->caption) : std::string();
            return RequiredQuestExpedition(TextOf(current->text), scene);
        }
        const auto* prerequisite = dynamic_cast<const ENodePrerequisite*>(current);
        if (!prerequisite) break;
        const std::int32_t playerLevel = korv::Profile::current() ? Inventory::InstanceReadonly().level : 0;
        // Without a profile the level counts as 0. For a required level of 5, a player at 4 gets
        // the level text, while one at 5 moves on to the inner node.
        if (playerLevel < prerequisite->level) return GlobalKeys::RequirementLevel[prerequisite->level];
        if (!prerequisite->node) break;
        current = prerequisite->node.get();
    }
    return RequiredQuest[TextOf(current->text)];
}

korv::localization::StaticKeyClass SharedLocalizationUtils::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "SharedLocalizationUtils";
    // Each name is paired with its static member, so a key added to the class needs an entry here
    // to reach the key pass.
    type.fields = {StaticKeyField::Key("RequiredQuest", RequiredQuest),
                   StaticKeyField::Key("RequiredQuestExpedition", RequiredQuestExpedition)};
    return type;
}

}  // namespace tamrows::configs
