/*
 * Holds two helpers for objects bound to expedition nodes: one completes a node while its entity
 * is locked, the other puts a countdown over the entity.
 */
#include "client/world_objects/features/detail/node_completion.h"

#include <string>
#include <utility>

#include "client/visuals/content/global_content.h"
#include "client/widgets/tooltips/timer_tooltip.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client::detail {

korv::Task<std::shared_ptr<Inventory::RewardsResponse>> CompleteNodeLocked(EntityBehaviour& behaviour,
                                                                           std::shared_ptr<configs::ExpeditionNode> node,
                                                                           const char* component) {
    EntityController* entity = behaviour.controller();
    if (entity == nullptr || node == nullptr) co_return nullptr;
    // The lock sits in the coroutine's frame, so it is held throughout the wait for the answer,
    // and the destructor disposes of it on success and on a caught failure alike.
    struct Release {
        std::shared_ptr<LockInstance> lock;
        ~Release() { lock->Dispose(); }
    } hold{entity->Lock(false)};
    auto request = std::make_shared<modules::Expedition::CompleteNode>();
    request->node = std::move(node);
    try {
        co_return co_await *request;
    } catch (const std::exception& error) {
        // The component pointer is read after the wait, so the caller must pass text that outlives
        // the request, such as a string literal.
        korv::Logger::Current().LogError(std::string("[") + component + "] Completing the node failed: " + error.what());
    }
    co_return nullptr;
}

void ShowTimerIcons(WorldUIHolder& ui, korv::Timestamp time) {
    const GlobalContent* content = GlobalContent::Loaded();
    const std::shared_ptr<engine::core::SceneObject> templ =
        content != nullptr ? GlobalContent::LoadedTemplate(content->timerIcons, "timerIcons") : nullptr;
    const TimerIcons* icons = templ != nullptr ? templ->Get<TimerIcons>() : nullptr;
    // Missing content, a missing template and a template without TimerIcons all end here, so a
    // reward icon shown earlier does not stay in place of the countdown.
    if (icons == nullptr) {
        ui.ClearContent();
        return;
    }
    // The time goes to the instance that SetContent returns, not to the shared template.
    if (TimerIcons* shown = ui.SetContent(icons, true, false)) shown->SetData(time);
}

}  // namespace tamrows::client::detail
