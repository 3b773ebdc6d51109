/*
 * Puts an icon over a map entity, fades it in and closes it after a fixed stay. SpawnFloatingIcon
 * installs the template in the entity's world UI and passes the sprite to SetData, which starts
 * the routine that times the rest.
 */
#include "client/widgets/tooltips/floating_icon.h"

#include <memory>

#include "client/gui/core/gui_context.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"

namespace tamrows::client {

FloatingIcon* FloatingIcon::SpawnFloatingIcon(EntityController& controller, const engine::render::Sprite* sprite,
                                              std::int32_t animation) {
    // The animation comes before the template checks, so it can play even when the result is null.
    if (playCharacterAnimation) playCharacterAnimation(controller, animation);
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (content == nullptr) return nullptr;
    const std::shared_ptr<engine::core::SceneObject> object = GlobalContent::LoadedTemplate(content->floatingIcon, "floatingIcon");
    const FloatingIcon* templ = object != nullptr ? object->Get<FloatingIcon>() : nullptr;
    if (templ == nullptr) return nullptr;
    FloatingIcon* shown = controller.ui().SetContent(templ, true, false);
    if (shown != nullptr) shown->SetData(sprite);
    return shown;
}

void FloatingIcon::SetData(const engine::render::Sprite* sprite) {
    if (engine::ui::SpriteImage* image = icon.Get()) image->sprite = sprite;
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !Owner().ActiveInHierarchy()) return;
    // Without this, the earlier routine's timer would go on and close the icon early for the new
    // sprite.
    context->routines().Stop(routine_);
    routine_ = context->routines().Start(*this, ShowRoutine());
}

engine::loop::RoutineTask FloatingIcon::ShowRoutine() {
    // The five seconds start only once the opening task has completed, so the fade does not
    // shorten the stay.
    korv::Task<void> open = OnOpen();
    while (!open.IsCompleted()) co_yield engine::loop::NextFrame{};
    co_yield engine::loop::Seconds(kShowSeconds);
    Close();
}

}  // namespace tamrows::client
