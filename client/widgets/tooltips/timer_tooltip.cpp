/*
 * Shows countdowns over map entities. TimerTooltip::Show passes a fill step that serves both a new
 * tooltip and one already open in the entity's container, and SetData writes the labels and ties
 * the tooltip's closing to the end of the countdown. The other two types show the same kind of
 * time text but do nothing when it ends.
 */
#include "client/widgets/tooltips/timer_tooltip.h"

#include <utility>

#include "client/gui/text/localization_utils.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"

namespace tamrows::client {

using korv::localization::LStringPtr;

GUIPromise<TimerTooltip> TimerTooltip::Show(EntityController& entity, korv::Timestamp time, LStringPtr header, LStringPtr message,
                                            std::optional<std::vector<configs::ItemStack>> items) {
    WorldUIRoot* container = entity.ui().GetContainer(false);
    if (container == nullptr) return {};
    // The fill step may run after the template has loaded, when the entity could be gone. A
    // checked reference then leaves the tooltip unbound, where a raw pointer would dangle.
    engine::core::ObjectRef<EntityController> held = &entity;
    GUIPromise<TimerTooltip> promise = UIBlueprint<>::ShowRawOrUpdateExisting<TimerTooltip>(
        &container->Owner(), [held, time, header = std::move(header), message = std::move(message),
                              items = std::move(items)](TimerTooltip& tooltip) {
            if (EntityController* owner = held.Get()) tooltip.BindEntity(*owner);
            tooltip.SetData(time, header, message, items);
        });
    // An empty container would be removed at the end of the frame while the template loads.
    container->SetLoadTask(promise.ShowTaskUntyped());
    return promise;
}

void TimerTooltip::SetData(korv::Timestamp time) {
    LText* label = timer.Get();
    if (label == nullptr) return;
    // The label's text keeps the callback, so it holds a checked reference and does nothing if the
    // tooltip has gone by the time the countdown ends.
    engine::core::ObjectRef<TimerTooltip> self = this;
    label->SetText(LocalizationUtils::TimeLeftString(time, [self] {
        if (TimerTooltip* tooltip = self.Get()) tooltip->Close();
    }));
}

void TimerTooltip::SetData(korv::Timestamp time, LStringPtr headerText, LStringPtr messageText,
                           const std::optional<std::vector<configs::ItemStack>>& stacks) {
    SetData(time);
    if (LText* label = header.Get()) label->SetText(std::move(headerText));
    if (LText* label = message.Get()) {
        // Set both ways because the tooltip may be reused: a message left from an earlier call
        // must be hidden when the new one has none.
        label->Owner().SetActive(messageText != nullptr);
        if (messageText != nullptr) label->SetText(std::move(messageText));
    }
    // Presence decides, not size: an empty vector still shows the container, with no stacks in it.
    if (engine::core::SceneObject* box = items.container()) box->SetActive(stacks.has_value());
    if (stacks) items.SetData(*stacks);
}

void TimerIcons::SetData(korv::Timestamp time) {
    if (LText* label = timer.Get()) label->SetText(LocalizationUtils::TimeLeftString(time));
}

void PermanentTimerEntityUi::SetTimer(korv::Timestamp expire) {
    if (LText* label = timer.Get()) label->SetText(LocalizationUtils::TimeLeftString(expire));
}

}  // namespace tamrows::client
