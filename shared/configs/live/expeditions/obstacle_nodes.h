#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
#include "shared/framework/configloader/config_type.h"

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

// A condition over listed obstacles cleared; expedition items may be spread over them. Progress is
// read from the Scenes module's records (the `cleared` bits of each obstacle's scene).
class ENodeClearObstacle : public ENodeCondition, public IExpeditionItemProducer, public IExpeditionTargetSceneObjects {
public:
    std::vector<SceneIdRef> fromList;
    bool highlightTargets = false;
    // Characters drawn to the obstacles.
    std::vector<std::shared_ptr<CharacterData>> excavateAttractCharacters;
    ExpeditionItem item;
    // 0: every listed obstacle; else how many must be cleared.
    std::int32_t requirePartialCount = 0;
    // 0: no spreading; else the expedition items spread over the required obstacles.
    std::int32_t spreadCount = 0;

    const ExpeditionItem& expeditionItem() const override { return item; }
    // The scene of the first listed obstacle; null for an empty list.
    std::shared_ptr<SceneData> targetScene() const override;
    std::string_view module() const override { return "Scenes"; }
    std::vector<SceneIdRef> sceneRefs() const override { return fromList; }
    std::vector<std::shared_ptr<CharacterData>> attractsCharacters() const override { return excavateAttractCharacters; }
    bool HighlightsTargets() const override { return highlightTargets; }
    bool IsCompleted() const override { return completed(); }
    bool isSingularAction() const override { return false; }

    // requirePartialCount when non-zero, else the list length.
    std::int32_t actualCount() const;
    // The listed obstacles cleared, in list order, counting stops at actualCount; an obstacle of a
    // scene without a record counts as not cleared.
    std::int32_t GetClearedCount() const;
    // spreadCount when at least 1; else requirePartialCount when at least 1; else the list length.
    std::int32_t total() const override;
    // GetClearedCount without spreading, else its spread count.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // clearedCount * spreadCount / actualCount (integer division); 0 when actualCount is 0.
    std::int32_t GetSpreadCount(std::int32_t clearedCount) const;
    // The expedition items the obstacle just cleared drops: 1 without spreading, else the spread
    // count of the cleared count minus that of one less.
    std::int32_t GetDroppedExpeditionItemCount() const;
    std::optional<std::string> validate() const override;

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
    std::shared_ptr<SceneData> targetScene() const override { return scene; }
    std::string_view module() const override { return "Scenes"; }
    std::vector<SceneIdRef> sceneRefs() const override { return computedList; }
    std::vector<std::shared_ptr<CharacterData>> attractsCharacters() const override { return attractCharacters; }
    bool HighlightsTargets() const override { return highlightTargets; }
    bool IsCompleted() const override { return completed(); }
    bool isSingularAction() const override { return false; }

    // Units per obstacle: 1 for Objects; the type's clear stages plus 1 for Stages; the type's
    // energyCost for Energy. 1 before initialisation.
    std::int32_t objectStages() const noexcept { return objectStages_; }
    // Every object of `scene` whose config is `obstacleType`, in the scene's entity order; empty
    // when either is missing. Built at initialisation.
    const std::vector<SceneIdRef>& GetFullList() const noexcept { return computedList; }
    // expectedObjectCount * objectStages: the units of the whole scene.
    std::int32_t fullCount() const;

