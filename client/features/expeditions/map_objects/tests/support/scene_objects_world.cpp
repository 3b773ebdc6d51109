/*
 * Sets up a scene where several objects stand side by side on the screen and can be tapped by id.
 * Object places an entity on first use and TapObject aims at the same column, so both depend on
 * Column for the position. The constructor also builds a need-resources tooltip by hand and
 * registers it as the loaded element for its type; OpenTooltip later looks for an active tooltip
 * under an object. The flags and the registration are process-wide, so the destructor puts them
 * back.
 */
#include "client/features/expeditions/map_objects/tests/support/scene_objects_world.h"

#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_provider.h"
#include "client/screens/home/production/need_resources_screen.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/user_global.h"
#include "client/widgets/item_stack_view.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {

SceneObjectsWorld::SceneObjectsWorld() {
    AutoScreens::ResetAll();
    TestMainScreen::acceptsAutoScreens = false;
    // The test process never dispatches the shared initialisation, whose count (0) would read as a
    // shortage check already in progress and refuse every price.
    UserGlobal::EnsureEnoughInProgress = -1;
    engine::core::SceneObject& templ = w.entities.world.table().Create("NeedResourcesTooltip");
    // The template stays inactive; OpenTooltip accepts active children only.
    templ.SetActive(false);
    templ.Add<engine::ui::UiRect>();
    NeedResourcesTooltip& tooltip = templ.Add<NeedResourcesTooltip>();
    engine::core::ObjectTable& table = w.entities.world.table();
    engine::core::SceneObject& list = table.Create("Resources", &templ);
    tooltip.resourceList.view = &table.Create("Resource", &list).Add<ItemStackView>();
    tooltip.buildButton = &table.Create("Build", &templ);
    tooltip.buildButton->Add<engine::ui::Button>();
    tooltip.stepText = &table.Create("Step", &templ).Add<LText>();
    tooltip.buildText = &table.Create("BuildText", &templ).Add<LText>();
    tooltip.durationWidget = &table.Create("Duration", &templ);
    // The time text hangs under the duration widget, not directly under the template like the step
    // and build texts.
    tooltip.durationText = &table.Create("Time", tooltip.durationWidget.Get()).Add<LText>();
    // The registry keeps a plain pointer into this world's object table, so the entry must be
    // erased before the world goes away.
    GUIProvider::LoadedUIElements()[typeid(NeedResourcesTooltip)] = &tooltip;
}

SceneObjectsWorld::~SceneObjectsWorld() {
    GUIProvider::LoadedUIElements().erase(typeid(NeedResourcesTooltip));
    UserGlobal::EnsureEnoughInProgress = 0;
    AutoScreens::ResetAll();
    TestMainScreen::acceptsAutoScreens = true;
}

// Columns are 240 pixels apart at mid-height, starting with id 1 at the left edge: id 3 gives x =
// 480 and id 5 gives x = 960.
engine::math::Vector2 SceneObjectsWorld::Column(std::int32_t id) { return {240.0f * static_cast<float>(id - 1), 540}; }

EntityController& SceneObjectsWorld::Object(std::int32_t id) {
    // An object already in the scene is returned as it is, so repeated calls with one id do not
    // place it twice.
    if (EntityController* placed = w.entities.scene->GetEntity(SceneId{id})) return *placed;
    EntityBehaviour& plain = w.Place<EntityBehaviour>("Object " + std::to_string(id), id, nullptr, w.AlongRay(Column(id), 100));
    return *plain.controller();
}

configs::SceneIdRef SceneObjectsWorld::Ref(std::int32_t id) const { return configs::SceneIdRef(w.entities.world.lagoon, id); }

// Taps the position only and does not place anything, so the object has to exist beforehand.
void SceneObjectsWorld::TapObject(std::int32_t id, int frames) {
    w.Tap(Column(id));
    w.Frames(frames);
}

std::vector<modules::Expedition::CompleteNode*> SceneObjectsWorld::Completions() const {
    return w.Sent<modules::Expedition::CompleteNode>();
}

// Changes p in the stored record and leaves its other fields alone. The record is then fetched
// again as a shared pointer, the form UpdateProgress takes, and the module's listeners are
// notified before the behaviour is updated.
void SceneObjectsWorld::SetP(ExpeditionBehaviour& behaviour, std::int32_t p) {
    configs::ExpeditionNodeProgress& record = w.Record(*behaviour.node());
    record.p = p;
    std::shared_ptr<configs::ExpeditionNodeProgress> shared;
    w.running->progress.TryGetValue(behaviour.node()->fileId, shared);
    w.expedition.NotifyChanges();
    behaviour.UpdateProgress(shared);
}

// Gives null both when the object has no container and when no active tooltip is in it. Going
// through Object means that asking about an unplaced id places that object.
NeedResourcesTooltip* SceneObjectsWorld::OpenTooltip(std::int32_t id) {
    WorldUIRoot* container = Object(id).ui().GetContainer(false);
    if (container == nullptr) return nullptr;
    for (engine::core::SceneObject* child : container->Owner().Children()) {
        if (auto* found = child->Get<NeedResourcesTooltip>(); found != nullptr && child->ActiveSelf()) return found;
    }
    return nullptr;
}

}  // namespace tamrows::client::testing
