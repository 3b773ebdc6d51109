/*
 * Connects the expeditions to the rest of the client: it registers their component types and
 * reflection data, and fills the function slots through which world, home screens, map objects and
 * node behaviours call them. The slots capture nothing; those that use the expedition, quest hub
 * or mini-game system look it up at each call, so they can be filled before the systems exist and
 * give an empty answer or do nothing without one. Slots about a single node mostly go through
 * Processor, which finds the node's live behaviour, and then cast it to the kind they need. Slots
 * about collections share LiveCollections.
 */
#include "client/features/expeditions/runtime/expedition_client_types.h"

#include "client/features/expeditions/minigames/swamp_minigame.h"
#include "client/features/expeditions/minigames/focusing_minigame.h"
#include "client/features/expeditions/minigames/hidden_objects_root_behaviour.h"
#include "client/features/expeditions/minigames/minigame_screen.h"
#include "client/features/expeditions/minigames/fill_up_minigame.h"
#include "client/features/expeditions/minigames/slot_minigame.h"
#include "client/features/expeditions/minigames/clear_minigame.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/behaviours/expedition_collection_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_finish.h"
#include "client/features/expeditions/behaviours/expedition_merchant.h"
#include "client/features/expeditions/behaviours/expedition_mountain_of_gifts_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_quest_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_task_action.h"
#include "client/features/expeditions/behaviours/expedition_timer_gift.h"
#include "client/features/expeditions/behaviours/expedition_wait_for_condition.h"
#include "client/features/expeditions/hints/hint_services.h"
#include "client/features/expeditions/hints/quest_tutorial_keys.h"
#include "client/features/expeditions/map/merchant_screen.h"
#include "client/features/expeditions/map/world_map_types.h"
#include "client/features/expeditions/map_objects/expedition_gateway_behaviour.h"
#include "client/features/expeditions/map_objects/mountain_of_gifts_screen.h"
#include "client/features/expeditions/minigames/external_minigame_screen.h"
#include "client/features/expeditions/minigames/minigame_hud_resource_progress.h"
#include "client/features/expeditions/minigames/minigame_screen.h"
#include "client/features/expeditions/minigames/minigame_system.h"
#include "client/features/expeditions/minigames/puzzle_minigame_screen.h"
#include "client/features/expeditions/minigames/sample_coins_level.h"
#include "client/features/expeditions/runtime/expedition_startup.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/features/expeditions/runtime/fuel_expedition_entity_behaviour.h"
#include "client/features/expeditions/runtime/main_screen_quest_task.h"
#include "client/features/expeditions/runtime/quest_hub_system.h"
#include "client/features/expeditions/runtime/resource_conversion_screen.h"
#include "client/features/expeditions/screens/collection_screen.h"
#include "client/features/expeditions/screens/global_tasks_screen.h"
#include "client/features/expeditions/screens/task_action_screen.h"
#include "client/features/expeditions/screens/timer_gift_screen.h"
#include "client/gui/text/lkey_field.h"
#include "client/kernel/game_callbacks.h"
#include "client/screens/home/common/home_services.h"
#include "client/world/game_scene.h"
#include "client/world/world_services.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "engine/content/content_types.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// Runs as the callback given to ReflectionInitialization::RegisterLibrary in
// RegisterExpeditionClientTypes. The strings are written out by hand and are independent of the
// C++ identifiers, so renaming a class leaves its registered name as it was.
void RegisterExpeditionReflection(korv::TypeRegistrar& registrar) {
    RegisterSystem<ExpeditionSystem>(registrar, "ExpeditionSystem", "tamrows::client::ExpeditionSystem");
    RegisterSystem<QuestHubSystem>(registrar, "QuestHubSystem", "tamrows::client::QuestHubSystem");
    RegisterSystem<MinigameSystem>(registrar, "MinigameSystem", "tamrows::client::MinigameSystem");
    using korv::localization::StaticLocalization;
    // PassOver receives the address of KeyClass, not the result of calling it. Static keys are
    // attached type by type, so a class that gains a KeyClass needs its own StaticKeys call here.
    registrar.Type<ExpeditionStartup>("ExpeditionStartup", "tamrows::client::ExpeditionStartup")
        .StaticKeys(StaticLocalization::PassOver(&ExpeditionStartup::KeyClass));
    registrar.Type<ResourceConversionScreen>("ResourceConversionScreen", "tamrows::client::ResourceConversionScreen")
        .StaticKeys(StaticLocalization::PassOver(&ResourceConversionScreen::KeyClass));
    registrar.Type<ExpeditionMountainOfGiftsBehaviour>("ExpeditionMountainOfGiftsBehaviour",
                                                       "tamrows::client::ExpeditionMountainOfGiftsBehaviour")
        .StaticKeys(StaticLocalization::PassOver(&ExpeditionMountainOfGiftsBehaviour::KeyClass));
    registrar.Type<MountainOfGiftsElementView>("MountainOfGiftsElementView", "tamrows::client::MountainOfGiftsElementView")
        .StaticKeys(StaticLocalization::PassOver(&MountainOfGiftsElementView::KeyClass));
    registrar.Type<MountainOfGiftsScreen>("MountainOfGiftsScreen", "tamrows::client::MountainOfGiftsScreen");
    RegisterMinigameKitReflection(registrar);
    // Registered as ExpeditionQuest although the C++ class is ExpeditionQuestBehaviour; a lookup
    // by name has to use the registered string. The same holds for QuestTutorialKeys, registered
    // as QuestTutorials.
    registrar.Type<ExpeditionQuestBehaviour>("ExpeditionQuest", "tamrows::client::ExpeditionQuest")
        .StaticKeys(StaticLocalization::PassOver(&ExpeditionQuestBehaviour::KeyClass));
    registrar.Type<QuestTutorialKeys>("QuestTutorials", "tamrows::client::QuestTutorials")
        .StaticKeys(StaticLocalization::PassOver(&QuestTutorialKeys::KeyClass));
    registrar.Type<ExpeditionCollectionBehaviour>("ExpeditionCollectionBehaviour", "tamrows::client::ExpeditionCollectionBehaviour")
        .StaticKeys(StaticLocalization::PassOver(&ExpeditionCollectionBehaviour::KeyClass));
    registrar.Type<TaskActionScreen>("TaskActionScreen", "tamrows::client::TaskActionScreen")
        .StaticKeys(StaticLocalization::PassOver(&TaskActionScreen::KeyClass));
    using FinishMessage = ExpeditionFinish::FinishExpeditionMessage;
    registrar.Type<FinishMessage>("FinishExpeditionMessage", "tamrows::client::ExpeditionFinish::FinishExpeditionMessage")
        .StaticKeys(StaticLocalization::PassOver(&FinishMessage::KeyClass));
    registrar.Type<MerchantScreen>("MerchantScreen", "tamrows::client::MerchantScreen")
        .StaticKeys(StaticLocalization::PassOver(&MerchantScreen::KeyClass));
    RegisterWorldMapReflection(registrar);
    RegisterPuzzleMinigameReflection(registrar);
    RegisterStartMinigameScreenReflection(registrar);
}

