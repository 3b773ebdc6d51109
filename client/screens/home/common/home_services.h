#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/screens/home/common/expedition_behaviour.h"
#include "client/screens/home/common/expedition_quest.h"
#include "shared/framework/core/task.h"

namespace engine::ui {
class UiRect;
}

namespace tamrows::configs {
class GameEventData;
}

namespace tamrows::client {

class MainScreenQuestList;

// What later subsystems give the home screens: function slots with neutral defaults (as
// GuiServices), so the HUD runs before those subsystems exist. Replace members to install them;
// Reset puts the defaults back. Main thread.
struct HomeServices {
    // ---- The quest hub and the expeditions' quests (filled by the expeditions) ----
    // The quests the HUD lists, in the hub's order: none.
    std::function<std::vector<std::shared_ptr<ExpeditionQuest>>()> visibleQuests = [] {
        return std::vector<std::shared_ptr<ExpeditionQuest>>();
    };
    // The hub's current list: it binds a list given to it to the visible quests at once; forgetting
    // clears the hub's reference only when it is that list. Default: nothing is kept.
    std::function<void(MainScreenQuestList&)> setCurrentQuestList = [](MainScreenQuestList&) {};
    std::function<void(MainScreenQuestList&)> removeCurrentQuestList = [](MainScreenQuestList&) {};
    // Starts a quest the player has not viewed yet (the expedition system's StartQuest): done at once.
    std::function<korv::Task<void>(const std::shared_ptr<ExpeditionQuest>&)> startQuest =
        [](const std::shared_ptr<ExpeditionQuest>&) { return korv::Task<void>::Completed(); };
    // Opens the quest's HUD notification panel at once (show mode Manual, the reason text): none
    // opens (done at once).
    std::function<korv::Task<void>(const std::shared_ptr<ExpeditionQuest>&, const std::string& reason)> showQuestTask =
        [](const std::shared_ptr<ExpeditionQuest>&, const std::string&) { return korv::Task<void>::Completed(); };

    // ---- The world map and the quest views (filled by the expeditions) ----
    // The running expeditions (the expedition system's active expeditions): none.
    std::function<std::vector<std::shared_ptr<const configs::ExpeditionData>>()> activeExpeditions = [] {
        return std::vector<std::shared_ptr<const configs::ExpeditionData>>();
    };
    // The live quests of a game event (none: of every expedition); with `allQuests` also those
    // not shown yet. Default: none.
    std::function<std::vector<std::shared_ptr<ExpeditionQuest>>(const configs::GameEventData*, bool allQuests)> activeQuests =
        [](const configs::GameEventData*, bool) { return std::vector<std::shared_ptr<ExpeditionQuest>>(); };
    // The live behaviour of a node: none.
    std::function<std::shared_ptr<ExpeditionBehaviour>(const configs::ExpeditionNode&)> nodeProcessor =
        [](const configs::ExpeditionNode&) { return std::shared_ptr<ExpeditionBehaviour>(); };
    // The guidance hint towards what a node needs: none.
    std::function<std::shared_ptr<TutorialHint>(const configs::ExpeditionNode&)> nodeTutorial =
        [](const configs::ExpeditionNode&) { return std::shared_ptr<TutorialHint>(); };
    // Shows a hint from a help button (the node's resources behaviour when it asks for some):
    // nothing.
    std::function<void(engine::ui::UiRect*, const std::shared_ptr<TutorialHint>&, const std::shared_ptr<ExpeditionBehaviour>&,
                       QuestTutorialContext)>
        showHintOnButton = [](engine::ui::UiRect*, const std::shared_ptr<TutorialHint>&,
                              const std::shared_ptr<ExpeditionBehaviour>&, QuestTutorialContext) {};

    // The installed services (one per process; Reset puts the defaults back).
    static HomeServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
