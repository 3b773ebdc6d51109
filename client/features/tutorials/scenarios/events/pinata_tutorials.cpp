/*
 * Builds the tutorial tasks of the pinata event and the single hint of the lucky-draw screen. The
 * two explaining pinata tutorials name their keys first and then await their steps one by one,
 * while the find tutorial picks a ready task at the call: a spawned pinata, or else the way to a
 * scene that has one. Screens and entities may disappear during a wait, so what is needed after
 * one is held by a ref and checked again. The lucky-draw tutorial has one step and needs no ref.
 */
#include "client/features/tutorials/scenarios/events/pinata_tutorials.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/features/tutorials/scenarios/events/event_tutorial_texts.h"
#include "client/features/tutorials/scenarios/events/pinata_event_screens.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/kernel/await.h"
#include "client/kernel/routine_coroutine.h"
#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_controller.h"
#include "client/world_objects/features/pinata_entity_behaviour.h"
#include "client/world_objects/tooltips/pinata_obstacle_tooltip.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::client {

namespace {

using korv::localization::Lkey;
using korv::localization::LStringPtr;
using engine::math::Vector2;

using namespace tutorial_anchor;

// Both coroutines that show these texts call this first, since an unnamed key renders no text;
// repeated calls cost nothing as the naming runs once.
void NameKeys() { NameEventTutorialKeys<PinataTutorials>(); }

LStringPtr Text(const Lkey<>& key) { return EventTutorialText(key); }

// Does nothing once the object has gone, so the scope exit in StartingTutorial can call it at any
// point.
void SetActive(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool active) {
    if (engine::core::SceneObject* live = object.Get()) live->SetActive(active);
}

// The scene configs of the event's pinatas that have not expired, each once, in record order.
std::vector<std::shared_ptr<configs::SceneData>> ScenesWithUnexpiredPinatas(const configs::PinataEventProgress& progress) {
    // Scenes are compared by config pointer and kept in the order first met. Records in scenes A
    // (expired), B, C and B give B, C.
    std::vector<std::shared_ptr<configs::SceneData>> scenes;
    for (const auto& [cell, object] : progress.objects) {
        if (object.expire.Passed()) continue;
        std::shared_ptr<configs::SceneData> scene = configs::GameData::Get<configs::SceneData>(object.sceneId, false);
        if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) scenes.push_back(std::move(scene));
    }
    return scenes;
}

}  // namespace

korv::localization::StaticKeyClass PinataTutorials::KeyClass() {
    using korv::localization::StaticKeyField;
    return TutorialKeyClass("PinataTutorials",
                            {StaticKeyField::Key("StartingTutorial1", StartingTutorial1),
                             StaticKeyField::Key("StartingTutorial2", StartingTutorial2),
                             StaticKeyField::Key("ObjectTutorial1", ObjectTutorial1),
                             StaticKeyField::Key("ObjectTutorial2", ObjectTutorial2)});
}

DelayedTask PinataTutorials::StartingTutorial(IPinataGameEventBehaviour*) {
    NameKeys();
    const ScreenContractRef<IPinataGameEventScreen> screen(co_await TutorialSteps::WaitForScreen<IPinataGameEventScreen>());
    const engine::core::ObjectRef<engine::core::SceneObject> bat(screen.Get()->pinataTutorial());
    // Set up before the bat is shown, so an abort or a dropped task hides it too. The lambda
    // copies the ref and so doesn't depend on the screen.
    const ScopeExit hide([bat] { SetActive(bat, false); });
    SetActive(bat, true);

    std::shared_ptr<ITutorialStep> free = TutorialSteps::AnyTap();
    TutorialStepExtensions::AddText(*free, Text(StartingTutorial1), kUpperRight);
    free->SetFocusObject(bat.Get(), std::nullopt, Vector2{1.5f, 1.5f});
    co_await *free;
    // Hides the bat before the hit step begins; the scope exit repeats this at the end with no
    // further effect.
    SetActive(bat, false);

    // The screen may have closed at the free bat: its parts are then none.
    const IPinataGameEventScreen* live = screen.Get();
    std::shared_ptr<ITutorialStep> hit =
        TutorialSteps::ForceClickUI(live != nullptr ? live->hitButton() : nullptr, TutorialFocusMode::Arrow, 90);
    TutorialStepExtensions::AddText(*hit, Text(StartingTutorial2), kUpperRight);
    // The focus goes to the drop awards while the click is asked for on the hit button, so the two
    // targets differ on purpose of the step: one is shown, the other pressed.
    hit->SetFocusObject(live != nullptr ? live->pinataDropAwards() : nullptr, std::nullopt, Vector2{1.5f, 2.0f});
    co_await *hit;

    co_await Await::GetAwaiter(kAfterHitWait);
    // The screen may have closed during the wait.
    if (IPinataGameEventScreen* after = screen.Get())
        after->Select(after->GetTabWithWidget(GameEventWidgetKind::FullPageRewardLine));
}

