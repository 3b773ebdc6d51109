#include "client/features/expeditions/behaviours/expedition_wait_for_condition.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "client/features/expeditions/behaviours/has_item_stack_tutorial.h"
#include "client/features/expeditions/hints/expedition_node_extensions.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/presentation/reward_icons.h"
#include "client/scene/scene_utils.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "client/world_objects/home/power_station_entity_behaviour.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/shop/shop_system.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/live/expeditions/condition_nodes.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

using detail::ModuleOrNull;

ConditionHintBuilders& InstalledBuilders() {
    static ConditionHintBuilders builders;
    return builders;
}

// The references the Scenes module still reports present (their scene has progress and the object
// is not cleared there).
std::vector<configs::SceneIdRef> StillPresent(const std::vector<configs::SceneIdRef>& refs) {
    std::vector<configs::SceneIdRef> present;
    const modules::Scenes* scenes = ModuleOrNull<modules::Scenes>();
    if (scenes == nullptr) return present;
    for (const configs::SceneIdRef& ref : refs) {
        if (scenes->Availible(ref)) present.push_back(ref);
    }
    return present;
}

// Points at the objects still present on `scene` (ghost path on); none when none is left.
std::shared_ptr<TutorialHint> PresentObjects(const std::vector<configs::SceneIdRef>& refs, std::shared_ptr<configs::SceneData> scene) {
    std::vector<configs::SceneIdRef> present = StillPresent(refs);
    if (present.empty()) return nullptr;
    return std::make_shared<TutorialHintFixedObjects>(std::move(present), true, std::move(scene));
}

// A scripted tutorial as a hint: bound to the active home scene, or to whichever scene the player
// is on.
std::shared_ptr<TutorialHint> Hard(DelayedTask tutorial, bool onHomeScene) {
    return std::make_shared<TutorialHintHardTutorial>(std::move(tutorial), onHomeScene);
}

// The uncleared obstacles of the node's type on the loaded scene, unspawned ones included; when
// none suits, the workshops of the expedition's multi-craft node whose product comes from this
// node, resolved on the loaded scene (none without such a node).
std::shared_ptr<TutorialHint> ObstaclesOfType(const std::shared_ptr<configs::ENodeClearObstacleByType>& node) {
    auto entities = [node](GameScene& scene) {
        std::vector<EntityBehaviour*> found;
        const auto uncleared = [](ObstacleBehaviour& obstacle) { return !obstacle.cleared(); };
        for (ObstacleBehaviour* obstacle : scene.FindEntities<ObstacleBehaviour>(node->obstacleType.get(), uncleared, true)) {
            found.push_back(obstacle);
        }
        return found;
    };
    auto fallback = [node](GameScene&) -> std::optional<std::vector<EntityController*>> {
        const configs::ExpeditionData* owner = node->owner();
        const std::shared_ptr<configs::ENodeMultiCraft> craft =
            owner != nullptr ? ExpeditionNodeExtensions::GetMultiCraftByProducedItemSource(*owner, *node) : nullptr;
        if (craft == nullptr) return std::nullopt;
        std::vector<EntityController*> workshops;
        for (const configs::SceneIdRef& building : craft->buildings) {
            if (EntityController* entity = SceneUtils::TryResolve(building)) workshops.push_back(entity);
        }
        return workshops;
    };
    return std::make_shared<TutorialHintDynamicObjects>(std::move(entities), node->scene, std::move(fallback));
}

// The live behaviour of a node, or none.
std::shared_ptr<ExpeditionBehaviour> LiveBehaviour(const configs::ExpeditionNode* node) {
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    return system != nullptr ? system->GetNodeProcessor(node) : nullptr;
}

// Every wrapped node's hint towards one of the node's expedition items (a live behaviour that can
// lead to a stack is asked for it), combined; without any, the scene objects that yield the item.
std::shared_ptr<TutorialHint> ExpeditionItemHint(const configs::ENodeExpeditionItem& node) {
    const configs::ItemStack item = configs::ItemStack::ExpeditionItem(node, 1);
    std::vector<std::shared_ptr<TutorialHint>> hints;
    for (const std::shared_ptr<configs::ExpeditionNode>& wrapped : node.wrappedNodes()) {
        std::shared_ptr<TutorialHint> hint;
        const std::shared_ptr<ExpeditionBehaviour> live = LiveBehaviour(wrapped.get());
        if (auto* leading = dynamic_cast<IHasItemStackTutorial*>(live.get())) {
            hint = leading->GetTutorial(item);
        } else {
            hint = ExpeditionNodeExtensions::GetTutorial(wrapped.get());
        }
        if (hint != nullptr) hints.push_back(std::move(hint));
    }
    return ExpeditionWaitForCondition::MultiNodeTutorial(std::move(hints),
                                                         [item] { return ConditionHintBuilders::Current().acquireObjectsOnScene(item); });
}

