#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe.hpp>

#include "client/features/events/core/common_game_event_widget.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/delayed_task.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/widgets/popups/progress_view.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_group.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/expeditions/global_tasks_node.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class GameEventQuestScoringView;
class TutorialHint;

// One entry of the quest board's teaser of notable awards.
struct RewardsTeaserRewardInfo {
    configs::ItemStack award;
    std::shared_ptr<Icon> icon;
};

// The teaser row of one notable award.
class RewardsTeaserView : public engine::core::Component, public IDataView<RewardsTeaserRewardInfo> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    RewardsTeaserRewardInfo data;
    void SetData(RewardsTeaserRewardInfo info) override;
    BOOST_DESCRIBE_CLASS(RewardsTeaserView, (), (icon), (), ())
};

// One quest of the quest board: its text and progress, one star per task (the seen completed ones
// still, the newly completed ones animated, the task in progress active, later ones inactive), its
// points and, when points are collected quest by quest, the collect button. Main thread.
class GameEventQuestScoringExerciseView : public BoundView<GameEventQuestScoringView>,
                                          public IDataView<std::shared_ptr<configs::ExpeditionNodeGlobalQuest>> {
public:
    struct Star {
        engine::core::ObjectRef<engine::ui::SpriteImage> image;
        engine::core::ObjectRef<engine::ui::SpriteImage> imageNew;
        UIAnimationReference completeAnim;
        UIAnimationReference activateAnim;
        UIAnimationReference resetAnim;
    };

    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> caption;
    engine::core::ObjectRef<engine::ui::SpriteImage> scoreIcon;
    engine::core::ObjectRef<engine::core::SceneObject> scoreGroup;
    engine::core::ObjectRef<LText> score;
    engine::core::ObjectRef<engine::core::SceneObject> lockedGroup, unlockedGroup;
    engine::core::ObjectRef<engine::core::SceneObject> progressGroup;
    engine::core::ObjectRef<LText> progress;
    engine::core::ObjectRef<engine::core::SceneObject> help;
    engine::core::ObjectRef<engine::core::SceneObject> checkbox;
    engine::core::ObjectRef<engine::core::SceneObject> starsContainer;
    std::vector<Star> stars;
    UIAnimationReference completeHasNextAnim, completeFullAnim, resetAnimationsAnim;
    bool hideProgressOfSingleQuest = true;
    engine::core::ObjectRef<engine::core::SceneObject> collectGroup;
    engine::core::ObjectRef<engine::ui::SpriteImage> collectScoreIcon;
    engine::core::ObjectRef<LText> collectScore;
    engine::core::ObjectRef<engine::core::SceneObject> collectButton;
    std::shared_ptr<engine::render::Sprite> starActive, starInactive, starCompleted;
    engine::core::ObjectRef<engine::ui::SpriteImage> background;

    // Runtime state.
    bool collecting = false;
    AnimationPlayback collectingAnim;
    std::shared_ptr<TutorialHint> tutorial;
    engine::core::ObjectRef<engine::ui::UiGroup> helpCanvasGroup;
    bool isFullyCompleted = false;
    std::int32_t scoreCount = 0;
    std::shared_ptr<configs::ExpeditionNodeGlobalQuest> data;

    void SetData(std::shared_ptr<configs::ExpeditionNodeGlobalQuest> quest) override;
    using IDataView<std::shared_ptr<configs::ExpeditionNodeGlobalQuest>>::SetData;
    // Shows `newState` over `prevState` through the animation: now once the board is fully
    // opened, else at its full opening.
    void PlayOrScheduleAnim(Star& star, UIAnimationReference& animation, const std::shared_ptr<engine::render::Sprite>& prevState,
                            const std::shared_ptr<engine::render::Sprite>& newState);
    void SetWithoutAnimation(Star& star, const std::shared_ptr<engine::render::Sprite>& sprite);
    // Collects the quest's points (ignored while a collect runs).
    korv::Task<void> CollectClick();
    // The quest's hint at the help button.
    void Help();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(GameEventQuestScoringExerciseView, (),
                         (icon, caption, scoreIcon, scoreGroup, score, lockedGroup, unlockedGroup, progressGroup, progress,
                          help, checkbox, starsContainer, stars, completeHasNextAnim, completeFullAnim, resetAnimationsAnim,
                          hideProgressOfSingleQuest, collectGroup, collectScoreIcon, collectScore, collectButton, starActive,
                          starInactive, starCompleted, background),
                         (), ())

private:
    ButtonClickListener collectClick_, helpClick_;
};