DelayedTask PinataTutorials::SpawnedObjectTutorial(PinataEntityBehaviour& target) {
    NameKeys();
    // `target` is used directly only until the first wait; after the camera move the ref tells
    // whether the pinata still exists.
    const engine::core::ObjectRef<PinataEntityBehaviour> pinata(&target);
    WorldController* world = WorldController::Instance();
    if (world != nullptr) {
        engine::math::Vector3 centre = target.centerInWorldSpace();
        // The camera aims above the pinata's centre: a centre at y 10 gives 12.5 with the raise of
        // 2.5. Without a world the move is skipped and the tutorial goes on.
        centre.y += kSpawnedCameraRaise;
        co_await Await::GetAwaiter(world->cameraController.MoveCameraTo(centre, kSpawnedCameraSize, {0, 0}));
    }
    // Has to stand between the camera wait and the dereference below, as the pinata may have gone
    // while the camera moved.
    if (pinata.Get() == nullptr) TutorialSteps::Abort("No entity");
    PinataObstacleTooltip* tooltip = co_await PinataObstacleTooltip::Show(*pinata.Get()).ShowTask();

    const std::int32_t energy = UserGlobal::InventoryCount(configs::ItemStack::Energy(configs::EnergyType::Normal, 1), true);
    // With no normal energy or no tooltip the button step is left out, and the player gets only
    // the closing explanation.
    if (energy > 0 && tooltip != nullptr) {
        engine::ui::Button* button = tooltip->Owner().FindInChildren<engine::ui::Button>();
        std::shared_ptr<ITutorialStep> clear =
            TutorialSteps::ForceClickUI(button != nullptr ? &button->Owner() : nullptr, TutorialFocusMode::Arrow, 90);
        TutorialStepExtensions::AddText(*clear, Text(ObjectTutorial1), kUpperRight);
        clear->SetFocusObject(&tooltip->Owner(), Vector2{0, -100}, Vector2{1.0f, 1.5f});
        co_await *clear;
    }

    std::shared_ptr<ITutorialStep> explain = TutorialSteps::AnyTap();
    TutorialStepExtensions::AddText(*explain, Text(ObjectTutorial2), kUpperRight);
    // Clearing a stage or waiting may have removed the pinata; the explanation is then awaited
    // without a focus object.
    explain->SetFocusObject(pinata.Get() != nullptr ? &pinata->Owner() : nullptr, Vector2{0, 100}, Vector2{3.0f, 2.0f});
    co_await *explain;
}

// This is a plain function and not a coroutine, so the choice is made at the call and only the
// returned task waits. An empty result means there is no pinata to lead to.
std::optional<DelayedTask> PinataTutorials::FindActivePinatasTutorial(IPinataGameEventBehaviour& eventBehaviour) {
    std::vector<EntityController*> spawned;
    if (SceneVirtualObjectsSystem* system = SceneVirtualObjectsSystem::Instance()) {
        for (const auto& [cell, entity] : system->GetAllSpawnedEntitiesByProvider(eventBehaviour.virtualObjectsProvider()))
            spawned.push_back(entity);
    }
    if (!spawned.empty()) {
        EntityController* nearest = QuestGuidance::FindNearestEntity(spawned, nullptr, nullptr);
        // The search may name no nearest entity, so the first spawned one stands in for it.
        if (nearest == nullptr) nearest = spawned.front();
        // An entity without the pinata behaviour has no tooltip to open, so it is only pointed at.
        if (auto* pinata = nearest->GetBehaviour<PinataEntityBehaviour>()) return MoveCameraAndOpenTooltip(*pinata);
        return TutorialSteps::PointOnEntity(nearest);
    }
    // Reached only when nothing is spawned on the loaded scene: the event's records then tell
    // which other scenes still hold an unexpired pinata.
    const configs::PinataEventProgress* progress = eventBehaviour.eventProgress();
    if (progress == nullptr) return std::nullopt;
    std::shared_ptr<configs::SceneData> scene = QuestGuidance::SelectBestScene(ScenesWithUnexpiredPinatas(*progress));
    if (scene == nullptr) return std::nullopt;
    return ScriptedTutorials::MoveToScene(std::move(scene));
}

DelayedTask PinataTutorials::MoveCameraAndOpenTooltip(PinataEntityBehaviour& entity) {
    const engine::core::ObjectRef<PinataEntityBehaviour> pinata(&entity);
    if (EntityController* controller = entity.controller()) co_await TutorialSteps::MoveCamera(*controller);
    // The tooltip is opened without awaiting its task, unlike in SpawnedObjectTutorial, so this
    // tutorial ends right after the call. A pinata that went during the camera move gets none.
    if (PinataEntityBehaviour* live = pinata.Get()) (void)PinataObstacleTooltip::Show(*live);
}

DelayedTask GachaOfferTutorial::Tutorial() {
    // A plain pointer is enough here, because the screen is not read again after the step is
    // awaited.
    IGachaScreen* screen = co_await TutorialSteps::WaitForScreen<IGachaScreen>();
    std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
    TutorialArrow* arrow = nullptr;
    if (engine::core::SceneObject* rewards = screen->rewardsList()) step->AddArrow(rewards, arrow, 0);
    // The arrow and the let-through items are set before the await, so they hold for the whole
    // step; without a rewards list only the arrow is missing.
    TutorialStepExtensions::AllowUIObjects(*step, screen->items(), InputEvent::All);
    co_await *step;
}

}  // namespace tamrows::client
