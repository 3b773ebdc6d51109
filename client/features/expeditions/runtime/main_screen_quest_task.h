#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/main_screen_notification.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/common/expedition_quest.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client {

class MainScreenNotificationViewQuest;

// Why a quest notification shows.
enum class TaskShowMode : std::int32_t {
    // The quest has just started ("New quest").
    New = 0,
    // An exercise was done or a location entered.
    InProgress = 1,
    // The player tapped the quest card, or a tutorial opened it.
    Manual = 2,
};

// One showing of a quest's HUD notification: the panel that slides out next to the quest's card
// with its current exercise, the exercise rows, the resources and the rewards. A task is made per
// showing and never reused. Main thread.
class MainScreenQuestTask final : public MainScreenNotification, public std::enable_shared_from_this<MainScreenQuestTask> {
public:
    MainScreenQuestTask(std::shared_ptr<ExpeditionQuest> quest, TaskShowMode mode, std::string reason);

    const std::shared_ptr<ExpeditionQuest> quest;
    const TaskShowMode mode;
    // For the log: "New quest", "Exercise completed", "Scene Enter First", "Scene Enter Second",
    // "Manual open", "Tutorial force open".
    const std::string reason;
    bool isNew() const { return mode == TaskShowMode::New; }

    // Queues the notification (main screen only).
    void Show();
    // Shows it at once; the view once displayed, null when it was not shown.
    korv::Task<MainScreenNotificationViewQuest*> ShowNow();

    // The quest's card, inserted when missing and scrolled into sight; the position is kept. None
    // for a quest whose behaviour has stopped.
    engine::core::SceneObject* GetTargetingElementAndPosition(UIScreen<>& mainScreen, TooltipPosition& position) override;
    // An in-progress notification of a quest whose exercises are all done is skipped: its
    // completion flow follows.
    bool CheckSkipShowing() override;
    void DisposeWithoutShowing() override {}
};

// The queued form of a quest notification.
using MainScreenQuestTaskSchedule = MainScreenNotificationSchedule<MainScreenNotificationViewQuest, MainScreenQuestTask>;

// One exercise row of a quest notification: icon, progress counter, done mark, help button, and
// two looks (completable or normal) of the first row. Main thread.
class MainScreenNotificationViewQuestExercise final : public BoundView<MainScreenNotificationViewQuest>,
                                                      public IDataView<std::shared_ptr<const configs::ExpeditionNode>> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> counter;
    engine::core::ObjectRef<engine::core::SceneObject> helpGroup;
    // The exercise's guidance hint while it is available or in progress; none otherwise.
    std::shared_ptr<TutorialHint> help;
    engine::core::ObjectRef<engine::core::SceneObject> completeGroup;
    engine::core::ObjectRef<engine::core::SceneObject> completable;
    engine::core::ObjectRef<engine::core::SceneObject> normal;
    std::shared_ptr<const configs::ExpeditionNode> node;

    // The counter "progress / total", the icon, the done mark (completed or closed) and the help
    // button (only with a hint).
    void SetData(std::shared_ptr<const configs::ExpeditionNode> exercise) override;
    // Shows the completable look and hides the normal one, or the reverse.
    void SetCompletable(bool value);
    // Runs the hint (with the other-scene warning) and closes the panel that owns the row; nothing
    // without a hint or once the panel is gone.
    void HelpClick();
    // Listens to the help button.
    void OnCreated() override;

private:
    ButtonClickListener helpClick_;
};
BOOST_DESCRIBE_STRUCT(MainScreenNotificationViewQuestExercise, (),
                      (icon, counter, helpGroup, completeGroup, completable, normal))

// The panel of a quest notification, pointing at the quest's card: the header exercise's text,
// one row per exercise, the single exercise's resources, the rewards of a quest that advertises
// them and the "new" badge; the pointer above or below by where the card stands. Main thread.
class MainScreenNotificationViewQuest final : public MainScreenNotificationView,
                                              public INotificationView<MainScreenQuestTask> {
public:

    engine::core::ObjectRef<engine::core::SceneObject> newGroup;
    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<engine::core::SceneObject> resourcesGroup;
    SimpleList<MainScreenNotificationViewQuestExercise> exercises;
    ItemStackList resources;
    float manualDuration = 5;
    std::shared_ptr<MainScreenQuestTask> task;
    engine::core::ObjectRef<engine::core::SceneObject> pointerTop, pointerBottom;
    engine::core::ObjectRef<engine::core::SceneObject> rewardGroup;
    engine::core::ObjectRef<ItemStackView> rewards;

    // manualDuration for a Manual task, else the base duration.
    float GetDuration() override;
    // The top pointer and pivot (0, 0.8) when the target stands higher than half the bounds above
    // their bottom; else the bottom pointer and pivot (0, 0.2).
    void UpdateViewBasedOnPosition(TooltipPosition side, engine::math::Vector2 target, engine::math::Rect bounds) override;
    // Logs the showing, fills the panel from the task, then plays the default display.
    engine::loop::RoutineTask DisplaySequence(std::shared_ptr<MainScreenQuestTask> data) override;
    // The exercise shown as header: the only one, else the first not completed (null when all are).
    static std::shared_ptr<const configs::ExpeditionNode> HeaderExercise(const ExpeditionQuest& quest);

public:
    BOOST_DESCRIBE_CLASS(MainScreenNotificationViewQuest, (MainScreenNotificationView),
                         (newGroup, header, resourcesGroup, exercises, resources, manualDuration, pointerTop, pointerBottom,
                          rewardGroup, rewards),
                         (), ())
};

// Registers the quest notification's component types under their scene names.
void RegisterQuestNotificationTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
