/*
 * Ties a map tool's screen to the scene as its world tool: BecomeWorldTool registers it with the
 * current scene, world touches come back to it as gestures, and a click closes its screen.
 * LeaveWorldTool undoes this on the way out. RunToolFlow stands apart and runs a detached action
 * whose std::exception failures end in the log.
 */
#include "client/screens/home/tools/tool_screen.h"

#include "client/gui/core/screen_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

// The lambda captures nothing: flow and text are parameters, so they live in the coroutine frame
// for as long as it is suspended.
void RunToolFlow(korv::Task<void> flow, std::string failure) {
    (void)[](korv::Task<void> running, std::string text) -> korv::Task<void> {
        try {
            co_await running;
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(text + error.what());
        }
    }(std::move(flow), std::move(failure));
}

void ToolScreenCore::StopTool() {
    UIScreen<>& screen = toolScreen();
    if (screen.shouldClose) return;
    bool close = screen.active();
    if (!close) {
        // Covered: only another tool replaces this one; any other screen leaves it open.
        ScreenController* screens = ScreenController::Instance();
        UIScreen<>* top = screens != nullptr ? screens->GetTopScreen() : nullptr;
        close = top != nullptr && top != &screen && dynamic_cast<ToolScreenCore*>(top) != nullptr;
    }
    if (close) screen.Close();
}

std::shared_ptr<IGestureControl> ToolScreenCore::Tap(engine::math::Vector2) { return SelfGesture(); }

void ToolScreenCore::UiTap(IWorldUiTarget*, engine::ui::PointerData* pointer, bool) {
    if (IsClick(pointer)) toolScreen().Close();
}

void ToolScreenCore::StopGestureControl(engine::ui::PointerData* pointer, float) {
    if (IsClick(pointer)) toolScreen().Close();
}

std::shared_ptr<IGestureControl> ToolScreenCore::SelfGesture() {
    // The aliasing constructor with an empty owner gives a non-null pointer without a reference
    // count, so dropping the handle never deletes the tool.
    return std::shared_ptr<IGestureControl>(std::shared_ptr<void>(), static_cast<IGestureControl*>(this));
}

void ToolScreenCore::BecomeWorldTool() {
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    toolScene_ = scene;
    if (scene != nullptr) scene->StartWorldTool(this);
}

void ToolScreenCore::LeaveWorldTool() {
    if (WorldController* world = WorldController::Instance()) world->StopGestureControl(static_cast<IGestureControl*>(this));
    // Uses the scene remembered at activation, since the current scene may be a different one by
    // now.
    if (GameScene* scene = toolScene_.Get()) scene->StopWorldTool(this);
    toolScene_ = nullptr;
}

}  // namespace tamrows::client