// The wrapped nodes' hints, combined; none when the node hides its hints.
std::shared_ptr<TutorialHint> WrappedHints(const configs::ENodeWrapper& node) {
    if (!node.showTutorialHint) return nullptr;
    std::vector<std::shared_ptr<TutorialHint>> hints;
    for (const std::shared_ptr<configs::ExpeditionNode>& wrapped : node.wrappedNodes()) {
        if (std::shared_ptr<TutorialHint> hint = ExpeditionNodeExtensions::GetTutorial(wrapped.get())) hints.push_back(std::move(hint));
    }
    return ExpeditionWaitForCondition::MultiNodeTutorial(std::move(hints), {});
}

// The shop's walk-through to the decor when the shop lists it; else the gifts screen when a
// placeable award of it waits; else none.
std::shared_ptr<TutorialHint> DecorHint(const configs::ENodeHaveDecor& node) {
    ConditionHintBuilders& builders = ConditionHintBuilders::Current();
    if (ShopSystem::Contains(node.decor.get())) return Hard(builders.openShopScreen(node.decor, false), true);
    const modules::PlayerMap* map = ModuleOrNull<modules::PlayerMap>();
    if (map == nullptr || node.decor == nullptr) return nullptr;
    const bool awarded = std::any_of(map->awards.begin(), map->awards.end(), [&](const configs::PlayerMapObjectAward& award) {
        return configs::GameItem::Equals(award.obj.get(), node.decor.get());
    });
    return awarded ? Hard(builders.openGiftsScreen(node.decor), true) : nullptr;
}

// The shop's walk-through to the first listed building not placed yet; none when every one is.
std::shared_ptr<TutorialHint> PlaceBuildingHint(const configs::ENodePlaceBuilding& node) {
    const modules::PlayerMap* map = ModuleOrNull<modules::PlayerMap>();
    for (const configs::SceneIdRef& building : node.buildings) {
        if (map != nullptr && map->objects.ContainsKey(building.id)) continue;
        return Hard(ConditionHintBuilders::Current().openShopScreen(building.TryGetEntityData(), false), true);
    }
    return nullptr;
}

// The live condition behaviours.
std::vector<std::shared_ptr<ExpeditionWaitForCondition>> LiveConditions() {
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    return system != nullptr ? system->ActiveNodesOfType<ExpeditionWaitForCondition>()
                             : std::vector<std::shared_ptr<ExpeditionWaitForCondition>>();
}

// The reference of an entity on its scene (none off a scene).
configs::SceneIdRef ReferenceOf(EntityController* entity) {
    return entity != nullptr ? static_cast<configs::SceneIdRef>(*entity) : configs::SceneIdRef();
}

// A step of an obstacle's clearing (newStage INT32_MAX: the full clear): the expedition items of
// every live obstacle node that counts it fly from the obstacle.
void DropExpeditionItems(ObstacleBehaviour& obstacle, std::int32_t newStage, std::int32_t lastStage) {
    const configs::SceneIdRef self = ReferenceOf(obstacle.controller());
    if (self.empty()) return;
    const bool full = newStage == INT32_MAX;
    for (const std::shared_ptr<ExpeditionWaitForCondition>& live : LiveConditions()) {
        std::int32_t count = 0;
        if (const auto* listed = dynamic_cast<const configs::ENodeClearObstacle*>(live->data.get())) {
            const bool lists = std::find(listed->fromList.begin(), listed->fromList.end(), self) != listed->fromList.end();
            if (full && lists) count = listed->GetDroppedExpeditionItemCount();
        } else if (const auto* byType = dynamic_cast<const configs::ENodeClearObstacleByType*>(live->data.get())) {
            const bool ofType = configs::GameItem::Equals(byType->scene.get(), self.scene.get()) &&
                                configs::GameItem::Equals(byType->obstacleType.get(), obstacle.data.get());
            if (ofType && (full || byType->countMode != configs::ENodeClearObstacleByType::CountMode::Objects)) {
                count = byType->GetDroppedExpeditionItemCount(newStage, lastStage);
            }
        }
        if (count < 1) continue;
        RewardSpawnPlan plan;
        RewardSpawner::SpawnRewards(*live->data, SceneUtils::GetScreenPos(obstacle.Owner()), count, RewardSpawnAnimation::Drop, plan);
        RewardIcons::Show(plan);
    }
}

}  // namespace

void InstallConditionNodeServices() { WorldObjectServices::Current().dropExpeditionItems = &DropExpeditionItems; }