// Null has two causes that callers can't tell apart: no expedition system, or a node without a
// live behaviour. A dynamic cast of the null result stays null, so callers need only one check
// after casting.
std::shared_ptr<ExpeditionBehaviour> Processor(const configs::ExpeditionNode& node) {
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    return system != nullptr ? system->GetNodeProcessor(&node) : nullptr;
}

// The node's start or completion through its client logic: whether a request was sent (awaited;
// a failure fails the task).
template <class TRequest>
korv::Task<bool> AwaitSent(std::shared_ptr<TRequest> request) {
    // A null request means nothing could be sent, for example because the node has no live
    // behaviour, and the task ends with false instead of failing.
    if (request == nullptr) co_return false;
    // The request is a by-value parameter, so the coroutine frame shares its ownership until the
    // answer arrives, even if the behaviour that made it is gone by then.
    co_await *request;
    co_return true;
}

// The quest's notification opened at once (the HUD card's tap): done once it is displayed.
korv::Task<void> ShowManualQuestTask(std::shared_ptr<ExpeditionQuest> quest, std::string reason) {
    // The temporary shared pointer lives to the end of the full co_await expression, which keeps
    // the MainScreenQuestTask alive while ShowNow is pending. Quest and reason are taken by value
    // because the caller's references may end before the coroutine does.
    co_await std::make_shared<MainScreenQuestTask>(std::move(quest), TaskShowMode::Manual, std::move(reason))->ShowNow();
}

