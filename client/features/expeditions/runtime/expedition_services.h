#pragma once

#include <functional>
#include <memory>

#include "client/kernel/delayed_task.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/ingame_action_ref.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// What later subsystems give the expeditions: function slots with neutral defaults (as
// WorldServices), so the expedition runtime runs before those subsystems exist. Replace members
// to install them; Reset puts the defaults back. Main thread.
struct ExpeditionServices {
    // The tutorial system's start of a cold tutorial, with the scenario it plays (none for a
    // tutorial of no scenario) for its reports; its result. Filled by the tutorials; default: the
    // tutorial is not run, Skipped.
    std::function<korv::Task<TutorialResult>(DelayedTask tutorial, std::shared_ptr<configs::TutorialScenarioRef> scenario)>
        startTutorial = [](DelayedTask, std::shared_ptr<configs::TutorialScenarioRef>) {
            return korv::Task<TutorialResult>::FromResult(TutorialResult::Skipped);
        };
    // A scenario's own screen (TutorialScenario.ShowScreen): the task ends when it is over. Filled
    // by the tutorials; default: over at once.
    std::function<korv::Task<void>(const std::shared_ptr<configs::TutorialScenarioRef>&)> showScenarioScreen =
        [](const std::shared_ptr<configs::TutorialScenarioRef>&) { return korv::Task<void>::Completed(); };

    // The expedition-finished message (ExpeditionFinish.FinishExpeditionMessage.Show), queued.
    // Filled by the finish node's behaviour; default: nothing shows.
    std::function<void(const std::shared_ptr<configs::ExpeditionData>&)> showFinishExpeditionMessage =
        [](const std::shared_ptr<configs::ExpeditionData>&) {};

    // The installed services (one per process; Reset puts the defaults back).
    static ExpeditionServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
