/*
 * Connects lower-level services to the guidance hints by filling their function slots, so that
 * code holding a slot reaches the hints without naming their classes. The GUI slots are statics of
 * QuestTutorials, while the home, expedition, world and condition slots are written into the
 * object that Current() returns during the call. Some slots take a hint function directly; the
 * others are small adapters that fix arguments, convert types, or hand a task to Eat because the
 * slot returns nothing. The world walk-throughs are built by ScriptedTutorials or a service slot
 * and then started through ExpeditionServices.
 */
#include "client/features/expeditions/hints/hint_services.h"

#include "client/features/expeditions/behaviours/expedition_wait_for_condition.h"
#include "client/features/expeditions/hints/expedition_node_extensions.h"
#include "client/features/expeditions/hints/hint_scene_switch.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/quest_tutorial_keys.h"
#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/expedition_need_resources.h"
#include "client/screens/home/common/home_services.h"
#include "client/world_objects/home/power_station_entity_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

void InstallHintServices() {
    QuestTutorials::switchScene = [](std::shared_ptr<TutorialHint> hint, bool warn) {
        AwaitableExtensions::Eat(SwitchToHintScene(std::move(hint), warn));
    };
    QuestTutorials::goToSceneText = &QuestGuidance::GetGoToSceneText;
    QuestTutorials::getTutorial = &QuestGuidance::GetTutorial;
    // Stores the addresses of the keys, currency first and energy second, so both keys must
    // outlive every description lookup.
    UserGlobal::DescriptionKeys() = {&QuestTutorialKeys::CurrencyDescription, &QuestTutorialKeys::EnergyDescription};

    HomeServices& home = HomeServices::Current();
    home.nodeTutorial = [](const configs::ExpeditionNode& node) { return ExpeditionNodeExtensions::GetTutorial(&node); };
    home.showHintOnButton = [](engine::ui::UiRect* target, const std::shared_ptr<TutorialHint>& hint,
                               const std::shared_ptr<ExpeditionBehaviour>& behaviour, QuestTutorialContext context) {
        // The cast gives null for a null behaviour and for any other kind of node, and the display
        // then has no missing resources to list.
        const auto* resources = dynamic_cast<const ExpeditionNeedResources*>(behaviour.get());
        AwaitableExtensions::Eat(QuestGuidance::ShowHintOnButton(target, resources, hint, context));
    };
    home.showHintOrMessageBox = &QuestGuidance::ShowHintOrMessageBox;
    home.powerStationHint = [] {
        QuestGuidance::ShowHintOrMessageBox(std::make_shared<TutorialHintHomeSceneObject<PowerStationEntityBehaviour>>(), true);
    };

    // The world map walk-through of the expeditions' location hints and scene switch.
    ExpeditionServices& expeditions = ExpeditionServices::Current();
    // Returns the walk to the caller, whereas openMapTutorial below passes its walk to
    // startTutorial itself.
    expeditions.openMapScreen = [](std::shared_ptr<configs::SceneData> scene, bool cancelable, bool setFocus) {
        return ScriptedTutorials::OpenMapScreen(std::move(scene), cancelable, setFocus, nullptr, nullptr);
    };

    // The world objects' scene choice, nearest entity, walk-throughs and item hint.
    WorldObjectServices& world = WorldObjectServices::Current();
    world.selectBestScene = &QuestGuidance::SelectBestScene;
    world.findNearestEntity = [](const std::vector<EntityController*>& entities) {
        // No path is wanted here, and without a fallback set the cloud cost limit of 1000 has no
        // effect: the best hidden entity is returned however deep it lies.
        return QuestGuidance::FindNearestEntity(entities, nullptr, nullptr);
    };
    world.openMapTutorial = [](const std::shared_ptr<configs::SceneData>& scene) {
        // Current() is looked up when the slot is called, not captured here, so startTutorial need
        // not be filled yet while this function runs.
        return ExpeditionServices::Current().startTutorial(ScriptedTutorials::OpenMapScreen(scene, true, false, nullptr, nullptr), nullptr);
    };
    world.pointOnEntityTutorial = [](EntityController& entity) {
        ExpeditionServices& services = ExpeditionServices::Current();
        return services.startTutorial(services.pointOnEntity(entity), nullptr);
    };
    world.openBuildShopTutorial = [](const std::shared_ptr<configs::PlayerEntityData>& building) {
        return ExpeditionServices::Current().startTutorial(ScriptedTutorials::OpenShopScreen(building, false), nullptr);
    };
    world.acquireItemTutorial = [](const configs::ItemStack& stack) {
        // A null item, or one without a source entry, gives no hint, and then nothing happens.
        if (std::shared_ptr<TutorialHint> hint = QuestGuidance::AcquireItemTutorial(stack.item())) hint->Run(true);
    };

    // The condition nodes' hints walk through the shop, relations and gifts screens and point at
    // the scene's sources of a stack.
    ConditionHintBuilders& conditions = ConditionHintBuilders::Current();
    conditions.openShopScreen = &ScriptedTutorials::OpenShopScreen;
    conditions.openRelationsScreen = &ScriptedTutorials::OpenRelationsScreen;
    conditions.openGiftsScreen = &ScriptedTutorials::OpenGiftsScreen;
    conditions.acquireObjectsOnScene = &QuestGuidance::AcquireObjectsOnScene;
}

}  // namespace tamrows::client
