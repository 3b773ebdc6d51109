#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/timer.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// The daily quests on the client: watches the DailyQuests module, shows a main-screen banner when
// an exercise is finished, and offers itself to the popup queue when the day is over; the queue
// then runs the day change (collect what is left, the sprint reward, the new day). A client system,
// made anew on every initialisation. Main thread.
class DailyQuestSystem : public System<DailyQuestSystem>, public IShowLaterScreen {
public:
    // The exercises whose finished banner was already considered today.
    std::set<const configs::DailyQuestExerciseData*> knownCompletedQuests;
    // One-shot, armed at the module's day change; calls Refresh.
    std::unique_ptr<Timer> timer;

    DailyQuestSystem();
    ~DailyQuestSystem() override;

    // Creates the timer, follows the module and the daily quests' requirement, arms the timer.
    void Init() override;
    void Dispose() override;

    // Requirement not met: waits for it. Day over: offers the day change to the popup queue (main
    // screen only). Otherwise at most one banner for an exercise newly finished; every newly finished
    // exercise is recorded even when its banner is skipped.
    void Refresh();

    // The day change, run by the popup queue: collects every finished exercise (their reward
    // screen), starts the sprint check, forgets the known exercises, generates the new day and
    // arms the timer at its end. A refused request ends it; the next Refresh offers it again.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 30; }

    // Some sprint step above the rewarded one has a score within the sprint points.
    static bool CanTakeSprintReward();
    // When a sprint step can be taken: collects the sprint reward and shows it. Started at the
    // screen's opening, after each collected card and at the day change; nobody awaits it. A
    // check started while another one's request is out sends nothing more.
    static korv::Task<void> CheckAndTakeSprintReward();

    // Opens the daily quests screen (the HUD's daily-quest button); completes when it closes.
    static korv::Task<void> ShowQuestsScreen();

private:
    void ArmTimer();
    static bool RequirementMet(const configs::DailyQuestsData& data);
    // Asks the requirement callbacks for a Refresh once the requirement holds (once at a time).
    void WaitForRequirement(const std::shared_ptr<configs::DailyQuestsData>& data);

    korv::Subscription questsChanged_;
    bool waitingForRequirement_ = false;
    std::shared_ptr<bool> alive_;
};

// Declares the daily quest system to the client's reflection start-up pass, so the system manager
// creates it anew on every initialisation; the retention library's registration calls it.
void RegisterDailyQuestSystemTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
