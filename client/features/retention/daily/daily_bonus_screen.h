#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/features/retention/daily/daily_bonus_item.h"
#include "client/features/tutorials/tutorial_services.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/widgets/popups/progress_view.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The daily bonus: the series of day rewards as a row of cards (the last day's card apart), the
// time left of the bonus day, the days counted toward the steps and the steps' progress. Closing
// the screen (its close control, or a tap on today's card) collects today's reward while one can
// be taken: DailyBonus.CollectDailyReward then CollectWeeklyReward, the collected card opens, the
// day point flies to `flyTarget` and the rewards drop to the HUD, the progress bar moves and a
// reached step shows its reward; then the screen closes. A second close request during that flow
// closes the screen at once (the requests still go out, and nothing of the presentation plays on
// the closed screen). Every closing offers an interstitial at the daily-bonus placement. The
// tutorials meet it as their IDailyBonusScreen. Main thread.
class DailyBonusScreen : public UIScreen<>, public IDailyBonusScreen {
public:
    // The popup that opens the screen from the automatic-popup queue; the start-up's daily-bonus
    // check offers its one instance.
    class DailyBonusScreenShower final : public IShowLaterScreen {
    public:
        // The one instance, made on first use.
        static const std::shared_ptr<DailyBonusScreenShower>& Instance();
        // Opens the screen; completes when it has closed.
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return 30; }
    };

    static inline korv::localization::Lkey<std::int32_t, std::int32_t> DaysText = "Дни: [0]/[1]";
    static korv::localization::StaticKeyClass KeyClass();

    // Authored parts; each may be missing.
    engine::core::ObjectRef<LText> header;
    SimpleList<DailyBonusItem> bonusList;
    engine::core::ObjectRef<DailyBonusItem> lastDayItem;
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<ProgressView> progress;
    engine::core::ObjectRef<LText> daysProgressCount;
    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTarget;
    // Set by the first close request of an opening, cleared when the screen closes.
    bool isClosing = false;
    // One day point (ItemStack::Fake of the daily bonus config, amount 1), flown to flyTarget.
    configs::ItemStack fake;
    // The days counted toward the steps before the last collect, for the bar to move from; -1 when
    // none.
    std::int32_t prevWeeklyProgress = -1;

    // Opens the screen (default skin); the shower and the daily-bonus tutorial call it.
    static GUIPromise<DailyBonusScreen> Show();

    bool fadeTopScreen() const override { return true; }
    // The cards, the time left, the days count and the bar (without animation); the day-point
    // target's picture (a sprite image on its object) shows the day point's icon.
    void Refresh() override;
    // The steps' bar at totalRewardDayNumber, moving from prevWeeklyProgress, which is then reset.
    void RefreshProgressBar(bool firstTime);
    // The first request of an opening starts the collect while a reward can be taken, and closes
    // the screen at once otherwise; any later request closes it at once.
    void Close() override;
    // Clears isClosing and offers an interstitial at the daily-bonus placement.
    korv::Task<void> OnClose() override;
    // flyTarget for the day point (a Fake stack); the base screen's target otherwise.
    ItemDropViewFlyTarget* GetItemStackFlyTarget(const configs::ItemStack& stack) override;
    void OnCreated() override;
    // Ends a collect flow whose requests have answered: what is left of it plays on this screen.
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(DailyBonusScreen, (),
                         (header, bonusList, lastDayItem, timer, progress, daysProgressCount, flyTarget), (), ())

private:
    // The collect flow (steps after the first close request); ends early when the screen goes.
    static korv::Task<void> CollectFlow(engine::core::ObjectRef<DailyBonusScreen> self);

    // The running collect flow, and whether both its requests have answered.
    korv::Task<void> collecting_;
    bool collectsAnswered_ = false;
};

}  // namespace tamrows::client
