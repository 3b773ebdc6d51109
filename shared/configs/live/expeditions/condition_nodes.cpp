/*
 * Measures conditions that are judged from the player's present state, not from a count kept in
 * the node: each GetProgress here computes its figure anew when asked. Other modules are reached
 * through fact interfaces for the map, the scenes, the relations and the expedition, and a missing
 * interface is answered as nothing reached instead of as an error. Of the records, only the timed
 * condition reads the one passed in; ENodePrerequisite fetches the record of the node it depends
 * on. A figure can therefore fall again, for instance when the player leaves a scene.
 */
#include "shared/configs/live/expeditions/condition_nodes.h"

#include <algorithm>
#include <cstddef>

#include <boost/describe/enum_to_string.hpp>

#include "shared/configs/catalog/progression/character_relation.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/runtime/profile.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {

namespace {

// The player's level; 0 without a current profile.
std::int32_t PlayerLevel() {
    // The test comes before the inventory is read, so without a profile every level rule above 1
    // stays unmet.
    if (!korv::Profile::current()) return 0;
    return Inventory::InstanceReadonly().level;
}

}  // namespace

// A node named Mill that must be InProgress at step 2 gives "Mill InProgress step2"; one that must
// be Completed gives just "Mill".
std::optional<std::string> ENodePrerequisite::defaultDisplayName() const {
    if (text.hasNonEmptyKey()) return text.debugValue();
    std::string result;
    if (level > 1) result = "Уровень " + std::to_string(level);
    if (node) {
        result += node->name();
        if (nodeState != NodeState::Completed) {
            result += std::string(" ") + boost::describe::enum_to_string(nodeState, "");
            if (nodeState == NodeState::InProgress && nodeProgressStep > 0)
                result += " step" + std::to_string(nodeProgressStep);
        }
    }
    return result;
}

std::int32_t ENodePrerequisite::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    return CalculateProgress();
}

std::vector<std::string_view> ENodePrerequisite::modules() const {
    std::vector<std::string_view> result;
    if (level >= 1) result.emplace_back("Inventory");
    if (node) {
        result.emplace_back("Expedition");
        if (const auto* condition = dynamic_cast<const ENodeCondition*>(node.get())) {
            for (std::string_view name : condition->modules()) {
                // The name was already added above for the node itself, so it is left out here to
                // keep it from being listed twice.
                if (name != "Expedition") result.push_back(name);
            }
        }
    }
    return result;
}

std::int32_t ENodePrerequisite::CalculateProgress() const {
    if (level > 1 && PlayerLevel() < level) return 0;
    if (node) {
        const IExpeditionFacts* facts = IExpeditionFacts::Current();
        ExpeditionNodeProgress* record = nullptr;
        // Without facts the state counts as None and the record stays null, which is why the
        // record is tested before its time mark is read.
        const NodeState state = facts ? facts->GetNodeState(*node, record) : NodeState::None;
        // The comparison relies on NodeState's values rising as a node advances. A state past the
        // required one skips the timer and step tests: with InProgress and step 5 required, a node
        // in progress at 3 answers 3, and a completed one answers the full total of 5.
        if (state < nodeState) return 0;
        if (state == nodeState) {
            if (timerStarted && record && record->t.IsNull()) return 0;
            if (nodeProgressStep > 0) {
                const std::int32_t reached = node->GetProgress(record);
                if (reached < nodeProgressStep) return reached;
            }
        }
    }
    return total();
}

std::int32_t ENodeTimedPrerequisite::GetProgress(const ExpeditionNodeProgress* progress) const {
    if (requireNodeCompletion && !requireNodeCompletion->completed()) return 0;
    const korv::Timestamp start = progress ? progress->t : korv::Timestamp();
    // The window is measured from the activation mark: started at 10:00 with one hour, the answer
    // is 1 at 10:30 and 0 at 11:30.
    if (localTimer.value > 0 && (start + localTimer).Passed()) return 0;
    if (!globalTimer.IsNull() && globalTimer.Passed()) return 0;
    return 1;
}

std::shared_ptr<Icon> ENodePlaceBuilding::defaultIcon() const {
    return buildings.empty() ? nullptr : buildings.front().TryGetIcon();
}

std::int32_t ENodePlaceBuilding::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    const IPlayerMapFacts* facts = IPlayerMapFacts::Current();
    if (!facts) return 0;
    std::int32_t placed = 0;
    // A building listed twice counts twice when placed, which agrees with total(), the plain
    // length of the list.
    for (const SceneIdRef& building : buildings) {
        if (facts->IsPlaced(building.id)) ++placed;
    }
    return placed;
}

std::shared_ptr<Icon> ENodeVisitScene::defaultIcon() const { return scene ? scene->icon : nullptr; }

std::int32_t ENodeVisitScene::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    const IScenesFacts* facts = IScenesFacts::Current();
    const std::shared_ptr<SceneData> current = facts ? facts->GetCurrentScene() : nullptr;
    if (!current) return 0;
    // Scenes are matched by object identity, so `scene` must be the very object the facts hand
    // out, not an equal copy.
    if (scene) return current.get() == scene.get() ? 1 : 0;
    return dynamic_cast<const HomeSceneData*>(current.get()) ? 1 : 0;
}

bool ENodeReachMilestones::CheckCharacter(const CharacterRelation* relation) const {
    if (!relation) return false;
    std::int32_t required = relationLevel;
    const auto relations = RelationsData::Instance();
    // The milestone level serves as an index into the milestones. A value beyond the list is
    // stopped by the bounds test, and relationLevel alone then decides.
    const auto band = static_cast<std::size_t>(level);
    if (relations && band < relations->milestiones.size()) required = std::max(required, relations->milestiones[band].level);
    // With a required level of 6 and 20 points, level 7 with 0 points passes, level 6 needs its 20
    // points, and level 5 fails whatever its points.
    return relation->totalLevel > required || (relation->totalLevel == required && relation->relationPoints >= relationPoints);
}

std::int32_t ENodeReachMilestones::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    if (character) return CheckCharacter(character->relation()) ? 1 : 0;
    const IRelationsFacts* facts = IRelationsFacts::Current();
    if (!facts) return 0;
    const auto relations = facts->Relations();
    // The count is not capped at `count`: seven matching characters answer 7 even where three are
    // enough.
    return static_cast<std::int32_t>(
        std::count_if(relations.begin(), relations.end(), [&](const CharacterRelation* relation) { return CheckCharacter(relation); }));
}

}  // namespace tamrows::configs