BOOST_DESCRIBE_STRUCT(GameEventQuestScoringExerciseView::Star, (), (image, imageNew, completeAnim, activateAnim, resetAnim))

// The quest board: the quests of an event's GlobalTasks scoring system (or of a global-tasks
// expedition node opened stand-alone) with the award ladder over their points. It remembers the
// tasks the player has seen completed, so that what was completed since is animated and sorted
// up once. In CollectAllRewards mode a reached award is claimed by itself, one claim queued at a
// time. Main thread.
class GameEventQuestScoringView : public CommonGameEventWidget {
public:
    engine::core::ObjectRef<ProgressView> progressView;
    SimpleList<GameEventQuestScoringExerciseView> questList;
    SimpleList<RewardsTeaserView> rewardsTeaser;
    engine::core::ObjectRef<engine::ui::SpriteImage> flyTargetImage;
    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTargetDrop;
    engine::core::ObjectRef<engine::core::SceneObject> rewardNotification;

    // The source shown (null before SetTasks) and what keeps it: the event's scoring system or the
    // expedition node.
    const configs::IGlobalQuests* quests = nullptr;
    std::shared_ptr<configs::GameEventQuestScoringSystem> eventQuests;
    std::shared_ptr<configs::ENodeGlobalTasks> nodeQuests;
    // The task file ids seen completed at the last full opening; none before the first.
    std::optional<std::vector<korv::FileId>> previousProgress;
    bool isFirstUpdate = true;
    // Star animations waiting for the full opening.
    std::vector<std::function<void()>> fullyOpenedAnimations;
    // The teaser's entries as last built.
    std::vector<RewardsTeaserRewardInfo> teaser;

    void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) override;
    // Outside event screens: the node's quests.
    void StandAloneOpen(std::shared_ptr<configs::ENodeGlobalTasks> node);
    void SetTasks(const configs::IGlobalQuests* source);
    void Refresh() override;
    void RefreshInactive() override;
    void FullyOpened() override;

    // The quests in list order (GetOrder ascending, config order among equals).
    std::vector<std::shared_ptr<configs::ExpeditionNodeGlobalQuest>> OrderedTasks() const;
    std::int32_t GetOrder(const configs::ExpeditionNodeGlobalQuest& quest) const;
    std::int32_t FindTaskIndex(const configs::ExpeditionNodeGlobalQuest& quest) const;
    void RefreshQuestStarsAndDoAutoCollect(bool firstUpdate, bool doAutoCollect);
    // Claims the reached awards after `delay` seconds under the screen lock; the rewards fly from
    // `dropFrom`, or show on the reward screen (a decor as its main reward).
    DelayedTask CollectAllRewards(float delay, engine::core::SceneObject* dropFrom);
    // The progress view's collect-next: claims, then redraws the ladder.
    korv::Task<void> ProgressBarClick(engine::core::SceneObject* element);
    // Collects one quest's points; they fly from `sourceObject` with six score icons to the target.
    korv::Task<void> CollectIndividualTaskReward(std::shared_ptr<configs::ExpeditionNodeGlobalQuest> quest,
                                                 engine::core::SceneObject* sourceObject);
    void OnResourceFakeArrived(std::int32_t remainingRefs);
    // The last award's stacks in a tooltip above `target`.
    void ShowMainPrizeHelp(engine::ui::UiRect* target);
    // An automatic claim is queued or running.
    bool claimQueued() const { return claimQueued_; }

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(GameEventQuestScoringView, (CommonGameEventWidget),
                         (progressView, questList, rewardsTeaser, flyTargetImage, flyTargetDrop, rewardNotification), (), ())

private:
    // The component key of the local records.
    std::pair<korv::ItemId, korv::FileId> RecordKey() const;
    bool claimQueued_ = false;
};

// Registers the quest board's component types under their scene names.
void RegisterGameEventQuestScoringTypes(engine::content::ContentTypes& types);
// Fills the expeditions' slot that opens the board on a global-tasks node.
void InstallQuestScoringView();

}  // namespace tamrows::client
