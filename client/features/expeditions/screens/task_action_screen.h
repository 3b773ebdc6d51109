#pragma once

#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/progress_bar.h"
#include "client/widgets/quest_tutorials.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class ExpeditionTaskAction;
class TaskActionScreen;

// One exercise of the task screen: its icon and caption; done: a tick, and its prize until
// collected (the row then takes the completed colour); open: its progress and, when the exercise
// has a hint, the help button. Tapping a ready prize collects it; any other prize shows what it
// holds. Main thread.
class TaskActionExerciseView : public BoundView<TaskActionScreen>, public IDataView<std::shared_ptr<configs::ExpeditionNode>> {
public:
    // Authored.
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> caption;
    engine::core::ObjectRef<engine::core::SceneObject> progressGroup;
    engine::core::ObjectRef<LText> progress;
    engine::core::ObjectRef<engine::ui::Button> help, prize;
    engine::core::ObjectRef<engine::ui::SpriteImage> checkbox, prizeIcon;
    engine::core::ObjectRef<engine::core::SceneObject> prizeGroup;
    // The prize's pictures, closed and opened (given by code; none: the authored picture stays).
    const engine::render::Sprite* prizeNormal = nullptr;
    const engine::render::Sprite* prizeOpened = nullptr;
    engine::core::ObjectRef<engine::ui::SpriteImage> background;
    engine::math::Color completedColor{0.78f, 0.92f, 0.74f, 1};

    // The exercise's hint; none.
    std::shared_ptr<TutorialHint> tutorial;
    std::shared_ptr<configs::ExpeditionNode> data;
    // The exercise is done and its prize collected.
    bool isFullyCompleted = false;

    void SetData(std::shared_ptr<configs::ExpeditionNode> node) override;
    using IDataView<std::shared_ptr<configs::ExpeditionNode>>::SetData;
    // Runs the exercise's hint.
    void Help();
    // Collects a ready prize; otherwise the prize's tooltip.
    void RewardClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(TaskActionExerciseView, (),
                         (icon, caption, progressGroup, progress, help, prize, checkbox, prizeIcon, prizeGroup, background,
                          completedColor),
                         (), ())

private:
    ButtonClickListener helpClick_, prizeClick_;
};

// The task action's screen: its title and description, the exercises (ready prizes first, then
// the open exercises, then the collected ones), the collected prizes out of the exercises, the
// time left and the main reward, collected with the collect button once every prize is. Closing it
// collects every ready prize. It closes itself when the time is up or the node is done. Main thread.
class TaskActionScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<> DefaultDescription = "Выполни все задания за отведенное время и получи награду!";
    static inline korv::localization::Lkey<> DefaultCollected = "Выполнено заданий";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    // Authored.
    engine::core::ObjectRef<LText> header, description, descriptionProgressHeader;
    engine::core::ObjectRef<engine::ui::Button> collectButton;
    ProgressBar taskProgress;
    engine::core::ObjectRef<engine::core::SceneObject> timerGroup;
    engine::core::ObjectRef<LText> timer;
    SimpleList<TaskActionExerciseView> exercises;
    engine::core::ObjectRef<engine::ui::SpriteImage> mainRewardImage;
    engine::core::ObjectRef<engine::ui::Button> mainRewardButton, closeButton;

    std::shared_ptr<ExpeditionTaskAction> taskAction;
    // The node's end time when the screen was filled.
    korv::Timestamp endTime;
    // The exercises in display order.
    std::vector<std::shared_ptr<configs::ExpeditionNode>> exerciseOrder;

    // Opens the screen over the behaviour.
    static GUIPromise<TaskActionScreen> Show(std::shared_ptr<ExpeditionTaskAction> behaviour);
    // Fills the texts, the end time with its timer, and the exercises' order.
    void SetData(std::shared_ptr<ExpeditionTaskAction> data);
    // Closes when the time is up; the rows, the collect button or the description, the progress;
    // closes when the node is done.
    void Refresh() override;
    // Collects every ready prize on the way out.
    korv::Task<void> OnClose() override;
    void OnCreated() override;

    // The prize of the exercise is collected.
    bool IsPrizeTaken(const configs::ExpeditionNode& target) const;
    // Collects the exercise's prize, then redraws.
    void CollectRewards(const configs::ExpeditionNode& target);
    // The exercise's prize: its taskRewards entry (a later index than the list: the last one); none
    // without entries.
    std::vector<configs::ItemStack> GetRewards(const configs::ExpeditionNode& target) const;
    // Collects the main reward when every prize is; otherwise its tooltip over the picture.
    void MainRewardClick();

    BOOST_DESCRIBE_CLASS(TaskActionScreen, (),
                         (header, description, descriptionProgressHeader, collectButton, taskProgress, timerGroup, timer, exercises,
                          mainRewardImage, mainRewardButton, closeButton),
                         (), ())

private:
    // The exercise's index in the node's list; -1.
    std::int32_t IndexOf(const configs::ExpeditionNode& target) const;
    ButtonClickListener collectClick_, mainRewardClick_, closeClick_;
};

// The task screen's component types.
void RegisterTaskActionScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
