#include "client/features/expeditions/minigames/detail/kit_tap_status.h"

#include <vector>

#include "client/gui/core/gui_context.h"
#include "engine/input/input_state.h"
#include "engine/ui/hit_tester.h"

namespace tamrows::client::minigame_kit::detail {

namespace {

bool OverUi(engine::math::Vector2 position) {
    static std::vector<engine::ui::UiHit> hits;
    hits.clear();
    engine::ui::GraphicHitTester::HitAll(position, hits);
    if (hits.empty()) return false;
    return hits.size() > 1 || hits.front().object == nullptr || hits.front().object->name != "CameraMoveRect";
}

}  // namespace

KitTapStatus ReadKitTapStatus() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !context->input) return {};
    const engine::input::InputState& input = context->input();
    if (!input.Touches().empty()) {
        const engine::input::Touch& touch = input.Touches().front();
        using engine::input::TouchPhase;
        return {touch.position, touch.phase == TouchPhase::Began,
                touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled, true, OverUi(touch.position)};
    }
    if (!input.mousePresent) return {};
    const bool down = input.ButtonDown(0), up = input.ButtonUp(0), held = input.ButtonHeld(0);
    if (!down && !up && !held) return {};
    const engine::math::Vector2 position = input.MousePosition();
    return {position, down, up, down || held, OverUi(position)};
}

}  // namespace tamrows::client::minigame_kit::detail
