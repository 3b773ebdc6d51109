#include "client/world/world_tap_surface.h"

#include "client/gui/core/screen_controller.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

void WorldTapSurface::OnCreated() {
    engine::core::SceneObject& surface = Owner().Table().Create("Tap surface", &Owner());
    surface.Add<engine::ui::UiRect>();
    engine::ui::Canvas& canvas = surface.Add<engine::ui::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // Shown by the screens' camera: an overlay canvas would rank above every screen and take
    // each press first.
    canvas.mode = engine::ui::CanvasMode::Camera;
    surface.Add<engine::ui::GraphicHitTester>();
    surface_ = &surface;
}

void WorldTapSurface::OnFrame() {
    engine::core::SceneObject* surface = surface_.Get();
    if (surface == nullptr) return;
    const ScreenController* screens = ScreenController::Instance();
    engine::ui::Canvas* canvas = surface->Get<engine::ui::Canvas>();
    if (screens == nullptr || canvas == nullptr || screens->uiCameras.empty() || screens->uiCameras.front().Get() == nullptr) return;
    canvas->camera = screens->uiCameras.front();
    surface->Add<HitSurfaceGraphic>();
    // Set up: no more per-frame work.
    SetEnabled(false);
}

}  // namespace tamrows::client
