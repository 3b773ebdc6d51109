#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/popups/progress_view.h"
#include "client/widgets/progress_bar.h"
#include "client/widgets/tooltips/tool_tip_like.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/daily_quest_records.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class DailyQuestNewScreen;
class TutorialHint;

// One exercise card of the daily quests screen: its task, progress and rewards, the help button
// (the exercise's guidance hint) and, once finished, the collect button. An empty slot shows the
// finished look. Main thread.
class DailyQuestExerciseRender : public BoundView<DailyQuestNewScreen>, public IDataView<configs::DailyQuestProgress> {
public:
    engine::core::ObjectRef<engine::core::SceneObject> completedGroup, activeGroup, bg, bgGold;
    // The card's position in the module's active list.
    std::int32_t index = 0;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> task;
    engine::core::ObjectRef<engine::ui::UiRect> helpButton;
    engine::core::ObjectRef<engine::core::SceneObject> collectButton;
    ProgressBar progressBar;
    ItemStackList rewards;
    engine::core::ObjectRef<engine::core::SceneObject> canTakePrizeMark, progressGroup;
    UIAnimationReference switchAnimation;
    // Its screen; found among the parents when the card is created if not authored.
    engine::core::ObjectRef<DailyQuestNewScreen> screen;

    configs::DailyQuestProgress progress;
    // The guidance hint for the exercise (none without one).
    std::shared_ptr<TutorialHint> tutorial;

    void SetData(configs::DailyQuestProgress value) override;
    void SetData(configs::DailyQuestProgress value, int position) override;
    // Shows the card's hint at the help button in the quest context.
    void HelpClick();
    // Collects the card under a screen lock: the request, then the card's switch animation; the
    // lock is released on every exit. Then the reward screen, the screen's refresh and the sprint
    // check. A refused request leaves the card as it was.
    korv::Task<void> CollectPrize();
    // Refreshes its screen, when it has one.
    void CardSwitched();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(DailyQuestExerciseRender, (),
                         (completedGroup, activeGroup, bg, bgGold, index, icon, task, helpButton, collectButton, progressBar,
                          rewards, canTakePrizeMark, progressGroup, switchAnimation, screen),
                         (), ())

private:
    ButtonClickListener help_, collect_;
};

// The daily quests: the day's exercise cards (or, with none left, the time to the next day), the
// count of collected exercises, and the sprint's steps with its final prize. Opened by the HUD's
// daily-quest button; automatic popups may open over it. Main thread.
class DailyQuestNewScreen : public UIScreen<> {
public:
    engine::core::ObjectRef<LText> dailyTimer, dailyTimer2, sprintTimer, doneCount;
    SimpleList<DailyQuestExerciseRender> exercises;
    engine::core::ObjectRef<LText> currentPoints, totalPoints;
    engine::core::ObjectRef<engine::ui::UiRect> lastPrize;
    FullScreenHelpPage help;
    engine::core::ObjectRef<ProgressView> sprintProgressView;
    engine::core::ObjectRef<engine::core::SceneObject> mainReward, mainRewardOpened, questsGroup, noQuestsGroup;
    engine::core::ObjectRef<engine::core::SceneObject> helpButton, lastPrizeButton;
    // The sprint's last step (read by the final prize's tooltip).
    configs::GameEventScoreAward lastStepAward;

    static GUIPromise<DailyQuestNewScreen> Show();

    bool fadeTopScreen() const override { return true; }
    bool safeToPushAutoScreen() const override { return true; }
    void OnCreated() override;
    // Starts the sprint check, then the base opening; follows the module while open.
    korv::Task<void> OnOpen() override;
    korv::Task<void> OnClose() override;
    // The timers, the cards or the empty day, the done count and the sprint.
    void Refresh() override;
    void OnHelpClick();
    // The final prize's awards in a tooltip above it.
    void MainPrizeHelpClicked();
    void SwitchCard(DailyQuestExerciseRender& view);

    BOOST_DESCRIBE_CLASS(DailyQuestNewScreen, (),
                         (dailyTimer, dailyTimer2, sprintTimer, doneCount, exercises, currentPoints, totalPoints, lastPrize, help,
                          sprintProgressView, mainReward, mainRewardOpened, questsGroup, noQuestsGroup, helpButton, lastPrizeButton),
                         (), ())

private:
    korv::Subscription questsChanged_;
    ButtonClickListener helpClick_, prizeClick_;
};

// The tooltip of one exercise: its icon, description and (while unfinished) its counter, with a
// help button showing the exercise's guidance hint. Main thread.
class DailyQuestTooltip
    : public GlobalToolTip,
      public IDataView<std::pair<std::shared_ptr<configs::DailyQuestExerciseData>, configs::GeneratedQuestProgressBase>> {
public:
    using Data = std::pair<std::shared_ptr<configs::DailyQuestExerciseData>, configs::GeneratedQuestProgressBase>;

    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> description, counter;
    engine::core::ObjectRef<engine::core::SceneObject> counterGroup, moveToSceneButton;
    engine::core::ObjectRef<engine::ui::UiRect> helpButton;
    // The exercise's guidance hint, as the exercise card computes it.
    std::shared_ptr<TutorialHint> tutorial;

    static GUIPromise<DailyQuestTooltip> Show(std::shared_ptr<configs::DailyQuestExerciseData> exercise,
                                              const configs::GeneratedQuestProgressBase& progress, engine::ui::UiRect* target);
    void SetData(Data data) override;
    void HelpButtonClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(DailyQuestTooltip, (GlobalToolTip), (icon, description, counter, counterGroup, moveToSceneButton, helpButton),
                         (), ())

private:
    ButtonClickListener helpClick_;
};

}  // namespace tamrows::client