std::vector<configs::ItemStack> FindInChestsDrops(const ChestEntityBehaviour& chest) {
    std::vector<configs::ItemStack> drops;
    const configs::SceneIdRef self = ReferenceOf(chest.controller());
    if (self.empty()) return drops;
    for (const std::shared_ptr<ExpeditionWaitForCondition>& live : LiveConditions()) {
        const auto* chests = dynamic_cast<const configs::ENodeFindInChests*>(live->data.get());
        if (chests != nullptr && std::find(chests->list.begin(), chests->list.end(), self) != chests->list.end()) {
            drops.push_back(configs::ItemStack::ExpeditionItem(*chests, 1));
        }
    }
    return drops;
}

// The same cold no-op as the expedition services' steps.
DelayedTask ConditionHintBuilders::Done() { return ExpeditionServices::Done(); }

ConditionHintBuilders& ConditionHintBuilders::Current() { return InstalledBuilders(); }

void ConditionHintBuilders::Reset() { InstalledBuilders() = ConditionHintBuilders(); }

ExpeditionWaitForCondition::ExpeditionWaitForCondition(std::shared_ptr<configs::ENodeCondition> condition)
    : data(std::move(condition)), anchor_(std::make_shared<Anchor>(Anchor{this})) {
    if (const auto* producer = dynamic_cast<const configs::IExpeditionItemProducer*>(data.get())) {
        countsItem_ = !producer->expeditionItem().empty();
    }
    DoCheckCondition();
    if (state_ != State::Finished) Watch();
}

ExpeditionWaitForCondition::~ExpeditionWaitForCondition() {
    anchor_->self = nullptr;
    Cleanup();
}

void ExpeditionWaitForCondition::Watch() {
    if (watching_) return;
    watching_ = true;
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr) return;
    subscribing_ = true;
    for (const std::string_view name : data->modules()) {
        try {
            std::shared_ptr<Anchor> anchor = anchor_;
            subscriptions_.push_back(profile->GetModule(name, true).OnChange(
                [anchor] {
                    ExpeditionWaitForCondition* self = anchor->self;
                    if (self != nullptr && self->watching_ && !self->subscribing_) self->DoCheckCondition();
                },
                "ExpeditionWaitForCondition"));
        } catch (const std::exception& error) {
            korv::Logger::Current().LogWarning("[ExpeditionWaitForCondition] " + data->name() + " cannot watch the module " +
                                               std::string(name) + ": " + error.what());
        }
    }
    subscribing_ = false;
}

void ExpeditionWaitForCondition::Cleanup() {
    watching_ = false;
    // Dropping the tokens unsubscribes.
    subscriptions_.clear();
}

void ExpeditionWaitForCondition::DoCheckCondition() {
    if (data->GetProgress(progress().get()) < data->total()) return;
    // The answer that completed the node may tell a watched module before the Expedition module
    // (whose refresh stops this behaviour): the node needs no second completion.
    if (data->completed()) return;
    // A completion played locally at once may refresh the expedition, which stops and lets go of
    // this behaviour before the send returns: it is kept for the rest of the check.
    const std::shared_ptr<ExpeditionBehaviour> keep = weak_from_this().lock();
    Cleanup();
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    if (SendCompleteRequest(request, 0, 0)) WatchAgainOnRefusal(request);
}

void ExpeditionWaitForCondition::WatchAgainOnRefusal(const std::shared_ptr<modules::Expedition::CompleteNode>& request) {
    const auto resume = [anchor = anchor_, sent = std::weak_ptr<modules::Expedition::CompleteNode>(request)] {
        const std::shared_ptr<modules::Expedition::CompleteNode> answered = sent.lock();
        ExpeditionWaitForCondition* self = anchor->self;
        if (answered == nullptr || self == nullptr || answered->state != modules::Expedition::CompleteNode::RequestState::Error) return;
        if (self->state_ == State::Finished) return;
        korv::Logger::Current().Log("[ExpeditionWaitForCondition] The completion of " + self->data->name() +
                                    " was refused; watching its modules again");
        self->Watch();
    };
    // A request refused while it was being sent has completed already.
    if (request->IsCompleted()) {
        resume();
    } else {
        request->OnCompleted(resume);
    }
}

void ExpeditionWaitForCondition::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    ExpeditionBehaviour::UpdateProgress(std::move(nodeProgress));
    if (progress() != nullptr || !(countsItem_ || data->mustSendStart())) return;
    std::shared_ptr<modules::Expedition::StartNode> start;
    (void)SendStartRequest(start);
}

