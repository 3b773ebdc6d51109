/*
 * Builds the world in which the tutorial step tests run, and takes it down again. A test places
 * tappable entities, starts tutorials and presses screen points, then checks the shared tap log,
 * the blinking or the input filter. Time moves only when frames are run, so the helpers run a few
 * themselves to let their effects settle.
 */
#include "client/features/tutorials/steps/tests/support/steps_world.h"

#include <algorithm>

#include "client/features/tutorials/tutorial_types.h"
#include "client/gui/core/gui_services.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "engine/physics/shapes.h"
#include "engine/ui/pointer_events.h"
#include "engine/view/camera.h"

namespace tamrows::client::testing {

namespace {

// Logs the taps its entity takes.
class TapLog final : public EntityBehaviour, public IEntityTapHandler {
public:
    // Shared by the entities of one world, so taps on different entities land in one list in the
    // order they happen. It must be set before the first tap.
    std::shared_ptr<std::vector<std::string>> log;
    void Tap(engine::ui::PointerData*) override { log->push_back(Owner().name + " tap"); }
    std::int32_t tapPriority() const override { return 5; }
};

}  // namespace

StepsWorld::StepsWorld() {
    InstallTutorialServices();
    GameFeelParameters::ReplaceInstance(feel);
    feel->blinking.blinkFrequency = 2;
    module = &entities.screens->Owner().Add<InputModuleWithTutorial>();
    entities.screens->inputModule = module;
    // Assigns only the TutorialLayerParts base of this object, which fills `layer` for the next
    // line.
    static_cast<TutorialLayerParts&>(*this) = BuildTutorialLayer(entities.world.table());
    layer->Owner().SetActive(true);
    Frames(1);
}

// Running tutorials are ended first, while the layer, the parameters and the services they may use
// are still in place.
StepsWorld::~StepsWorld() {
    EndTutorials();
    GameFeelParameters::ReplaceInstance(nullptr);
    // The tutorial slots would reach this world's layer after it has gone.
    GuiServices::Reset();
}

EntityController& StepsWorld::Tappable(const char* name, std::int32_t id, engine::math::Vector2 at) {
    EntityController& entity = entities.Entity(name, SceneId{id});
    entity.radius = 1;
    // Standing on the ray through `at`, the entity can be hit by a Press at that same point.
    entity.Owner().localPosition = AlongRay(at, 100);
    entity.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
    entity.Owner().Add<TapLog>().log = taps;
    entities.Attach(entity);
    entity.Owner().SetActive(true);
    Frames(2);
    return entity;
}

korv::Task<TutorialSystem::Result> StepsWorld::Start(DelayedTask body) {
    // The kept copy of the task lets EndTutorials see whether it has completed, even if the test
    // drops its own.
    started.push_back(TutorialSystem::StartTutorial(std::move(body)));
    return started.back();
}

void StepsWorld::Press(engine::math::Vector2 at, int frames) {
    engine::ui::PointerData pointer;
    pointer.eligibleForClick = true;
    pointer.position = at;
    entities.world.controller->OnPointerDown(pointer);
    Frames(frames);
    entities.world.controller->OnPointerUp(pointer);
    Frames(3);
}

engine::math::Vector2 StepsWorld::ScreenOf(const EntityController& entity) const {
    const engine::math::Vector3 screen = entities.world.camera->WorldToScreen(entity.Owner().Position());
    return {screen.x, screen.y};
}

// Compares addresses, so only the blinking effect of this world's own `feel` counts; an entity
// without a renderer group does not blink.
bool StepsWorld::Blinking(const EntityController& entity) const {
    const RendererGroup* group = entity.rendererGroup();
    return group != nullptr && group->currentEffect() == &feel->blinking;
}

bool StepsWorld::Passes(engine::core::SceneObject& target, InputEvent event) const {
    // The filter is asked about the target's first component, so the target needs at least one.
    return module->PassFilter(target.Components().front(), event);
}

void StepsWorld::EndTutorials() {
    // The live tutorial is looked up and skipped anew each round, with one step played in between.
    // The cap of 600 rounds keeps a tutorial that does not end from hanging the test.
    for (int i = 0; i < 600; ++i) {
        const bool running = std::any_of(started.begin(), started.end(), [](const auto& t) { return !t.IsCompleted(); });
        if (!running) break;
        if (TutorialSystem* live = TutorialSystem::Instance()) live->Skip();
        PlayAll(1);
    }
    started.clear();
}

}  // namespace tamrows::client::testing