// Takes the quest by value so that the coroutine frame owns it until it is handed on to
// StartQuest.
korv::Task<void> StartQuestFromCard(std::shared_ptr<ExpeditionQuest> quest) { co_await ExpeditionSystem::StartQuest(std::move(quest)); }

// The live collection behaviours.
std::vector<std::shared_ptr<ExpeditionCollectionBehaviour>> LiveCollections() {
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    return system != nullptr ? system->ActiveNodesOfType<ExpeditionCollectionBehaviour>()
                             : std::vector<std::shared_ptr<ExpeditionCollectionBehaviour>>();
}

// The collection items an opened chest held: for each live collection that lists the chest, its
// first entry of the chest, as a Special stack.
std::vector<configs::ItemStack> CollectionDrops(const ChestEntityBehaviour& chest) {
    std::vector<configs::ItemStack> drops;
    const EntityController* entity = chest.controller();
    const GameScene* scene = entity != nullptr ? entity->scene() : nullptr;
    // A chest whose entity is missing or not in a scene yields no drops, as there is no scene to
    // compare the entries with.
    if (scene == nullptr) return drops;
    const configs::SceneData* sceneData = scene->attachedSceneData.Get().get();
    for (const std::shared_ptr<ExpeditionCollectionBehaviour>& collection : LiveCollections()) {
        for (const configs::ENodeCollection::CollectionChestWrapper& wrapper : collection->collectionNode->chests) {
            // Both the entity id and the scene must match. Scenes are compared by address, so an
            // entry with the same id that refers to another scene's data is passed over.
            if (wrapper.chest.id != entity->id || wrapper.chest.scene.get() != sceneData) continue;
            drops.push_back(configs::ItemStack::Special(wrapper.item.get(), wrapper.amount));
            // Ends the search in this collection only. If one collection lists the chest twice and
            // another lists it once, the result holds two stacks, not three.
            break;
        }
    }
    return drops;
}

}  // namespace

