/*
 * Connects the tutorial layer to content loading, the GUI and the world through registered types
 * and callbacks. The callbacks hold no layer: each asks for the current instance when it is
 * called, so they can be installed before a layer exists and go on working after a spawn has
 * replaced it. Without a layer they answer as if no tutorial were running: nothing is active, the
 * camera is free and world taps pass.
 */
#include "client/features/tutorials/tutorial_types.h"

#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_highlight.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/visuals/content/global_content.h"
#include "client/world/world_services.h"

namespace tamrows::client {

void RegisterTutorialTypes(engine::content::ContentTypes& types) {
    types.Component<TutorialSystem>("TutorialSystem");
    types.Component<TutorialArrow>("TutorialArrow");
    types.Component<TutorialHighlight>("TutorialHighlight");
}

void InstallTutorialServices() {
    GuiServices& gui = GuiServices::Current();
    gui.tutorialSystemExists = [] { return TutorialSystem::Instance() != nullptr; };
    gui.tutorialRunning = [] {
        const TutorialSystem* layer = TutorialSystem::Instance();
        return layer != nullptr && layer->active();
    };
    gui.tutorialArrowTarget = []() -> engine::core::SceneObject* {
        const TutorialSystem* layer = TutorialSystem::Instance();
        return layer != nullptr ? layer->arrowTarget() : nullptr;
    };

    WorldServices& world = WorldServices::Current();
    world.tutorialActive = [] {
        const TutorialSystem* layer = TutorialSystem::Instance();
        return layer != nullptr && layer->active();
    };
    // The default is the reverse of the slot above: without a layer the answer is true, since
    // false means that a tutorial is holding the camera.
    world.tutorialAllowsCameraControl = [] {
        const TutorialSystem* layer = TutorialSystem::Instance();
        return layer == nullptr || layer->allowCameraControl();
    };
    // The verdict is the current step's; with no layer, or between two steps, the event passes.
    world.tutorialLetsThrough = [](WorldEventType type, IDefaultTapHandler& target) {
        const TutorialSystem* layer = TutorialSystem::Instance();
        const TutorialSystemStep* step = layer != nullptr ? layer->currentStep() : nullptr;
        return step == nullptr || step->CheckWorldEvents(type, target);
    };
    world.createArrowInstance = [](engine::core::SceneObject& target, float angle, engine::core::SceneObject* parent,
                                   bool hand) -> engine::core::SceneObject* {
        TutorialSystem* layer = TutorialSystem::Instance();
        TutorialArrow* arrow = layer != nullptr ? layer->CreateArrowInstance(target, angle, parent, hand) : nullptr;
        return arrow != nullptr ? &arrow->Owner() : nullptr;
    };
}

// The content and the template are looked up before the old layer is destroyed, so a call that
// finds either missing returns null and leaves the existing layer in place.
engine::core::SceneObject* SpawnTutorialLayer() {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (content == nullptr) return nullptr;
    const std::shared_ptr<engine::core::SceneObject> templ = GlobalContent::LoadedTemplate(content->tutorial, "tutorial");
    if (templ == nullptr) return nullptr;
    // A layer of an earlier initialisation goes: two layers would both judge input.
    if (TutorialSystem* previous = TutorialSystem::Instance()) previous->Owner().Table().Destroy(&previous->Owner());
    ScreenController* controller = ScreenController::Instance();
    engine::core::SceneObject* parent = controller != nullptr ? &controller->Owner() : nullptr;
    return &templ->Table().Instantiate(*templ, parent);
}

}  // namespace tamrows::client
