/*
 * Turns an action's parsed values into calls on the shared seams, which do the real work. Queued
 * actions first keep their values and later show a screen when the queue calls them; the others
 * act directly in Execute.
 */
#include "client/startup/ingame_action_kinds.h"

#include "shared/framework/core/logger.h"

namespace tamrows::client {

korv::Task<void> QueuedIngameAction::Execute(const ActionValues& values) {
    // Must come before queueing, because ShowScreen receives no values and reads only what was
    // kept.
    Keep(values);
    return QueueSelf();
}

korv::Task<void> IngameActionCartEventScreen::ShowScreen() { return Seams().showCartEvent(); }

void IngameActionExpeditionScreen::Keep(const ActionValues& values) {
    // Positions follow ParameterNames: 0 is "exp", 1 is "quest". A short list leaves the rest
    // unset and also clears what an earlier run kept.
    expName = values.size() > 0 ? values[0] : std::nullopt;
    questName = values.size() > 1 ? values[1] : std::nullopt;
}

korv::Task<void> IngameActionExpeditionScreen::ShowScreen() {
    // Local copies live through the wait, so the warning names the values this call started with.
    const std::string name = expName.value_or(std::string());
    const std::string quest = questName.value_or(std::string());
    const bool shown = co_await Seams().showExpeditionEvent(name);
    if (!shown) {
        korv::Logger::Current().LogWarning("[IngameActionExpeditionScreen] Trying to show screen for unknown expedition '" +
                                           name + "' (quest '" + quest + "')");
    }
}

korv::Task<void> IngameActionRunTutorial::ShowScreen() { return Seams().runTutorial(scenario); }

korv::Task<void> IngameActionGotoEventLocation::Execute(const ActionValues& values) {
    // A missing list or an unset value both become an empty name.
    return Seams().gotoEventLocation(values.empty() ? std::string() : values[0].value_or(std::string()));
}

korv::Task<void> IngameActionGotoXsolla::Execute(const ActionValues&) { return Seams().openWebShop(); }

korv::Task<void> IngameActionPointAtTimerGift::Execute(const ActionValues& values) {
    return Seams().pointAtTimerGift(values.empty() ? std::string() : values[0].value_or(std::string()));
}

korv::Task<void> IngameActionShowUpdate::Execute(const ActionValues&) { return Seams().showUpdate(); }

}  // namespace tamrows::client
