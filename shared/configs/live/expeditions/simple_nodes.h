#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/economy/milestone_level.h"

namespace tamrows::configs {

// Met at a fame level: progress is the player's fame level plus 1.
class ENodeFameLevel : public ENodeCondition {
public:
    std::int32_t level = 0;

    std::int32_t total() const override { return level; }
    std::string_view module() const override { return "Relations"; }
    EditorColor editorColor() const override { return EditorColor::Lime; }
    // The player's fame level (from 0) plus 1; 1 without the Relations facts.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;

    BOOST_DESCRIBE_CLASS(ENodeFameLevel, (ENodeCondition), (level), (), ())
};

// Met at a labour capacity.
class ENodeGetPower : public ENodeCondition {
public:
    std::int32_t power = 1;

    std::int32_t total() const override { return power; }
    std::string_view module() const override { return "CraftRecipes"; }
    // The player's labour capacity; 0 without the CraftRecipes facts.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;

    BOOST_DESCRIBE_CLASS(ENodeGetPower, (ENodeCondition), (power), (), ())
};

// Met when `count` objects of a decor are placed.
class ENodeHaveDecor : public ENodeCondition {
public:
    std::shared_ptr<PlayerNonPersistentEntityData> decor;
    std::int32_t count = 1;

    std::int32_t total() const override { return count; }
    std::string_view module() const override { return "PlayerMap"; }
    // The decor's icon; none without a decor.
    std::shared_ptr<Icon> defaultIcon() const override;
    // The placed objects of the decor (of item id 0 without one); 0 without the PlayerMap facts.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;

    BOOST_DESCRIBE_CLASS(ENodeHaveDecor, (ENodeCondition), (decor, count), (), ())
};

// Met when the player holds the stack's amount.
class ENodeHaveItems : public ENodeCondition {
public:
    ItemStack items;

    std::int32_t total() const override { return items.amount; }
    bool isSingularAction() const override { return false; }
    // Expedition for an expedition-item stack, else Inventory.
    std::string_view module() const override;
    // For an expedition-item stack the producer's modules when it is a condition, else the
    // Expedition module alone; for other stacks the Inventory module.
    std::vector<std::string_view> modules() const override;
    // The stack's icon.
    std::shared_ptr<Icon> defaultIcon() const override;
    // The player's count of the stack (the current inventory); 0 without a current profile.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // "Нет требуемого предмета" when the stack does not exist.
    std::optional<std::string> validate() const override;

    BOOST_DESCRIBE_CLASS(ENodeHaveItems, (ENodeCondition), (items), (), ())
};

// Met when `count` positions of a tileable are placed.
class ENodeHaveTileables : public ENodeCondition {
public:
    std::shared_ptr<TileableData> tileable;
    std::int32_t count = 1;

    std::int32_t total() const override { return count; }
    std::string_view module() const override { return "PlayerMap"; }
    // The tileable's icon; none without a tileable.
    std::shared_ptr<Icon> defaultIcon() const override;
    // The placed positions of the tileable; 0 without one or without the PlayerMap facts.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;

    BOOST_DESCRIBE_CLASS(ENodeHaveTileables, (ENodeCondition), (tileable, count), (), ())
};

// Met from a mansion restoration stage on; always met without a stage.
class ENodeMansionLevel : public ENodeCondition {
public:
    std::shared_ptr<MansionRestorationStage> stage;

    std::int32_t total() const override { return 1; }
    std::string_view module() const override { return "CraftRecipes"; }
    EditorColor editorColor() const override { return EditorColor::Lime; }
    // 1 without a stage, or when the current mansion stage's index (-1 for none) is at least the
    // stage's; else 0.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;

    BOOST_DESCRIBE_CLASS(ENodeMansionLevel, (ENodeCondition), (stage), (), ())
};

// The expedition's finishing node: completes unconditionally.
class ENodeFinishExpedition : public ExpeditionNode {
public:
    EditorColor editorColor() const override { return EditorColor::Red; }
    std::optional<std::string> defaultDisplayName() const override { return "Конец экспедиции"; }
    // Accepts unconditionally.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;

    BOOST_DESCRIBE_CLASS(ENodeFinishExpedition, (ExpeditionNode), (), (), ())
};

// An obsolete character-milestone node; it can never be completed.
class ENodeCharacterMilestone : public ExpeditionNode {
public:
    MilestoneLevel level = MilestoneLevel::Initial;

    EditorColor editorColor() const override { return EditorColor::Blue; }
    // The name of `level`.
    std::optional<std::string> defaultDisplayName() const override;
    // Always refuses with the assertion error "Obsolete".
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;

    BOOST_DESCRIBE_CLASS(ENodeCharacterMilestone, (ExpeditionNode), (level), (), ())
};

// A developer test step; the client carries out all but the item award.
class ENodeCheat : public ExpeditionNode {
public:
    enum class Type : std::int32_t { None = 0, SpawnFirstChicken = 1, StartTutorialParty = 2, CheatItems = 3 };

    Type type = Type::None;
    SceneIdRef sceneIdRef;
    SceneIdRef targetSceneIdRef;
    std::shared_ptr<GameItem> objectRef;
    // Awarded by a CheatItems step.
    ItemStack cheatItems;

    // "Особое: " + the name of `type`.
    std::optional<std::string> defaultDisplayName() const override;
    // CheatItems awards cheatItems with an ExpeditionMisc transaction naming the node; every type
    // completes (the client carries out the other steps).
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;

    BOOST_DESCRIBE_NESTED_ENUM(Type, None, SpawnFirstChicken, StartTutorialParty, CheatItems)
    BOOST_DESCRIBE_CLASS(ENodeCheat, (ExpeditionNode), (type, sceneIdRef, targetSceneIdRef, objectRef, cheatItems), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCharacterMilestone)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCheat)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCheat::Type)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeFameLevel)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeFinishExpedition)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeGetPower)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeHaveDecor)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeHaveItems)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeHaveTileables)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeMansionLevel)