    // The units cleared: 0 without scene, type or scene record; else objectStages per cleared
    // obstacle plus, per obstacle not yet cleared, its current stage (Stages) or the energy at
    // which that stage starts (Energy); fullCount once every listed obstacle is cleared.
    std::int32_t GetClearedCount() const;
    // spreadCount when at least 1, else fullCount.
    std::int32_t total() const override;
    // GetClearedCount without spreading, else its spread count.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // clearedCount * spreadCount / fullCount; 0 when expectedObjectCount or fullCount is 0.
    std::int32_t GetSpreadCount(std::int32_t clearedCount) const;
    // The units one clearing step from prevStage to newStage adds: 1 without spreading; else, with
    // s the smaller of objectStages and newStage, the stage-start energies of s and prevStage
    // apart (Energy mode with a type) or s - prevStage.
    std::int32_t GetDelta(std::int32_t newStage, std::int32_t prevStage) const;
    // The expedition items that step drops: c * spreadCount / n - (c - d) * spreadCount / n with c
    // the cleared count after it, d its delta and n fullCount; 0 when expectedObjectCount or n is 0.
    std::int32_t GetDroppedExpeditionItemCount(std::int32_t newStage, std::int32_t prevStage) const;
    // The expected expedition items of one stage-clear event: the items per unit (spreadCount / n
    // when spreading, else 1; 0 when n is 0) times the event's units in the count mode.
    float GetAverageAward(const SceneObstacleStageClearEvent& evt) const;
    std::optional<std::string> validate() const override;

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
    // The icon of filterByRewards; none without it.
    std::shared_ptr<Icon> defaultIcon() const override;
    // 1 when CheckFilter passes for the cleared object, else 0.
    void Filter(const SceneClearEvent& data, std::int32_t& increment) const override;
    // False when the scene filter is set and differs from the object's scene, when the reward
    // filter is set and the object is not an obstacle giving that energy item (a missing object
    // fails), or when the type filter is non-empty and does not list the object's config.
    bool CheckFilter(const SceneIdRef& id, const ClearableObjectData* obstacle) const;
    // With both a scene and a type filter: warns when the scene holds fewer listed objects than
    // count, exactly count of one type, or fewer than twice count.
    std::optional<std::string> validate() const override;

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
    // The scene of the first listed chest; null for an empty list.
    std::shared_ptr<SceneData> targetScene() const override;
    std::string_view module() const override { return "Scenes"; }
    std::vector<SceneIdRef> sceneRefs() const override { return list; }
    std::vector<std::shared_ptr<CharacterData>> attractsCharacters() const override { return excavateAttractCharacters; }
    bool HighlightsTargets() const override { return highlightTargets; }
    bool IsCompleted() const override { return completed(); }
    bool isSingularAction() const override { return false; }

    EditorColor editorColor() const override { return EditorColor::Green; }
    std::int32_t total() const override { return static_cast<std::int32_t>(list.size()); }
    // The listed chests whose bit is set in their scene's record.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // "Object list empty" for an empty list.
    std::optional<std::string> validate() const override;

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
    // The scene of the first listed object; null for an empty list.
    std::shared_ptr<SceneData> targetScene() const override;
    std::vector<SceneIdRef> sceneRefs() const override { return list; }
    std::vector<std::shared_ptr<CharacterData>> attractsCharacters() const override {
        return attractorSettings.excavateAttractCharacters;
    }
    bool HighlightsTargets() const override { return highlightTargets; }
    bool IsCompleted() const override { return completed(); }
    // CanFindObject(reference).
    bool IsReferencedObjectActive(const SceneIdRef& reference) const override { return CanFindObject(reference); }

    // False once the node is Completed or Closed, or for an object not in the list; true without
    // a record; else whether the object's bit is still clear.
    bool CanFindObject(const SceneIdRef& obj) const;
    // With a scene object: it must be accessible, listed ("Invalid scene object token"), within
    // the bit set and not found yet ("Object already collected"); its bit is set, findCost spent
    // and extraRewardsForEach awarded (drop tables rolled once) with an ExpeditionMisc
    // transaction naming the node. Either way completed is whether every listed bit is set.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // The set bits of p among the low list-length bits; 0 without a record.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // Adds findCost.
    void GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const override;
    // The stack's amount in findCost times the objects not found yet.
    std::int32_t GetRemainingCount(const ItemStack& stack) const override;
    // "Object list empty" for an empty list, "Превышен лимит в 31 объект" for 32 or more entries.
    std::optional<std::string> validate() const override;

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
    std::optional<std::string> defaultDisplayName() const override { return "Собери все сокровища"; }
    // The collection icon of the global configs; none without them.
    std::shared_ptr<Icon> defaultIcon() const override;
    // Accepts when every chest is open (p 1 then awards `rewards` with an Expedition transaction
    // naming the node) or once the timer has run out (no reward); else refuses as its base does.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // Whether targetScene has a record in which every chest's bit is set.
    bool AllChestsOpened() const;
    // One Special stack per chest (its collection item and amount), equal stacks merged.
    std::vector<ItemStack> requiredItems() const;

    BOOST_DESCRIBE_CLASS(ENodeCollection, (ENodeTimer), (targetScene, chests, rewards), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeClearObstacle)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeClearObstacleByType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeClearObstacleByType::CountMode)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeClearObstacleEvents)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCollection)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCollection::CollectionChestWrapper)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeFindInChests)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeFindObjects)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeFindObjects::CutsceneSelectionStrategy)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NeedResourcesLogic)