// The slots set here are plain assignments, so a second run replaces them with the same functions
// instead of adding to them.
void InstallExpeditionServices() {
    // Waits on a requirement that names an expedition node (an administrator entry's node, a
    // quest's prerequisite) wait for its completion instead of ending unanswered.
    GameCallbacks::SetNodeRequirementType(&RequirementType::Expedition);
    // The behaviours' base class reaches the attractor registry and the expedition system only
    // through these function slots, so it needs no dependency on either.
    ExpeditionBehaviour::Runtime& runtime = ExpeditionBehaviour::runtime();
    runtime.registerExcavate = [](GameScene& scene, const configs::IExpeditionTargetSceneObjects& targets) {
        CharacterAttractorRegistry::Of(scene).RegisterExcavate(targets);
    };
    runtime.unregisterExcavate = [](GameScene& scene, const configs::IExpeditionTargetSceneObjects& targets) {
        // Uses Find, which can return null, where registering uses Of, which returns a reference:
        // taking targets away from a scene without a registry does nothing.
        if (CharacterAttractorRegistry* registry = CharacterAttractorRegistry::Find(scene)) registry->UnregisterExcavate(targets);
    };
    runtime.notifyCompletion = [](const configs::ExpeditionNode& node) {
        // Without an expedition system the completion is dropped, not kept for later.
        if (ExpeditionSystem* system = ExpeditionSystem::Instance()) system->NotifyCompletion(node);
    };
    // The host screen's home button leaves the running level with score 0.
    ExternalMinigameScreen::forceFinishCurrentMinigame = [](int score) {
        // The score is passed on as the caller gives it; without a mini-game system the call has
        // no effect.
        if (MinigameSystem* minigames = MinigameSystem::Instance()) minigames->ForceFinishCurrentMinigame(score);
    };

    WorldServices& world = WorldServices::Current();
    world.offerExpeditionSystem = [] {
        // Takes SharedInstance instead of the raw Instance because ShowLater is handed the system
        // as a shared pointer.
        if (const std::shared_ptr<ExpeditionSystem>& system = ExpeditionSystem::SharedInstance()) AutoScreens::ShowLater(system, true, false);
    };
    // Asks the node itself, so the answer needs neither the expedition system nor a live
    // behaviour, unlike the start and complete slots below.
    world.expeditionNodeCompleted = [](const configs::ExpeditionNode& node) { return node.completed(); };
    world.expeditionNodeCompletedOrTargeted = [](const configs::ExpeditionNode& node, EntityController* entity) {
        return ExpeditionSystem::IsCompletedOrTargeted(node, entity);
    };
    world.startExpeditionNode = [](const configs::ExpeditionNode& node) {
        // The cast gives null both for a node that isn't live and for a live behaviour that is no
        // ExpeditionClientLogic. In either case AwaitSent gets a null request and the task results
        // in false.
        const auto logic = std::dynamic_pointer_cast<ExpeditionClientLogic>(Processor(node));
        return AwaitSent(logic != nullptr ? logic->Start() : nullptr);
    };
    world.completeExpeditionNode = [](const configs::ExpeditionNode& node) {
        // Follows the same path as the start slot: the caller sees false when no request was made,
        // and a failed request as a failed task.
        const auto logic = std::dynamic_pointer_cast<ExpeditionClientLogic>(Processor(node));
        return AwaitSent(logic != nullptr ? logic->Complete(0, 0) : nullptr);
    };

    HomeServices& home = HomeServices::Current();
    home.expeditionItems = [] {
        ExpeditionSystem* system = ExpeditionSystem::Instance();
        return system != nullptr ? system->GetAllItems() : std::vector<configs::ItemStack>();
    };
    home.debugReportItemStack = [](const configs::ItemStack& stack) -> std::optional<std::string> {
        ExpeditionSystem* system = ExpeditionSystem::Instance();
        // The type is tested before expeditionItemNode is called, so other kinds of stack leave
        // here without their node being asked for.
        if (system == nullptr || stack.type != configs::StackType::ExpeditionItem) return std::nullopt;
        const std::shared_ptr<configs::ExpeditionNode> node = stack.expeditionItemNode();
        // A dynamic cast of a null pointer gives null, so the check below covers both a stack
        // without a node and a node that produces no items. The local shared pointer keeps the
        // node alive while the report is made.
        const auto* producer = dynamic_cast<const configs::IExpeditionItemProducer*>(node.get());
        if (producer == nullptr) return std::nullopt;
        return system->DebugReportItemStack(*producer);
    };
    home.activeExpeditions = [] {
        std::vector<std::shared_ptr<const configs::ExpeditionData>> found;
        if (ExpeditionSystem* system = ExpeditionSystem::Instance()) {
            // Copies each expedition's shared data pointer, so the returned list stays usable
            // after an expedition has ended and its ActiveExpedition is gone.
            for (ActiveExpedition* active : system->GetAllActiveExpeditions()) found.push_back(active->data());
        }
        return found;
    };
    home.activeQuests = [](const configs::GameEventData* gameEvent, bool allQuests) {
        ExpeditionSystem* system = ExpeditionSystem::Instance();
        return system != nullptr ? system->ActiveQuests(gameEvent, allQuests) : std::vector<std::shared_ptr<ExpeditionQuest>>();
    };
    // Hands out the behaviour uncast; the caller has to test for null and for the kind it expects.
    home.nodeProcessor = [](const configs::ExpeditionNode& node) { return Processor(node); };
    home.visibleQuests = [] {
        QuestHubSystem* hub = QuestHubSystem::Instance();
        return hub != nullptr ? hub->visibleQuests() : std::vector<std::shared_ptr<ExpeditionQuest>>();
    };
    home.setCurrentQuestList = [](MainScreenQuestList& list) {
        // The hub is given the list by reference, so a list that goes away should be taken back
        // through removeCurrentQuestList.
        if (QuestHubSystem* hub = QuestHubSystem::Instance()) hub->SetCurrentQuestList(list);
    };
    home.removeCurrentQuestList = [](MainScreenQuestList& list) {
        if (QuestHubSystem* hub = QuestHubSystem::Instance()) hub->RemoveCurrentQuestList(list);
    };
    home.startQuest = &StartQuestFromCard;
    // The lambda is no coroutine itself: it copies its reference parameters into
    // ShowManualQuestTask's by-value ones before it returns, so the pending task doesn't depend on
    // the caller's objects.
    home.showQuestTask = [](const std::shared_ptr<ExpeditionQuest>& quest, const std::string& reason) {
        return ShowManualQuestTask(quest, reason);
    };
    home.collectionNodesSceneChanged = [](GameScene* scene) {
        // SceneChanged takes a reference, so a null scene has to end here; the collections are
        // then not told of the change.
        if (scene == nullptr) return;
        for (const std::shared_ptr<ExpeditionCollectionBehaviour>& collection : LiveCollections()) collection->SceneChanged(*scene);
    };
    InstallHintServices();
    InstallWorldMapServices();

    // A timed gift's processor is its node's live behaviour; it counts as active while its gift runs.
    WorldObjectServices::Current().timerGiftProcessorActive = [](const configs::ExpeditionNode& node) -> std::optional<bool> {
        // The shared pointer is held in a local because the cast below works on the raw pointer,
        // which must stay valid until isActive has answered.
        const std::shared_ptr<ExpeditionBehaviour> processor = Processor(node);
        if (processor == nullptr) return std::nullopt;
        const auto* gift = dynamic_cast<const ExpeditionTimerGift*>(processor.get());
        return gift != nullptr && gift->isActive();
    };
    WorldObjectServices::Current().showTimerGiftScreen = [](const configs::ExpeditionNode& node) {
        const configs::ExpeditionData* data = node.owner();
        // The negative test must come before the conversion to size_t, which would turn -1 into a
        // huge number. With three elements, indexes 0 to 2 pass and 3 is refused.
        if (data == nullptr || node.index < 0 || static_cast<std::size_t>(node.index) >= data->elements.size()) return;
        // The slot receives only a const reference while the screen needs a shared pointer, so the
        // node is fetched again by its index from its owner's elements. An element of another kind
        // opens nothing.
        if (auto gift = std::dynamic_pointer_cast<configs::ENodeTimerGift>(data->elements[static_cast<std::size_t>(node.index)])) {
            (void)TimerGiftScreen::Show(std::move(gift));
        }
    };
    // The map merchant opens the screen of its node's live behaviour, and counts as started once
    // that behaviour holds the node's record.
    WorldObjectServices::Current().showMerchantScreen = [](const configs::ENodeMerchant& node) {
        const auto merchant = std::dynamic_pointer_cast<ExpeditionMerchant>(Processor(node));
        // Passes on the behaviour's own shared node pointer, as the slot has just a const
        // reference. What Show returns is discarded, so nobody waits here for the screen to close.
        if (merchant != nullptr && merchant->merchantNode != nullptr) (void)MerchantScreen::Show(merchant->merchantNode);
    };
    WorldObjectServices::Current().merchantStarted = [](const configs::ENodeMerchant& node) {
        const auto merchant = std::dynamic_pointer_cast<ExpeditionMerchant>(Processor(node));
        // A merchant node without a live behaviour counts as not started, the same as one whose
        // behaviour has no record yet.
        return merchant != nullptr && merchant->started();
    };
    // An opened chest: one item of each find-in-chests node listing it, then the collections'.
    WorldObjectServices::Current().chestExpeditionDrops = [](const ChestEntityBehaviour& chest) {
        std::vector<configs::ItemStack> drops = FindInChestsDrops(chest);
        // Stacks are appended without merging: two from find-in-chests nodes and one from a
        // collection give three entries, even for the same item. Moving is possible because the
        // temporary vector lives until the loop ends.
        for (configs::ItemStack& stack : CollectionDrops(chest)) drops.push_back(std::move(stack));
        return drops;
    };

    // The string must equal the behaviour name of a factory row. For an unknown name
    // SetFactoryMaker returns false and no maker is set, and a row without a maker yields a dummy
    // behaviour.
    ActiveExpedition::SetFactoryMaker("ExpeditionCollectionBehaviour", [](const std::shared_ptr<configs::ExpeditionNode>& node) {
        // The static cast checks nothing at run time. It relies on the factory calling this maker
        // just for nodes that its row has matched as ENodeCollection.
        return std::make_shared<ExpeditionCollectionBehaviour>(std::static_pointer_cast<configs::ENodeCollection>(node));
    });
    ActiveExpedition::SetFactoryMaker("ExpeditionTaskAction", [](const std::shared_ptr<configs::ExpeditionNode>& node) {
        // Relies on its row in the same way: the node must already be known to be an
        // ENodeTaskAction.
        return std::make_shared<ExpeditionTaskAction>(std::static_pointer_cast<configs::ENodeTaskAction>(node));
    });
    InstallConditionNodeServices();
}

