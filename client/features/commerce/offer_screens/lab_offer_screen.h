#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/gui/components/custom_layouts.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/progress_bar.h"
#include "engine/content/field_codec.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/offers/lab_offer.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class ResourceFake;

// The lab offer's screen: on opening it takes every energy step the player's spending completed
// (one Offers.InteractWithOffer under a screen lock), then replays them from the progress the
// screen last showed: the energy bar fills, points drop into a tube, full tubes empty and fly
// their rewards out, the main-prize bar grows; when every energy step is taken the main prize is
// presented and the offer ends. An ended offer takes its steps and lists their rewards, without
// animations. Closing stops the replay at once. Main thread.
class LabOfferScreen : public OfferScreen, public IDataView<std::shared_ptr<configs::LabOffer>> {
public:
    using TubeType = configs::LabOffer::LabOfferTubeType;
    using Progress = configs::LabOffer::LabOfferProgress;
    using Segment = configs::LabOffer::LabOfferSegment;
    using Stacks = std::vector<configs::ItemStack>;

    // One tube: its bar, the current step's rewards and its animations.
    struct TubeView {
        ProgressBar progress;
        ItemStackList rewardsList;
        UIAnimationReference fullAnimation, emptyAnimation, finishAnimation, dropPointsAnimation;
        engine::core::ObjectRef<engine::core::SceneObject> completed;
        // Copied from the screen by Init.
        AssetReference<AudioClip> fullAnimationSound, finishAnimationSound;

        // Draws the tube's state at once: full with its completed mark when every step is taken,
        // else the points of the current step and its rewards.
        void Init(TubeType type, const Segment& segment, const Progress& localProgress, const AssetReference<AudioClip>& fullSound,
                  const AssetReference<AudioClip>& finishSound);
        // With fillNew: the bar empties, the new step's rewards show and the empty animation
        // plays; else the drop animation plays. Then the bar animates to current / total.
        engine::loop::RoutineTask Fill(std::int32_t current, std::int32_t total, bool fillNew, Stacks rewards, LabOfferScreen& owner,
                                       float animSpeed);
        // The rewards show, the drop animation plays, the bar fills, the full (or, finished, the
        // finish) animation plays and the rewards fly out over a reservation split off `mainFake`.
        engine::loop::RoutineTask Empty(std::int32_t points, bool isFinished, Stacks rewards, LabOfferScreen& owner, float animSpeed,
                                        ResourceFake* mainFake);
        // Stops every playing animation of the tube and poses it at its start.
        void Reset();
        // Whether the tube's own rewards container is shown.
        void ShowFinished(bool finished);
    };

    // "Main prize reward": the header of the main prize's reward screen.
    static inline korv::localization::Lkey<> MainRewardText = "Main prize reward";
    // "Трать энергию и получай очки науки": the lab's progress banners.
    static inline korv::localization::Lkey<> ProgressText = "Трать энергию и получай очки науки";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<engine::core::SceneObject> activeGO, inactiveGO;
    engine::core::ObjectRef<engine::ui::SpriteImage> tubePointsIcon;
    engine::core::ObjectRef<LText> tubePointsCount;
    ProgressBar energyProgress, mainProgress;
    UIAnimationReference mainPrizeAnimation;
    // By tube type.
    std::vector<TubeView> tubes;
    engine::core::ObjectRef<engine::ui::UiRect> mainPrize;
    FullScreenHelpPage help;
    engine::core::ObjectRef<AnimatedLayoutElement> hint;
    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTarget;
    engine::core::ObjectRef<engine::core::SceneObject> finisRewardsPlate;
    ItemStackList finishList;
    engine::core::ObjectRef<engine::core::SceneObject> helpButton, closeButton;
    float energyProgressSpeed = 1.5f, tubeProgressSpeed = 1.5f, mainPrizeProgressSpeed = 1.5f;
    AssetReference<AudioClip> fullAnimationSound, finishAnimationSound, mainRewardSound, otherRewardSound;

    std::shared_ptr<configs::LabOffer> labOffer;
    Segment segment;
    // The progress the animations start from; kept by the screen object between openings.
    Progress localProgress;
    // The main prize is being taken.
    bool completed = false;
    // The interaction's rewards, held back until their icons land.
    std::shared_ptr<ResourceFake> fake;

    // The generic open of the offer.
    static void Show(std::shared_ptr<configs::LabOffer> offer);

    void SetData(std::shared_ptr<configs::LabOffer> data) override;
    // The interaction (when a step is complete) under a lock, then the replay (running offer) or
    // the ended look with the rewards plate; a failed interaction ends the opening with its error.
    korv::Task<void> OnOpen() override;
    // Listens for icons reaching the fly target, then the base first refresh.
    void FirstRefresh() override;
    // Unless the main prize is being taken, the reward sound of one arrived icon.
    void OnMainProgressIncreased(const configs::ItemStack& stack);
    // The fly target for main-prize points (a special stack of a lab offer).
    ItemDropViewFlyTarget* GetItemStackFlyTarget(const configs::ItemStack& stack) override;
    // Releases what the reservation still holds, then the base close step.
    korv::Task<void> OnClose() override;
    // Stops the replay and the prize routine, resets the tubes, then the base close.
    void Close() override;
    void ShowMainPrizeHelp();
    void ShowHelp();
    korv::Task<void> ShowHint();
    // The hint button's action: ShowHint, not awaited.
    void ShowHintClick() { (void)ShowHint(); }
    // Nothing counts as seen.
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    // Draws the starting state at once: the energy step in progress (or a full bar), the main
    // bar and every tube.
    void InitProgress(const Progress& from, std::int32_t mainPrizePoints);
    // The replay from `from` (what the screen showed) to `progress` (the profile's now).
    engine::loop::RoutineTask StartAnimations(Progress progress, Progress from, std::int32_t mainPrizePoints);
    // Locks the screens, ends the offer, plays the prize animation, opens the reward screen and
    // closes the lab screen.
    engine::loop::RoutineTask TakeMainPrize();

    BOOST_DESCRIBE_CLASS(LabOfferScreen, (OfferScreen),
                         (activeGO, inactiveGO, tubePointsIcon, tubePointsCount, energyProgress, mainProgress, mainPrizeAnimation,
                          tubes, mainPrize, help, hint, flyTarget, finisRewardsPlate, finishList, helpButton, closeButton,
                          energyProgressSpeed, tubeProgressSpeed, mainPrizeProgressSpeed, fullAnimationSound, finishAnimationSound,
                          mainRewardSound, otherRewardSound),
                         (), ())

private:
    engine::core::Subscription itemCollected_;
};
BOOST_DESCRIBE_STRUCT(LabOfferScreen::TubeView, (),
                      (progress, rewardsList, fullAnimation, emptyAnimation, finishAnimation, dropPointsAnimation, completed))

// Declares the lab screen's static texts.
void RegisterLabOfferScreenReflection(korv::TypeRegistrar& registrar);
// Registers the lab screen's component and its invokables, and its row of the factory.
void RegisterLabOfferScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
