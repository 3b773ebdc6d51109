#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey_collections.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// What one day of the starter daily bonus shows: its picture, its index, the days collected and
// whether a reward is waiting.
struct StarterDailyBonusDay {
    const engine::render::Sprite* sprite = nullptr;
    int index = 0;
    int collected = 0;
    bool available = false;
};

// One day of the starter daily bonus row: its picture, its number, its reward caption, and one of
// three backgrounds (today with a reward waiting, collected, still to come). Main thread.
class StarterDailyBonusDayView : public engine::core::Component, public IDataView<StarterDailyBonusDay> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> image;
    engine::core::ObjectRef<LText> day;
    engine::core::ObjectRef<LText> reward;
    engine::core::ObjectRef<engine::core::SceneObject> bgActive;
    engine::core::ObjectRef<engine::core::SceneObject> bgCompleted;
    engine::core::ObjectRef<engine::core::SceneObject> bgFuture;
    UIAnimationReference activateAnim;
    int dayNum = 0;

    void SetData(StarterDailyBonusDay data) override;
    using IDataView<StarterDailyBonusDay>::SetData;
    AnimationPlayback PlayAnim() { return activateAnim.Play(); }

    BOOST_DESCRIBE_CLASS(StarterDailyBonusDayView, (), (image, day, reward, bgActive, bgCompleted, bgFuture, activateAnim), (), ())
};

// The starter daily bonus: a free reward a day for a new player's first days. It shows the row of
// days, today's reward or the time to the next game day, and collects today's reward
// (Offers.InteractWithOffer under the screen lock) with its animations; the last day's reward is
// shown on the reward screen and closes the screen. Closing while a reward waits collects it
// first (a refused collection closes anyway: the reward stays waiting on the server). Opened
// directly. Main thread.
class StarterDailyBonusScreen : public OfferScreen, public IDataView<std::shared_ptr<configs::StarterDailyBonus>> {
public:
    // The per-day reward captions, keys "1" to "6" for the days 0 to 5.
    static korv::localization::LkeyCollection<int>& RewardsNames();
    static korv::localization::StaticKeyClass KeyClass();

    // One picture per day before the last.
    std::vector<SpriteField> dayRewards;
    // The splash picture per day.
    std::vector<SpriteReference> dayImages;
    engine::core::ObjectRef<engine::ui::SpriteImage> splash;
    SimpleList<StarterDailyBonusDayView> daysView;
    engine::core::ObjectRef<ItemStackView> nextRewardView;
    engine::core::ObjectRef<engine::core::SceneObject> nextRewardTimerGroup;
    engine::core::ObjectRef<LText> nextRewardTimer;
    engine::core::ObjectRef<LText> l7;
    engine::core::ObjectRef<engine::core::SceneObject> button;
    // Days collected (the record's f).
    int day = 0;
    UIAnimationReference updateAnim;
    UIAnimationReference tooltipAppearAnim;
    std::vector<UIAnimationReference> imageAnim;

    StarterDailyBonusScreen() = default;
    StarterDailyBonusScreen(const StarterDailyBonusScreen& other);

    // Opens the screen directly (no skin, no showing record).
    static GUIPromise<StarterDailyBonusScreen> Show(std::shared_ptr<configs::StarterDailyBonus> offer);
    void SetData(std::shared_ptr<configs::StarterDailyBonus> data) override;
    using IDataView<std::shared_ptr<configs::StarterDailyBonus>>::SetData;

    // The record is Active and its timer has passed.
    bool rewardAvailable() const;
    // Closes when the record is not Active; else the days, the next reward, the splash, and the
    // timer or the collect button; then the base refresh.
    void Refresh() override;
    // The collect button: starts Upgrade.
    void UpgradeClick();
    // Collects today's reward (nothing while a collection runs); true when the server took it.
    korv::Task<bool> Upgrade();
    // With a reward waiting, collects it first; then the base close.
    void Close() override;
    // The record's purchases.
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    BOOST_DESCRIBE_CLASS(StarterDailyBonusScreen, (OfferScreen),
                         (dayRewards, dayImages, splash, daysView, nextRewardView, nextRewardTimerGroup, nextRewardTimer, l7, button,
                          updateAnim, tooltipAppearAnim, imageAnim),
                         (), ())

private:
    korv::Task<void> CollectThenClose();
    // Loads the splash of day `index` (clamped) and prefetches the next one's.
    void LoadSplash(int index);
    void ShowTimer(korv::Timestamp until);

    bool collecting_ = false;
    bool closingAfterCollect_ = false;
};

// The starter daily bonus screen's component types (scene names "StarterDailyBonusScreen",
// "StarterDailyBonusDayView"), its invokable "UpgradeClick", its static texts and its factory row.
void RegisterStarterDailyBonusScreenTypes(engine::content::ContentTypes& types);
void RegisterStarterDailyBonusScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