// A new component type belongs in this function, not in RegisterExpeditionClientTypes, because the
// content packer calls this one alone and would otherwise not know the type.
void RegisterExpeditionComponentTypes(engine::content::ContentTypes& types) {
    types.Component<ResourceConversionScreen>("ResourceConversionScreen");
    types.Component<FuelExpeditionEntityBehaviour>("FuelExpeditionEntityBehaviour");
    RegisterQuestNotificationTypes(types);
    RegisterCollectionScreenTypes(types);
    RegisterTaskActionScreenTypes(types);
    RegisterTimerGiftScreenTypes(types);
    RegisterGlobalTasksScreenTypes(types);
    RegisterMountainOfGiftsScreenTypes(types);
    RegisterMerchantTypes(types);
    RegisterWorldMapTypes(types);
    RegisterExpeditionGatewayTypes(types);
    RegisterMinigameKitTypes(types);
    RegisterSwampMinigameTypes(types);
    RegisterPuzzleMinigameTypes(types);
    RegisterStartMinigameScreenTypes(types);
    RegisterHiddenObjectsRootTypes(types);
    RegisterFocusingMinigameTypes(types);
    RegisterFillUpMinigameTypes(types);
    RegisterSlotMinigameTypes(types);
    RegisterClearMinigameTypes(types);
    RegisterSampleMinigameTypes(types);
}

// Each call adds the component types to the given registry and fills the slots again, but the
// reflection library is registered on the first call only. Two calls with two registries therefore
// fill both and register the library once.
void RegisterExpeditionClientTypes(engine::content::ContentTypes& types) {
    RegisterExpeditionComponentTypes(types);
    // The initializer of a function-local static runs once per process, which is what limits the
    // library registration to one time; the value itself carries no information.
    static const bool registered = [] {
        // The first list names the libraries this one depends on. The registration function is
        // passed as a pointer, not called here.
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Expeditions", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterExpeditionReflection);
        return true;
    }();
    (void)registered;
    InstallExpeditionServices();
}

}  // namespace tamrows::client
