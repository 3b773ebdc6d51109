#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/tooltip_position.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/progress_bar.h"
#include "client/presentation/audio_clip.h"
#include "engine/content/persistent_event.h"
#include "engine/core/object_ref.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"
#include "client/world/scenery/scene_preset_fields.h"

namespace engine::ui {
class ScrollView;
}

namespace tamrows::client {

// One goal as handed to a track's element.
struct ProgressViewElementData {
    configs::GameEventScoreAward award;
    // The score of the last goal; the current score.
    std::int32_t maxScore = 0;
    std::int32_t currentScore = 0;
    // This goal's position, from 1; the number of goals reached; the number of goals.
    std::int32_t level = 0;
    std::int32_t currentLevel = 0;
    std::int32_t maxLevel = 0;
    ProgressBar progressBar;
    bool canCollectNext = false;
};

// One goal of an award track: an award reached at a score, placed along the track's bar, with
// its picture, the score still needed and a completion marker. A tap raises the owning track's
// collect event when the award can be collected now, else shows the award's tooltip. Main thread.
class ProgressViewElement : public TouchReactionButton,
                            public engine::ui::PointerClickReceiver,
                            public IDataView<ProgressViewElementData> {
public:
    using Data = ProgressViewElementData;

    bool canCollectNext = false;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon, iconWhenLast;
    engine::core::ObjectRef<LText> count;
    bool showCountRelative = true;
    engine::core::ObjectRef<LText> resourceCount;
    engine::core::ObjectRef<engine::core::SceneObject> completed;
    AssetReference<AudioClip> completedSound;
    engine::core::ObjectRef<engine::core::SceneObject> help;
    configs::GameEventScoreAward award;
    engine::core::ObjectRef<engine::core::SceneObject> pointer;
    bool hideCompleteIcon = false;
    bool fixedPosition = false;
    TooltipPosition tooltipPosition = TooltipPosition::Top;
    engine::core::ObjectRef<engine::core::SceneObject> canCollectWidget;
    UIAnimationReference canCollectAnimaion, openAnimation;

    // The goal is reached (set by SetData).
    bool IsCompleted() const { return isCompleted_; }
    // Shows the goal: highlight, picture, place on the bar, texts and the completion marker.
    void SetData(Data data) override;
    // Plays the open animation; its playback.
    AnimationPlayback PlayOpenAnimation() { return openAnimation.Play(); }
    // A collectable goal inside a track raises its collect event; otherwise the award tooltip.
    void OnPointerClick(engine::ui::PointerData& data) override;

private:
    bool isCompleted_ = false;
};
BOOST_DESCRIBE_STRUCT(ProgressViewElement, (TouchReactionButton),
                      (canCollectNext, icon, iconWhenLast, count, showCountRelative, resourceCount, completed, help, pointer,
                       hideCompleteIcon, fixedPosition, tooltipPosition, canCollectWidget, canCollectAnimaion,
                       openAnimation, completedSound))

// A score on a track of goals: the bar filled goal by goal (animated from the last shown score),
// one element per goal, the score and the goals reached, and an optional highlight on the next
// award when it can be collected by hand. Main thread.
class ProgressView : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> resourceIcon;
    engine::core::ObjectRef<LText> resourceCount, levelCount;
    ProgressBar progress;
    SimpleList<ProgressViewElement> goalList;
    bool excludeLastGoal = false;
    float animateSpeed = 0.3f;
    engine::core::ObjectRef<engine::ui::UiRect> goalListLayout;
    float minElementWidth = 0, minTotalWidth = 0;
    // The nearest scroll view among the descendants, found on creation.
    engine::core::ObjectRef<engine::ui::ScrollView> scroll;
    // Raised by a tap on a collectable element; `clickedElement` names it while listeners run.
    engine::content::PersistentEvent onCollectNextRewardClick;
    engine::core::ObjectRef<ProgressViewElement> clickedElement;

    // The track position of a score, in goals: k when exactly k goals are reached, the fraction
    // the way to the next goal; the number of goals at or beyond the last; 0 without goals.
    static float ScoreToGoalProgress(std::span<const configs::GameEventScoreAward> scores, std::int32_t currentScore);
    // From a tiered scoring system, animating from the last shown score (kept in LastProgress).
    void SetAwards(const configs::GameEventTieredScoringSystem& current);
    // From a global-quests score system.
    void SetAwards(const configs::IGlobalQuests& quests, bool isFirstUpdate);
    // The general form (see the class comment): `prevProgress` the last shown score or −1. An
    // empty award array shows an empty track.
    void SetAwards(const std::shared_ptr<Icon>& mainIcon, std::int32_t count, std::int32_t level,
                   std::span<const configs::GameEventScoreAward> scores, std::int32_t prevProgress, bool updateIcons,
                   std::function<void()> animateComplete, bool canCollectNext, bool isFirstUpdate);
    // Scrolls to the first goal not reached, or the last one when all are.
    void ScrollToNextAward();
    // Finds the scroll view and initialises the list.
    void OnCreated() override;

private:
    // Reads and updates the stored last score of a system; -1 when none was stored.
    static std::int32_t TakeLastProgress(korv::ItemId item, korv::FileId component, std::int32_t score);
};
BOOST_DESCRIBE_STRUCT(ProgressView, (),
                      (resourceIcon, resourceCount, levelCount, progress, goalList, excludeLastGoal, animateSpeed,
                       goalListLayout, minElementWidth, minTotalWidth, onCollectNextRewardClick))

}  // namespace tamrows::client
