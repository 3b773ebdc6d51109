#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/timer_nodes.h"

namespace tamrows::configs {

class CollectionItem;

// The verb the client shows for a node's action.
enum class NeedResourcesLogic : std::int32_t {
    Build = 0,
    Craft = 1,
    Use = 2,
    Repair = 3,
    Produce = 4,
    Gift = 5,
    Give = 6,
    Start = 7,
    Open = 8,
    Collect = 9,
    Inspect = 10,
    Clear = 11,
    Do = 12,
};
BOOST_DESCRIBE_ENUM(NeedResourcesLogic, Build, Craft, Use, Repair, Produce, Gift, Give, Start, Open, Collect, Inspect,
                    Clear, Do)

// A condition over listed obstacles cleared; expedition items may be spread over them.
class ENodeClearObstacle : public ENodeCondition, public IExpeditionItemProducer, public IExpeditionTargetSceneObjects {
public:
    std::vector<SceneIdRef> fromList;
    bool highlightTargets = false;
    // Characters drawn to the obstacles.
    std::vector<std::shared_ptr<CharacterData>> excavateAttractCharacters;
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }
    // 0: every listed obstacle; else how many must be cleared.
    std::int32_t requirePartialCount = 0;
    // 0: no spreading; else the expedition items spread over the required obstacles.
    std::int32_t spreadCount = 0;

    BOOST_DESCRIBE_CLASS(ENodeClearObstacle, (ENodeCondition),
                         (fromList, highlightTargets, excavateAttractCharacters, item, requirePartialCount, spreadCount), (), ())
};

// A condition over the obstacles of one type on one scene, counted by objects, stages or energy.
class ENodeClearObstacleByType : public ENodeCondition,
                                 public IExpeditionItemProducer,
                                 public IExpeditionTargetSceneObjects {
public:
    // The unit of counting.
    enum class CountMode : std::int32_t { Objects = 0, Stages = 1, Energy = 2 };

    std::shared_ptr<SceneData> scene;
    std::shared_ptr<ObstacleData> obstacleType;
    // How many such obstacles the scene holds.
    std::int32_t expectedObjectCount = 0;
    std::int32_t spreadCount = 0;
    CountMode countMode = CountMode::Objects;
    bool highlightTargets = false;
    // Characters drawn to the obstacles.
    std::vector<std::shared_ptr<CharacterData>> attractCharacters;
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }

    // Units per obstacle: 1 for Objects; the type's clear stages plus 1 for Stages; the type's
    // energyCost for Energy. 1 before initialisation.
    std::int32_t objectStages() const noexcept { return objectStages_; }
    // Every object of `scene` whose config is `obstacleType`, in the scene's entity order; empty
    // when either is missing. Built at initialisation.
    const std::vector<SceneIdRef>& GetFullList() const noexcept { return computedList; }

    // Fills objectStages and computedList from the obstacle type and the scene.
    void Init() override;

    BOOST_DESCRIBE_NESTED_ENUM(CountMode, Objects, Stages, Energy)
    BOOST_DESCRIBE_CLASS(ENodeClearObstacleByType, (ENodeCondition),
                         (scene, obstacleType, expectedObjectCount, spreadCount, countMode, highlightTargets, attractCharacters,
                          item),
                         (),
                         ())

private:
    // Initialisation caches; not persisted.
    std::int32_t objectStages_ = 1;
    std::vector<SceneIdRef> computedList;
};

// Counts clear events that pass its scene, reward and type filters.
class ENodeClearObstacleEvents : public ENodeEventCounter<SceneClearEvent> {
public:
    // Null: any scene.
    std::shared_ptr<SceneData> filterByScene;
    // Null: any obstacle; else only obstacles whose energyItem is this item.
    std::shared_ptr<ItemData> filterByRewards;
    // Empty: any type; else the cleared object's config must be listed.
    std::vector<std::shared_ptr<ClearableObjectData>> filterByTypes;

    EditorColor editorColor() const override { return EditorColor::Lime; }

    BOOST_DESCRIBE_CLASS(ENodeClearObstacleEvents, (ENodeEventCounter<SceneClearEvent>),
                         (filterByScene, filterByRewards, filterByTypes), (), ())
};

// A condition over listed chests opened; one expedition item per chest.
class ENodeFindInChests : public ENodeCondition, public IExpeditionItemProducer, public IExpeditionTargetSceneObjects {
public:
    std::vector<SceneIdRef> list;
    bool highlightTargets = false;
    // Characters drawn to the chests.
    std::vector<std::shared_ptr<CharacterData>> excavateAttractCharacters;
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }

    EditorColor editorColor() const override { return EditorColor::Green; }

    BOOST_DESCRIBE_CLASS(ENodeFindInChests, (ENodeCondition), (list, highlightTargets, excavateAttractCharacters, item), (), ())
};

// Listed objects found one request each; the record's p is the bit set of found objects.
class ENodeFindObjects : public ExpeditionNode,
                         public IExpeditionItemConsumer,
                         public IExpeditionItemProducer,
                         public IExpeditionTargetSceneObjects {
public:
    // How the client picks the cutscene of a find.
    enum class CutsceneSelectionStrategy : std::int32_t { ByNodeProgress = 0, ByObject = 1 };

    // At most 31 objects.
    std::vector<SceneIdRef> list;
    bool highlightTargets = false;
    std::vector<Cutscene> foundCutscenes;
    CutsceneSelectionStrategy cutsceneSelectionStrategy = CutsceneSelectionStrategy::ByNodeProgress;
    bool hideTooltip = false;
    // Paid for each object found.
    std::vector<ItemStack> findCost;
    // Awarded for each object found.
    std::vector<ItemStack> extraRewardsForEach;
    EntityAttractorSettings attractorSettings;
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }
    NeedResourcesLogic logic = NeedResourcesLogic::Use;
    std::shared_ptr<Icon> tooltipIcon;
    // The player character's animation when finding.
    CharacterAnimationType findAnimation = CharacterAnimationType::Action;

    EditorColor editorColor() const override { return EditorColor::Green; }
    bool isSingularAction() const override { return false; }
    std::int32_t total() const override { return static_cast<std::int32_t>(list.size()); }

    BOOST_DESCRIBE_NESTED_ENUM(CutsceneSelectionStrategy, ByNodeProgress, ByObject)
    BOOST_DESCRIBE_CLASS(ENodeFindObjects, (ExpeditionNode),
                         (list, highlightTargets, foundCutscenes, cutsceneSelectionStrategy, hideTooltip, findCost,
                          extraRewardsForEach, attractorSettings, item, logic, tooltipIcon, findAnimation),
                         (), ())
};

// Listed chests of one scene, all to be opened before the timer ends.
class ENodeCollection : public ENodeTimer {
public:
    // A chest of targetScene and the collection item it holds.
    class CollectionChestWrapper {
    public:
        SceneIdRef chest;
        std::shared_ptr<CollectionItem> item;
        std::int32_t amount = 0;

        BOOST_DESCRIBE_CLASS(CollectionChestWrapper, (), (chest, item, amount), (), ())
    };

    std::shared_ptr<SceneData> targetScene;
    std::vector<CollectionChestWrapper> chests;
    std::vector<ItemStack> rewards;

    EditorColor editorColor() const override { return EditorColor::Red; }

    BOOST_DESCRIBE_CLASS(ENodeCollection, (ENodeTimer), (targetScene, chests, rewards), (), ())
};

}  // namespace tamrows::configs
