/*
 * Builds the scene that tooltip tests run in and clears the shared GUI state around each test. The
 * constructor resets the statics first, then creates the controller, events and canvas, and runs
 * one frame so they are ready for use. Tests add rects, open a tooltip and tap it through a script
 * run on the same host.
 */
#include "client/widgets/tooltips/tests/support/tooltip_stage.h"

#include "client/gui/core/gui_services.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/widgets/tooltips/tooltip_base.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client::testing {

using engine::core::SceneObject;

TooltipStage::TooltipStage() {
    GUIProvider::Reset();
    GuiServices::Reset();
    controller = &world.table().Create("Screen controller").Add<ScreenController>();
    SceneObject& eventsObject = world.table().Create("Events");
    events = &eventsObject.Add<engine::ui::PointerEvents>();
    controller->inputModule = &eventsObject.Add<InputModuleWithTutorial>();
    canvas = &world.table().Create("Canvas");
    canvas->Add<engine::ui::UiRect>();
    canvas->Add<engine::ui::Canvas>();
    canvas->Add<engine::ui::GraphicHitTester>();
    world.Frames();
}

TooltipStage::~TooltipStage() {
    // This hook is static and may hold a test's lambda that captures locals by reference, so it
    // must not outlive the test.
    TooltipBase::InsideCashConfirmation() = nullptr;
    GUIProvider::Reset();
    GuiServices::Reset();
}

SceneObject& TooltipStage::Rect(std::string name, engine::math::Vector2 at, engine::math::Vector2 size, SceneObject* parent,
                                bool hit) {
    SceneObject& object = world.table().Create(std::move(name), parent != nullptr ? parent : canvas);
    auto& rect = object.Add<engine::ui::UiRect>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    if (hit) object.Add<engine::ui::UiGraphic>();
    return object;
}

SceneObject& TooltipStage::Stretched(std::string name, SceneObject* parent) {
    SceneObject& object = world.table().Create(std::move(name), parent);
    auto& rect = object.Add<engine::ui::UiRect>();
    // Anchors on the parent's corners with a zero sizeDelta make the rect exactly the parent's
    // size. Unlike Rect, a null parent is not replaced by the canvas.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    return object;
}

void TooltipStage::Tap(std::string_view path) {
    engine::host::testing::InputScript script(world.host());
    script.TapOn(path).Then();
    script.Run();
}

}  // namespace tamrows::client::testing
