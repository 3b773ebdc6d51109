#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/economy/milestone_level.h"

namespace tamrows::configs {

class CharacterRelationsData;
class CharacterRelation;

// Met at a player level and a least state (and progress) of another node.
class ENodePrerequisite : public ENodeCondition {
public:
    // Player level required; below 2 requires nothing.
    std::int32_t level = 0;
    // Null: no node rule.
    std::shared_ptr<ExpeditionNode> node;
    // The least state `node` must have.
    NodeState nodeState = NodeState::Completed;
    // Above 0: in the required state, node's progress must also reach this.
    std::int32_t nodeProgressStep = 0;
    // In the required state, node's record must have a time mark set.
    bool timerStarted = false;

    bool isSingularAction() const override { return nodeProgressStep == 0; }
    std::int32_t total() const override { return nodeProgressStep < 2 ? 1 : nodeProgressStep; }
    std::shared_ptr<ExpeditionNode> virtualDependency() const override { return node; }
    // The debug text of `text` when set; else "Уровень " + level (above 1), the node's name, its
    // state's name after a blank when it is not Completed, and " step" + nodeProgressStep for
    // InProgress with a step.
    std::optional<std::string> defaultDisplayName() const override;
    // CalculateProgress; the record is not read.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // The Inventory module (level 1 or more), the Expedition module (with a node), then the
    // node's own modules other than the Expedition module when it is a condition.
    std::vector<std::string_view> modules() const override;
    // 0 while the player's level is below `level` (above 1) or `node` is below `nodeState` (or, in
    // it, lacks the time mark `timerStarted` asks for, or its progress short of
    // nodeProgressStep, which is then the figure); otherwise total.
    std::int32_t CalculateProgress() const;

    BOOST_DESCRIBE_CLASS(ENodePrerequisite, (ENodeCondition), (level, node, nodeState, nodeProgressStep, timerStarted),
                         (), ())
};

// Met when another node is completed inside a window from this node's activation (t) and before
// a fixed deadline.
class ENodeTimedPrerequisite : public ENodeCondition {
public:
    // Zero or less: no window.
    korv::Duration localTimer;
    // Null: no deadline.
    korv::Timestamp globalTimer;
    // Null: none.
    std::shared_ptr<ExpeditionNode> requireNodeCompletion;

    // t = now.
    void Activate(ExpeditionNodeProgress& progress) const override { progress.t = korv::Timestamp::Now(); }
    std::int32_t total() const override { return 1; }
    std::shared_ptr<ExpeditionNode> virtualDependency() const override { return requireNodeCompletion; }
    std::string_view module() const override { return "Expedition"; }
    bool mustSendStart() const override { return true; }
    // 1 while requireNodeCompletion is completed (or null), the local window from t (a missing
    // record counts as a null t) is open and the global deadline has not passed; else 0. Once the
    // window has closed the node can no longer be met.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;

    BOOST_DESCRIBE_CLASS(ENodeTimedPrerequisite, (ENodeCondition), (localTimer, globalTimer, requireNodeCompletion), (),
                         ())
};

// Met at relation milestones with one character, or with `count` characters.
class ENodeReachMilestones : public ENodeCondition {
public:
    MilestoneLevel level = MilestoneLevel::Initial;
    // Relation level to reach when higher than the band's first level.
    std::int32_t relationLevel = 0;
    // Relation points needed within the reached level.
    std::int32_t relationPoints = 0;
    // Null: any characters, counted.
    std::shared_ptr<CharacterRelationsData> character;
    std::int32_t count = 1;

    bool isSingularAction() const override { return character != nullptr; }
    std::int32_t total() const override { return character ? 1 : count; }
    std::string_view module() const override { return "Relations"; }
    // 1 or 0 for the one character; without a character, the number of characters whose relation
    // reaches the band.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // Whether the relation reaches the larger of the band's first level and relationLevel: a higher
    // level, or that level with at least relationPoints; false without a relation.
    bool CheckCharacter(const CharacterRelation* relation) const;

    BOOST_DESCRIBE_CLASS(ENodeReachMilestones, (ENodeCondition), (level, relationLevel, relationPoints, character, count), (), ())
};

// Met when the listed buildings are placed on the player's map.
class ENodePlaceBuilding : public ENodeCondition {
public:
    std::vector<SceneIdRef> buildings;

    bool isSingularAction() const override { return buildings.size() == 1; }
    std::int32_t total() const override { return static_cast<std::int32_t>(buildings.size()); }
    std::string_view module() const override { return "PlayerMap"; }
    // The icon of the first building's object; none without buildings.
    std::shared_ptr<Icon> defaultIcon() const override;
    // How many of `buildings` have their object id among the player's placed map objects.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // "Нет связи со зданием" without buildings.
    std::optional<std::string> validate() const override {
        if (buildings.empty()) return "Нет связи со зданием";
        return std::nullopt;
    }

    BOOST_DESCRIBE_CLASS(ENodePlaceBuilding, (ENodeCondition), (buildings), (), ())
};

// Met while the player is in a given scene, or in a home scene.
class ENodeVisitScene : public ENodeCondition {
public:
    // Null: any home scene.
    std::shared_ptr<SceneData> scene;

    bool isSingularAction() const override { return true; }
    std::int32_t total() const override { return 1; }
    std::string_view module() const override { return "Scenes"; }
    // The scene's icon; none without a scene.
    std::shared_ptr<Icon> defaultIcon() const override;
    // With `scene`, 1 while the current scene is it; without, 1 while the current scene is a home
    // scene; else 0 (also without a current scene).
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;

    BOOST_DESCRIBE_CLASS(ENodeVisitScene, (ENodeCondition), (scene), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodePlaceBuilding)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodePrerequisite)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeReachMilestones)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeTimedPrerequisite)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeVisitScene)