void ExpeditionWaitForCondition::Stop() {
    if (ExpeditionSystem* system = ExpeditionSystem::Instance()) system->StartQuestAfterNextUpdate();
    Cleanup();
    ExpeditionBehaviour::Stop();
}

std::shared_ptr<TutorialHint> ExpeditionWaitForCondition::MultiNodeTutorial(std::vector<std::shared_ptr<TutorialHint>> hints,
                                                                          const std::function<std::shared_ptr<TutorialHint>()>& def) {
    if (hints.empty()) return def ? def() : nullptr;
    if (hints.size() == 1) return hints.front();
    return std::make_shared<TutorialHintMultiple>(std::move(hints));
}

// The hint by the node's kind, the first matching row deciding:
//  1 find in chests        the chests still present, ghost path, on the node's target scene
//  2 have items            the hint for obtaining the stack
//  3 clear obstacles       the obstacles still present, ghost path, on the node's target scene
//  4 clear by type         the uncleared obstacles of the type, else the producing workshops
//  5 place building        home: the shop at the first building not placed
//  6 visit scene           any scene: the world map to the scene (not cancelable, no focus)
//  7 reach milestones      home: the relations screen
//  8 expedition item       the wrapped nodes' hints, else the objects yielding the item
//  9 wrapper (group sum)   the wrapped nodes' hints, none when the node hides them
// 10 mansion level         the mansion object
// 11 fame level            any scene: the relations screen
// 12 have decor            home: the shop at the decor, else the gifts screen, else none
// 13 have tileables        home: the shop at the tileable, else none
// 14 get power             the home scene's power station
// 15 prerequisite          the prerequisite node's live hint
std::shared_ptr<TutorialHint> ExpeditionWaitForCondition::GetTutorial() {
    using namespace configs;
    ConditionHintBuilders& builders = ConditionHintBuilders::Current();
    const ExpeditionNode* node = data.get();
    if (const auto* chests = dynamic_cast<const ENodeFindInChests*>(node)) return PresentObjects(chests->list, chests->targetScene());
    if (const auto* items = dynamic_cast<const ENodeHaveItems*>(node)) return QuestTutorials::GetTutorial(items->items);
    if (const auto* obstacles = dynamic_cast<const ENodeClearObstacle*>(node)) {
        return PresentObjects(obstacles->fromList, obstacles->targetScene());
    }
    if (auto byType = std::dynamic_pointer_cast<ENodeClearObstacleByType>(data)) return ObstaclesOfType(byType);
    if (const auto* place = dynamic_cast<const ENodePlaceBuilding*>(node)) return PlaceBuildingHint(*place);
    if (const auto* visit = dynamic_cast<const ENodeVisitScene*>(node)) {
        return Hard(ExpeditionServices::Current().openMapScreen(visit->scene, false, false), false);
    }
    if (dynamic_cast<const ENodeReachMilestones*>(node) != nullptr) return Hard(builders.openRelationsScreen(nullptr), true);
    if (const auto* item = dynamic_cast<const ENodeExpeditionItem*>(node)) return ExpeditionItemHint(*item);
    if (const auto* wrapper = dynamic_cast<const ENodeWrapper*>(node)) return WrappedHints(*wrapper);
    if (dynamic_cast<const ENodeMansionLevel*>(node) != nullptr) {
        const GlobalConfigs* global = GlobalConfigs::Instance();
        return global != nullptr ? std::make_shared<TutorialHintFixedObjects>(global->GetMansion()) : nullptr;
    }
    if (dynamic_cast<const ENodeFameLevel*>(node) != nullptr) return Hard(builders.openRelationsScreen(nullptr), false);
    if (const auto* decor = dynamic_cast<const ENodeHaveDecor*>(node)) return DecorHint(*decor);
    if (const auto* tileables = dynamic_cast<const ENodeHaveTileables*>(node)) {
        if (!ShopSystem::Contains(tileables->tileable.get())) return nullptr;
        return Hard(builders.openShopScreen(tileables->tileable, false), true);
    }
    if (dynamic_cast<const ENodeGetPower*>(node) != nullptr) return std::make_shared<TutorialHintHomeSceneObject<PowerStationEntityBehaviour>>();
    if (const auto* prerequisite = dynamic_cast<const ENodePrerequisite*>(node)) {
        const std::shared_ptr<ExpeditionBehaviour> live = LiveBehaviour(prerequisite->node.get());
        return live != nullptr ? live->GetTutorial() : nullptr;
    }
    return nullptr;
}

ExpeditionGroupSum::ExpeditionGroupSum(std::shared_ptr<configs::ENodeGroupSum> sum) : ExpeditionWaitForCondition(sum), data(sum) {}

}  // namespace tamrows::client
