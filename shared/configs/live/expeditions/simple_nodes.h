#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/profile/economy/milestone_level.h"

namespace tamrows::configs {

// Met at a fame level: progress is the player's fame level plus 1.
class ENodeFameLevel : public ENodeCondition {
public:
    std::int32_t level = 0;

    std::int32_t total() const override { return level; }

    BOOST_DESCRIBE_CLASS(ENodeFameLevel, (ENodeCondition), (level), (), ())
};

// Met at a labour capacity.
class ENodeGetPower : public ENodeCondition {
public:
    std::int32_t power = 1;

    std::int32_t total() const override { return power; }

    BOOST_DESCRIBE_CLASS(ENodeGetPower, (ENodeCondition), (power), (), ())
};

// Met when `count` objects of a decor are placed.
class ENodeHaveDecor : public ENodeCondition {
public:
    std::shared_ptr<PlayerNonPersistentEntityData> decor;
    std::int32_t count = 1;

    std::int32_t total() const override { return count; }

    BOOST_DESCRIBE_CLASS(ENodeHaveDecor, (ENodeCondition), (decor, count), (), ())
};

// Met when the player holds the stack's amount.
class ENodeHaveItems : public ENodeCondition {
public:
    ItemStack items;

    std::int32_t total() const override { return items.amount; }

    BOOST_DESCRIBE_CLASS(ENodeHaveItems, (ENodeCondition), (items), (), ())
};

// Met when `count` positions of a tileable are placed.
class ENodeHaveTileables : public ENodeCondition {
public:
    std::shared_ptr<TileableData> tileable;
    std::int32_t count = 1;

    std::int32_t total() const override { return count; }

    BOOST_DESCRIBE_CLASS(ENodeHaveTileables, (ENodeCondition), (tileable, count), (), ())
};

// Met from a mansion restoration stage on; always met without a stage.
class ENodeMansionLevel : public ENodeCondition {
public:
    std::shared_ptr<MansionRestorationStage> stage;

    std::int32_t total() const override { return 1; }

    BOOST_DESCRIBE_CLASS(ENodeMansionLevel, (ENodeCondition), (stage), (), ())
};

// The expedition's finishing node: completes unconditionally.
class ENodeFinishExpedition : public ExpeditionNode {
public:
    EditorColor editorColor() const override { return EditorColor::Red; }

    BOOST_DESCRIBE_CLASS(ENodeFinishExpedition, (ExpeditionNode), (), (), ())
};

// An obsolete character-milestone node; it can never be completed.
class ENodeCharacterMilestone : public ExpeditionNode {
public:
    MilestoneLevel level = MilestoneLevel::Initial;

    EditorColor editorColor() const override { return EditorColor::Blue; }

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

    BOOST_DESCRIBE_NESTED_ENUM(Type, None, SpawnFirstChicken, StartTutorialParty, CheatItems)
    BOOST_DESCRIBE_CLASS(ENodeCheat, (ExpeditionNode), (type, sceneIdRef, targetSceneIdRef, objectRef, cheatItems), (), ())
};

}  // namespace tamrows::configs
