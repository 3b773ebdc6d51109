#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/features/expeditions/runtime/main_screen_quest_task.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/gui/core/gui_context.h"
#include "client/kernel/await.h"
#include "client/screens/home/common/expedition_quest.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/main_screen_quest_list.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/quest_nodes.h"

namespace tamrows::client {

namespace {

using engine::core::ObjectRef;

// Every pointer of the quest steps stands to the right of its target.
constexpr float kQuestArrowAngle = -90;
// Why the tutorial opens a quest's notification (written to the log when it shows).
constexpr const char* kTutorialReason = "Tutorial force open";

// The quest's live behaviour in its running expedition; "Quest is not active" without one.
std::shared_ptr<ExpeditionQuest> ActiveQuest(const configs::ENodeQuest* quest) {
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    std::shared_ptr<ExpeditionQuest> live =
        system != nullptr && quest != nullptr ? std::dynamic_pointer_cast<ExpeditionQuest>(system->GetNodeProcessor(quest)) : nullptr;
    if (live == nullptr) TutorialSteps::Abort("Quest is not active");
    return live;
}

// Opens the quest's notification at once as the tutorial's (Manual); its view, or none when it
// did not show.
korv::Task<MainScreenNotificationViewQuest*> ShowQuestNotification(std::shared_ptr<ExpeditionQuest> quest) {
    auto task = std::make_shared<MainScreenQuestTask>(std::move(quest), TaskShowMode::Manual, kTutorialReason);
    co_return co_await task->ShowNow();
}

// Closes the quest view when it goes, unless told to keep it open; a view gone first is left.
struct QuestViewCloser {
    explicit QuestViewCloser(ObjectRef<MainScreenNotificationViewQuest> held) : view(held) {}
    ObjectRef<MainScreenNotificationViewQuest> view;
    bool keepOpen = false;
    QuestViewCloser(const QuestViewCloser&) = delete;
    QuestViewCloser& operator=(const QuestViewCloser&) = delete;
    ~QuestViewCloser() {
        if (MainScreenNotificationViewQuest* live = view.Get(); live != nullptr && !keepOpen) live->Close();
    }
};

}  // namespace

korv::Task<MainScreenNotificationViewQuest*> TutorialSteps::OpenQuest(std::shared_ptr<const configs::ENodeQuest> quest) {
    co_await CloseAllScreens();
    co_await Await::GetAwaiter(0.5f);
    co_return co_await ShowQuestNotification(ActiveQuest(quest.get()));
}

korv::Task<MainScreenNotificationViewQuest*> TutorialSteps::ForceClickQuest(MainScreen& mainScreen,
                                                                             std::shared_ptr<const configs::ENodeQuest> quest,
                                                                             korv::localization::LStringPtr textClickQuests,
                                                                             const configs::CharacterData* character) {
    std::shared_ptr<ExpeditionQuest> live = ActiveQuest(quest.get());
    MainScreenQuestList* list = mainScreen.questList.Get();
    MainScreenQuestView* icon = nullptr;
    if (list == nullptr || !list->TryGetView(live, icon) || icon == nullptr) Abort("Quest doesn't have an icon");
    // The click that finishes the step is swallowed: the notification opens through the tutorial.
    std::shared_ptr<ITutorialStep> step =
        ForceClickUI(&icon->Owner(), TutorialFocusMode::ArrowAndFocus, kQuestArrowAngle, false, false, false, true);
    if (textClickQuests != nullptr) TutorialStepExtensions::AddText(*step, textClickQuests, 7, character);
    co_await *step;
    co_return co_await ShowQuestNotification(std::move(live));
}

korv::Task<bool> TutorialSteps::OpenQuestbookAndHelp(std::shared_ptr<const configs::ENodeQuest> quest,
                                                     korv::localization::LStringPtr textClickQuests,
                                                     korv::localization::LStringPtr textClickHelp, const configs::CharacterData* character,
                                                     int exerciseNum) {
    MainScreen* mainScreen = co_await CloseAllScreens();
    if (mainScreen == nullptr) Abort("Quest doesn't have an icon");
    const ObjectRef<MainScreenNotificationViewQuest> view(co_await ForceClickQuest(*mainScreen, quest, textClickQuests, character));
    // The notification may have been refused or gone by now: then there is no exercise to show.
    MainScreenNotificationViewQuest* shown = view.Get();
    if (shown == nullptr) co_return false;
    const std::vector<MainScreenNotificationViewQuestExercise*> exercises = shown->exercises.Elements();
    if (exerciseNum < 0 || exerciseNum >= static_cast<int>(exercises.size())) {
        throw std::out_of_range("Exercise " + std::to_string(exerciseNum) + " is outside the quest's " +
                                std::to_string(exercises.size()) + " exercises");
    }
    MainScreenNotificationViewQuestExercise* exercise = exercises[static_cast<std::size_t>(exerciseNum)];
    if (exercise == nullptr) co_return false;
    engine::core::SceneObject* help = exercise->helpGroup.Get();
    const bool hasHelp = help != nullptr && help->ActiveSelf();
    if (hasHelp) {
        std::shared_ptr<ITutorialStep> step = ForceClickUI(&exercise->Owner(), TutorialFocusMode::Arrow, kQuestArrowAngle, false);
        TutorialStepExtensions::AddText(*step, textClickHelp, 8, character);
        co_await *step;
    }
    co_await CloseAllScreens();
    co_return hasHelp;
}

korv::Task<void> TutorialSteps::QuestHint(const configs::ENodeTutorial& tutorial, bool allow, ModifyStep modifyStep) {
    co_await QuestHint(tutorial.activeQuest, tutorial.activeNode, allow, nullptr, 0, false, std::move(modifyStep));
}

korv::Task<void> TutorialSteps::QuestHint(std::shared_ptr<const configs::ENodeQuest> quest, std::shared_ptr<const configs::ExpeditionNode> node,
                                          bool allow, korv::localization::LStringPtr text, int anchor, bool justText,
                                          ModifyStep modifyStep) {
    co_await CloseAllScreens();
    const ObjectRef<MainScreenNotificationViewQuest> view(co_await OpenQuest(quest));
    MainScreenNotificationViewQuest* shown = view.Get();
    if (shown == nullptr) co_return;
    // The view stays as it opened: its display (and with it its self-close) is stopped.
    GuiContext::Current().routines().StopAll(*shown);
    // Stopped, the view never closes by itself: it is closed on every ending but the allowed
    // pointing, which leaves it open for the player (also when the hint fails).
    QuestViewCloser closer(view);
    MainScreenNotificationViewQuestExercise* exercise = shown->exercises.Find([&node](MainScreenNotificationViewQuestExercise& candidate) {
        return node == nullptr || candidate.node == node;
    });
    if (exercise != nullptr && exercise->node != nullptr && exercise->node->completed()) Abort("Quest already completed");
    if (!allow) {
        if (exercise != nullptr) {
            std::shared_ptr<ITutorialStep> step = ForceClickUI(&exercise->Owner(), TutorialFocusMode::Arrow, kQuestArrowAngle, false);
            TutorialStepExtensions::AddText(*step, text, anchor, nullptr, justText);
            if (modifyStep) modifyStep(*step);
            co_await *step;
        }
        co_return;
    }
    closer.keepOpen = true;
    if (exercise != nullptr) {
        std::shared_ptr<ITutorialStep> step = Point(&exercise->Owner(), kQuestArrowAngle, 5);
        TutorialStepExtensions::AddText(*step, text, anchor, nullptr, justText);
        co_await *step;
    }
}

}  // namespace tamrows::client
